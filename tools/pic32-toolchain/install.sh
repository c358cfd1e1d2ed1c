#!/bin/sh
# Installs the stand-in PIC32 toolchain: tools and companion files into the
# loader's build folder, the macro header into the include folder that
# build.bat passes with -I. Running it again refreshes everything.
set -eu

if [ $# -ne 2 ]; then
    echo "usage: install.sh <build-folder> <include-folder>" >&2
    exit 2
fi
for tool in mipsel-linux-gnu-gcc mipsel-linux-gnu-ar mipsel-linux-gnu-objcopy; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "install.sh: $tool not found; install the Debian packages gcc-mipsel-linux-gnu and binutils-mipsel-linux-gnu" >&2
        exit 1
    fi
done

kit=$(cd "$(dirname "$0")" && pwd)
build=$1
include=$2
mkdir -p "$build" "$include"

cp "$kit/bin/pic32-gcc.exe" "$kit/bin/pic32-bin2hex.exe" "$kit/bin/hex2bin" "$build/"
chmod 755 "$build/pic32-gcc.exe" "$build/pic32-bin2hex.exe" "$build/hex2bin"
cp "$kit/companion/startup.S" "$kit/companion/CMacro.c" "$kit/companion/elf32pic32mx.x.ld" "$build/"
cp "$kit/include/zarvo_macro.h" "$include/"

# Built here rather than shipped, so that they match the installed cross
# compiler and the float ABI of every macro.
compile() {
    "$build/pic32-gcc.exe" -mprocessor=32MX675F512L "$@"
}
compile -c -x assembler /dev/null -o "$build/processor.c32"

objects=$(mktemp -d)
trap 'rm -rf "$objects"' EXIT
for source in "$kit"/libm/*.c; do
    name=$(basename "$source" .c)
    compile -ffreestanding -fno-tree-loop-distribute-patterns -O2 -G 0 \
        -c "$source" -o "$objects/$name.o"
done
rm -f "$build/libm.a"
mipsel-linux-gnu-ar rcs "$build/libm.a" "$objects"/*.o
