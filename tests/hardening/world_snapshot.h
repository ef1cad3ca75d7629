// A copy of the whole world, bit for bit: every counter, every column (its
// length and its values) and the gravity settings. Tests compare the world
// with a copy taken before a call, or with a copy on which the reference
// passes ran.
#ifndef KESTRUM_TESTS_HARDENING_WORLD_SNAPSHOT_H
#define KESTRUM_TESTS_HARDENING_WORLD_SNAPSHOT_H

#include <cstddef>
#include <string>
#include <vector>

#include "passes/columns.h"

namespace kestrum_testing {

enum TableId { kBodies, kExplosions, kParticles, kTableCount };
// Columns of each table, in creation order.
enum BodyColumn { kPx, kPy, kPz };
enum ExplosionColumn { kWybuchx, kWybuchy, kWybuchz, kWybuchf, kWybuchr, kWybucht };
enum ParticleColumn { kPartx, kParty, kPartz, kPartr };

using ExplosionPass = void (*)(const kestrum::ExplosionColumns&, const kestrum::BodyColumns&) noexcept;
using ParticlePass = void (*)(const kestrum::ParticleColumns&, const kestrum::GravitySettings&) noexcept;

struct WorldSnapshot {
    struct Table {
        double counter = -1.0;
        std::vector<std::vector<double>> columns;
        std::size_t rows() const { return columns[0].size(); }
    };
    Table tables[kTableCount];
    double gravm = 1.0;
    double gravdir = 0.0;
    double gravf = 0.0;

    // The world as it is right after the library is loaded.
    static WorldSnapshot fresh();
    // The world as it is now.
    static WorldSnapshot capture();

    // Runs a pass on this copy's columns.
    void run_explosion_pass(ExplosionPass pass);
    void run_particle_pass(ParticlePass pass);
};

// How two reals must agree. Stored values are kept bit for bit. Which NaN
// arithmetic gives when an operand is a NaN (its sign and payload) depends
// on the order in which the compiler puts the operands: the same reference
// pass gives different NaNs at different optimisation levels. So results of
// arithmetic agree when they are the same bits or both NaN.
enum class Match { bits, any_nan_for_nan };

// Empty when the two agree; otherwise the first difference, for a failure
// message.
std::string first_difference(const WorldSnapshot& expected, const WorldSnapshot& actual,
                             Match match = Match::bits);

// Empty when every column of every table of the world holds counter + 1
// values; otherwise the first column that does not.
std::string broken_invariant();

} // namespace kestrum_testing

#endif
