#!/usr/bin/env bash
# zarvo-sim.exe under Wine answers a controller's Discover on loopback.
# Usage: windows_simulator.sh <windows build folder>; runs inside the Wine
# test namespace (scripts/windows-test).
set -euo pipefail

build="$1"
log="$(mktemp)"
wine "$build/bin/zarvo-sim.exe" --bind 127.0.0.1 --flash "$(mktemp -u)" 2>"$log" &
sim=$!
trap 'kill $sim 2>/dev/null || true; wait 2>/dev/null || true; rm -f "$log"' EXIT

for _ in $(seq 100); do grep -q listening "$log" && break; sleep 0.1; done
grep -q listening "$log" || { echo "windows-simulator: FAILED: zarvo-sim.exe did not start" >&2; cat "$log" >&2; exit 1; }

python3 - <<'PY'
import socket, struct, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.settimeout(5)
s.sendto(struct.pack("<III", 0xAA4321BB, 0x9091, 0), ("127.0.0.1", 62095))
reply, sender = s.recvfrom(1500)
magic, kind = struct.unpack_from("<II", reply)
if sender[0] != "127.0.0.1" or magic != 0xAA4321BB or kind != (0x9091 | 0x40000000):
    sys.exit("windows-simulator: FAILED: unexpected reply %r from %r" % (reply[:12].hex(), sender))
print("windows-simulator: zarvo-sim.exe answered Discover with %d bytes" % len(reply))
PY
