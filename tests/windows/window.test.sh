#!/usr/bin/env bash
# Velorin.exe under Wine: the app window through a stand-in Edge (--portable: nothing installed),
# a second start while the first runs, a start while another account's program holds the address,
# and the default-browser fallback through a stand-in rundll32.
source "$(dirname "$0")/lib.sh"
new_prefix

edge="$DRIVE_C/Program Files/Microsoft/Edge/Application"
mkdir -p "$edge" "$DRIVE_C/Users Data/Ann O'Neil & Co"
cp "$FAKE" "$edge/msedge.exe"
local_app='C:\Users Data\Ann O'"'"'Neil & Co\Local'
log="$T/browser.log"
export VELORIN_FAKE_LOG=$(winpath "$log")

run_in_wine "LOCALAPPDATA=$local_app" -- "$EXE" --portable &
first=$!
if wait_for grep -qs '^HTTP 200' "$log"; then pass "the browser fetched the page"; else fail "no page fetched"; fi

expected=("--app=http://127.0.0.1:47651/"
  "--user-data-dir=$local_app\\Velorin\\profile"
  "--no-first-run" "--no-default-browser-check"
  "--disable-features=msEdgeSidebarV2,msHubApps" "--window-size=1280,860" "--")
mapfile -t got < <(head -n 7 "$log" | tr -d '\r')
if [ "${got[*]}" = "${expected[*]}" ]; then pass "six window arguments, profile path intact"; else
  fail "window arguments: ${got[*]}"; fi
if [ -d "$DRIVE_C/Users Data/Ann O'Neil & Co/Local/Velorin/profile" ]; then pass "profile folder created"; else
  fail "profile folder missing"; fi
if [ ! -e "$DRIVE_C/Users Data/Ann O'Neil & Co/Local/Programs" ] && ! wine reg query \
  'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velorin' >/dev/null 2>&1; then
  pass "--portable installed nothing"; else fail "--portable installed the program"; fi

# The stand-in ended at once: the first instance now idles with its window-closed periods.
start=$(date +%s)
run_in_wine "LOCALAPPDATA=$local_app" -- "$EXE" --portable
took=$(( $(date +%s) - start ))
two_fetches() { [ "$(grep -c '^HTTP 200' "$log")" = 2 ]; }
if wait_for two_fetches && [ "$took" -lt 10 ]; then
  pass "second start opened one more window on the running instance and ended (${took}s)"
else
  fail "second start: $(grep -c '^HTTP 200' "$log") fetches, ${took}s"
fi
kill -0 "$first" 2>/dev/null && pass "first instance still serving" || fail "first instance ended"
stop_wine; wait "$first" 2>/dev/null

# A program of another account holds the address: nothing opens and the message box tells why.
# Wine's own table names no owning process, so the program asks the Unix system underneath;
# the message box is seen in Wine's call trace (without a display it returns at once).
rm -f "$log"
native_holder="$ROOT/build/native/hold_port"
if [ "$(id -u)" != 0 ] || [ ! -x "$native_holder" ]; then
  skip "another account's holder: needs root and build/native/hold_port"
else
  chmod 755 "$T" && cp "$native_holder" "$T/hold_port"
  setpriv --reuid=65534 --regid=65534 --clear-groups "$T/hold_port" 47651 > "$T/holder.out" 2>&1 &
  holder=$!
  if wait_for grep -qs '^listening' "$T/holder.out"; then
    WINEDEBUG=+relay timeout 60 wine "$EXE" --portable 2>&1 | grep -a 'user32.MessageBoxW(' > "$T/box"
    [ ! -e "$log" ] && pass "another account's holder: no window opened" || fail "a window opened on another account's program"
    if grep -qF 'L"Velorin cannot start: another program is using its address",' "$T/box" && grep -qF 'L"Velorin"' "$T/box"; then
      pass "another account's holder: the message box tells why"; else fail "message box: $(cat "$T/box")"; fi
  else
    fail "the other account's program could not take the address: $(cat "$T/holder.out")"
  fi
  kill "$holder"; wait "$holder" 2>/dev/null
fi

# No browser anywhere: the address goes to the default browser through rundll32, hidden.
rm -f "$edge/msedge.exe" "$log"
cp "$FAKE" "$DRIVE_C/windows/system32/rundll32.exe"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;rundll32.exe=n"  # the file in the system folder, not Wine's own
mkdir -p "$T/cwd" && echo planted > "$T/cwd/rundll32.exe"  # a planted (broken) copy in the current folder
( cd "$T/cwd" && VELORIN_FAKE_LOG=$(winpath "$log") run_in_wine "LOCALAPPDATA=$local_app" -- "$EXE" --portable ) &
if wait_for grep -qs '^HTTP 200' "$log"; then pass "fallback fetched the page"; else fail "no fallback"; fi
mapfile -t got < <(head -n 3 "$log" 2>/dev/null | tr -d '\r'; echo)
if [ "${got[0]}" = "url.dll,FileProtocolHandler" ] && [ "${got[1]}" = "http://127.0.0.1:47651/" ]; then
  pass "rundll32 got the URL hand-off"; else fail "fallback arguments: ${got[*]}"; fi
stop_wine
finish
