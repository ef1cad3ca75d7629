// The particle pass without gravity over the strips of a crowded scene
// (particle_strips.h): bit for bit the reference pass's results.
#ifndef KESTRUM_PASSES_PARTICLE_STRIP_PASS_H
#define KESTRUM_PASSES_PARTICLE_STRIP_PASS_H

#include "passes/columns.h"
#include "passes/particle_strips.h"

namespace kestrum {

// Runs the pass without gravity on strips built over the particles as they
// are, keeping them up to date as it moves the particles.
void particle_strip_pass(const ParticleColumns& p, ParticleStrips& strips) noexcept;

} // namespace kestrum

#endif
