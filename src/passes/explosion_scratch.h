// What the explosion pass keeps between calls: the grid of the explosions,
// the bodies it says may be hit with their cells, their positions gathered
// into contiguous arrays by cell, and what they were computed from, so that
// a pass on tables the host has not changed since reuses them. At most 58
// bytes per row of both tables in all (the grid's 22 per row and 4 per
// explosion, 28 per body here, 8 per row for the cells' first slots).
#ifndef KESTRUM_PASSES_EXPLOSION_SCRATCH_H
#define KESTRUM_PASSES_EXPLOSION_SCRATCH_H

#include <cstddef>
#include <cstdint>

#include "passes/columns.h"
#include "passes/explosion_grid.h"
#include "passes/scratch.h"

namespace kestrum {

struct ExplosionScratch {
    ExplosionGrid grid;
    // The bodies that may be hit, in increasing order: every body whose cell
    // any gridded explosion may reach (every body when some explosion is
    // tested against all of them). Bodies outside it are never hit, so they
    // never move and stay outside it while the tables are unchanged. Each
    // is the body's index in the low 32 bits and the cell of its position
    // at the start of a pass in the high 32 bits.
    ScratchArray<std::uint64_t> candidates;
    std::size_t candidate_count = 0;

    // During a pass: the candidates' positions and body indices (slots),
    // sorted by cell when the pass goes cell by cell, and where each cell's
    // slots start.
    ScratchArray<double> x;
    ScratchArray<double> y;
    ScratchArray<std::uint32_t> body;
    ScratchArray<std::uint32_t> cell_start;

    // The tables the grid and the candidates were made from; kept is false
    // until a pass has completed with them.
    bool kept = false;
    BodyColumns bodies{nullptr, nullptr, 0, 0};
    ExplosionColumns explosions{nullptr, nullptr, nullptr, nullptr, 0, 0};
};

} // namespace kestrum

#endif
