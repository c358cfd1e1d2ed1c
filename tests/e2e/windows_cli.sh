#!/usr/bin/env bash
# zarvo.exe under Wine as a script on Windows uses it, against the controller
# on the test subnet: the scan lists it; an example C macro in a folder with
# an ampersand and an umlaut in its name is built through Wine's cmd.exe,
# downloaded and verified, also by a fleet of one (--all); run, status and
# stop; the upload into a file of Cyrillic name gives back the source
# unchanged; the exit codes reach the caller.
# Usage: windows_cli.sh <windows build folder> <repository root>; runs inside
# the Wine test namespace (scripts/windows-test), whose zarvo-sim on the far
# end logs what it receives to $ZARVO_TEST_FAR_LOG.
set -euo pipefail

build="$1"
root="$2"
device="$ZARVO_TEST_FAR_ADDRESS"
source "$root/tests/e2e/wine_toolchain.sh"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
work="$tmp/wörk & co"
mkdir -p "$work"

fail() { echo "windows-cli: FAILED: $*" >&2; exit 1; }
step() { echo "windows-cli: $*"; }

# Runs zarvo.exe in the work folder; its output in $out, its exit code in $code.
zarvo() {
  code=0
  out="$(cd "$work" && wine "$build/bin/zarvo.exe" "$@" 2>"$tmp/stderr" | tr -d '\r')" || code=$?
}
expect() {
  [ "$code" = "$1" ] || fail "zarvo $2 ended with $code instead of $1: $out $(cat "$tmp/stderr")"
}

step "installing the stand-in toolchain into %APPDATA%"
install_toolchain_for_wine "$build" "$root" "$work"
cp "$root/tools/pic32-toolchain/examples/counter.c" "$work/zähler.c"

step "listing the controllers"
zarvo list
expect 0 list
grep -q "$device" <<<"$out" || fail "the scan did not list $device: $out"

step "building the example C macro, downloading and verifying it"
zarvo build zähler.c "$device"
expect 0 build
grep -q "BUILD SUCCESS" <<<"$out" || fail "the build log does not end in success: $out"
[ -s "$work/zähler.hnc" ] || fail "the build left no image beside the source"
zarvo download zähler.c "$device" --json
expect 0 download
grep -q '"verified":true' <<<"$out" || fail "the download was not verified: $out"
zarvo verify zähler.c "$device"
expect 0 verify

step "verifying on every controller the scan finds, each through a zarvo of its own"
zarvo verify zähler.c --all --json
expect 0 "verify --all"
grep -q '"found":1,"served":1' <<<"$out" || fail "the fleet did not serve the controller it found: $out"

step "running, asking the status and stopping"
zarvo run "$device"
expect 0 run
zarvo status "$device" --json
expect 0 status
grep -q '"running":true' <<<"$out" || fail "the status does not show the macro running: $out"
zarvo stop "$device"
expect 0 stop

step "uploading the macro back"
zarvo upload назад.hnc "$device"
expect 0 upload
cmp "$work/zähler.c" "$work/назад.c" || fail "the uploaded source differs from the original"
zarvo upload назад.hnc "$device"
expect 6 "upload over existing files"

step "testing the macro on a zarvo-sim.exe of zarvo's own, one verdict after another"
# The Windows id of the simulator the last zarvo test said it started.
started_simulator() { sed -n 's/.*zarvo-sim started on 127\.0\.0\.1 (process \([0-9]*\)).*/\1/p' "$tmp/stderr"; }
# Whether Wine's own list of its processes (Windows ids in hexadecimal) holds the id.
wine_process_runs() { winedbg --command "info proc" 2>/dev/null | grep -qi "^ *=\? *$(printf '%08x' "$1") "; }
# Usage: test_verdict <exit code> <what> <arguments of zarvo test...>; the
# simulator the run started must have ended with it.
test_verdict() {
  local want="$1" what="$2"
  shift 2
  zarvo test "$@"
  expect "$want" "test ($what)"
  local pid
  pid="$(started_simulator)"
  [ -n "$pid" ] || fail "zarvo test ($what) named no simulator: $(cat "$tmp/stderr")"
  ! wine_process_runs "$pid" || fail "zarvo-sim.exe $pid outlived zarvo test ($what)"
}
# An image without a C macro's signature runs the simulator's fixed pattern:
# register 0 counts tenths of seconds, and every second "Macro running N s".
head -c 3000 /dev/zero | tr '\0' 'x' >"$work/muster.hnc"
test_verdict 0 "met" muster.hnc --expect-text "Macro running 1 s" --expect-text "Macro running 2 s" \
  --expect-register 0=20±5 --json
grep -q '"verdict":"passed"' <<<"$out" || fail "zarvo test did not pass: $out"
grep -q '"text":"Macro running 1 s","seconds":' <<<"$out" || fail "zarvo test did not show the texts: $out"
# A C macro runs its own code: the counter says "ten seconds" at ten.
test_verdict 0 "the counter" zähler.c --expect-text "ten seconds" --expect-register 0=10 --timeout 30 --json
grep -q '"text":"ten seconds","seconds":' <<<"$out" || fail "zarvo test did not show the counter's text: $out"
test_verdict 7 "a fail text" muster.hnc --fail-text "running 1"
test_verdict 8 "a time-out" muster.hnc --expect-text "never sent" --timeout 2
printf 'int main(void) { return undeclared_value; }\n' >"$work/kaputt.c"
test_verdict 5 "a broken build" kaputt.c --json
grep -q 'undeclared_value' <<<"$out" || fail "the failed build's log is not in the output: $out"

step "a zarvo.exe test killed outright: its zarvo-sim.exe ends by itself"
(cd "$work" && exec wine "$build/bin/zarvo.exe" test muster.hnc --timeout 600 >"$tmp/killed.out" 2>"$tmp/stderr") &
killed=$!
for _ in $(seq 300); do grep -q "Macro running 1 s" "$tmp/killed.out" && break; sleep 0.1; done
grep -q "Macro running 1 s" "$tmp/killed.out" || fail "the zarvo test to kill did not run: $(cat "$tmp/stderr")"
pid="$(started_simulator)"
[ -n "$pid" ] || fail "the zarvo test to kill named no simulator: $(cat "$tmp/stderr")"
kill -KILL "$killed"
wait "$killed" || true
for _ in $(seq 100); do wine_process_runs "$pid" || break; sleep 0.1; done
! wine_process_runs "$pid" || fail "zarvo-sim.exe $pid outlived the zarvo.exe that was killed"

step "a controller that does not answer"
zarvo status 10.77.0.99
expect 2 "status of a silent address"

echo "windows-cli: passed"
