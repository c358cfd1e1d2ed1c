#!/usr/bin/env bash
# The installer's round trip under Wine: a silent install, the Start menu
# entry, the installed program starting up with its device list, and a
# silent uninstall that leaves nothing behind.
# Usage: windows_installer.sh <windows build folder>; runs inside the Wine
# test namespace with a display (scripts/windows-test).
set -euo pipefail

build="$1"
source "$(dirname "$0")/display_helpers.sh"
installer="$(ls "$build"/ZarvoMacroLoader-*-windows-x64.exe)"
folder="$WINEPREFIX/drive_c/Program Files/Zarvo Macro Loader"
fail() { echo "windows-installer: FAILED: $*" >&2; exit 1; }
step() { echo "windows-installer: $*"; }

step "installing $(basename "$installer") silently"
wine "$installer" /S
[ -f "$folder/ZarvoMacroLoader.exe" ] || fail "no ZarvoMacroLoader.exe in $folder"
[ -f "$folder/licences/wxWidgets.txt" ] || fail "the licence texts are missing"
shortcut="$(find "$WINEPREFIX/drive_c" -path '*Start Menu*' -name 'Zarvo Macro Loader.lnk' | head -1)"
[ -n "$shortcut" ] || fail "no Start menu entry"

step "starting the installed program"
wine "$folder/ZarvoMacroLoader.exe" 2>/dev/null &
program=$!
# Generous: Wine's first window in a fresh prefix sets up its fonts first.
wait_for 180 xdotool search --onlyvisible --name '^Network Devices$' || { kill "$program"; fail "the installed program showed no device list"; }
# The program ends with its own process; one that ignores the request is killed.
kill "$program" 2>/dev/null || true
wait_for 10 sh -c "! kill -0 $program" || kill -KILL "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true

step "uninstalling silently"
wine "$folder/Uninstall.exe" /S
# The uninstaller runs on from a copy of itself and returns at once.
wait_for 60 test ! -e "$folder/ZarvoMacroLoader.exe" || fail "the uninstaller left the program behind"
wait_for 30 test ! -e "$shortcut" || fail "the uninstaller left the Start menu entry behind"
echo "windows-installer: passed"
