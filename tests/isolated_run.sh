#!/usr/bin/env bash
# Runs one test alone: in a network namespace of its own that holds only
# loopback, so tests that listen on the controller's port run side by side;
# with --display, also on an X display of its own, so the keys and clicks a
# test sends reach its own windows only.
# Usage: isolated_run.sh [--display] program [arguments...]
set -euo pipefail

if [ "${1:-}" != "--inside-namespace" ]; then
  if [ "$(id -u)" -eq 0 ]; then
    isolate=(unshare --net)
  else
    isolate=(unshare --user --map-root-user --net)
  fi
  exec "${isolate[@]}" "$0" --inside-namespace "$@"
fi
shift
ip link set lo up

if [ "${1:-}" != "--display" ]; then
  exec "$@"
fi
shift

# A free display number: the X server refuses one whose lock file a live
# server holds, and tells a parent that ignores SIGUSR1 when it takes
# connections. Numbers from 1000 up stay clear of xvfb-run's, from 99 up.
ready=
trap 'ready=1' USR1
trap '[ -z "${server:-}" ] || { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; } || true' EXIT
for _ in $(seq 50); do
  display=$((1000 + RANDOM % 30000))
  (trap '' USR1; exec Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp 2>/dev/null) &
  server=$!
  while [ -z "$ready" ] && kill -0 "$server" 2>/dev/null; do sleep 0.01; done
  [ -z "$ready" ] || break
  wait "$server" 2>/dev/null || true
  server=
done
[ -n "$ready" ] || { echo "isolated_run.sh: no X server started" >&2; exit 1; }
export DISPLAY=":$display"
status=0
"$@" || status=$?
exit "$status"
