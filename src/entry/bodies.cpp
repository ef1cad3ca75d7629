// Entries that create, set and read bodies.
#include "kestrum.h"

#include "entry/index.h"
#include "world/world.h"

using namespace kestrum;

double _physics1(void) noexcept { return create_row(bodies); }

double _physics2(double index, double x, double y, double z) noexcept {
    write_position_at(index, bodies, px, py, pz, x, y, z);
    return 0.0;
}

double _physics3(double index) noexcept { return read_at(index, bodies, px); }
double _physics4(double index) noexcept { return read_at(index, bodies, py); }
double _physics5(double index) noexcept { return read_at(index, bodies, pz); }
