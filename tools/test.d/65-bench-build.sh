# kestrum-bench must keep building warning-free with both compilers; it is
# run by tools/bench.sh, not here (its reference passes take minutes).
for compiler in g++ clang++; do
  dir="$KESTRUM_ROOT/build/bench-$compiler"
  cmake -S "$KESTRUM_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=$compiler \
    -DKESTRUM_WERROR=ON -DKESTRUM_BUILD_BENCH=ON -DKESTRUM_BUILD_TESTS=OFF \
    -DKESTRUM_BUILD_DEMO=OFF >/dev/null &&
    cmake --build "$dir" -j"$KESTRUM_JOBS" --target kestrum-bench >/dev/null || exit 1
  echo "kestrum-bench builds with $compiler"
done
