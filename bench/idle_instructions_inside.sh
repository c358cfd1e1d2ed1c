#!/usr/bin/env bash
# The part of idle_cpu.sh --instructions that runs inside the namespace and
# the display: the loader connected to zarvo-sim and the bare window that
# polls it, each under valgrind's callgrind, which counts the instructions a
# program runs, over the same seconds: idle as started, once the Output page
# was opened and left, and with a macro running. A count that no busy
# neighbour moves, where CPU time on a shared machine wanders by a tenth; it
# leaves out the kernel's share, the system calls, which the CPU benchmark
# counts for both.
# Usage: idle_instructions_inside.sh <bin folder> <repository root> <seconds>
set -euo pipefail

bin="$1"
root="$2"
seconds="$3"
test_name=idle-instructions
# shellcheck source=../tests/e2e/display_session.sh
source "$root/tests/e2e/display_session.sh"
# shellcheck source=idle_window_steps.sh
source "$root/bench/idle_window_steps.sh"

command -v callgrind_control >/dev/null || { echo "instructions: n/a (no valgrind)"; exit 0; }

# The two measured programs under callgrind, the rest as they are, in a
# folder of their own that the display session starts them from.
counted="$tmp/counted"
mkdir -p "$counted"
ln -s "$bin"/* "$counted/"
for name in ZarvoMacroLoader polling_timer_window; do
  rm "$counted/$name"
  printf '#!/bin/sh\nexec valgrind --tool=callgrind --callgrind-out-file=%s/%s.%%p.out "%s" "$@"\n' \
    "$tmp" "$name" "$bin/$name" >"$counted/$name"
  chmod +x "$counted/$name"
done
bin="$counted"
# Under callgrind the programs run some fifty times slower: every wait of the
# display session lasts ten times as long.
eval "quick_$(declare -f wait_for)"
wait_for() {
  local patience="$1"
  shift
  quick_wait_for $((patience * 10)) "$@"
}

start_connected_program
"$bin/polling_timer_window" 127.0.0.1 2>/dev/null &
polling=$!
pids+=($polling)
place "$polling" "Polling timer window" 760
sleep 15 # both settle

# The instructions each of the two runs over the next $seconds, from
# callgrind's count zeroed at the start and written out at the end, with
# the status polls the simulator answered meanwhile (both poll).
instructions() {
  local pid count=() queries dumps
  queries="$(status_queries)"
  for pid in "$program" "$polling"; do callgrind_control --zero "$pid" >/dev/null 2>&1; done
  sleep "$seconds"
  for pid in "$program" "$polling"; do
    callgrind_control --dump "$pid" >/dev/null 2>&1
    # Callgrind numbers its dumps from 1: the newest is the count of them.
    dumps="$(find "$tmp" -maxdepth 1 -name "*.$pid.out.*" | wc -l)"
    count+=("$(awk '/^summary:/ { print $2 }' "$tmp"/*."$pid".out."$dumps")")
  done
  echo "${count[*]} $(( $(status_queries) - queries ))"
}
status_queries() { grep -c "BB 21 43 AA D4 70 00 00" "$tmp/sim.log" || true; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "n/a" }'; }
# "what was measured" [goal]
report() {
  local program_count polling_count queries
  read -r program_count polling_count queries < <(instructions)
  echo "  ZarvoMacroLoader, $1: $program_count ($(( program_count * 2 / queries )) per tick)"
  echo "  polling window meanwhile: $polling_count ($(( polling_count * 2 / queries )) per tick)"
  echo "  instruction ratio, loader / polling window${2:+ (goal: at most $2)}: $(ratio "$program_count" "$polling_count")"
}

echo "instructions over ${seconds} s, counted by callgrind:"
report "idle" 1.1
show_page Right Left
report "the Output page opened once and left" 1.1
start_running_macro
report "a macro running, its values changing, the Build page shown"
