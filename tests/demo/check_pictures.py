"""Checks the demo's pictures by decoding them: PNG files (RGB, every chunk's
CRC, the pixel data) and the animated GIF (its frames, their LZW data, the
looping extension; each frame composed over the one before as a viewer shows
it, through its rectangle and transparent colour). Prints what it found;
fails with a message otherwise.

Usage: check_pictures.py png FILE WIDTHxHEIGHT
       check_pictures.py gif FILE WIDTHxHEIGHT FRAMES
       check_pictures.py gif-frame FILE N OUT.png   (writes frame N as a PNG)
"""
import struct
import sys
import zlib


def fail(message):
    sys.exit(f"check_pictures: {message}")


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path}: no PNG signature")
    pos, chunks = 8, []
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            fail(f"{path}: bad CRC in {kind.decode()}")
        chunks.append((kind, body))
        pos += 12 + length
    if chunks[0][0] != b"IHDR" or chunks[-1][0] != b"IEND":
        fail(f"{path}: chunks out of order")
    width, height, depth, colour_type = struct.unpack(">IIBB", chunks[0][1][:10])
    if (depth, colour_type) != (8, 2):
        fail(f"{path}: not 8-bit RGB (depth {depth}, colour type {colour_type})")
    raw = zlib.decompress(b"".join(b for k, b in chunks if k == b"IDAT"))
    stride = 3 * width
    if len(raw) != height * (1 + stride):
        fail(f"{path}: pixel data of the wrong size")
    pixels, previous = bytearray(), bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b = previous[i]
            c = previous[i - 3] if i >= 3 else 0
            if kind == 1: line[i] = (line[i] + a) & 255
            elif kind == 2: line[i] = (line[i] + b) & 255
            elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            elif kind != 0: fail(f"{path}: unknown filter {kind}")
        pixels += line
        previous = line
    return width, height, bytes(pixels)


def write_png(path, width, height, rgb):
    rows = b"".join(b"\0" + rgb[y * 3 * width:(y + 1) * 3 * width] for y in range(height))
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def lzw_decode(data, min_size, count):
    clear, end = 1 << min_size, (1 << min_size) + 1
    table = [bytes([i]) for i in range(clear)] + [b"", b""]
    size, out, bits, nbits, prev = min_size + 1, bytearray(), 0, 0, None
    for byte in data:
        bits |= byte << nbits
        nbits += 8
        while nbits >= size:
            code, bits, nbits = bits & ((1 << size) - 1), bits >> size, nbits - size
            if code == clear:
                table, size, prev = table[:end + 1], min_size + 1, None
                continue
            if code == end:
                return bytes(out)
            if code < len(table):
                entry = table[code]
                if prev is not None:
                    table.append(prev + entry[:1])
            elif code == len(table) and prev is not None:
                entry = prev + prev[:1]
                table.append(entry)
            else:
                fail(f"bad LZW code {code}")
            out += entry
            prev = entry
            if len(table) == 1 << size and size < 12:
                size += 1
    if len(out) != count:
        fail("LZW data ended without its end code")
    return bytes(out)


