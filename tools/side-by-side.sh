#!/usr/bin/env bash
# Times the particle pass of two source trees side by side in one process
# (tools/side-by-side/main.cpp says how), the steadiest comparison a shared
# machine allows: both builds take the same scenes in turn, and their
# results must agree bit for bit after every pass.
#
#   tools/side-by-side.sh BASE_TREE [CANDIDATE_TREE] -- N [g]
#
# A is BASE_TREE (for example a `git worktree` of an older commit), B is
# CANDIDATE_TREE (this tree by default). Both are compiled as the Release
# library is (-O3, -ffp-contract=off, the platform's libm), each with its
# namespace renamed, into build/side-by-side. Pin it to one core for
# figures: taskset -c 3 tools/side-by-side.sh ../old -- 2000
#
# The two builds land at different addresses, and that alone moves the
# ratio: on the shared machine these figures come from, one tree against
# itself has measured 1.007 to 1.029 on 2,000 particles in 60 x 60. Treat a
# difference of a few percent as unproven until it repeats, ideally with the
# trees swapped as well.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
base=${1:?usage: side-by-side.sh BASE_TREE [CANDIDATE_TREE] -- N [g]}
shift
candidate=$root
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
  candidate=$1
  shift
fi
[ "${1:-}" = "--" ] && shift
dir="$root/build/side-by-side"
mkdir -p "$dir"
cxx=${CXX:-g++}
jobs=${KESTRUM_JOBS:-$(nproc)}
build_side() { # SIDE TREE
  local side=$1 tree
  tree=$(cd "$2" && pwd)
  local out="$dir/obj$side"
  rm -rf "$out"
  mkdir -p "$out"
  local flags=(-O3 -DNDEBUG -ffp-contract=off -fno-fast-math -std=c++17 -DKESTRUM_PORTABLE_MATH=0
    "-Dkestrum=kestrum$side" "-DSIDE=$side" "-I$tree/include" "-I$tree/src")
  printf '%s\n' "$tree"/src/passes/*.cpp "$tree"/src/geometry/*.cpp "$tree"/src/math/*.cpp \
    "$root/tools/side-by-side/side.cpp" |
    xargs -P "$jobs" -I{} sh -c "$cxx ${flags[*]} -c {} -o $out/\$(basename {} .cpp).o"
  rm -f "$dir/lib$side.a"
  ar rcs "$dir/lib$side.a" "$out"/*.o
}
build_side A "$base"
build_side B "$candidate"
"$cxx" -O2 -std=c++17 "$root/tools/side-by-side/main.cpp" "$dir/libA.a" "$dir/libB.a" \
  -o "$dir/side-by-side"
"$dir/side-by-side" "$@"
