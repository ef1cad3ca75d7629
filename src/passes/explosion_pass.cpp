#include "passes/explosion_pass.h"

#include "passes/reference_passes.h"

namespace kestrum {

void explosion_pass(const ExplosionColumns& explosions, const BodyColumns& bodies) noexcept {
    explosion_pass_reference(explosions, bodies);
}

} // namespace kestrum
