#!/usr/bin/env bash
# The Linux edition's children hold nothing of the host but their standard streams: neither the
# listener on port 47651 (a browser that outlives the host would keep the port taken) nor a
# descriptor the host itself inherited. Read in /proc for each kind of child: the browser, the
# opener xdg-open, the Desktop look-up xdg-user-dir and the delayed remover of --uninstall (a
# process of the program's own).
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
B=${VELORIN_NATIVE_BUILD:-$root/build/native}
T=$(mktemp -d /tmp/velorin-children.XXXXXX)
pids=()
cleanup() {
  kill "${pids[@]}" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$T"
}
trap cleanup EXIT
failed=0
pass() { echo "ok - $*"; }
fail() { echo "not ok - $*"; failed=1; }
wait_for() { for _ in $(seq 100); do "$@" && return 0; sleep 0.05; done; return 1; }

export HOME="$T/home" VELORIN_FAKE_LOG="$T/browser.log" VELORIN_FAKE_LINGER_MS=6000
unset XDG_DATA_HOME
mkdir -p "$T/bin" "$HOME/Desktop" "$HOME/Downloads"
cp "$B/velorin" "$HOME/Downloads/velorin"
cp "$B/fake_browser" "$T/bin/microsoft-edge-stable"  # the first browser searched for
# The Desktop look-up ends at once: this stand-in writes down its own descriptors as it starts.
cat > "$T/bin/xdg-user-dir" <<EOF
#!/bin/sh
ls -l /proc/\$\$/fd >> "$T/xdg-user-dir.fds"
echo "\$HOME/Desktop"
EOF
chmod +x "$T/bin/xdg-user-dir"
# The stand-ins come first.
export PATH="$T/bin:/usr/bin:/bin"

# A file the host inherits open on descriptor 9 without close-on-exec, as a host started by some
# other program might: it must stay with the host.
held="$T/held by the host"
touch "$held"

# The inode of the socket listening on 127.0.0.1:47651 (0xBA23; state 0A is listening).
listener_inode() { awk '$2 == "0100007F:BA23" && $4 == "0A" { print $10; exit }' /proc/net/tcp; }
descriptors() { for fd in /proc/"$1"/fd/*; do readlink "$fd"; done 2>/dev/null; }
children() { pgrep -P "$1"; }
# check NAME PID: the process holds no socket (the listener least of all) and not the inherited
# file. The stand-in browser has closed its own connection by the time it lingers.
check() {
  local fds
  fds=$(descriptors "$2")
  if [ -z "$fds" ]; then
    fail "$1 (pid $2) ended before its descriptors were read"
  elif grep -q -e '^socket:' -e "^$held\$" <<< "$fds"; then
    fail "$1 holds a descriptor of the host: $(tr '\n' ' ' <<< "$fds")"
  else
    pass "$1 holds neither the listener nor the host's other descriptors"
  fi
}
fetched() { local n; n=$(grep -cs '^HTTP 200' "$T/browser.log"); [ "${n:-0}" -ge "$1" ]; }

# --- installing start: xdg-user-dir, then the browser -------------------------------------
"$HOME/Downloads/velorin" 9<"$held" > /dev/null &
host=$!
pids+=("$host")
wait_for fetched 1 || fail "no page fetched"
inode=$(listener_inode)
host_fds=$(descriptors "$host")
# Without both in the host, the checks below would prove nothing.
if [ -n "$inode" ] && grep -qxF "socket:[$inode]" <<< "$host_fds" && grep -qxF "$held" <<< "$host_fds"; then
  pass "the host holds the listener and the inherited file"
else
  fail "host descriptors: listener inode '$inode', $(tr '\n' ' ' <<< "$host_fds")"
fi
browser=$(children "$host")
pids+=($browser)
[ "$(wc -w <<< "$browser")" = 1 ] && check "the browser" "$browser" || fail "host children: '$browser'"
if [ -s "$T/xdg-user-dir.fds" ] && ! grep -qF -e "$held" -e "socket:" "$T/xdg-user-dir.fds"; then
  pass "xdg-user-dir holds nothing of the host"
else
  fail "xdg-user-dir descriptors: $(cat "$T/xdg-user-dir.fds" 2>&1)"
fi
[ -f "$HOME/Desktop/velorin.desktop" ] && pass "its answer was read: Desktop entry written" ||
  fail "no Desktop entry from xdg-user-dir's answer"
kill "$host"; wait "$host" 2>/dev/null

# --- no browser: the address goes to xdg-open ---------------------------------------------
rm "$T/bin/microsoft-edge-stable"
cp "$B/fake_browser" "$T/bin/xdg-open"
PATH="$T/bin" "$B/velorin" --portable 9<"$held" > /dev/null &  # no browser at all on its PATH
host=$!
pids+=("$host")
wait_for fetched 2 || fail "no page fetched through xdg-open"
opener=$(children "$host")
pids+=($opener)
[ "$(wc -w <<< "$opener")" = 1 ] && check "xdg-open" "$opener" || fail "host children: '$opener'"
kill "$host"; wait "$host" 2>/dev/null

# --- --uninstall: the delayed remover ------------------------------------------------------
app="$HOME/.local/share/velorin/app"
"$app/velorin" --uninstall 9<"$held" > /dev/null
# The remover is a process of the program's own and keeps the command line of the removal.
remover_of_app() {
  local p args
  for p in /proc/[0-9]*; do
    { mapfile -d '' -t args < "$p/cmdline"; } 2>/dev/null || continue
    [ "${#args[@]}" = 2 ] && [ "${args[0]}" = "$app/velorin" ] && [ "${args[1]}" = --uninstall ] &&
      remover=${p#/proc/} && return 0
  done
  return 1
}
if wait_for remover_of_app; then
  check "the delayed remover" "$remover"
else
  fail "no delayed remover found"
fi
wait_for [ ! -e "$HOME/.local/share/velorin" ] && pass "the remover did its work" || fail "data folder left"
exit "$failed"
