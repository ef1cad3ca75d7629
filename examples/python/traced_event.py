"""Runs the traced event through the ctypes wrapper: a body at (100, 100)
and an explosion at (90, 100) with radius 50 and force 5. The first
explosion pass moves the body to x = 105, the second to x = 110.

    python3 traced_event.py [path/to/libKestrum.so]   (or set KESTRUM_LIBRARY)
"""

import sys

from kestrum import Kestrum


def main(argv):
    k = Kestrum(argv[1] if len(argv) > 1 else None)
    body = k.physics1()
    k.physics2(body, 100, 100, 0)
    explosion = k.explosion1()
    k.explosion3(explosion, 90, 100, 0)
    k.explosion4(explosion, 50)
    k.explosion2(explosion, 5)

    seen = []
    for expected in (105.0, 110.0):
        k.physics6()
        x, y, z = k.physics3(body), k.physics4(body), k.physics5(body)
        seen.append(x)
        print(f"pass {len(seen)}: body {body:g} at ({x:g}, {y:g}, {z:g})")
        if (x, y, z) != (expected, 100.0, 0.0):
            print(f"expected ({expected:g}, 100, 0)", file=sys.stderr)
            return 1
    if (body, explosion) != (0.0, 0.0):
        print(f"a fresh world gives index 0, got {body:g} and {explosion:g}", file=sys.stderr)
        return 1
    print(f"traced event as expected: {seen[0]:g} then {seen[1]:g} ({k.path})")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
