#!/usr/bin/env bash
# Builds Kestrum.dll for 64- and 32-bit Windows (CMake presets windows-x64
# and windows-x86) and packs both, with the header and a note on which DLL a
# host needs, into dist/kestrum-<version>-windows.zip.
# Usage: tools/package-windows.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
for preset in windows-x64 windows-x86; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"${KESTRUM_JOBS:-$(nproc)}" --target Kestrum >/dev/null
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows-x64/CMakeCache.txt)
name=kestrum-$version-windows
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/$name/x64" "$stage/$name/x86" "$stage/$name/include"
# The shipped DLLs lose their symbol table (the export table stays).
x86_64-w64-mingw32-strip --strip-unneeded -o "$stage/$name/x64/Kestrum.dll" build/windows-x64/src/Kestrum.dll
i686-w64-mingw32-strip --strip-unneeded -o "$stage/$name/x86/Kestrum.dll" build/windows-x86/src/Kestrum.dll
cp include/kestrum.h "$stage/$name/include/"
# Windows line endings for the note, which is read on Windows.
sed 's/$/\r/' >"$stage/$name/README.txt" <<EOF_NOTE
Kestrum $version for Windows

Which DLL a host needs
  A process can only load a DLL built for its own architecture:
    x86/Kestrum.dll  for 32-bit host programs
    x64/Kestrum.dll  for 64-bit host programs
  Copy the one that matches the host, under the name Kestrum.dll, next to
  the host's program file (or wherever the host loads its libraries from).
  It needs no other DLL: only KERNEL32 and the C runtime msvcrt, which
  every Windows has.

Entry points
  23 functions under their plain names (_explosion1 to _explosion5,
  _gravity1 to _gravity3, _init, _particle1 to _particle8, _physics1 to
  _physics6), also reachable by ordinal 1 to 23 in that alphabetical order.
  Every argument and every result is a 64-bit double. The calling convention
  is the default one for plain C functions: on 32-bit Windows cdecl (the
  caller removes the arguments, the result comes back in st(0)), on 64-bit
  Windows the standard x64 convention. include/kestrum.h declares them.
EOF_NOTE
mkdir -p dist
rm -f "dist/$name.zip"
(cd "$stage" && zip -q -r -X "$root/dist/$name.zip" "$name")
echo "dist/$name.zip"
