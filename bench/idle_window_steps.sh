# Sourced by the idle benchmarks' inside parts, after the display session:
# what they do to the windows they measure.

# Moves the window of a program, named so, to x on the top edge: beside the
# loader, not over it (a covered window paints nothing, and clicks meant for
# the loader would land on the others).
place() { xdotool windowmove "$(xdotool search --sync --onlyvisible --all --pid "$1" --name "^$2\$" | head -1)" "$3" 0; }

# Pages are chosen as a user does: a click on the first page's tab, then
# the arrow keys.
show_page() {
  xdotool windowfocus --sync "$main"
  click_main 200 20
  xdotool key "$@"
  sleep 2
}

# A macro of random text downloaded by zarvo and left running: its values
# change and it talks into the Output page.
start_running_macro() {
  head -c 999 /dev/urandom >"$tmp/macro.bas"
  "$bin/zarvo" download "$tmp/macro.bas" 127.0.0.1 --run --quiet >/dev/null || fail "the macro did not start"
  sleep 1
}
