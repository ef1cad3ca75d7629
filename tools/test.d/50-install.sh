# Installs Kestrum into a temporary prefix and builds a small C host against
# the installed files, once through find_package(Kestrum CONFIG) and once
# through pkg-config; both hosts must link the shared library by its SONAME
# and run the traced event.
set -euo pipefail
build="$KESTRUM_ROOT/build/install"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
consumer="$KESTRUM_ROOT/tests/install/consumer"

cmake -S "$KESTRUM_ROOT" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRUM_WERROR=ON \
  -DKESTRUM_BUILD_TESTS=OFF -DKESTRUM_BUILD_DEMO=OFF >/dev/null
cmake --build "$build" -j"$KESTRUM_JOBS"
cmake --install "$build" --prefix "$prefix/usr" >/dev/null

root="$prefix/usr"
libdir=$(dirname "$(find "$root" -name 'libKestrum.so.*.*.*' -print -quit)")
echo "installed into $root:"
(cd "$root" && find . -type f -o -type l | sort | sed 's/^/  /')
[ -f "$root/include/kestrum.h" ] || { echo "missing include/kestrum.h"; exit 1; }
for f in libKestrum.so libKestrum.so.1 cmake/Kestrum/KestrumConfig.cmake \
         cmake/Kestrum/KestrumConfigVersion.cmake cmake/Kestrum/KestrumTargets.cmake \
         pkgconfig/kestrum.pc; do
  [ -e "$libdir/$f" ] || { echo "missing $libdir/$f"; exit 1; }
done
[ "$(readlink "$libdir/libKestrum.so")" = libKestrum.so.1 ] || { echo "bad development link"; exit 1; }
readelf -d "$libdir/libKestrum.so.1" | grep -q 'SONAME.*\[libKestrum\.so\.1\]' || { echo "no SONAME"; exit 1; }
if find "$root" -name '*.a' | grep -q .; then echo "a static library was installed"; exit 1; fi

check_host() {
  readelf -d "$1" | grep -q 'NEEDED.*\[libKestrum\.so\.1\]' || { echo "$1 does not need libKestrum.so.1"; exit 1; }
  LD_LIBRARY_PATH="$libdir" "$1"
}

echo "--- find_package(Kestrum CONFIG)"
cmake -S "$consumer" -B "$prefix/cmake-host" -DCMAKE_PREFIX_PATH="$root" >/dev/null
cmake --build "$prefix/cmake-host"
check_host "$prefix/cmake-host/traced_event"

echo "--- pkg-config kestrum"
export PKG_CONFIG_PATH="$libdir/pkgconfig"
pkg-config --exists --print-errors 'kestrum >= 1.0'
flags=$(pkg-config --cflags --libs kestrum)
echo "flags: $flags"
# shellcheck disable=SC2086
cc -std=c99 -Wall -Wextra -Wpedantic -Werror "$consumer/traced_event.c" -o "$prefix/pc-host" $flags
check_host "$prefix/pc-host"
