#include "entry_catalogue.h"

#include <cstring>

#include "kestrum.h"
#include "world/capacity.h"

namespace kestrum_testing {

// _init itself is part of the shared library only (an executable's start-up
// code owns that symbol), so the catalogue calls what it calls.
const EntryPoint kEntryPoints[kEntryCount] = {
    {"_init", EntryKind::reserve, 3, kBodies, {}, 0,
     [](const double* a) noexcept {
         kestrum::reserve_for_hints(a[0], a[1], a[2]);
         return 0.0;
     }},
    {"_physics1", EntryKind::create, 0, kBodies, {}, 0, [](const double*) noexcept { return _physics1(); }},
    {"_physics2", EntryKind::set, 4, kBodies, {kPx, kPy, kPz}, 3,
     [](const double* a) noexcept { return _physics2(a[0], a[1], a[2], a[3]); }},
    {"_physics3", EntryKind::get, 1, kBodies, {kPx}, 0, [](const double* a) noexcept { return _physics3(a[0]); }},
    {"_physics4", EntryKind::get, 1, kBodies, {kPy}, 0, [](const double* a) noexcept { return _physics4(a[0]); }},
    {"_physics5", EntryKind::get, 1, kBodies, {kPz}, 0, [](const double* a) noexcept { return _physics5(a[0]); }},
    {"_physics6", EntryKind::explosion_pass, 0, kBodies, {}, 0, [](const double*) noexcept { return _physics6(); }},
    {"_explosion1", EntryKind::create, 0, kExplosions, {}, 0,
     [](const double*) noexcept { return _explosion1(); }},
    {"_explosion2", EntryKind::set, 2, kExplosions, {kWybuchf}, 1,
     [](const double* a) noexcept { return _explosion2(a[0], a[1]); }},
    {"_explosion3", EntryKind::set, 4, kExplosions, {kWybuchx, kWybuchy, kWybuchz}, 3,
     [](const double* a) noexcept { return _explosion3(a[0], a[1], a[2], a[3]); }},
    {"_explosion4", EntryKind::set, 2, kExplosions, {kWybuchr}, 1,
     [](const double* a) noexcept { return _explosion4(a[0], a[1]); }},
    {"_explosion5", EntryKind::set, 2, kExplosions, {kWybucht}, 1,
     [](const double* a) noexcept { return _explosion5(a[0], a[1]); }},
    {"_particle1", EntryKind::create, 0, kParticles, {}, 0, [](const double*) noexcept { return _particle1(); }},
    {"_particle2", EntryKind::set, 4, kParticles, {kPartx, kParty, kPartz}, 3,
     [](const double* a) noexcept { return _particle2(a[0], a[1], a[2], a[3]); }},
    {"_particle3", EntryKind::set, 2, kParticles, {kPartr}, 1,
     [](const double* a) noexcept { return _particle3(a[0], a[1]); }},
    {"_particle4", EntryKind::get, 1, kParticles, {kPartx}, 0,
     [](const double* a) noexcept { return _particle4(a[0]); }},
    {"_particle5", EntryKind::get, 1, kParticles, {kParty}, 0,
     [](const double* a) noexcept { return _particle5(a[0]); }},
    {"_particle6", EntryKind::get, 1, kParticles, {kPartz}, 0,
     [](const double* a) noexcept { return _particle6(a[0]); }},
    {"_particle7", EntryKind::particle_pass, 0, kParticles, {}, 0,
     [](const double*) noexcept { return _particle7(); }},
    {"_particle8", EntryKind::tether, 6, kParticles, {}, 0,
     [](const double* a) noexcept { return _particle8(a[0], a[1], a[2], a[3], a[4], a[5]); }},
    {"_gravity1", EntryKind::gravity, 1, kParticles, {0}, 0, [](const double* a) noexcept { return _gravity1(a[0]); }},
    {"_gravity2", EntryKind::gravity, 1, kParticles, {1}, 0, [](const double* a) noexcept { return _gravity2(a[0]); }},
    {"_gravity3", EntryKind::gravity, 1, kParticles, {2}, 0, [](const double* a) noexcept { return _gravity3(a[0]); }},
};

const EntryPoint& entry_named(const char* name) noexcept {
    for (const EntryPoint& e : kEntryPoints) {
        if (std::strcmp(e.name, name) == 0) return e;
    }
    return kEntryPoints[0];
}

bool is_index_argument(const EntryPoint& entry, int position) noexcept {
    switch (entry.kind) {
    case EntryKind::set:
    case EntryKind::get: return position == 0;
    case EntryKind::tether: return position == 0 || position == 1;
    default: return false;
    }
}

} // namespace kestrum_testing
