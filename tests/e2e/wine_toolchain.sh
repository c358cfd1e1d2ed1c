# The stand-in PIC32 toolchain where a Windows user keeps it: the tools in
# %APPDATA%\ZarvoMacroLoader\Zarvo of the test's Wine prefix, the headers in
# the pic32 folder under the start folder.

# The host path of %APPDATA%.
wine_appdata() { winepath -u "$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')"; }

# Usage: install_toolchain_for_wine <windows build folder> <repository root> <start folder>
install_toolchain_for_wine() {
  "$2/tools/pic32-toolchain/install-for-wine.sh" "$1/bin/unix-tool-forwarder.exe" \
    "$(wine_appdata)/ZarvoMacroLoader/Zarvo" "$3/pic32" >/dev/null
}
