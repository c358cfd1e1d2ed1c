#!/bin/sh
# Installs the stand-in PIC32 toolchain for builds through Wine's cmd.exe: as
# install.sh does, but the tools become Windows console programs (the
# forwarder under each tool's name) that run the POSIX tools kept in the
# "unix" folder beside them.
set -eu

if [ $# -ne 3 ]; then
    echo "usage: install-for-wine.sh <unix-tool-forwarder.exe> <build-folder> <include-folder>" >&2
    exit 2
fi
kit=$(cd "$(dirname "$0")" && pwd)
forwarder=$1
build=$2
"$kit/install.sh" "$build" "$3"

mkdir -p "$build/unix"
cp "$kit/../unix-tool-forwarder/run-reporting" "$build/unix/"
for tool in pic32-gcc.exe pic32-bin2hex.exe hex2bin; do
    mv "$build/$tool" "$build/unix/$tool"
    cp "$forwarder" "$build/${tool%.exe}.exe"
done
chmod 755 "$build/unix/"*
