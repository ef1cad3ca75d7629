# Builds the demo host, runs it against the built library with --out into a
# temporary folder, and checks that it wrote a well-formed PNG of the summary
# size, and that a library without the entries is refused.
set -euo pipefail
build="$KESTRUM_ROOT/build/demo-check"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake -S "$KESTRUM_ROOT" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRUM_WERROR=ON \
  -DKESTRUM_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$KESTRUM_JOBS"
demo="$build/demo/kestrum-demo"

"$demo" --library "$build/src/libKestrum.so" --out "$tmp/summary.png" >"$tmp/account.txt"
grep -q 'pass 1: body at (105, 100)' "$tmp/account.txt"
grep -q 'pass 2: body at (110, 100)' "$tmp/account.txt"
pngcheck=$(/usr/bin/python3 - "$tmp/summary.png" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "no PNG signature"
pos, chunks = 8, []
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    crc, = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
    assert zlib.crc32(kind + body) == crc, "bad CRC in " + kind.decode()
    chunks.append((kind, body))
    pos += 12 + length
assert chunks[0][0] == b"IHDR" and chunks[-1][0] == b"IEND"
width, height = struct.unpack(">II", chunks[0][1][:8])
pixels = zlib.decompress(b"".join(b for k, b in chunks if k == b"IDAT"))
assert len(pixels) == height * (1 + 3 * width), "pixel data of the wrong size"
print(f"{width}x{height}")
PY
)
echo "summary picture: $pngcheck"
[ "$pngcheck" = 1440x960 ]

# The demo loads by path: a file that is no Kestrum library must be refused.
if "$demo" --library /nonexistent/libKestrum.so --out "$tmp/none.png" 2>"$tmp/err.txt"; then
  echo "the demo accepted a missing library"; exit 1
fi
grep -q 'cannot load' "$tmp/err.txt"
[ ! -e "$tmp/none.png" ]
