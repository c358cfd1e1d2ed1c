#!/usr/bin/env bash
# The whole program as a user runs it, against zarvo-sim on loopback, driven
# through the X display with xdotool: the device list finds the simulator,
# the Return key takes the device the list chose by itself, the indicators
# go live, OpenGL's driver stays out of the program, an example C macro is
# built, downloaded and verified, Run brings its messages and values, Stop,
# and Upload gives the source back unchanged; SIGTERM ends the program
# cleanly.
# Usage: end_to_end.sh <bin folder> <repository root>. Needs DISPLAY and a
# network namespace of its own (scripts/test provides both).
set -euo pipefail

bin="$1"
root="$2"
test_name=end-to-end
# shellcheck source=display_session.sh
source "$root/tests/e2e/display_session.sh"
mkdir -p "$tmp/upload"

"$root/tools/pic32-toolchain/install.sh" "$tmp/data/Zarvo" "$work/pic32" >/dev/null
cp "$root/tools/pic32-toolchain/examples/counter.c" "$work/counter.c"

start_connected_program enter

# The program is the first on its display, where GTK would start OpenGL to
# choose its visuals.
step "checking that no OpenGL driver was loaded"
! grep -q 'libGLX\|libEGL\|_dri\.so\|libLLVM' "/proc/$program/maps" || fail "the program loaded OpenGL's driver"

step "downloading the example C macro"
click_main 61 311
choose_file ctrl+l "$work/counter.c"
wait_for 60 grep -q "BB 21 43 AA 9C 90 00 00" "$tmp/sim.log" || fail "the download did not reach verification"
sleep 2
[ -s "$tmp/flash.bin" ] || fail "the simulator stored nothing"
no_message_box "the download and its verification"

sent() { grep -c "BB 21 43 AA $1 00 00" "$tmp/sim.log" || true; }
# How many colours the message pane of the Output page shows: text brings more than the background.
pane_colours() { import -window root -crop "360x120+$((mx + 184))+$((my + 52))" -format %k info:; }
pane_shows_text() { [ "$(pane_colours)" -gt 4 ]; }

step "running the macro"
click_main 213 527
wait_for 5 grep -q "BB 21 43 AA CA 70 00 00" "$tmp/sim.log" || fail "Run did not start the macro"
sleep 3
read -r before < <(import -window root -crop "82x21+$((mx + 176 + 403 + 24))+$((my + 8 + 60))" -depth 8 rgb:- | md5sum)
sleep 1.5
read -r after < <(import -window root -crop "82x21+$((mx + 176 + 403 + 24))+$((my + 8 + 60))" -depth 8 rgb:- | md5sum)
[ "$before" != "$after" ] || fail "the debug register box does not change while the macro runs"
# The counter's first message comes after ten seconds of its own.
wait_for 10 pane_shows_text || fail "the Output page shows no message from the macro"

step "stopping the macro"
stops="$(sent "B6 70")"
click_main 213 527
wait_for 5 sh -c "[ \$(grep -c 'BB 21 43 AA B6 70 00 00' '$tmp/sim.log') -gt $stops ]" || fail "Stop did not reach the controller"

step "uploading the macro back"
click_main 61 337
choose_file ctrl+a "$tmp/upload/back.bas"
wait_for 30 test -s "$tmp/upload/back.c" || fail "the upload wrote no source"
sleep 1
xdotool key Return   # "Upload Complete"
no_message_box "the upload"
cmp "$work/counter.c" "$tmp/upload/back.c" || fail "the uploaded source differs from the original"
cmp "$tmp/data/Zarvo/obj/counter.hnc" "$tmp/upload/back.bas" || fail "the chosen file does not hold the compiled image"

step "ending the program with SIGTERM"
expect_ends_on TERM

echo "end-to-end: passed"
