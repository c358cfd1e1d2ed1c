#!/usr/bin/env bash
# The part of idle_cpu.sh that runs inside the namespace and the display:
# the loader connected to zarvo-sim (as the display tests connect it) and
# the bare window, left to settle, then their CPU time read from /proc.
# Usage: idle_cpu_inside.sh <bin folder> <repository root> <seconds>
set -euo pipefail

bin="$1"
root="$2"
seconds="$3"
test_name=idle-cpu
# shellcheck source=../tests/e2e/display_session.sh
source "$root/tests/e2e/display_session.sh"

start_connected_program
"$bin/bare_timer_window" 2>/dev/null &
bare=$!
pids+=($bare)

# CPU time in nanoseconds, summed over the process's threads: the
# scheduler's own count, exact where the clock-tick figures of /proc/PID/stat
# only sample a program that wakes for a millisecond every 100 ms.
cpu_nanoseconds() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ t += $1 } END { printf "%.0f", t }'; }
percent() { awk -v t="$1" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / 1e9 / s }'; }
status_queries() { grep -c "BB 21 43 AA D4 70 00 00" "$tmp/sim.log" || true; }

sleep 3   # the bare window's start-up
program_before="$(cpu_nanoseconds "$program")"
bare_before="$(cpu_nanoseconds "$bare")"
queries_before="$(status_queries)"
sleep "$seconds"
program_used=$(( $(cpu_nanoseconds "$program") - program_before ))
bare_used=$(( $(cpu_nanoseconds "$bare") - bare_before ))
queries=$(( $(status_queries) - queries_before ))

echo "idle over ${seconds} s, % of one core:"
echo "  ZarvoMacroLoader, connected to zarvo-sim ($queries status polls answered): $(percent "$program_used")"
echo "  bare toolkit window with a 100 ms timer: $(percent "$bare_used")"
