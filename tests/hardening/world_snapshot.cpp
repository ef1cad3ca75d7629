#include "world_snapshot.h"

#include <cinttypes>
#include <cstdio>

#include "hostile_values.h"
#include "world/world.h"

namespace kestrum_testing {

namespace {
const kestrum::TableRef* const world_tables[kTableCount] = {&kestrum::bodies, &kestrum::explosions,
                                                             &kestrum::particles};
const char* const table_names[kTableCount] = {"bodies", "explosions", "particles"};
const char* const column_names[kTableCount][6] = {
    {"px", "py", "pz"},
    {"wybuchx", "wybuchy", "wybuchz", "wybuchf", "wybuchr", "wybucht"},
    {"partx", "party", "partz", "partr"},
};

std::string describe(const char* what, double expected, double actual) {
    char text[160];
    std::snprintf(text, sizeof text, "%s: expected %.17g (0x%016" PRIx64 "), got %.17g (0x%016" PRIx64 ")",
                  what, expected, bits_of(expected), actual, bits_of(actual));
    return text;
}

bool agree(double expected, double actual, Match match) {
    if (bits_of(expected) == bits_of(actual)) return true;
    return match == Match::any_nan_for_nan && expected != expected && actual != actual;
}

std::string describe_size(const std::string& what, std::size_t expected, std::size_t actual) {
    return what + ": expected " + std::to_string(expected) + " values, got " + std::to_string(actual);
}
} // namespace

WorldSnapshot WorldSnapshot::fresh() {
    WorldSnapshot s;
    for (int t = 0; t < kTableCount; ++t) s.tables[t].columns.resize(world_tables[t]->column_count);
    return s;
}

WorldSnapshot WorldSnapshot::capture() {
    WorldSnapshot s;
    for (int t = 0; t < kTableCount; ++t) {
        const kestrum::TableRef& table = *world_tables[t];
        s.tables[t].counter = *table.counter;
        for (std::size_t c = 0; c < table.column_count; ++c) {
            const kestrum::Column& column = *table.columns[c];
            s.tables[t].columns.emplace_back(column.data(), column.data() + column.size());
        }
    }
    s.gravm = kestrum::gravm;
    s.gravdir = kestrum::gravdir;
    s.gravf = kestrum::gravf;
    return s;
}

void WorldSnapshot::run_explosion_pass(ExplosionPass pass) {
    const auto& e = tables[kExplosions].columns;
    auto& b = tables[kBodies].columns;
    pass(kestrum::ExplosionColumns{e[kWybuchx].data(), e[kWybuchy].data(), e[kWybuchf].data(),
                                   e[kWybuchr].data(), tables[kExplosions].rows()},
         kestrum::BodyColumns{b[kPx].data(), b[kPy].data(), tables[kBodies].rows()});
}

void WorldSnapshot::run_particle_pass(ParticlePass pass) {
    auto& p = tables[kParticles].columns;
    pass(kestrum::ParticleColumns{p[kPartx].data(), p[kParty].data(), p[kPartr].data(), tables[kParticles].rows()},
         kestrum::GravitySettings{gravm, gravdir, gravf});
}

std::string first_difference(const WorldSnapshot& expected, const WorldSnapshot& actual, Match match) {
    for (int t = 0; t < kTableCount; ++t) {
        const WorldSnapshot::Table& e = expected.tables[t];
        const WorldSnapshot::Table& a = actual.tables[t];
        if (!agree(e.counter, a.counter, Match::bits)) {
            return describe((std::string(table_names[t]) + " counter").c_str(), e.counter, a.counter);
        }
        for (std::size_t c = 0; c < e.columns.size(); ++c) {
            const std::vector<double>& ec = e.columns[c];
            const std::vector<double>& ac = a.columns[c];
            if (ec.size() != ac.size()) return describe_size(column_names[t][c], ec.size(), ac.size());
            for (std::size_t r = 0; r < ec.size(); ++r) {
                if (!agree(ec[r], ac[r], match)) {
                    const std::string what = std::string(column_names[t][c]) + "[" + std::to_string(r) + "]";
                    return describe(what.c_str(), ec[r], ac[r]);
                }
            }
        }
    }
    // Gravity settings are only ever stored.
    if (!agree(expected.gravm, actual.gravm, Match::bits)) return describe("gravm", expected.gravm, actual.gravm);
    if (!agree(expected.gravdir, actual.gravdir, Match::bits)) {
        return describe("gravdir", expected.gravdir, actual.gravdir);
    }
    if (!agree(expected.gravf, actual.gravf, Match::bits)) return describe("gravf", expected.gravf, actual.gravf);
    return {};
}

std::string broken_invariant() {
    for (int t = 0; t < kTableCount; ++t) {
        const kestrum::TableRef& table = *world_tables[t];
        const double rows = *table.counter + 1.0;
        for (std::size_t c = 0; c < table.column_count; ++c) {
            if (static_cast<double>(table.columns[c]->size()) != rows) {
                return describe_size(std::string(column_names[t][c]) + " against its counter",
                                     static_cast<std::size_t>(rows), table.columns[c]->size());
            }
        }
    }
    return {};
}

} // namespace kestrum_testing
