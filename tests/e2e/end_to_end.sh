#!/usr/bin/env bash
# The whole program as a user runs it, against zarvo-sim on loopback, driven
# through the X display with xdotool: the device list finds the simulator,
# the device is chosen, the indicators go live, an example C macro is built,
# downloaded and verified, Run brings its messages and values, Stop, and
# Upload gives the source back unchanged.
# Usage: end_to_end.sh <bin folder> <repository root>. Needs DISPLAY and a
# network namespace of its own (scripts/test provides both).
set -euo pipefail
source "$(dirname "$0")/display_helpers.sh"

bin="$1"
root="$2"
tmp="$(mktemp -d)"
export HOME="$tmp/home"
work="$tmp/work"
mkdir -p "$HOME" "$work" "$tmp/upload"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
  echo "end-to-end: FAILED: $*" >&2
  import -window root "$tmp/failure.png" 2>/dev/null && cp "$tmp/failure.png" "${ZARVO_E2E_SHOTS:-/tmp}/zarvo-e2e-failure.png" || true
  [ -f "$tmp/sim.log" ] && tail -20 "$tmp/sim.log" >&2
  exit 1
}
step() { echo "end-to-end: $*"; }

# Types a path into the open file dialog and accepts it; the location entry
# may first take a Return to close its completion list.
choose_file() {
  local dialog
  dialog="$(xdotool search --sync --onlyvisible --name '^Select file$' | head -1)"
  sleep 0.5
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool key "$1"
  xdotool type --delay 20 "$2"
  sleep 0.5
  for _ in 1 2 3; do
    xdotool key Return
    wait_for 2 sh -c "! xdotool search --onlyvisible --name '^Select file\$'" && return 0
  done
  fail "the file dialog did not take $2"
}

"$root/tools/pic32-toolchain/install.sh" "$tmp/data/Zarvo" "$work/pic32" >/dev/null
cp "$root/tools/pic32-toolchain/examples/counter.c" "$work/counter.c"

step "starting zarvo-sim"
"$bin/zarvo-sim" --flash "$tmp/flash.bin" --verbose 2>"$tmp/sim.log" &
pids+=($!)
wait_for 5 grep -q "listening" "$tmp/sim.log" || fail "the simulator did not start"

step "starting the program"
(cd "$work" && exec "$bin/ZarvoMacroLoader" --data-dir "$tmp/data") 2>"$tmp/program.log" &
program=$!
pids+=($program)
# A message box of the program would be a second window of its own.
no_message_box() {
  [ "$(xdotool search --onlyvisible --pid "$program" 2>/dev/null | wc -l)" -le 1 ] || fail "a message box is open after $1"
}

devices="$(xdotool search --sync --onlyvisible --name '^Network Devices$' | head -1)"
[ -n "$devices" ] || fail "the device list did not open at start-up"
grep -q "Discover\|bytes from" "$tmp/sim.log" || fail "the scan did not reach the simulator"

step "choosing the simulator in the device list"
sleep 0.5
double_click "$devices" 60 45
wait_for 5 sh -c "! xdotool search --onlyvisible --name '^Network Devices\$'" || fail "choosing the device did not close the list"

main="$(xdotool search --onlyvisible --name '^Ardel Macro Loader \(v2.51\)$' | head -1)"
[ -n "$main" ] || fail "no main window"
read -r mx my < <(window_origin "$main")

step "waiting for the indicators to go live"
# Macro Autorun: red once the controller reports its flags, grey before.
wait_for 5 sh -c "[ \"\$(import -window root -crop 1x1+$((mx + 32))+$((my + 216)) -depth 8 rgb:- | od -An -tu1 | tr -s ' ')\" = ' 255 0 0' ]" \
  || fail "the Macro Autorun indicator is not red: $(pixel $((mx + 32)) $((my + 216)))"

step "downloading the example C macro"
click "$main" 61 311
choose_file ctrl+l "$work/counter.c"
wait_for 60 grep -q "BB 21 43 AA 9C 90 00 00" "$tmp/sim.log" || fail "the download did not reach verification"
sleep 2
[ -s "$tmp/flash.bin" ] || fail "the simulator stored nothing"
no_message_box "the download and its verification"

sent() { grep -c "BB 21 43 AA $1 00 00" "$tmp/sim.log" || true; }
# How many colours the message pane of the Output page shows: text brings more than the background.
pane_colours() { import -window root -crop "360x120+$((mx + 184))+$((my + 52))" -format %k info:; }

step "running the macro"
click "$main" 213 527
wait_for 5 grep -q "BB 21 43 AA CA 70 00 00" "$tmp/sim.log" || fail "Run did not start the macro"
sleep 3
[ "$(pane_colours)" -gt 4 ] || fail "the Output page shows no message from the macro"
read -r before < <(import -window root -crop "82x21+$((mx + 176 + 403 + 24))+$((my + 8 + 60))" -depth 8 rgb:- | md5sum)
sleep 1.5
read -r after < <(import -window root -crop "82x21+$((mx + 176 + 403 + 24))+$((my + 8 + 60))" -depth 8 rgb:- | md5sum)
[ "$before" != "$after" ] || fail "the debug register box does not change while the macro runs"

step "stopping the macro"
stops="$(sent "B6 70")"
click "$main" 213 527
wait_for 5 sh -c "[ \$(grep -c 'BB 21 43 AA B6 70 00 00' '$tmp/sim.log') -gt $stops ]" || fail "Stop did not reach the controller"

step "uploading the macro back"
click "$main" 61 337
choose_file ctrl+a "$tmp/upload/back.bas"
wait_for 30 test -s "$tmp/upload/back.c" || fail "the upload wrote no source"
sleep 1
xdotool key Return   # "Upload Complete"
no_message_box "the upload"
cmp "$work/counter.c" "$tmp/upload/back.c" || fail "the uploaded source differs from the original"
[ ! -s "$tmp/upload/back.bas" ] || fail "the chosen file is not left empty for a C macro"

echo "end-to-end: passed"
