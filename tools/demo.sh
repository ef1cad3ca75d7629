#!/usr/bin/env bash
# Builds the library and runs the demo host against it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/deps.sh"
cmake -S "$root" -B "$root/build/demo" -DCMAKE_BUILD_TYPE=Release -DKESTRUM_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build/demo" -j"$(nproc)"
"$root/build/demo/demo/kestrum-demo" --library "$root/build/demo/src/libKestrum.so" "$@"
