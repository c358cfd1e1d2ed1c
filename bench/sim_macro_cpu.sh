#!/usr/bin/env bash
# The processor time of ten simulated controllers whose C macros sleep: five
# run the counter example (a sleep of a second between counts), five the ramp
# example (sleeps of 50 ms while it climbs, then of 100 ms while it holds).
# Each zarvo-sim runs its macro on the emulated processor; a sleeping macro
# waits in the firmware, so the goal is at most 2 % of one core for all ten
# together. Measured from /proc/PID/stat (user and system time of every
# thread of each simulator) over a window of wall-clock time, after the
# ramps have reached their top; the result is given as a share of one core
# over the same seconds. Nothing polls the simulators meanwhile.
# Usage: bench/sim_macro_cpu.sh [seconds]   (30 by default)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZARVO_BENCH_BUILD:-$root/build/bench}"
seconds="${1:-30}"

if [ "${2:-}" != "--inside-namespace" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARVO_TESTS=OFF >/dev/null
  cmake --build "$build" --target zarvo zarvo-sim zarvo-cmd -j 2 >/dev/null
  if [ "$(id -u)" -eq 0 ]; then
    isolate=(unshare --net)
  else
    isolate=(unshare --user --map-root-user --net)
  fi
  exec "${isolate[@]}" "$0" "$seconds" --inside-namespace
fi

ip link set lo up
bin="$build/bin"
tmp="$(mktemp -d)"
sims=()
cleanup() {
  for pid in "${sims[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

export HOME="$tmp/home" ZARVO_DATA_DIR="$tmp/data"
mkdir -p "$HOME" "$tmp/work"
"$root/tools/pic32-toolchain/install.sh" "$ZARVO_DATA_DIR/Zarvo" "$tmp/work/pic32" >/dev/null
cp "$root/tools/pic32-toolchain/examples/counter.c" "$root/tools/pic32-toolchain/examples/ramp.c" "$tmp/work/"
cd "$tmp/work"

counters=() ramps=()
for k in $(seq 2 11); do
  address="127.0.0.$k"
  "$bin/zarvo-sim" --bind "$address" 2>/dev/null &
  sims+=($!)
  if [ $((k % 2)) -eq 0 ]; then counters+=("$address"); else ramps+=("$address"); fi
done
sleep 0.5
"$bin/zarvo" download counter.c "${counters[@]}" >/dev/null 2>&1
"$bin/zarvo" download ramp.c "${ramps[@]}" >/dev/null 2>&1
for address in "${counters[@]}" "${ramps[@]}"; do "$bin/zarvo" run "$address" >/dev/null; done
sleep 3

ticks_per_second="$(getconf CLK_TCK)"
# User and system time of every thread of the process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' /proc/"$1"/stat; }
total_ticks() {
  local total=0
  for pid in "${sims[@]}"; do total=$(( total + $(cpu_ticks "$pid") )); done
  echo "$total"
}

before="$(total_ticks)"
start_ns="$(date +%s%N)"
sleep "$seconds"
after="$(total_ticks)"
end_ns="$(date +%s%N)"

running=0
for address in "${counters[@]}" "${ramps[@]}"; do
  if "$bin/zarvo" status "$address" --json | grep -q '"running":true'; then running=$((running + 1)); fi
done

awk -v used="$((after - before))" -v hz="$ticks_per_second" -v ns="$((end_ns - start_ns))" -v running="$running" '
  BEGIN {
    cpu = used / hz; wall = ns / 1e9
    printf "ten zarvo-sim with sleeping C macros (%d still running at the end)\n", running
    printf "  CPU %.3f s over %.3f s of wall-clock time: %.3f %% of one core (goal: at most 2 %%)\n",
           cpu, wall, 100 * cpu / wall
  }'
