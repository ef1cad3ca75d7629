// The determinism scene: a long script of entry calls (bodies under
// explosions, particles under gravity, tethers and setters between passes)
// whose final positions are hashed. Every compiler and flag set must print
// the same hash; tools/test.d/70-determinism.sh compares them with the one
// recorded in determinism_hash.txt.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "kestrum.h"

namespace {

// Reproducible values from a 64-bit linear congruential generator, with no
// library distribution whose results could differ between builds.
class Values {
public:
    double uniform(double lo, double hi) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return lo + (hi - lo) * (static_cast<double>(state_ >> 11) * 0x1p-53);
    }

private:
    std::uint64_t state_ = 20240611;
};

// FNV-1a over the bit patterns of the reals.
class Hash {
public:
    void add(double value) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        for (int byte = 0; byte < 8; ++byte) {
            hash_ ^= (bits >> (8 * byte)) & 0xffU;
            hash_ *= 1099511628211ULL;
        }
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ULL;
};

constexpr int kBodies = 3000;
constexpr int kExplosions = 40;
constexpr int kParticles = 300;
constexpr int kSteps = 60;

void populate(Values& v) {
    _init(kBodies, kExplosions, kParticles);
    for (int i = 0; i < kBodies; ++i) {
        // One draw per statement: the order in which arguments are
        // evaluated differs between compilers.
        const double b = _physics1();
        const double x = v.uniform(0.0, 600.0);
        const double y = v.uniform(0.0, 600.0);
        _physics2(b, x, y, v.uniform(-1.0, 1.0));
    }
    for (int i = 0; i < kExplosions; ++i) {
        const double e = _explosion1();
        const double x = v.uniform(0.0, 600.0);
        _explosion3(e, x, v.uniform(0.0, 600.0), 0.0);
        _explosion4(e, v.uniform(20.0, 80.0));
        _explosion2(e, v.uniform(-3.0, 5.0));
    }
    for (int i = 0; i < kParticles; ++i) {
        const double p = _particle1();
        // Whole, half and fractional coordinates in a crowded square.
        const double x = v.uniform(0.0, 200.0);
        const double y = v.uniform(0.0, 200.0);
        _particle2(p, i % 3 == 0 ? static_cast<double>(static_cast<int>(x)) : x,
                   i % 3 == 1 ? static_cast<int>(y) + 0.5 : y, 0.0);
        _particle3(p, v.uniform(1.0, 3.0));
    }
    _gravity2(90.0);
    _gravity3(0.05);
}

void step(Values& v, int n) {
    _physics6();
    _gravity1(n % 4 == 3 ? 1.0 : 0.0);  // gravity off every fourth step
    _particle7();
    for (int i = 0; i < 10; ++i) _particle8(i, i + 1, 3.0, 2.5, 0.25, 0.0);
    if (n % 10 == 9) {
        const double e = static_cast<int>(v.uniform(0.0, kExplosions));
        const double x = v.uniform(0.0, 600.0);
        _explosion3(e, x, v.uniform(0.0, 600.0), 0.0);
        _gravity2(v.uniform(-180.0, 180.0));
        _particle2(static_cast<int>(v.uniform(0.0, kParticles)), 100.0, 100.0, 1.0);
    }
}

} // namespace

int main() {
    Values v;
    populate(v);
    for (int n = 0; n < kSteps; ++n) step(v, n);
    Hash h;
    for (int i = 0; i < kBodies; ++i) {
        h.add(_physics3(i));
        h.add(_physics4(i));
        h.add(_physics5(i));
    }
    for (int i = 0; i < kParticles; ++i) {
        h.add(_particle4(i));
        h.add(_particle5(i));
        h.add(_particle6(i));
    }
    std::printf("%016" PRIx64 "\n", h.value());
    return 0;
}
