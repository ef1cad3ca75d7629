// The library's 23 entries as data: what kind of call each is, how many
// arguments it takes, and which table and columns it touches. Hardening tests
// and the fuzzer walk this table instead of naming each entry again.
#ifndef KESTRUM_TESTS_HARDENING_ENTRY_CATALOGUE_H
#define KESTRUM_TESTS_HARDENING_ENTRY_CATALOGUE_H

#include <cstddef>

#include "world_snapshot.h"

namespace kestrum_testing {

enum class EntryKind { reserve, create, set, get, explosion_pass, particle_pass, tether, gravity };

struct EntryPoint {
    const char* name;
    EntryKind kind;
    int arg_count;
    // create, set and get: the table.
    TableId table;
    // set: the column each value argument (args[1], args[2], ...) goes to;
    // get: columns[0] is the column read; gravity: columns[0] is the setting
    // (0 switch, 1 direction, 2 strength).
    int columns[3];
    int value_count;  // set: number of value arguments
    double (*call)(const double* args) noexcept;
};

inline constexpr std::size_t kEntryCount = 23;
extern const EntryPoint kEntryPoints[kEntryCount];

// The entry called `name`; the first entry when there is none.
const EntryPoint& entry_named(const char* name) noexcept;

// Argument positions that hold a row index (set and get: the first;
// tether: anchor and follower).
bool is_index_argument(const EntryPoint& entry, int position) noexcept;

} // namespace kestrum_testing

#endif
