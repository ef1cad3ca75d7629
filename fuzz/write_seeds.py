#!/usr/bin/env python3
"""Writes the seed corpus in fuzz/corpus/: a few call sequences in the
fuzzer's input format (call_decoder.h), each a starting point for the
mutations. Run from anywhere: python3 fuzz/write_seeds.py"""
import os
import re
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def declared_entries():
    """The entries in the order the public header declares them: the order
    of the C host kit's list, by which the fuzzer numbers the entries."""
    with open(os.path.join(ROOT, "include", "kestrum.h")) as header:
        return re.findall(r"^KESTRUM_API double (\w+)\(", header.read(), re.M)


ENTRIES = declared_entries()


def whole(v):  # -128 .. 127
    return bytes([0x80, v & 0xFF])


def quarter(v):  # -32 .. 31.75 in quarters
    return bytes([0x40, int(round(v * 4)) & 0xFF])


def hostile(i):  # the i-th hostile real or index
    return bytes([0x00, i])


def bits(d):  # any double
    return bytes([0xC0]) + struct.pack("<d", d)


def call(name, *args):
    return bytes([ENTRIES.index(name)]) + b"".join(args)


SEEDS = {
    # A body pushed by an explosion it lies inside, then read back.
    "explosion_push": [
        call("_physics1"), call("_physics2", whole(100), whole(100), whole(0)),
        call("_explosion1"), call("_explosion3", whole(0), whole(90), whole(100), whole(0)),
        call("_explosion4", whole(0), whole(50)), call("_explosion2", whole(0), whole(5)),
        call("_physics6"), call("_physics3", whole(0)), call("_physics6"), call("_physics4", whole(0)),
    ],
    # Overlapping particles under gravity, a tether, and reads.
    "particles_gravity_tether": [
        call("_init", whole(4), whole(4), whole(8)),
        *[call("_particle1") for _ in range(6)],
        *[call("_particle2", whole(i), quarter(i * 0.75), quarter(-i * 0.5), whole(i)) for i in range(6)],
        *[call("_particle3", whole(i), quarter(1.25)) for i in range(6)],
        call("_gravity1", whole(0)), call("_gravity2", whole(90)), call("_gravity3", whole(5)),
        call("_particle7"), call("_particle8", whole(0), whole(3), quarter(2.5), quarter(-1.5), whole(1), whole(0)),
        call("_particle7"), call("_particle4", whole(3)), call("_particle5", whole(3)), call("_particle6", whole(3)),
    ],
    # A crowded scene without gravity (switch exactly 1), radii within a
    # factor of two: the kind of scene whose passes run over strips instead
    # of the grid, which random radii and switches seldom make.
    "crowded_without_gravity": [
        call("_gravity1", whole(1)),
        *[call("_particle1") for _ in range(40)],
        *[call("_particle2", whole(i), quarter(((i * 7) % 24 - 12) * 0.5), quarter(((i * 11) % 24 - 12) * 0.5), whole(0))
          for i in range(40)],
        *[call("_particle3", whole(i), quarter(1.25 + (i % 6) * 0.25)) for i in range(40)],
        call("_particle7"), call("_particle4", whole(5)), call("_particle7"), call("_particle5", whole(17)),
        call("_particle3", whole(3), bits(float("nan"))), call("_particle7"), call("_particle4", whole(39)),
    ],
    # Hostile values stored everywhere, then both passes.
    "hostile_values": [
        call("_physics1"), call("_physics1"), call("_explosion1"), call("_particle1"), call("_particle1"),
        call("_physics2", whole(0), hostile(0), hostile(5), hostile(8)),
        call("_physics2", whole(1), hostile(13), hostile(9), hostile(21)),
        call("_explosion3", whole(0), hostile(6), hostile(14), hostile(2)),
        call("_explosion4", whole(0), hostile(5)), call("_explosion2", whole(0), hostile(15)),
        call("_particle2", whole(0), bits(float("inf")), bits(-0.0), bits(5e-324)),
        call("_particle3", whole(1), bits(float("nan"))),
        call("_gravity1", hostile(1)), call("_gravity2", bits(1e300)), call("_gravity3", hostile(11)),
        call("_physics6"), call("_particle7"), call("_physics3", whole(1)), call("_particle5", whole(0)),
    ],
    # Indices that name no row, for every kind of entry.
    "bad_indices": [
        call("_physics1"), call("_explosion1"), call("_particle1"),
        call("_physics2", whole(1), whole(1), whole(2), whole(3)),
        call("_physics3", bits(4294967296.0)), call("_physics4", bits(-1.0)),
        call("_explosion2", bits(2147483648.0), whole(7)), call("_explosion5", bits(float("nan")), whole(1)),
        call("_particle3", bits(-2147483649.0), whole(1)), call("_particle6", bits(float("-inf"))),
        call("_particle8", whole(0), bits(4294967297.0), whole(1), whole(1), whole(1), whole(0)),
        call("_particle8", whole(0), whole(-1), whole(1), whole(1), whole(1), whole(0)),
        call("_particle8", bits(1e300), whole(0), whole(1), whole(1), whole(1), whole(0)),
    ],
    # Hints of every kind, before and after rows exist.
    "hints": [
        call("_init", bits(float("nan")), bits(-0.0), bits(-5.0)),
        call("_physics1"), call("_particle1"),
        call("_init", bits(float("inf")), bits(1e300), bits(2.9)),
        call("_explosion1"), call("_init", whole(3), bits(float("-inf")), whole(40)),
        call("_physics6"), call("_particle7"),
    ],
}

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
os.makedirs(here, exist_ok=True)
for name, calls in SEEDS.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(b"".join(calls))
