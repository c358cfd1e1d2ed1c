#!/usr/bin/env bash
# The part of idle_cpu.sh that runs inside the namespace and the display:
# the loader connected to zarvo-sim (as the display tests connect it), first
# on the display, the bare window and the bare window that polls zarvo-sim,
# left to settle, then
# their CPU time read from /proc and their peak memory: idle as started and
# once the Output page was opened, then with a macro running, the Plot page
# hidden and shown.
# Usage: idle_cpu_inside.sh <bin folder> <repository root> <seconds>
set -euo pipefail

bin="$1"
root="$2"
seconds="$3"
test_name=idle-cpu
# shellcheck source=../tests/e2e/display_session.sh
source "$root/tests/e2e/display_session.sh"
# shellcheck source=idle_window_steps.sh
source "$root/bench/idle_window_steps.sh"

# The loader opens the display first, as a user's first program does. GTK
# sets up OpenGL once per display, in the first GTK program that opens it
# (Mesa's software driver here: some 50 MB), and leaves the visuals it chose
# on the root window for every later one; a throw-away window pays that for
# the reference windows, so theirs is the toolkit's own floor.
start_connected_program
"$bin/bare_timer_window" 2>/dev/null &
first_on_display=$!
pids+=($first_on_display)
place "$first_on_display" "Bare timer window" 760
sleep 2

"$bin/bare_timer_window" 2>/dev/null &
bare=$!
pids+=($bare)
"$bin/polling_timer_window" 127.0.0.1 2>/dev/null &
polling=$!
pids+=($polling)
place "$bare" "Bare timer window" 760
place "$polling" "Polling timer window" 1520
measured=("$program" "$bare" "$polling")

# CPU time in nanoseconds, summed over the process's threads: the
# scheduler's own count, exact where the clock-tick figures of /proc/PID/stat
# only sample a program that wakes for a millisecond every 100 ms.
cpu_nanoseconds() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ t += $1 } END { printf "%.0f", t }'; }
percent() { awk -v t="$1" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / 1e9 / s }'; }
status_queries() { grep -c "BB 21 43 AA D4 70 00 00" "$tmp/sim.log" || true; }

peak_kib() { awk '/^VmHWM:/ { print $2 }' /proc/"$1"/status; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The times the process went to sleep and was woken, summed over its threads.
wakeups() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }'; }
per_second() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%.1f", n / s }'; }

# The system calls of each given process over the next $1 seconds, counted
# by the kernel's tracepoint through perf, or "n/a" without it.
syscalls() {
  local seconds="$1" pid file counters=() counted=()
  shift
  if ! perf stat -x, -e raw_syscalls:sys_enter -- true >/dev/null 2>&1; then
    for pid in "$@"; do counted+=(n/a); done
    echo "${counted[*]}"
    return
  fi
  for pid in "$@"; do
    perf stat -x, -e raw_syscalls:sys_enter -p "$pid" -- sleep "$seconds" 2>"$tmp/syscalls.$pid" &
    counters+=($!)
  done
  wait "${counters[@]}" || true
  for pid in "$@"; do
    file="$tmp/syscalls.$pid"
    counted+=("$(awk -F, '/raw_syscalls:sys_enter/ { print $1 }' "$file")")
    rm -f "$file"
  done
  echo "${counted[*]}"
}

# The CPU each of the loader, the bare window and the polling window uses
# over the next $seconds, in nanoseconds, then the medians of the loader's
# ratios to the other two over five rounds of those seconds (one window that
# a stray expose or a busy neighbour reached weighs less in a median), then
# the wake-ups per second of the loader and of the polling window:
# "program bare polling ratio_to_bare ratio_to_polling program_wakeups polling_wakeups".
measure() {
  local round i each totals=(0 0 0) to_bare=() to_polling=() woken=()
  each="$(awk -v s="$seconds" 'BEGIN { print s / 5 }')"
  for i in 0 2; do woken[i]="$(wakeups "${measured[i]}")"; done
  for round in 1 2 3 4 5; do
    local before=() used=()
    for i in 0 1 2; do before[i]="$(cpu_nanoseconds "${measured[i]}")"; done
    sleep "$each"
    for i in 0 1 2; do
      used[i]=$(( $(cpu_nanoseconds "${measured[i]}") - before[i] ))
      totals[i]=$(( totals[i] + used[i] ))
    done
    to_bare+=("$(ratio "${used[0]}" "${used[1]}")")
    to_polling+=("$(ratio "${used[0]}" "${used[2]}")")
  done
  for i in 0 2; do woken[i]="$(per_second $(( $(wakeups "${measured[i]}") - woken[i] )) "$seconds")"; done
  echo "${totals[*]} $(median "${to_bare[@]}") $(median "${to_polling[@]}") ${woken[0]} ${woken[2]}"
}

