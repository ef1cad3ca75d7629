// What the particle pass keeps between calls: the grid of the particles and
// the set of candidates (about 61 bytes per particle: a 32-byte node, its
// list link (in the node itself from ParticleGrid::kLinksInNodesFrom
// particles on, 4 bytes fewer), its entry in the array sorted by cell, up
// to two cells of 10 bytes, and the candidate bitmap), and the strips of
// crowded scenes of up to a few thousand particles without gravity (at most
// 3 bytes per particle, particle_strips.h).
#ifndef KESTRUM_PASSES_PARTICLE_SCRATCH_H
#define KESTRUM_PASSES_PARTICLE_SCRATCH_H

#include "passes/candidate_set.h"
#include "passes/particle_grid.h"
#include "passes/particle_strips.h"

namespace kestrum {

struct ParticleScratch {
    ParticleGrid grid;
    CandidateSet candidates;
    ParticleStrips strips;
};

} // namespace kestrum

#endif
