// The whole world as bits: every column's values, the three counters and the
// gravity settings. Comparing two snapshots shows that an entry changed
// exactly the values it should and nothing else.
#ifndef KESTRUM_TESTS_CORE_WORLD_SNAPSHOT_H
#define KESTRUM_TESTS_CORE_WORLD_SNAPSHOT_H

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

#include "world/column.h"

struct WorldSnapshot {
    std::vector<std::vector<std::uint64_t>> columns;  // in the order of world_columns()
    std::vector<std::uint64_t> scalars;               // counters, then gravity

    // Overwrites the expected value of `column` at `row`.
    void set(const kestrum::Column& column, std::size_t row, double value);

    bool operator==(const WorldSnapshot& other) const {
        return columns == other.columns && scalars == other.scalars;
    }
};

WorldSnapshot take_snapshot();

std::ostream& operator<<(std::ostream& out, const WorldSnapshot& snapshot);

#endif
