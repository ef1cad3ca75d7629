// Entries that set the gravity switch, direction and strength. They store the
// value as given; it takes effect at the next particle pass.
#include "kestrum.h"

#include "world/world.h"

using namespace kestrum;

double _gravity1(double gravity_switch) noexcept {
    gravm = gravity_switch;
    return 0.0;
}

double _gravity2(double direction) noexcept {
    gravdir = direction;
    return 0.0;
}

double _gravity3(double strength) noexcept {
    gravf = strength;
    return 0.0;
}
