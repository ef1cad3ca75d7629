// Worlds for the memory tests: tables filled through the entries with
// distinct ordinary values, and the room every column has.
#ifndef KESTRUM_TESTS_HARDENING_TABLE_FILLING_H
#define KESTRUM_TESTS_HARDENING_TABLE_FILLING_H

#include <cstddef>
#include <vector>

#include "entry_catalogue.h"
#include "world_snapshot.h"

namespace kestrum_testing {

// The entry of `kind` for table `table` (the first, for setters).
const EntryPoint& entry_for(EntryKind kind, TableId table);

// Creates `rows` more rows in `table` and sets every value of every row of it
// to a real that no other value of the world has. False when a creation
// failed.
bool fill_table(TableId table, std::size_t rows);

// A world where both passes have work: bodies inside explosions, particles
// overlapping their neighbours, gravity on.
void fill_busy_world(std::size_t bodies, std::size_t explosions, std::size_t particles);

// The room, in rows, of every column of every table, in table order.
std::vector<std::size_t> column_capacities();

} // namespace kestrum_testing

#endif
