// One side of the side-by-side comparison: the particle pass of one source
// tree, compiled with its namespace renamed (-Dkestrum=kestrum<SIDE>) so
// that two trees' passes link into one program, behind a plain C entry
// named run_<SIDE>.
#include <cstddef>

#include "passes/particle_pass.h"
#include "passes/pass_scratch.h"

#define KESTRUM_SIDE_JOIN2(a, b) a##b
#define KESTRUM_SIDE_JOIN(a, b) KESTRUM_SIDE_JOIN2(a, b)

namespace {
kestrum::PassScratch scratch;
} // namespace

// One pass over the n particles (x, y, r), with the gravity of the sparse
// bench scene (switch 0, direction 90, strength 0.5) or none.
extern "C" void KESTRUM_SIDE_JOIN(run_, SIDE)(double* x, double* y, const double* r, std::size_t n,
                                              bool gravity) {
    const kestrum::GravitySettings g{gravity ? 0.0 : 1.0, 90.0, 0.5};
    const kestrum::ParticleColumns c{x, y, r, n};
    kestrum::particle_pass(c, g, scratch);
}
