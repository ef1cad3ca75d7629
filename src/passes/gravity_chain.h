// Gravity moves a particle by the same step g once per visit, so within one
// pass its coordinate runs through the chain x := x + g, rounding at every
// addition. advance() gives the chain's value after k additions, bit for bit,
// without doing them one by one where that is provably the same.
#ifndef KESTRUM_PASSES_GRAVITY_CHAIN_H
#define KESTRUM_PASSES_GRAVITY_CHAIN_H

#include <cstdint>

namespace kestrum {

// x after `steps` evaluations of x = x + g in IEEE double arithmetic, with
// x the first operand: a NaN x stays that NaN (quieted), whatever g is.
double advance(double x, double g, std::int32_t steps) noexcept;

} // namespace kestrum

#endif
