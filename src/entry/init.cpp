// The capacity entry. It lives apart from the other sources because every
// executable's start-up code also defines a symbol named _init: it is linked
// into the shared library only, never into the static build the tests use,
// which call kestrum::reserve_for_hints instead.
#include "kestrum.h"

#include "world/capacity.h"

double _init(double body_hint, double explosion_hint, double particle_hint) noexcept {
    kestrum::reserve_for_hints(body_hint, explosion_hint, particle_hint);
    return 0.0;
}
