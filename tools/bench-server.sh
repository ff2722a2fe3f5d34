#!/usr/bin/env bash
# Server benchmark, run by hand (make bench): our host against nginx (one worker) on the same
# files, with wrk over keep-alive connections, for "/" and a small file; then the host's start to
# first accepted connection, its idle memory and the executables' sizes.
# Environment: DURATION (s, default 10), CONNECTIONS (default 32), THREADS (default 2).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/native/velorin"
stage="$root/build/native/stage/site"
duration=${DURATION:-10} connections=${CONNECTIONS:-32} threads=${THREADS:-2}
tmp=$(mktemp -d)
host_pid="" nginx_pid=""
cleanup() {
  [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
mkdir -p "$tmp/bin" "$tmp/home"
printf '#!/bin/sh\nexit 0\n' > "$tmp/bin/chromium" && chmod +x "$tmp/bin/chromium"

start_host() {
  HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/share" PATH="$tmp/bin:/usr/bin:/bin" "$bin" --portable > "$tmp/host.out" &
  host_pid=$!
}

# Start to first accepted connection: from launch until a connect succeeds, probed from one
# python3 loop (no process per attempt), best of 20.
python3 - "$bin" "$tmp" <<'PY'
import os, socket, subprocess, sys, time
binary, tmp = sys.argv[1], sys.argv[2]
env = dict(os.environ, HOME=tmp + "/home", XDG_DATA_HOME=tmp + "/home/share", PATH=tmp + "/bin")
best = None
for _ in range(20):
    t0 = time.perf_counter()
    p = subprocess.Popen([binary, "--portable"], env=env, stdout=subprocess.DEVNULL)
    while True:
        try:
            socket.create_connection(("127.0.0.1", 47651), timeout=1).close()
            break
        except OSError:
            pass
    t = time.perf_counter() - t0
    p.kill(); p.wait()
    best = t if best is None else min(best, t)
print(f"start to first accepted connection: {best * 1000:.1f} ms (best of 20)")
PY

start_host
until (exec 3<>/dev/tcp/127.0.0.1/47651) 2>/dev/null; do sleep 0.01; done
sleep 1
echo "idle RSS of the Linux edition: $(awk '/VmRSS/ {print $2, $3}' /proc/$host_pid/status)"

cat > "$tmp/nginx.conf" <<CONF
worker_processes 1;
daemon off;
pid $tmp/nginx.pid;
error_log $tmp/nginx-error.log;
events { worker_connections 1024; }
http {
  access_log off;
  include /etc/nginx/mime.types;
  keepalive_requests 1000000;
  server {
    listen 127.0.0.1:47652;
    root $stage;
    location / { try_files \$uri \$uri/ =404; }
  }
}
CONF
nginx -c "$tmp/nginx.conf" &
nginx_pid=$!
sleep 0.5

run_wrk() {  # name url
  local out
  out=$(wrk -t"$threads" -c"$connections" -d"${duration}s" --latency "$2")
  local rps p99
  rps=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  printf '%-8s %-28s %12s req/s   p99 %s\n' "$1" "$2" "$rps" "$p99"
}
echo "wrk: ${threads} threads, ${connections} keep-alive connections, ${duration} s each"
for path in / /favicon.svg; do
  run_wrk velorin "http://127.0.0.1:47651$path"
  run_wrk nginx "http://127.0.0.1:47652$path"
done
echo "RSS of the Linux edition after the load: $(awk '/VmRSS/ {print $2, $3}' /proc/$host_pid/status)"
for exe in "$bin" "$root/build/windows/Velorin.exe"; do
  [ -f "$exe" ] && echo "size of $(basename "$exe"): $(stat -c %s "$exe") bytes"
done
