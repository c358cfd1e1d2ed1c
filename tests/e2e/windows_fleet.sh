#!/usr/bin/env bash
# zarvo.exe under Wine serving a site of 100 controllers at once, each a
# session on a thread of its one process: more sockets than Windows' select
# holds (64), a thread and a report line each. One zarvo-sim on the far end
# of the test subnet plays the site; every controller must end with the
# image sent, and its results, progress and report lines be whole and under
# its own serial number: a download to all at once, a second one eight at a
# time with a report, run, the inventory, and a stop with a report; then the
# window's Fleet page downloads to every row the device list shows.
# Usage: windows_fleet.sh <windows build folder> <repository root>; runs
# inside the Wine test namespace with a display (scripts/windows-test),
# whose far end holds the controller at $ZARVO_TEST_FAR_ADDRESS; the site's
# addresses are added there beside it and taken away again at the end.
set -euo pipefail

build="$1"
root="$2"
controllers=100
subnet="${ZARVO_TEST_FAR_ADDRESS%.*}"
first_host=10
serial_base=0x5000
source "$root/tests/e2e/display_helpers.sh"
tmp="$(mktemp -d)"
site=""
program=""
far() { nsenter --net="$ZARVO_TEST_FAR_NAMESPACE" "$@"; }
# Every address of the site, one a line.
site_addresses() { seq "$first_host" $((first_host + controllers - 1)) | sed "s/^/$subnet./"; }
cleanup() {
  [ -z "$program" ] || { kill "$program" 2>/dev/null; wait "$program" 2>/dev/null; } || true
  [ -z "$site" ] || kill "$site" 2>/dev/null || true
  site_addresses | sed 's|.*|address del &/24 dev zarvo-far|' | far ip -batch - 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

fail() { echo "windows-fleet: FAILED: $*" >&2; exit 1; }
step() { echo "windows-fleet: $*"; }

# Runs zarvo.exe in the work folder on the site (the lone controller beside
# it left out); its output in $tmp/out, its errors in $tmp/err, its exit code
# and seconds in $code and $seconds.
zarvo() {
  code=0
  local started
  started="$(date +%s.%N)"
  (cd "$tmp" && wine "$build/bin/zarvo.exe" "$@" --all --exclude "$ZARVO_TEST_FAR_ADDRESS" 2>"$tmp/err" | tr -d '\r' >"$tmp/out") ||
    code=$?
  seconds="$(printf '%.2f' "$(echo "$(date +%s.%N) - $started" | bc)")"
  [ "$code" = 0 ] || fail "zarvo $* ended with $code: $(tail -n 5 "$tmp/out") $(head -n 5 "$tmp/err")"
  step "  zarvo $* --all: $(grep -c . "$tmp/out") lines in $seconds s"
}
# Holds what the site and zarvo's output say against the site's controllers:
# verdict <what> [arguments], the checks below; check fails the test with it.
check() { verdict "$@" || fail "$1"; }
verdict() { python3 - "$controllers" "$subnet" "$first_host" "$serial_base" "$tmp" "$@" <<'PY'
import hashlib, json, re, sys
controllers, subnet, first, serial_base, tmp, what = sys.argv[1:7]
args = sys.argv[7:]
controllers, first, serial_base = int(controllers), int(first), int(serial_base, 0)
serial_of = {"%s.%d" % (subnet, first + i): "%X" % (serial_base + i) for i in range(controllers)}

def lines(name):
    return open("%s/%s" % (tmp, name), encoding="utf-8").read().splitlines()

def objects(name):
    found = []
    for line in lines(name):
        try:
            found.append(json.loads(line))
        except ValueError:
            sys.exit("not a whole JSON line in %s: %r" % (name, line[:120]))
    return found

def each_once(rows, key="device"):
    seen = {}
    for row in rows:
        device = row.get(key)
        if device not in serial_of:
            sys.exit("a row of no controller of the site: %r" % row)
        if device in seen:
            sys.exit("%s twice: %r" % (device, row))
        if row["serial"] != serial_of[device]:
            sys.exit("%s under serial %s, not %s" % (device, row["serial"], serial_of[device]))
        seen[device] = row
    if len(seen) != controllers:
        sys.exit("%d of %d controllers: missing %s" % (len(seen), controllers, sorted(set(serial_of) - set(seen))[:5]))
    return seen

def summary(rows, **wanted):
    last = rows[-1]
    if not last.get("summary"):
        sys.exit("no summary at the end: %r" % last)
    for field, value in dict(found=controllers, served=controllers, failed=0, not_started=0, lost_replies=0, **wanted).items():
        if last.get(field) != value:
            sys.exit("summary %s is %r, not %r: %r" % (field, last.get(field), value, last))
    return rows[:-1]

def image_sha256(name):
    return hashlib.sha256(open("%s/%s" % (tmp, name), "rb").read()).hexdigest()

if what == "json results":          # results of download or verify FILE --all --json
    image = args[0]
    for row in each_once(summary(objects("out"), verified=controllers)).values():
        if row["verified"] is not True or row["image_sha256"] != image_sha256(image):
            sys.exit("not verified with %s: %r" % (image, row))
elif what == "text results":        # FILE's results as text: one whole line per controller
    rows = lines("out")
    if not re.fullmatch(r"summary: %d found, %d served and verified, 0 failed in [0-9.]+ s" % (controllers, controllers), rows[-1]):
        sys.exit("summary: %r" % rows[-1])
    devices = [re.fullmatch(r"([0-9.]+): verified", row) for row in rows[:-1]]
    if not all(devices) or sorted(m.group(1) for m in devices) != sorted(serial_of):
        sys.exit("the lines are not one 'verified' per controller: %r" % rows[:-1][:5])
elif what == "text progress":       # the progress and warnings beside it: each line whole, of one controller
    shape = re.compile(r"(zarvo: )?(%s\.[0-9]+): [a-z].*" % re.escape(subnet))
    for row in lines("err"):
        match = shape.fullmatch(row)
        if not match or match.group(2) not in serial_of or row.count(subnet + ".") != 1:
            sys.exit("a line torn or of no controller: %r" % row)
elif what == "flash":               # every controller's flash file holds the image
    image = open("%s/%s" % (tmp, args[0]), "rb").read()
    for device in serial_of:
        stored = open("%s/site.flash.%s" % (tmp, device), "rb").read()
        # After the flash file's head (tag and four 32-bit values), the image's words.
        if stored[26:26 + len(image)] != image:
            sys.exit("%s does not hold %s" % (device, args[0]))
elif what == "inventory":           # status --all --json: every controller running or not
    running = args[0] == "running"
    for row in each_once(summary(objects("out"))).values():
        if row["running"] is not running or row["macro_bytes"] != int(args[1]):
            sys.exit("not %s with %s bytes: %r" % (args[0], args[1], row))
elif what == "report":              # the report's lines of an operation, one each
    operation, image = args[0], args[1] if len(args) > 1 else None
    records = [record for record in objects("report.jsonl") if record["operation"] == operation]
    for record in each_once(records).values():
        if record["outcome"] != "done" or record["exit_code"] != 0:
            sys.exit("not done: %r" % record)
        if image and record["image_sha256"] != image_sha256(image):
            sys.exit("another image: %r" % record)
else:
    sys.exit("no check " + what)
PY
}

step "a site of $controllers controllers on $subnet.$first_host and on"
site_addresses | sed 's|.*|address add &/24 dev zarvo-far|' | far ip -batch -
# Started as nsenter itself, so that its id is the simulator's.
nsenter --net="$ZARVO_TEST_FAR_NAMESPACE" "${ZARVO_LINUX_BIN:-$root/build/test/bin}/zarvo-sim" --bind "$subnet.$first_host" --controllers "$controllers" \
  --serial "$serial_base" --flash "$tmp/site.flash" 2>"$tmp/site.log" &
site=$!
for _ in $(seq 100); do grep -q listening "$tmp/site.log" && break; sleep 0.1; done
grep -q listening "$tmp/site.log" || fail "the site did not start: $(cat "$tmp/site.log")"
# Two images of their own, neither the one the lone controller holds.
head -c 3000 /dev/zero | tr '\0' 'f' >"$tmp/first.hnc"
head -c 2400 /dev/zero | tr '\0' 's' >"$tmp/second.hnc"

step "downloading to every controller at once"
zarvo download first.hnc --json
check "json results" first.hnc

step "downloading another image eight at a time, with a report"
zarvo download second.hnc --jobs 8 --report report.jsonl
check "text results"
check "text progress"
check flash second.hnc
check report download second.hnc
zarvo verify second.hnc --json
check "json results" second.hnc

step "running them all, the inventory, and stopping them all with a report"
zarvo run
bytes="$(python3 -c 'import json,sys; print(json.loads(open(sys.argv[1]).readline())["macro_bytes_after"])' "$tmp/report.jsonl")"
zarvo status --json
check inventory running "$bytes"
zarvo stop --report report.jsonl
check report stop
zarvo status --json
check inventory stopped "$bytes"
[ "$(grep -c . "$tmp/report.jsonl")" = $((2 * controllers)) ] || fail "the report holds other lines than a download and a stop each"

step "the window's Fleet page: every controller of the site chosen, a download to them all"
head -c 2000 /dev/zero | tr '\0' 't' >"$tmp/third.hnc"
(cd "$tmp" && WINEDEBUG=err+all,fixme-all exec wine "$build/bin/ZarvoMacroLoader.exe") 2>"$tmp/program.log" &
program=$!
wait_for 180 xdotool search --onlyvisible --name '^Network Devices$' || fail "the device list did not open at start-up"
sleep 2
# The filter has the keyboard: "50" shows the site's serial numbers 5000 to
# 5063 (the lone controller is 1E240 at .2); Tab goes to the list, Ctrl+A
# chooses every row shown, Alt+D is "Download to selected…".
xdotool type --delay 30 "50"
sleep 1
xdotool key Tab ctrl+a alt+d
wait_for 20 xdotool search --onlyvisible --name '^Select file$' || fail "no file dialog for the download"
sleep 1
xdotool type --delay 20 "Z:${tmp//\//\\}\\third.hnc"
xdotool key Return
wait_for 60 verdict flash third.hnc || fail "the Fleet page did not download to every controller: $(verdict flash third.hnc 2>&1)"
sleep 1
import -window root "${ZARVO_E2E_SHOTS:-/tmp}/zarvo-windows-fleet.png" 2>/dev/null || true

echo "windows-fleet: passed"
