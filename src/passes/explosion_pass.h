// The library's explosion pass: the same results as the reference pass, bit
// for bit.
#ifndef KESTRUM_PASSES_EXPLOSION_PASS_H
#define KESTRUM_PASSES_EXPLOSION_PASS_H

#include "passes/columns.h"

namespace kestrum {

void explosion_pass(const ExplosionColumns& explosions, const BodyColumns& bodies) noexcept;

} // namespace kestrum

#endif