# The counts beside a CPU ratio to the polling window, over the measured
# seconds and then $seconds / 5 more of system calls.
counts() {
  local program_syscalls polling_syscalls each
  each="$(awk -v s="$seconds" 'BEGIN { print s / 5 }')"
  read -r program_syscalls polling_syscalls < <(syscalls "$each" "$program" "$polling")
  echo "  wake-ups per second, loader / polling window: $1 / $2"
  if [ "$program_syscalls" = n/a ]; then
    echo "  system calls per second: n/a (no perf)"
  else
    echo "  system calls per second, loader / polling window: $(per_second "$program_syscalls" "$each") / $(per_second "$polling_syscalls" "$each")"
  fi
}

sleep 3   # the bare window's start-up
kill "$first_on_display"
queries_before="$(status_queries)"
read -r program_used bare_used polling_used to_bare to_polling program_woken polling_woken < <(measure)
queries=$(( $(status_queries) - queries_before ))

echo "idle over ${seconds} s, % of one core:"
echo "  ZarvoMacroLoader, connected to zarvo-sim ($queries status polls of both answered): $(percent "$program_used")"
echo "  bare toolkit window with a 100 ms timer: $(percent "$bare_used")"
echo "  bare window polling zarvo-sim on each tick: $(percent "$polling_used")"
echo "  its ratio to the bare window: $(ratio "$polling_used" "$bare_used")"
echo "  CPU ratio, loader / bare window (goal: at most 1.5): $(ratio "$program_used" "$bare_used"), median of rounds $to_bare"
echo "  CPU ratio, loader / polling window (goal: at most 1.1): $(ratio "$program_used" "$polling_used"), median of rounds $to_polling"
counts "$program_woken" "$polling_woken"

idle_peak="$(peak_kib "$program")"
idle_bare_peak="$(peak_kib "$bare")"

# The Output page is made when first shown: idle again once it has been
# opened and left, as a user who has watched the values has it. The way to the
# Plot page passes it, so the Plot page's share below is measured with its
# value boxes made, hidden and shown alike.
show_page Right Left
read -r opened_used opened_bare_used opened_polling_used opened_to_bare opened_to_polling opened_woken opened_polling_woken < <(measure)
echo "  ZarvoMacroLoader, the Output page opened once and left: $(percent "$opened_used")"
echo "  bare toolkit window meanwhile: $(percent "$opened_bare_used")"
echo "  polling window meanwhile: $(percent "$opened_polling_used")"
echo "  CPU ratio, loader / bare window, Output page made (goal: at most 1.5): $(ratio "$opened_used" "$opened_bare_used"), median of rounds $opened_to_bare"
echo "  CPU ratio, loader / polling window, Output page made (goal: at most 1.1): $(ratio "$opened_used" "$opened_polling_used"), median of rounds $opened_to_polling"
counts "$opened_woken" "$opened_polling_woken"

# The Plot page's own share: the same window with it hidden and then shown,
# all sixteen channels drawn over the shortest span while a macro runs and its
# values move.
start_running_macro
read -r running_used running_bare_used _ _ _ _ _ < <(measure)
echo "  ZarvoMacroLoader with a macro running, its values changing, Plot page hidden: $(percent "$running_used")"
echo "  bare toolkit window meanwhile: $(percent "$running_bare_used")"
show_page Right Right
# Only the channels that move tick themselves (register 0 and float 0 here):
# the other fourteen are ticked by hand, on their boxes in two rows of eight.
for channel in 1 2 3 4 5 6 7; do
  click_main $((193 + 49 * channel)) 60
  click_main $((193 + 49 * channel)) 84
done
sleep 1
[ -z "${ZARVO_BENCH_SHOTS:-}" ] || import -window root "$ZARVO_BENCH_SHOTS/plot-page.png"
read -r plot_used plot_bare_used _ _ _ _ _ < <(measure)
echo "  ZarvoMacroLoader with the Plot page shown, 16 channels: $(percent "$plot_used")"
echo "  the Plot page's own share, shown minus hidden (goal: at most 2): $(percent $((plot_used - running_used)))"
echo "  bare toolkit window meanwhile: $(percent "$plot_bare_used")"

echo "peak memory (VmHWM), KiB, idle:"
echo "  ZarvoMacroLoader: $idle_peak"
echo "  bare toolkit window: $idle_bare_peak"
echo "  memory ratio, loader / bare window (goal: at most 1.15): $(ratio "$idle_peak" "$idle_bare_peak")"
echo "  ZarvoMacroLoader after the Plot page was shown: $(peak_kib "$program")"

# The least window with the loader's kinds of control, and the window with
# one of each of them, settled as the bare one was.
"$bin/text_controls_window" 2>/dev/null &
least=$!
pids+=($least)
"$bin/control_kinds_window" 2>/dev/null &
kinds=$!
pids+=($kinds)
sleep 3
least_peak="$(peak_kib "$least")"
kinds_peak="$(peak_kib "$kinds")"
echo "  bare window with one label, one button and an empty rich text control: $least_peak"
echo "  its ratio to the bare window: $(ratio "$least_peak" "$idle_bare_peak")"
echo "  memory ratio, loader / that window: $(ratio "$idle_peak" "$least_peak")"
echo "  bare window with one of each of the loader's kinds of control: $kinds_peak"
echo "  memory ratio, loader / that window (goal: at most 1.15): $(ratio "$idle_peak" "$kinds_peak")"
