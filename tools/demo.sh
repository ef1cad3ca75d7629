#!/usr/bin/env bash
# Builds the library and the demo host, then runs the host against the
# library: it prints the traced event pass by pass and writes its pictures
# into out/demo (extra arguments are passed on to kestrum-demo).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/deps.sh" core demo
cmake -S "$root" -B "$root/build/demo" -DCMAKE_BUILD_TYPE=Release -DKESTRUM_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build/demo" -j"$(nproc)"
out="$root/out/demo"
mkdir -p "$out"
cd "$out"
"$root/build/demo/demo/kestrum-demo" --library "$root/build/demo/src/libKestrum.so" "$@"
echo "The pictures are in $out"
