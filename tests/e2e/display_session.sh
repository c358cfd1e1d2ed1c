# Sourced by the tests that drive the whole program through the X display
# with xdotool: a throw-away home, data and work folder, zarvo-sim on
# loopback, the program connected to it through its device list, and file
# dialogs answered. The sourcing script sets `test_name`, `bin` and `root`
# first. Needs DISPLAY and a network namespace of its own.
source "$root/tests/e2e/display_helpers.sh"

tmp="$(mktemp -d)"
export HOME="$tmp/home"
work="$tmp/work"
mkdir -p "$HOME" "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
  echo "$test_name: FAILED: $*" >&2
  import -window root "$tmp/failure.png" 2>/dev/null &&
    cp "$tmp/failure.png" "${ZARVO_E2E_SHOTS:-/tmp}/zarvo-$test_name-failure.png" || true
  [ -f "$tmp/sim.log" ] && tail -20 "$tmp/sim.log" >&2
  exit 1
}
step() { echo "$test_name: $*"; }

# Types a path into the open file dialog and accepts it; the location entry
# may first take a Return to close its completion list. Before the first
# Return, runs the command in $on_file_dialog_ready with the dialog's window
# id, if set, and after each Return the one in $on_file_dialog_answered.
# Leaves in answered_at the time of the Return that closed it.
choose_file() {
  local dialog
  dialog="$(xdotool search --sync --onlyvisible --name '^Select file$' | head -1)"
  sleep 0.5
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool key "$1"
  xdotool type --delay 20 "$2"
  sleep 0.5
  [ -z "${on_file_dialog_ready:-}" ] || "$on_file_dialog_ready" "$dialog"
  for _ in 1 2 3; do
    answered_at="$(date +%s.%N)"
    xdotool key Return
    [ -z "${on_file_dialog_answered:-}" ] || "$on_file_dialog_answered"
    wait_for 2 sh -c "! xdotool search --onlyvisible --name '^Select file\$'" && return 0
  done
  fail "the file dialog did not take $2"
}

# Starts zarvo-sim and the program, chooses the simulator in the device list
# (with a double click, or with "enter" as $1 by the Return key pressed on
# the keyboard, the row the list chose by itself) and waits for the
# indicators to go live. Leaves the program's pid in
# `program`, its main window in `main`, its menu bar's height in `menu_bar`
# and its client area's origin in `mx`, `my`.
start_connected_program() {
  step "starting zarvo-sim"
  "$bin/zarvo-sim" --flash "$tmp/flash.bin" --verbose 2>"$tmp/sim.log" &
  pids+=($!)
  wait_for 5 grep -q "listening" "$tmp/sim.log" || fail "the simulator did not start"

  step "starting the program"
  (cd "$work" && exec "$bin/ZarvoMacroLoader" --data-dir "$tmp/data") 2>"$tmp/program.log" &
  program=$!
  pids+=($program)

  local devices
  devices="$(xdotool search --sync --onlyvisible --name '^Network Devices$' | head -1)"
  [ -n "$devices" ] || fail "the device list did not open at start-up"
  grep -q "Discover\|bytes from" "$tmp/sim.log" || fail "the scan did not reach the simulator"

  step "choosing the simulator in the device list"
  sleep 0.5
  if [ "${1:-}" = enter ]; then
    # No window manager gives the list the keyboard: the test does.
    xdotool windowfocus --sync "$devices"
    xdotool key Return
  else
    double_click "$devices" 60 80
  fi
  wait_for 5 sh -c "! xdotool search --onlyvisible --name '^Network Devices\$'" || fail "choosing the device did not close the list"

  main="$(visible_window '^Ardel Macro Loader \(v2.51\)$')" || main=""
  [ -n "$main" ] || fail "no main window"
  read -r mx my < <(window_origin "$main")
  # The client area starts below the menu bar.
  menu_bar="$(menu_bar_height "$main")"
  my=$((my + menu_bar))

  step "waiting for the indicators to go live"
  # Macro Autorun: red once the controller reports its flags, grey before.
  wait_for 5 autorun_indicator_red "$mx" "$my" \
    || fail "the Macro Autorun indicator is not red: $(pixel $((mx + 27)) $((my + 211)))"
  wait_for 2 autorun_mark_centred "$mx" "$my" || fail "the Macro Autorun indicator's mark is not in the middle of its square"
}

# A message box of the program would be a second window of its own.
no_message_box() {
  [ "$(xdotool search --onlyvisible --pid "$program" 2>/dev/null | wc -l)" -le 1 ] || fail "a message box is open after $1"
}

# Sends the signal (INT: Ctrl-C in the terminal that started the program;
# TERM) and expects the program to close its window and end on its own, with
# exit code 0.
expect_ends_on() {
  kill -"$1" "$program"
  wait_for 10 sh -c "! ps -o stat= -p $program | grep -q '^[^Z]'" || fail "the program did not end on SIG$1"
  local status=0
  wait "$program" || status=$?
  [ "$status" -eq 0 ] || fail "the program ended with exit code $status on SIG$1"
}
