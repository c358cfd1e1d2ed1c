#!/usr/bin/env bash
# zarvo-sim.exe under Wine answers a controller's Discover on loopback, and
# runs a C macro's machine code: a hand-assembled one that sleeps 300 ms
# through the firmware and returns 42.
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
import socket, struct, sys, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.settimeout(5)
s.sendto(struct.pack("<III", 0xAA4321BB, 0x9091, 0), ("127.0.0.1", 62095))
reply, sender = s.recvfrom(1500)
magic, kind = struct.unpack_from("<II", reply)
if sender[0] != "127.0.0.1" or magic != 0xAA4321BB or kind != (0x9091 | 0x40000000):
    sys.exit("windows-simulator: FAILED: unexpected reply %r from %r" % (reply[:12].hex(), sender))
print("windows-simulator: zarvo-sim.exe answered Discover with %d bytes" % len(reply))

def ask(message_type, payload=b"", size=12):
    request = struct.pack("<II", 0xAA4321BB, message_type) + payload
    s.sendto(request.ljust(size, b"\0"), ("127.0.0.1", 62095))
    while True:
        answer, _ = s.recvfrom(1500)
        if struct.unpack_from("<I", answer, 4)[0] & 0xFFFF == message_type:
            return answer

code = [0x24020004, 0x2404012C, 0x0000000C, 0x2402002A, 0x03E00008, 0x00000000]
image = b"".join(struct.pack("<I", word) for word in code) + b"ZARVO+_+_+MACRO\xff"
words = struct.unpack("<%dH" % (len(image) // 2), image)
checksum = (sum(words) + len(words) - 1) & 0xFFFFFFFF
steps = [ask(0x9095, struct.pack("<IIII", 0x0424200A, len(words), checksum, 1700000000), 32),
         ask(0x9097, struct.pack("<II", 1, len(words)) + image, 528),
         ask(0x9099)]
if any(struct.unpack_from("<I", step, 4)[0] >> 28 != 4 for step in steps):
    sys.exit("windows-simulator: FAILED: the download was refused")
ask(0x70CA)
texts = b""
for _ in range(50):
    s.sendto(struct.pack("<III", 0xAA4321BB, 0x70D4, 0), ("127.0.0.1", 62095))
    try:
        while True:
            message, _ = s.recvfrom(1500)
            if struct.unpack_from("<I", message, 4)[0] == 0x70DE:
                texts += message[10:]
            if len(message) >= 79 and struct.unpack_from("<I", message, 4)[0] == 0x400070D4:
                break
    except socket.timeout:
        pass
    if b"Macro ended" in texts:
        break
    time.sleep(0.1)
if texts != b"Macro ended: main returned 42\n":
    sys.exit("windows-simulator: FAILED: the macro said %r" % texts)
print("windows-simulator: zarvo-sim.exe ran the macro's code to its end")
PY
