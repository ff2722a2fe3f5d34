#!/usr/bin/env bash
# Server benchmark, run by hand (make bench): our host against nginx (one worker) on the same
# files, with wrk over keep-alive connections: requests per second, p50 and p99 for "/", the book
# and a small file at 1, 64 and 1,000 connections, the two servers in turn (A B A B) and the
# better round of each shown side by side; then the host's start to first accepted connection,
# its idle memory and the executables' sizes.
# Environment: DURATION (s per run, default 5), ROUNDS (default 2), THREADS (default 2),
# CONNECTIONS (default "1 64 1000").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/native/velorin"
stage="$root/build/native/stage/site"
duration=${DURATION:-5} rounds=${ROUNDS:-2} threads=${THREADS:-2} connections=${CONNECTIONS:-1 64 1000}
ulimit -n 4096 2>/dev/null || true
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
events { worker_connections 4096; }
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

wrk_once() {  # url connections -> "rps p50 p99"
  local t=$threads
  [ "$2" -lt "$t" ] && t=$2
  wrk -t"$t" -c"$2" -d"${duration}s" --latency "$1" |
    awk '/Requests\/sec/ {r=$2} $1 == "50%" {p50=$2} $1 == "99%" {p99=$2} END {print r, p50, p99}'
}
best() {  # the round with the most requests per second
  sort -k1,1gr | head -1
}
echo "wrk: up to ${threads} threads, keep-alive, ${duration} s a run, best of ${rounds} alternating rounds"
printf '%-44s %6s | %10s %9s %9s | %10s %9s %9s\n' path conns "velorin/s" p50 p99 "nginx/s" p50 p99
for path in / /books/ielts-speaking-part1-42-topics.pdf /favicon.svg; do
  for c in $connections; do
    a="" b=""
    for ((r = 0; r < rounds; r++)); do
      a+="$(wrk_once "http://127.0.0.1:47651$path" "$c")"$'\n'
      b+="$(wrk_once "http://127.0.0.1:47652$path" "$c")"$'\n'
    done
    read -r ar ap50 ap99 <<<"$(best <<<"$a")"
    read -r br bp50 bp99 <<<"$(best <<<"$b")"
    printf '%-44s %6s | %10s %9s %9s | %10s %9s %9s\n' "$path" "$c" "$ar" "$ap50" "$ap99" "$br" "$bp50" "$bp99"
  done
done
echo "RSS of the Linux edition after the load: $(awk '/VmRSS/ {print $2, $3}' /proc/$host_pid/status)"
for exe in "$bin" "$root/build/windows/Velorin.exe"; do
  [ -f "$exe" ] && echo "size of $(basename "$exe"): $(stat -c %s "$exe") bytes"
done
