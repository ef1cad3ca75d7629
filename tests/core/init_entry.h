// The entry _init, compiled for the in-process tests under another name.
//
// In a program linked with the static library, the name _init already
// belongs to the program's own start-up code (crti.o): a call to _init from
// such a program reaches that function, not the entry, and the library's
// definition is never linked in. These tests call the entry's own source,
// compiled once more with the entry renamed.
#ifndef KESTRUM_TESTS_CORE_INIT_ENTRY_H
#define KESTRUM_TESTS_CORE_INIT_ENTRY_H

extern "C" double kestrum_init_entry(double body_hint, double explosion_hint,
                                     double particle_hint) noexcept;

#endif
