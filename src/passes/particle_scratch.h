// What the particle pass keeps between calls: the grid of the particles and
// the set of candidates (about 61 bytes per particle: a 32-byte node, its
// list link (in the node itself from ParticleGrid::kLinksInNodesFrom
// particles on, 4 bytes fewer), its entry in the array sorted by cell, up
// to two cells of 10 bytes, and the candidate bitmap).
#ifndef KESTRUM_PASSES_PARTICLE_SCRATCH_H
#define KESTRUM_PASSES_PARTICLE_SCRATCH_H

#include "passes/candidate_set.h"
#include "passes/particle_grid.h"

namespace kestrum {

struct ParticleScratch {
    ParticleGrid grid;
    CandidateSet candidates;
};

} // namespace kestrum

#endif
