# Runs the Python host example (ctypes) with the system's python3 against
# the built library, once with the path as an argument and once through
# KESTRUM_LIBRARY.
set -euo pipefail
build="$KESTRUM_ROOT/build/python"
cmake -S "$KESTRUM_ROOT" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRUM_WERROR=ON \
  -DKESTRUM_BUILD_TESTS=OFF -DKESTRUM_BUILD_DEMO=OFF >/dev/null
cmake --build "$build" -j"$KESTRUM_JOBS"
library="$build/src/libKestrum.so"
cd "$KESTRUM_ROOT/examples/python"
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 traced_event.py "$library"
KESTRUM_LIBRARY="$library" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 traced_event.py
