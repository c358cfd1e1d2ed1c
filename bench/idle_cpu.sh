#!/usr/bin/env bash
# Idle CPU of the loader connected to a controller that changes nothing,
# beside a bare toolkit window with a 100 ms timer, measured over the same
# seconds under one Xvfb. The loader talks to zarvo-sim inside a network
# namespace of their own (only loopback in it). Goals: idle, the loader's CPU
# at most 1.5 times the bare window's and at most 1.1 times that of the bare
# window polling zarvo-sim as the loader does (the floor that no code of the
# window can go below); with the Plot page shown, at most 2 % of one core;
# idle, its peak memory at most 1.15 times the bare window's and at most 1.15
# times a window holding one of each of its kinds of control. Beside the CPU
# ratios, counts that a busy machine does not move: the wake-ups and the
# system calls per second of the loader and of the polling window. Beside
# the memory ratios, the floor: the least window with the loader's kinds of
# control.
# ZARVO_BENCH_SHOTS=<folder> keeps a screenshot of the Plot page there.
# With --instructions it counts instead the instructions the loader and the
# polling window run, each under valgrind's callgrind, which no busy machine
# moves: goal, idle, the loader's at most 1.1 times the polling window's.
# Usage: bench/idle_cpu.sh [--instructions] [seconds]   (30 by default)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZARVO_BENCH_BUILD:-$root/build/bench}"
inside=idle_cpu_inside.sh
if [ "${1:-}" = --instructions ]; then
  inside=idle_instructions_inside.sh
  shift
fi
seconds="${1:-30}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARVO_TESTS=OFF >/dev/null
cmake --build "$build" --target ZarvoMacroLoader zarvo zarvo-sim zarvo-cmd bare_timer_window polling_timer_window text_controls_window control_kinds_window -j 2 >/dev/null

if [ "$(id -u)" -eq 0 ]; then
  isolate=(unshare --net)
else
  isolate=(unshare --user --map-root-user --net)
fi

exec "${isolate[@]}" bash -c '
  ip link set lo up
  exec xvfb-run -a -s "-screen 0 2300x900x24" bash "$1" "$2" "$3" "$4"
' idle-cpu "$root/bench/$inside" "$build/bin" "$root" "$seconds"
