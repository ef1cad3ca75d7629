"""A small ctypes wrapper over the Kestrum library's 23 entries.

    from kestrum import Kestrum
    k = Kestrum("build/src/libKestrum.so")   # or set KESTRUM_LIBRARY
    body = k.physics1()
    k.physics2(body, 100, 100, 0)

Each entry is offered under its name without the leading underscore
(``_physics1`` becomes ``physics1``), takes floats and returns a float. The
library keeps one world per loaded copy and the process loads a file only
once, so every Kestrum object made from the same path shares one world; a
fresh world needs a fresh process.
"""

import ctypes
import os

# Every entry and the number of reals it takes.
ENTRIES = {
    "_init": 3,
    "_physics1": 0, "_physics2": 4, "_physics3": 1, "_physics4": 1, "_physics5": 1,
    "_physics6": 0,
    "_explosion1": 0, "_explosion2": 2, "_explosion3": 4, "_explosion4": 2, "_explosion5": 2,
    "_particle1": 0, "_particle2": 4, "_particle3": 2, "_particle4": 1, "_particle5": 1,
    "_particle6": 1, "_particle7": 0, "_particle8": 6,
    "_gravity1": 1, "_gravity2": 1, "_gravity3": 1,
}


def library_path(path=None):
    """The library to load: `path`, else the KESTRUM_LIBRARY variable."""
    path = path or os.environ.get("KESTRUM_LIBRARY")
    if not path:
        raise ValueError("give the path of libKestrum.so or set KESTRUM_LIBRARY")
    return path


class Kestrum:
    """The entries of one loaded Kestrum library."""

    def __init__(self, path=None):
        self.path = library_path(path)
        self._library = ctypes.CDLL(self.path)
        for name, arity in ENTRIES.items():
            entry = self._library[name]
            entry.argtypes = [ctypes.c_double] * arity
            entry.restype = ctypes.c_double
            setattr(self, name[1:], entry)
