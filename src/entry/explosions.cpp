// Entries that create explosions and set their values.
#include "kestrum.h"

#include "entry/index.h"
#include "world/world.h"

using namespace kestrum;

namespace {
double store(double index, Column& column, double value) noexcept {
    std::size_t row;
    if (row_of(index, explosions, row)) column.data()[row] = value;
    return 0.0;
}
} // namespace

double _explosion1(void) noexcept { return create_row(explosions); }

double _explosion2(double index, double force) noexcept { return store(index, wybuchf, force); }

double _explosion3(double index, double x, double y, double z) noexcept {
    std::size_t row;
    if (row_of(index, explosions, row)) {
        wybuchx.data()[row] = x;
        wybuchy.data()[row] = y;
        wybuchz.data()[row] = z;
    }
    return 0.0;
}

double _explosion4(double index, double radius) noexcept { return store(index, wybuchr, radius); }

double _explosion5(double index, double time) noexcept { return store(index, wybucht, time); }
