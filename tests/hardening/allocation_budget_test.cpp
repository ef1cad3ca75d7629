// The allocation budget: a host that gave its counts to _init has every
// column allocated once, so creating that many rows allocates nothing; the
// passes keep their scratch, so a pass repeated on tables that did not grow
// allocates nothing after the first; setters, getters, the tether and the
// gravity settings never allocate.
#include <gtest/gtest.h>

#include <cmath>

#include "allocation_policy.h"
#include "kestrum.h"
#include "support/entry_catalogue.h"
#include "support/pass_table.h"
#include "support/world_reset.h"
#include "support/world_snapshot.h"
#include "table_filling.h"
#include "world/capacity.h"

namespace kestrum_testing {
namespace {

TEST(AllocationBudget, CreatingTheHintedRowsAllocatesNothing) {
    constexpr std::size_t n = 1000;
    reset_world();
    kestrum::reserve_for_hints(n, n, n);
    const AllocationLog log = run_under(Refuse::nothing, [] {
        for (int t = 0; t < kTableCount; ++t) {
            const EntryPoint& create = entry_for(EntryKind::create, static_cast<TableId>(t));
            for (std::size_t r = 0; r < n; ++r) create.call(nullptr);
        }
        // Hints the room already covers change nothing either.
        kestrum::reserve_for_hints(n, n / 2, 1.0);
    });
    EXPECT_EQ(0u, log.requests);
    const WorldSnapshot world = WorldSnapshot::capture();
    for (const auto& table : world.tables) EXPECT_EQ(static_cast<double>(n - 1), table.counter);
}

TEST(AllocationBudget, RepeatedPassesAllocateNothingAfterTheFirst) {
    reset_world();
    fill_busy_world(300, 20, 400);
    for (const Pass& pass : kPasses) entry_named(pass.entry).call(nullptr);
    const AllocationLog log = run_under(Refuse::nothing, [] {
        for (int k = 0; k < 3; ++k) {
            for (const Pass& pass : kPasses) entry_named(pass.entry).call(nullptr);
        }
    });
    EXPECT_EQ(0u, log.requests);
}

TEST(AllocationBudget, ParticlePassScratchStaysWithinSixtyFourBytesPerRow) {
    constexpr std::size_t n = 20000;
    for (const bool gravity : {false, true}) {
        reset_world(); // releases the scratch of earlier passes
        fill_busy_world(1, 1, n);
        if (gravity) {
            _gravity1(0.0);
            _gravity2(90.0);
            _gravity3(0.5);
        }
        const AllocationLog log = run_under(
            Refuse::nothing, [] { entry_for(EntryKind::particle_pass, kParticles).call(nullptr); });
        EXPECT_GT(log.bytes, 0u); // the first pass does take its scratch
        EXPECT_LE(log.bytes, 64 * n + 4096) << (gravity ? "gravity on" : "gravity off");
    }
}

// A crowded scene of the largest size whose passes without gravity take the
// strips, then a pass with gravity, which takes the grid: the pass keeps
// both, and together they stay within the budget.
TEST(AllocationBudget, ParticleScratchOfStripsAndGridTogetherStaysWithinSixtyFourBytesPerRow) {
    constexpr std::size_t n = 8192;
    reset_world();
    for (std::size_t i = 0; i < n; ++i) {
        // Spread evenly over 85 x 85 (the two-dimensional golden sequence),
        // radii 1 to 3: a crowded scene of one radius class.
        const double k = static_cast<double>(i);
        const double row = _particle1();
        _particle2(row, 85.0 * std::fmod(k * 0.7548776662466927, 1.0),
                   85.0 * std::fmod(k * 0.5698402909980532, 1.0), 0.0);
        _particle3(row, 1.0 + 2.0 * std::fmod(k * 0.6180339887498949, 1.0));
    }
    _gravity1(1.0);
    const EntryPoint& pass = entry_for(EntryKind::particle_pass, kParticles);
    const AllocationLog strips = run_under(Refuse::nothing, [&] { pass.call(nullptr); });
    _gravity1(0.0);
    _gravity2(90.0);
    _gravity3(0.5);
    const AllocationLog grid = run_under(Refuse::nothing, [&] { pass.call(nullptr); });
    // (Both passes take scratch of their own: the strips' is far below a
    // grid's.)
    EXPECT_GT(strips.bytes, 0u);
    EXPECT_LT(strips.bytes, 8 * n);
    EXPECT_GT(grid.bytes, 8 * n);
    EXPECT_LE(strips.bytes + grid.bytes, 64 * n + 4096);
}

TEST(AllocationBudget, ExplosionPassScratchStaysWithinSixtyFourBytesPerRow) {
    // The grid's offsets, entries and bitmap, the list of explosions tested
    // everywhere, the candidates with their cells, their gathered positions
    // and the cells' first slots are sized from the two tables' rows.
    const std::size_t sizes[][2] = {{20000, 50}, {20000, 3000}, {300, 20000}};
    for (const auto& size : sizes) {
        reset_world(); // releases the scratch of earlier passes
        fill_busy_world(size[0], size[1], 1);
        const AllocationLog log = run_under(
            Refuse::nothing, [] { entry_for(EntryKind::explosion_pass, kBodies).call(nullptr); });
        const std::size_t rows = size[0] + size[1];
        EXPECT_GT(log.bytes, 0u);
        EXPECT_LE(log.bytes, 64 * rows + 4096)
            << size[0] << " bodies, " << size[1] << " explosions";
    }
}

TEST(AllocationBudget, SettersGettersTetherAndGravityAllocateNothing) {
    reset_world();
    fill_busy_world(4, 4, 4);
    const AllocationLog log = run_under(Refuse::nothing, [] {
        const double args[6] = {1.0, 2.0, 3.5, -4.0, 0.5, 9.0};
        for (const EntryPoint& e : kEntryPoints) {
            if (e.kind == EntryKind::set || e.kind == EntryKind::get ||
                e.kind == EntryKind::tether || e.kind == EntryKind::gravity) {
                e.call(args);
            }
        }
    });
    EXPECT_EQ(0u, log.requests);
}

} // namespace
} // namespace kestrum_testing
