#!/usr/bin/env bash
# The window during a full-size download, seen on the X display: the file
# dialog is gone 0.3 s after it was answered, and screenshots about every
# 200 ms show the progress gauge at three or more different widths before
# the transfer ends; Ctrl-C (SIGINT) then ends the program cleanly.
# Usage: busy_window.sh <bin folder> <repository root>. Needs DISPLAY and a
# network namespace of its own (scripts/test provides both).
set -euo pipefail

bin="$1"
root="$2"
test_name=busy-window
# shellcheck source=display_session.sh
source "$root/tests/e2e/display_session.sh"

# The largest image: the file, 0xFF and the end marker fill the 131122 bytes.
image="$work/full.hnc"
{ printf 'ZARVO+_+_+MACRO'; head -c 131098 /dev/zero | tr '\0' 'z'; } > "$image"

start_connected_program

# The gauge, 300 x 19 at (344, 518) of the client area; the theme draws
# its bar in some rows of that.
gauge_x=$((mx + 344)); gauge_y=$((my + 518))
# The width of the bar's fill: the most pixels in one row of the gauge that
# show a blue clearly stronger than their red.
gauge_fill() {
  import -window root -crop "300x19+$gauge_x+$gauge_y" -depth 8 rgb:- 2>/dev/null |
    od -An -v -tu1 -w3 | awk '$3 > $1 + 40 { n[int((NR - 1) / 300)]++ } END { m = 0; for (r in n) if (n[r] > m) m = n[r]; print m }'
}

# Where the dialog covers the main window: once the dialog is gone only the
# program can draw that place again (the X server itself clears the bare
# screen around the window).
shoot_dialog() {
  local left top right bottom
  eval "$(xdotool getwindowgeometry --shell "$main")"
  left=$X; top=$Y; right=$((X + WIDTH)); bottom=$((Y + HEIGHT))
  eval "$(xdotool getwindowgeometry --shell "$1")"
  left=$((X > left ? X : left)); top=$((Y > top ? Y : top))
  right=$((X + WIDTH < right ? X + WIDTH : right)); bottom=$((Y + HEIGHT < bottom ? Y + HEIGHT : bottom))
  [ "$right" -gt "$left" ] && [ "$bottom" -gt "$top" ] || fail "the file dialog does not cover the main window"
  dialog_area="$((right - left))x$((bottom - top))+$left+$top"
  dialog=$1
  import -window root -crop "$dialog_area" "$tmp/dialog.png"
}
on_file_dialog_ready=shoot_dialog
# The same place 0.3 s after the dialog left the screen, which is when the
# toolkit hands the answer to the program (GTK's file chooser takes about
# half a second after the key).
shoot_after_answer() {
  after="$tmp/after-$answered_at.png"
  (
    timeout 30 sh -c "while xwininfo -id $dialog 2>/dev/null | grep -q IsViewable; do sleep 0.01; done"
    sleep 0.3
    import -window root -crop "$dialog_area" "$after"
  ) &
  after_shot=$!
}
on_file_dialog_answered=shoot_after_answer

step "downloading a full-size image"
import -window root "$tmp/before.png"
empty_fill="$(gauge_fill)"
click_main 61 311
choose_file ctrl+l "$image"

wait "$after_shot" || fail "no screenshot after the file dialog was answered"
convert "$tmp/before.png" -crop "$dialog_area" +repage "$tmp/window.png"
# How many pixels of two pictures differ clearly; compare's exit status
# only says whether they differ.
differing() { compare -metric AE -fuzz 5% "$1" "$2" null: 2>&1 | cut -d' ' -f1 || true; }
from_dialog="$(differing "$tmp/dialog.png" "$after")"
from_window="$(differing "$tmp/window.png" "$after")"
step "0.3 s after the answer, $from_dialog pixels differ from the dialog, $from_window from the window before"
[ "${from_window%.*}" -lt "${from_dialog%.*}" ] ||
  fail "the file dialog is still drawn 0.3 s after it was answered"

# Screenshots until the transfer ends: the simulator has answered the
# verification's last read-back, which asks for the words from 65536 on.
last_request="BB 21 43 AA 9C 90 00 00 00 00 01 00"
widths=()
deadline=$((SECONDS + 120))
until grep -q "$last_request" "$tmp/sim.log"; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the transfer did not end within two minutes"
  # One screenshot every 200 ms, or as fast as they come.
  sleep 0.2 &
  pace=$!
  widths+=("$(gauge_fill)")
  wait "$pace"
done
full_fill=300
step "gauge widths seen: ${widths[*]}"
distinct="$(printf '%s\n' "${widths[@]}" | awk -v e="$empty_fill" -v f="$full_fill" '$1 > e + 2 && $1 < f - 6' | sort -un | wc -l)"
[ "$distinct" -ge 3 ] || fail "the gauge showed only $distinct widths between empty and full during the transfer"

# The command has ended once the status poll runs again.
wait_for 30 sh -c "sed -n '/$last_request/,\$p' '$tmp/sim.log' | grep -q 'BB 21 43 AA D4 70'" ||
  fail "the status poll did not resume after the transfer"
no_message_box "the download and its verification"
step "ending the program with Ctrl-C (SIGINT)"
expect_ends_on INT

echo "$test_name: passed"
