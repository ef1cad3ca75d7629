#include "expected_world.h"

#include <cstddef>

#include "geometry/geometry.h"
#include "passes/reference_passes.h"

namespace kestrum_testing {

namespace {
// The row an index argument names. Truncation toward zero gives a row of
// 0 .. counter exactly for the reals strictly between -1 and counter + 1
// (when there is a row at all);
// NaN fails both comparisons.
bool names_row(double index, const WorldSnapshot::Table& table, std::size_t& row) {
    if (table.rows() == 0 || !(index > -1.0 && index < table.counter + 1.0)) return false;
    row = index < 0.0 ? 0 : static_cast<std::size_t>(index);
    return true;
}
} // namespace

double ExpectedWorld::apply(const EntryPoint& entry, const double* args) {
    WorldSnapshot::Table& table = state_.tables[entry.table];
    std::size_t row = 0;
    switch (entry.kind) {
    case EntryKind::reserve: return 0.0;
    case EntryKind::create:
        table.counter += 1.0;
        for (auto& column : table.columns) column.push_back(0.0);
        return table.counter;
    case EntryKind::set:
        if (names_row(args[0], table, row)) {
            for (int v = 0; v < entry.value_count; ++v) table.columns[entry.columns[v]][row] = args[1 + v];
        }
        return 0.0;
    case EntryKind::get: return names_row(args[0], table, row) ? table.columns[entry.columns[0]][row] : 0.0;
    case EntryKind::explosion_pass: state_.run_explosion_pass(kestrum::explosion_pass_reference); return 0.0;
    case EntryKind::particle_pass: state_.run_particle_pass(kestrum::particle_pass_reference); return 0.0;
    case EntryKind::tether: {
        std::size_t a = 0, b = 0;
        if (args[1] == -1.0 || !names_row(args[0], table, a) || !names_row(args[1], table, b)) return 0.0;
        std::vector<double>& x = table.columns[kPartx];
        std::vector<double>& y = table.columns[kParty];
        std::vector<double>& z = table.columns[kPartz];
        const double dir = kestrum::point_direction(x[a], y[a], x[b], y[b]);
        x[b] = x[a] + kestrum::lengthdir_x(args[2], dir);
        y[b] = y[a] + kestrum::lengthdir_y(args[3], dir);
        z[b] = z[a] + args[4];
        return 0.0;
    }
    case EntryKind::gravity: {
        double* settings[] = {&state_.gravm, &state_.gravdir, &state_.gravf};
        *settings[entry.columns[0]] = args[0];
        return 0.0;
    }
    }
    return 0.0;
}

std::string ExpectedWorld::check_world_after(const EntryPoint& entry) {
    const bool computes = entry.kind == EntryKind::explosion_pass || entry.kind == EntryKind::particle_pass ||
                          entry.kind == EntryKind::tether;
    WorldSnapshot world = WorldSnapshot::capture();
    std::string difference = first_difference(state_, world, computes ? Match::any_nan_for_nan : Match::bits);
    if (difference.empty()) difference = broken_invariant();
    if (difference.empty()) state_ = static_cast<WorldSnapshot&&>(world);
    return difference;
}

} // namespace kestrum_testing
