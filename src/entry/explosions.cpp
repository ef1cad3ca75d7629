// Entries that create explosions and set their values.
#include "kestrum.h"

#include "entry/index.h"
#include "world/world.h"

using namespace kestrum;

double _explosion1(void) noexcept { return create_row(explosions); }

double _explosion2(double index, double force) noexcept {
    write_at(index, explosions, wybuchf, force);
    return 0.0;
}

double _explosion3(double index, double x, double y, double z) noexcept {
    write_position_at(index, explosions, wybuchx, wybuchy, wybuchz, x, y, z);
    return 0.0;
}

double _explosion4(double index, double radius) noexcept {
    write_at(index, explosions, wybuchr, radius);
    return 0.0;
}

double _explosion5(double index, double time) noexcept {
    write_at(index, explosions, wybucht, time);
    return 0.0;
}
