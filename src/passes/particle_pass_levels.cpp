// The particle pass's loops over a grid of several levels (particle_loops.h).
#include "passes/particle_loops.h"

namespace kestrum {
namespace particle_loops {

void run_with_levels(const ParticleColumns& p, bool gravity, double gx, double gy,
                     ParticleScratch& s) noexcept {
    if (gravity) {
        Pass<true, true>(p, gx, gy, s).run();
    } else {
        Pass<false, true>(p, gx, gy, s).run();
    }
}

} // namespace particle_loops
} // namespace kestrum
