#include "passes/particle_pass.h"

#include "passes/reference_passes.h"

namespace kestrum {

void particle_pass(const ParticleColumns& particles, const GravitySettings& gravity) noexcept {
    particle_pass_reference(particles, gravity);
}

} // namespace kestrum
