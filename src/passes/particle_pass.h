// The library's particle pass: the same results as the reference pass, bit
// for bit.
#ifndef KESTRUM_PASSES_PARTICLE_PASS_H
#define KESTRUM_PASSES_PARTICLE_PASS_H

#include "passes/columns.h"

namespace kestrum {

void particle_pass(const ParticleColumns& particles, const GravitySettings& gravity) noexcept;

} // namespace kestrum

#endif
