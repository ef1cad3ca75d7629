# The determinism scene built with g++ and clang++, at -O0, -O2 and -O3, for
# the x86-64 baseline and (when this CPU has AVX2 and FMA) x86-64-v3: every
# build must print the hash recorded in determinism_hash.txt. Only the
# scene's target is built in each configuration.
set -uo pipefail
root="$KESTRUM_ROOT"
expected=$(grep -E '^[0-9a-f]+$' "$root/tests/differential/determinism_hash.txt")
marches=("")
if [ "$(uname -m)" = x86_64 ]; then
  marches=(-march=x86-64)
  if grep -qw avx2 /proc/cpuinfo && grep -qw fma /proc/cpuinfo && grep -qw bmi2 /proc/cpuinfo; then
    marches+=(-march=x86-64-v3)
  else
    echo "determinism: this CPU lacks AVX2/FMA, -march=x86-64-v3 skipped"
  fi
fi
status=0
for compiler in g++ clang++; do
  cc=${compiler/clang++/clang}; cc=${cc/g++/gcc}
  for opt in -O0 -O2 -O3; do
    for march in "${marches[@]}"; do
      flags="$opt $march"
      dir="$root/build/determinism/$compiler${opt}${march}"
      if ! cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE= -DCMAKE_C_COMPILER="$cc" \
          -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
          -DKESTRUM_WERROR=ON -DKESTRUM_BUILD_TESTS=ON -DKESTRUM_BUILD_DEMO=OFF >/dev/null ||
         ! cmake --build "$dir" -j"$KESTRUM_JOBS" --target kestrum_determinism_scene >/dev/null; then
        echo "determinism: $compiler $flags: build FAILED"
        status=1
        continue
      fi
      hash=$("$dir/tests/differential/kestrum_determinism_scene")
      if [ "$hash" = "$expected" ]; then
        echo "determinism: $compiler $flags: $hash"
      else
        echo "determinism: $compiler $flags: $hash, expected $expected"
        status=1
      fi
    done
  done
done
exit $status
