// Entries that create, set and read particles.
#include "kestrum.h"

#include "entry/index.h"
#include "world/world.h"

using namespace kestrum;

double _particle1(void) noexcept { return create_row(particles); }

double _particle2(double index, double x, double y, double z) noexcept {
    std::size_t row;
    if (row_of(index, particles, row)) {
        partx.data()[row] = x;
        party.data()[row] = y;
        partz.data()[row] = z;
    }
    return 0.0;
}

double _particle3(double index, double radius) noexcept {
    std::size_t row;
    if (row_of(index, particles, row)) partr.data()[row] = radius;
    return 0.0;
}

double _particle4(double index) noexcept { return read_at(index, particles, partx); }
double _particle5(double index) noexcept { return read_at(index, particles, party); }
double _particle6(double index) noexcept { return read_at(index, particles, partz); }