def read_gif(path):
    data = open(path, "rb").read()
    if data[:6] != b"GIF89a":
        fail(f"{path}: not a GIF89a file")
    width, height, flags = struct.unpack("<HHB", data[6:11])
    if not flags & 0x80:
        fail(f"{path}: no global palette")
    palette_size = 2 << (flags & 7)
    palette = data[13:13 + 3 * palette_size]
    pos, frames, loops, delays = 13 + 3 * palette_size, [], False, []
    transparent = None  # the transparent index of the next image, if any
    while True:
        marker = data[pos]
        if marker == 0x3B:
            break
        if marker == 0x21:
            label, pos = data[pos + 1], pos + 2
            blocks = []
            while data[pos]:
                blocks.append(data[pos + 1:pos + 1 + data[pos]])
                pos += 1 + data[pos]
            pos += 1
            if label == 0xFF and blocks[0] == b"NETSCAPE2.0":
                loops = blocks[1] == b"\x01\x00\x00"
            if label == 0xF9:
                packed, delay, index = struct.unpack("<BHB", blocks[0][:4])
                # Disposal 0 or 1 leaves the frame in place for the next;
                # the writer uses no other.
                if (packed >> 2) & 7 > 1:
                    fail(f"{path}: frame {len(frames)} has disposal {(packed >> 2) & 7}")
                delays.append(delay)
                transparent = index if packed & 1 else None
        elif marker == 0x2C:
            x, y, w, h, image_flags = struct.unpack("<HHHHB", data[pos + 1:pos + 10])
            if x + w > width or y + h > height or w == 0 or h == 0 or image_flags & 0xC0:
                fail(f"{path}: frame {len(frames)} is not a non-interlaced rectangle of the screen")
            if not frames and ((x, y, w, h) != (0, 0, width, height) or transparent is not None):
                fail(f"{path}: the first frame does not cover the whole screen")
            min_size, pos = data[pos + 10], pos + 11
            lzw = bytearray()
            while data[pos]:
                lzw += data[pos + 1:pos + 1 + data[pos]]
                pos += 1 + data[pos]
            pos += 1
            indices = lzw_decode(lzw, min_size, w * h)
            if len(indices) != w * h:
                fail(f"{path}: frame {len(frames)} has {len(indices)} pixels, not {w * h}")
            # Composed over the frame before: the rectangle's pixels replace
            # it except where they have the transparent index.
            screen = bytearray(frames[-1]) if frames else bytearray(width * height)
            for row in range(h):
                line = indices[row * w:(row + 1) * w]
                start = (y + row) * width + x
                if transparent is None:
                    screen[start:start + w] = line
                else:
                    for i, index in enumerate(line):
                        if index != transparent:
                            screen[start + i] = index
            frames.append(bytes(screen))
            transparent = None
        else:
            fail(f"{path}: unexpected block {marker:#x} at {pos}")
    return width, height, palette, frames, loops, delays


def main(args):
    if args[0] == "png":
        width, height, pixels = read_png(args[1])
        if f"{width}x{height}" != args[2]:
            fail(f"{args[1]}: {width}x{height}, not {args[2]}")
        colours = len({pixels[i:i + 3] for i in range(0, len(pixels), 3)})
        # Antialiased shapes and text have many shades between ink and paper.
        if colours < 1000:
            fail(f"{args[1]}: only {colours} colours: not antialiased")
        print(f"{args[1]}: {width}x{height}, {colours} colours")
    elif args[0] == "gif":
        width, height, palette, frames, loops, delays = read_gif(args[1])
        if f"{width}x{height}" != args[2] or len(frames) != int(args[3]):
            fail(f"{args[1]}: {len(frames)} frames of {width}x{height}, not {args[3]} of {args[2]}")
        if not loops:
            fail(f"{args[1]}: does not loop")
        if len(delays) != len(frames) or min(delays) <= 0:
            fail(f"{args[1]}: frames without a delay")
        changed = sum(1 for a, b in zip(frames, frames[1:]) if a != b)
        if changed != len(frames) - 1:
            fail(f"{args[1]}: only {changed} of {len(frames) - 1} frames differ from the one before")
        used = len(set(frames[-1]))
        if used < 64:
            fail(f"{args[1]}: the last frame uses only {used} colours")
        print(f"{args[1]}: {len(frames)} frames of {width}x{height}, looping, "
              f"each differing from the one before, {used} colours in the last")
    elif args[0] == "gif-frame":
        width, height, palette, frames, _, _ = read_gif(args[1])
        frame = frames[int(args[2])]
        write_png(args[3], width, height, b"".join(palette[3 * i:3 * i + 3] for i in frame))
    else:
        fail(__doc__)


main(sys.argv[1:])
