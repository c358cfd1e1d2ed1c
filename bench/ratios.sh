#!/usr/bin/env bash
# The scan, connect, fleet, site and wire ratios in one go, each benchmark in
# a network namespace of its own (only loopback in it, and the scan
# benchmark's veth pairs), against a release build. Every benchmark runs;
# the exit code is 1 when one of them failed (the site benchmark fails
# when it misses a goal too).
# Usage: bench/ratios.sh [loss-table seeds per rate]   (20 by default)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZARVO_BENCH_BUILD:-$root/build/release}"
seeds="${1:-20}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j 2 --target zarvo zarvo-sim zarvo-cmd zarvo_scan_bench zarvo_fleet_bench zarvo_site_bench zarvo_wire_bench >/dev/null

if [ "$(id -u)" -eq 0 ]; then
  isolate=(unshare --net)
else
  isolate=(unshare --user --map-root-user --net)
fi

missed=0
run() {
  echo "== $1"
  "${isolate[@]}" bash -c 'ip link set lo up && exec "$@"' ratios "$build/bin/$1" "${@:2}" || missed=1
}
run zarvo_scan_bench
run zarvo_fleet_bench
run zarvo_site_bench
run zarvo_wire_bench "$seeds"
exit "$missed"
