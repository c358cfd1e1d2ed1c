#!/usr/bin/env bash
# ZarvoMacroLoader.exe under Wine as a Windows user runs it, driven through
# the X display with xdotool: the device list finds the controller on the
# test subnet, choosing it lights the indicators, an example C macro is built
# through Wine's cmd.exe with the stand-in toolchain in %APPDATA%, downloaded
# and verified, run and stopped, and uploaded back with its source unchanged.
# Usage: windows_end_to_end.sh <windows build folder> <repository root>; runs
# inside the Wine test namespace with a display (scripts/windows-test), whose
# zarvo-sim on the far end logs what it receives to $ZARVO_TEST_FAR_LOG.
set -euo pipefail

build="$1"
root="$2"
sim_log="$ZARVO_TEST_FAR_LOG"
source "$root/tests/e2e/display_helpers.sh"
source "$root/tests/e2e/wine_toolchain.sh"
tmp="$(mktemp -d)"
work="$tmp/work"
mkdir -p "$work" "$tmp/upload"
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
  echo "windows-end-to-end: FAILED: $*" >&2
  import -window root "${ZARVO_E2E_SHOTS:-/tmp}/zarvo-windows-e2e-failure.png" 2>/dev/null || true
  echo "windows-end-to-end: the program's own output:" >&2
  tail -n 40 "$tmp/program.log" >&2 || true
  ps -eo pid,stat,etime,args | grep -i '[w]ine\|[.]exe' >&2 || true
  exit 1
}
step() { echo "windows-end-to-end: $*"; }
windows_path() { echo "Z:${1//\//\\}"; }
# Requests of one type that reached the controller since this test started
# (the log holds the earlier tests' requests too).
log_start="$(wc -l <"$sim_log")"
sent() { tail -n "+$((log_start + 1))" "$sim_log" | grep -c "BB 21 43 AA $1 00 00" || true; }
sent_more_than() { [ "$(sent "$1")" -gt "$2" ]; }
# Only the main window is shown (no message box, no build window). By class:
# a message box without a caption has no name.
only_main_window() { [ "$(xdotool search --onlyvisible --class '.' 2>/dev/null | wc -l)" -le 1 ]; }

# Types a path into the open or save dialog and accepts it.
choose_file() {
  wait_for 20 xdotool search --onlyvisible --name '^Select file$' || fail "no file dialog"
  sleep 1
  xdotool type --delay 20 "$(windows_path "$1")"
  xdotool key Return
  wait_for 10 sh -c "! xdotool search --onlyvisible --name '^Select file\$'" || fail "the file dialog did not take $1"
}

step "installing the stand-in toolchain into %APPDATA%"
install_toolchain_for_wine "$build" "$root" "$work"
appdata="$(wine_appdata)"
cp "$root/tools/pic32-toolchain/examples/counter.c" "$work/counter.c"

step "starting ZarvoMacroLoader.exe"
# Wine's own errors go to the program's log, which a failure shows.
(cd "$work" && WINEDEBUG=err+all,fixme-all exec wine "$build/bin/ZarvoMacroLoader.exe") 2>"$tmp/program.log" &
program=$!

# Generous: Wine's first window in a fresh prefix sets up its fonts first.
wait_for 180 xdotool search --onlyvisible --name '^Network Devices$' || fail "the device list did not open at start-up"
devices="$(visible_window '^Network Devices$')" || devices=""
wait_for 10 sent_more_than "91 90" 0 || fail "the scan did not reach the controller on the test subnet"

step "choosing the controller in the device list"
sleep 2
double_click "$devices" 44 68
wait_for 10 sh -c "! xdotool search --onlyvisible --name '^Network Devices\$'" || fail "choosing the device did not close the list"
main="$(visible_window '^Ardel Macro Loader \(v2.51\)$')" || main=""
[ -n "$main" ] || fail "no main window"
read -r mx my < <(window_origin "$main")
menu_bar="$(menu_bar_height "$main")"
my=$((my + menu_bar))

step "waiting for the indicators to go live"
wait_for 10 autorun_indicator_red "$mx" "$my" \
  || fail "the Macro Autorun indicator is not red: $(pixel $((mx + 27)) $((my + 211)))"
wait_for 2 autorun_mark_centred "$mx" "$my" || fail "the Macro Autorun indicator's mark is not in the middle of its square"

step "building, downloading and verifying the example C macro"
click_main 61 311
choose_file "$work/counter.c"
wait_for 120 sent_more_than "9C 90" 0 || fail "the download did not reach verification"
sleep 3
[ -f "$appdata/ZarvoMacroLoader/Zarvo/obj/counter.hnc" ] || fail "the build made no image"
only_main_window || fail "a message box is open after the download"

step "running and stopping the macro"
click_main 213 527
wait_for 10 sent_more_than "CA 70" 0 || fail "Run did not start the macro"
sleep 2
stops="$(sent "B6 70")"
click_main 213 527
wait_for 10 sent_more_than "B6 70" "$stops" || fail "Stop did not reach the controller"

step "uploading the macro back"
click_main 61 337
choose_file "$tmp/upload/back.bas"
wait_for 60 test -s "$tmp/upload/back.c" || fail "the upload wrote no source"
sleep 1
xdotool key Return   # "Upload Complete"
wait_for 10 only_main_window || fail "the upload's message box stayed open"
cmp "$work/counter.c" "$tmp/upload/back.c" || fail "the uploaded source differs from the original"

import -window root "${ZARVO_E2E_SHOTS:-/tmp}/zarvo-windows-e2e.png" 2>/dev/null || true
echo "windows-end-to-end: passed"
