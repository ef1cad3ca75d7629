# The determinism scenes on every build of the library.
#
# Linux x86-64, the scene linked in, built with g++ and clang++, at -O0, -O2
# and -O3, for the x86-64 baseline and (when this CPU has AVX2 and FMA)
# x86-64-v3, each with the default math (the platform's libm) and with the
# portable math: every default build must print the "default base" hash of
# tests/differential/determinism_hash.txt on the base scene, and every
# portable build the "portable base" and "portable extended" (golden) hashes
# and the "portable rounding" hash, which no default build may print (its
# directions are where glibc's sin and cos are not correctly rounded).
# A hash recorded as "missing" is only reported. Only the scene's target is built in each
# configuration; the configurations build side by side.
set -uo pipefail
root="$KESTRUM_ROOT"
. "$root/tools/test.d/determinism.sh.inc"

marches=("")
if [ "$(uname -m)" = x86_64 ]; then
  marches=(-march=x86-64)
  if grep -qw avx2 /proc/cpuinfo && grep -qw fma /proc/cpuinfo && grep -qw bmi2 /proc/cpuinfo; then
    marches+=(-march=x86-64-v3)
  else
    echo "determinism: this CPU lacks AVX2/FMA, -march=x86-64-v3 skipped"
  fi
fi

# Builds one configuration; prints "base extended rounding" hashes into its
# folder.
build_one() {
  local compiler=$1 opt=$2 march=$3 math=$4
  local cc=${compiler/clang++/clang}; cc=${cc/g++/gcc}
  local flags="$opt $march" portable=OFF
  [ "$math" = portable ] && portable=ON
  local dir="$root/build/determinism/$compiler${opt}${march}-$math"
  if cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE= -DCMAKE_C_COMPILER="$cc" \
      -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
      -DKESTRUM_PORTABLE_MATH=$portable -DKESTRUM_WERROR=ON -DKESTRUM_BUILD_TESTS=ON \
      -DKESTRUM_BUILD_DEMO=OFF >"$dir.log" 2>&1 &&
     cmake --build "$dir" -j2 --target kestrum_determinism_scene >>"$dir.log" 2>&1; then
    local scene="$dir/tests/differential/kestrum_determinism_scene"
    echo "$("$scene") $("$scene" --extended) $("$scene" --rounding)" >"$dir.hashes"
  else
    echo "FAILED" >"$dir.hashes"
  fi
}

mkdir -p "$root/build/determinism"
configs=()
for compiler in g++ clang++; do
  for opt in -O0 -O2 -O3; do
    for march in "${marches[@]}"; do
      for math in default portable; do
        configs+=("$compiler $opt ${march:-none} $math")
      done
    done
  done
done
parallel=$(( KESTRUM_JOBS / 2 )); [ $parallel -lt 1 ] && parallel=1
running=0
for config in "${configs[@]}"; do
  read -r compiler opt march math <<<"$config"
  [ "$march" = none ] && march=
  build_one "$compiler" "$opt" "$march" "$math" &
  running=$((running + 1))
  if [ $running -ge $parallel ]; then wait -n; running=$((running - 1)); fi
done
wait

for config in "${configs[@]}"; do
  read -r compiler opt march math <<<"$config"
  [ "$march" = none ] && march=
  dir="$root/build/determinism/$compiler${opt}${march}-$math"
  read -r base extended rounding <"$dir.hashes"
  name="linux-x64 $compiler $opt${march:+ $march} $math"
  if [ "$base" = FAILED ]; then
    echo "determinism: $name: build FAILED (see $dir.log)"
    determinism_failed=1
    continue
  fi
  determinism_expect "$name" "$math base" "$base"
  if [ "$math" = portable ]; then
    determinism_expect "$name" "portable extended" "$extended"
    determinism_expect "$name" "portable rounding" "$rounding"
  else
    determinism_differs "$name rounding" "portable rounding" "$rounding"
  fi
done
determinism_report
