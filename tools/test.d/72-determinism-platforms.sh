# The portable build on every other platform the library ships for, each
# running its host programs (tests/platform) and printing the determinism
# hashes, which must be the recorded portable ones, the same as linux-x64's
# portable builds print in 70-determinism:
#   linux-i386 (run natively through the sysroot's loader), linux-aarch64 and
#   linux-armhf (under qemu-user): their ctest (the hostile floating-point
#   host; on i386 the objdump check that no x87 arithmetic is left), the
#   scenes;
#   win-x64 and win-x86 (under Wine): the scenes with the host in each of
#   the settings the scene host lists (x87 precision 24, 53 and 64 bits,
#   flush-to-zero, denormals-are-zero, unmasked exceptions; 30-windows runs
#   their ctest);
#   wasm32 (clang's wasm32-wasi target, under node): the scenes.
set -uo pipefail
root="$KESTRUM_ROOT"
. "$root/tools/test.d/determinism.sh.inc"
. "$root/tools/test.d/lib.sh.inc"

# configure_and_build NAME CMAKE-ARGS...: the library and the host programs.
configure_and_build() {
  local name=$1; shift
  local dir="$root/build/platforms/$name"
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DKESTRUM_BUILD_TESTS=OFF \
    -DKESTRUM_BUILD_DEMO=OFF -DKESTRUM_BUILD_HOST_TESTS=ON -DKESTRUM_PORTABLE_MATH=ON \
    -DKESTRUM_WERROR=ON "$@" >"$dir.log" 2>&1 &&
    cmake --build "$dir" -j"$KESTRUM_JOBS" >>"$dir.log" 2>&1 ||
    { echo "determinism: $name: build FAILED"; tail -20 "$dir.log"; determinism_failed=1; return 1; }
}

# scenes NAME RUNNER...: runs the scene host on each scene and compares.
scenes() {
  local name=$1; shift
  local base extended rounding
  # (Wine ends the printed lines with CR LF.)
  base=$("$@" | tr -d '\r') || { echo "determinism: $name: the base scene FAILED"; determinism_failed=1; return; }
  extended=$("$@" --extended | tr -d '\r') || { echo "determinism: $name: the extended scene FAILED"; determinism_failed=1; return; }
  rounding=$("$@" --rounding | tr -d '\r') || { echo "determinism: $name: the rounding scene FAILED"; determinism_failed=1; return; }
  determinism_expect "$name" "portable base" "$base"
  determinism_expect "$name" "portable extended" "$extended"
  determinism_expect "$name" "portable rounding" "$rounding"
}

mkdir -p "$root/build/platforms"
for arch in i386 aarch64 armhf; do
  name=linux-$arch
  echo "--- $name"
  configure_and_build $name -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$name.cmake" || continue
  dir="$root/build/platforms/$name"
  ctest --test-dir "$dir" --output-on-failure -j"$KESTRUM_JOBS" | tail -3 || determinism_failed=1
  case $arch in  # as the toolchain files run programs
    i386) runner="/usr/i686-linux-gnu/lib/ld-linux.so.2 --library-path /usr/i686-linux-gnu/lib" ;;
    aarch64) runner="qemu-aarch64 -L /usr/aarch64-linux-gnu" ;;
    armhf) runner="qemu-arm -L /usr/arm-linux-gnueabihf" ;;
  esac
  # shellcheck disable=SC2086
  scenes $name $runner "$dir/tests/platform/kestrum_determinism_host" --library "$dir/src/libKestrum.so"
done

echo "--- Windows"
if fresh_wine_prefix platforms; then
  for arch in x64 x86; do
    name=win-$arch
    echo "--- $name"
    case $arch in x64) triple=x86_64 ;; x86) triple=i686 ;; esac
    configure_and_build $name -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-w64-$triple.cmake" \
      -DKESTRUM_BUILD_HOST_TESTS=OFF -DKESTRUM_BUILD_WINDOWS_TESTS=ON || continue
    dir="$root/build/platforms/$name/src"
    settings=$(cd "$dir" && "$root/tools/wine-run.sh" kestrum_determinism_host.exe --host-fp-list |
               tr -d '\r') && [ -n "$settings" ] ||
      { echo "determinism: $name: the host listed no settings"; determinism_failed=1; }
    for host in "" $settings; do
      # From the DLL's folder (a subshell would lose the comparisons).
      pushd "$dir" >/dev/null || continue
      scenes "$name${host:+ host $host}" "$root/tools/wine-run.sh" kestrum_determinism_host.exe \
        ${host:+--host-fp $host}
      popd >/dev/null || exit 1
    done
  done
else
  determinism_failed=1
fi

echo "--- wasm32"
if configure_and_build wasm32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/wasm32-wasi.cmake"; then
  scenes wasm32 node --no-warnings "$root/tools/wasi-run.mjs" \
    "$root/build/platforms/wasm32/tests/platform/kestrum_determinism_host.wasm"
  # The portable math's hardest cases (the Linux and Windows builds run them
  # in their ctest).
  node --no-warnings "$root/tools/wasi-run.mjs" \
    "$root/build/platforms/wasm32/tests/platform/kestrum_portable_math_host.wasm" | tail -1 ||
    { echo "determinism: wasm32: the portable math cases FAILED"; determinism_failed=1; }
fi
determinism_report
