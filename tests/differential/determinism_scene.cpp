// The determinism scenes: long scripts of entry calls whose final positions
// are hashed. The base scene (bodies under explosions, particles under
// gravity straight down, tethers and setters between passes) is what every
// compiler and flag set of one platform must agree on; its hash is recorded
// for the default Linux build. The extended scene (`--extended`) adds
// gravity in oblique directions, bodies exactly on explosion radii and
// particles exactly in contact, and values at ties of whole-degree
// directions and of truncation: every portable build on every platform must
// print one golden hash for it. The rounding scene (`--rounding`) reads back
// the bare sine and cosine at directions where glibc's are not correctly
// rounded: every portable build must print its hash, and a build on glibc's
// sin and cos another. The hashes are in determinism_hash.txt, which
// tools/test.d/70-determinism.sh compares against.
//
// The scene is a host: it calls only the 23 public entries, through the C
// host kit's table (examples/c), filled from the linked library (the in-tree
// build, the WebAssembly command), from the shared library loaded by path
// (Linux), or from Kestrum.dll (Windows). So
// the same source runs on every platform the library ships for.
//
// Usage: kestrum_determinism_scene [--extended | --rounding] [--library PATH]
//                                  [--host-fp SETTING]...
//        kestrum_determinism_scene --host-fp-list  (prints every SETTING)
// SETTING is a key of FP_HOST_SETTINGS (tests/platform/host_environment.h):
// x87-24, x87-53, x87-64, flush-to-zero,
// denormals-are-zero, unmasked (invalid, divide-by-zero and overflow): the
// host sets them before its first call and keeps them throughout.
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "kestrum.h"

extern "C" {
#include "host_environment.h"
}

#include "kestrum_host.h"

namespace {

// The entries: the C host kit's table of the library, loaded (or, linked
// in, filled from the linked library's own functions).
using Entries = kestrum_library;

// Reproducible values from a 64-bit linear congruential generator, with no
// library distribution whose results could differ between builds. The 53
// bits become a double through two exact 32-bit conversions, so that no
// x87 conversion of a 64-bit integer (which a host's x87 precision would
// round) is involved on 32-bit x86.
class Values {
public:
    double uniform(double lo, double hi) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        const std::uint64_t bits = state_ >> 11;
        const double high = static_cast<std::int32_t>(bits >> 26);
        const double low = static_cast<std::int32_t>(bits & 0x3FFFFFF);
        return lo + (hi - lo) * ((high * 0x1p26 + low) * 0x1p-53);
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

// ---- the base scene ----

constexpr int kBodies = 3000;
constexpr int kExplosions = 40;
constexpr int kParticles = 300;
constexpr int kSteps = 60;

void populate(const Entries& k, Values& v) {
    if (k.init) k.init(kBodies, kExplosions, kParticles);
    for (int i = 0; i < kBodies; ++i) {
        // One draw per statement: the order in which arguments are
        // evaluated differs between compilers.
        const double b = k.physics1();
        const double x = v.uniform(0.0, 600.0);
        const double y = v.uniform(0.0, 600.0);
        k.physics2(b, x, y, v.uniform(-1.0, 1.0));
    }
    for (int i = 0; i < kExplosions; ++i) {
        const double e = k.explosion1();
        const double x = v.uniform(0.0, 600.0);
        k.explosion3(e, x, v.uniform(0.0, 600.0), 0.0);
        k.explosion4(e, v.uniform(20.0, 80.0));
        k.explosion2(e, v.uniform(-3.0, 5.0));
    }
    for (int i = 0; i < kParticles; ++i) {
        const double p = k.particle1();
        // Whole, half and fractional coordinates in a crowded square.
        const double x = v.uniform(0.0, 200.0);
        const double y = v.uniform(0.0, 200.0);
        k.particle2(p, i % 3 == 0 ? static_cast<double>(static_cast<int>(x)) : x,
                    i % 3 == 1 ? static_cast<int>(y) + 0.5 : y, 0.0);
        k.particle3(p, v.uniform(1.0, 3.0));
    }
    k.gravity2(90.0);
    k.gravity3(0.05);
}

void step(const Entries& k, Values& v, int n) {
    k.physics6();
    k.gravity1(n % 4 == 3 ? 1.0 : 0.0); // gravity off every fourth step
    k.particle7();
    for (int i = 0; i < 10; ++i) k.particle8(i, i + 1, 3.0, 2.5, 0.25, 0.0);
    if (n % 10 == 9) {
        const double e = static_cast<int>(v.uniform(0.0, kExplosions));
        const double x = v.uniform(0.0, 600.0);
        k.explosion3(e, x, v.uniform(0.0, 600.0), 0.0);
        k.gravity2(v.uniform(-180.0, 180.0));
        k.particle2(static_cast<int>(v.uniform(0.0, kParticles)), 100.0, 100.0, 1.0);
    }
}

void base_scene(const Entries& k, Hash& h) {
    Values v;
    populate(k, v);
    for (int n = 0; n < kSteps; ++n) step(k, v, n);
    for (int i = 0; i < kBodies; ++i) {
        h.add(k.physics3(i));
        h.add(k.physics4(i));
        h.add(k.physics5(i));
    }
    for (int i = 0; i < kParticles; ++i) {
        h.add(k.particle4(i));
        h.add(k.particle5(i));
        h.add(k.particle6(i));
    }
}

// ---- the extended scene ----

constexpr int kRingBodies = 720;
constexpr int kRadiusBodies = 2400;
constexpr int kTieParticles = 240;
constexpr int kAxisParticles = 8;
constexpr int kExtendedSteps = 40;

// Bodies exactly on the radii of explosions, in Pythagorean directions
// (3-4-5, 5-12-13, 8-15-17, 7-24-25 and the axes) so that the distance is
// an exact real equal to the radius, one ulp inside and one ulp outside.
void bodies_on_radii(const Entries& k, Values& v) {
    static const int triples[][3] = {{3, 4, 5},   {5, 12, 13}, {8, 15, 17},
                                     {7, 24, 25}, {1, 0, 1},   {0, 1, 1}};
    for (int i = 0; i < 12; ++i) {
        const double e = k.explosion1();
        const double cx = 100.0 + 40.0 * (i % 4);
        const double cy = 100.0 + 40.0 * (i / 4);
        const double scale = 1.0 + (i % 5);
        k.explosion3(e, cx, cy, 0.0);
        k.explosion4(e, 5.0 * scale * (i % 2 == 0 ? 1.0 : 2.6));
        k.explosion2(e, i % 3 == 0 ? -1.5 : 2.75);
    }
    for (int i = 0; i < kRingBodies; ++i) {
        const int e = i % 12;
        const double cx = 100.0 + 40.0 * (e % 4);
        const double cy = 100.0 + 40.0 * (e / 4);
        const double radius = 5.0 * (1.0 + (e % 5)) * (e % 2 == 0 ? 1.0 : 2.6);
        const int* t = triples[(i / 12) % 6];
        const double dx = radius * t[0] / t[2];
        const double dy = radius * t[1] / t[2];
        const int sx = (i / 72) % 2 == 0 ? 1 : -1;
        const int sy = (i / 144) % 2 == 0 ? 1 : -1;
        double x = cx + sx * dx;
        double y = cy + sy * dy;
        // One in three is moved by one ulp in x, inward or outward.
        if (i % 3 == 1) x = std::nextafter(x, cx);
        if (i % 3 == 2) x = std::nextafter(x, sx > 0 ? 1e9 : -1e9);
        const double b = k.physics1();
        k.physics2(b, x, y, v.uniform(-1.0, 1.0));
    }
    // Bodies on the radius by construction, at coordinates that are not
    // exact: dy = sqrt(r^2 - dx^2), so the distance the pass measures lies
    // within an ulp or two of the radius and the decision rests on the last
    // bit of each square (where a math library's pow(d, 2) and d * d part).
    for (int i = 0; i < kRadiusBodies; ++i) {
        const int e = i % 12;
        const double cx = 100.0 + 40.0 * (e % 4);
        const double cy = 100.0 + 40.0 * (e / 4);
        const double radius = 5.0 * (1.0 + (e % 5)) * (e % 2 == 0 ? 1.0 : 2.6);
        const double dx = v.uniform(-radius, radius);
        const double dy = std::sqrt(radius * radius - dx * dx);
        const double b = k.physics1();
        k.physics2(b, cx + dx, i % 2 == 0 ? cy + dy : cy - dy, 0.0);
    }
}

// Particles in contact (centres exactly the sum of their radii apart),
// on whole and half coordinates where truncation decides the direction,
// and just off the diagonals where the whole-degree direction is a tie
// between two degrees.
void particles_at_ties(const Entries& k, Values& v) {
    for (int i = 0; i < kTieParticles; ++i) {
        const double p = k.particle1();
        const int group = i % 4;
        const double base_x = 20.0 + 9.0 * (i / 4 % 20);
        const double base_y = 20.0 + 11.0 * (i / 80);
        double x = base_x, y = base_y, r = 1.5;
        switch (group) {
        case 0: break; // whole coordinates
        case 1:
            x = base_x + 3.0;
            r = 1.5;
            break; // in contact with the previous
        case 2:
            x = base_x + 0.5;
            y = base_y + 2.5;
            r = 2.0;
            break;
        default: { // near a diagonal
            const double d = v.uniform(1.0, 2.5);
            x = base_x - d;
            y = std::nextafter(base_y - d, i % 8 < 4 ? 0.0 : 1e9);
            r = 2.25;
        }
        }
        k.particle2(p, x, y, 0.0);
        k.particle3(p, r);
    }
    // Lone particles on the axes, far from the others: under gravity at 90
    // or 180 degrees their x (or y) is the bare cos(90) (or sin(180)) of the
    // library's pi, where math libraries differ by thousands of ulps.
    for (int i = 0; i < kAxisParticles; ++i) {
        const double p = k.particle1();
        const double along = 400.0 + 12.0 * i;
        k.particle2(p, i < kAxisParticles / 2 ? 0.0 : along, i < kAxisParticles / 2 ? along : 0.0,
                    0.0);
        k.particle3(p, 1.0);
    }
}

void extended_scene(const Entries& k, Hash& h) {
    Values v;
    if (k.init) k.init(kRingBodies + kRadiusBodies, 12, kTieParticles + kAxisParticles);
    bodies_on_radii(k, v);
    particles_at_ties(k, v);
    // Directions that are not whole degrees, in every quadrant, and
    // strengths that put a step at the bottom of a binade.
    // 90 and 180: sin and cos there, with the library's pi, are where
    // platform math libraries disagree most.
    static const double directions[] = {37.5, -123.25, 90.0,   89.999999999999986,
                                        -0.1, 180.0,   300.75, -45.000000000000007};
    static const double strengths[] = {0.25, 0.0625, 0.3, 0x1p-10, 1.0 / 3.0};
    for (int n = 0; n < kExtendedSteps; ++n) {
        k.gravity2(directions[n % 8]);
        k.gravity3(strengths[n % 5]);
        k.gravity1(n % 7 == 6 ? 1.0 : 0.0); // switch 0: on; off every seventh step
        k.physics6();
        k.particle7();
        for (int i = 0; i < 16; ++i) {
            // Tethers in directions near ties, with lengths that are not
            // exact in binary.
            k.particle8(4 * i + 3, 4 * i + 2, 0.1 * (i + 1), 2.5, 0.125, 0.0);
        }
    }
    for (int i = 0; i < kRingBodies + kRadiusBodies; ++i) {
        h.add(k.physics3(i));
        h.add(k.physics4(i));
        h.add(k.physics5(i));
    }
    for (int i = 0; i < kTieParticles + kAxisParticles; ++i) {
        h.add(k.particle4(i));
        h.add(k.particle5(i));
        h.add(k.particle6(i));
    }
}

// ---- the rounding scene ----

// Directions, in hundredths of a degree, whose sine or cosine (of the
// direction in the library's radians, d * 3.14159265 / 180) glibc 2.36's
// x86-64 sin and cos round to the wrong neighbour, in their FMA and their
// plain SSE2 variants alike (found against MPFR over every hundredth of a
// degree in [-360, 360]); half are sines, half cosines, in every quadrant.
// A portable build computes the correctly rounded values, so its hash for
// this scene tells it from a build that takes sin and cos from glibc.
constexpr double kRoundingDirections[] = {
    -351.68, -342.26, -342.16, -296.52, -281.92, -260.52, -220.88, -210.58,
    -193.11, -165.94, -127.68, -113.43, -104.08, -92.33,  -73.46,  -15.00,
    -9.15,   9.64,    11.42,   21.28,   76.63,   97.55,   104.81,  128.30,
    138.61,  168.70,  207.58,  234.60,  247.06,  261.10,  284.85,  331.56,
};

// A lone particle of radius 0 at the origin under gravity of strength 50,
// a step of exactly 1: after one pass it sits at the bare cosine and sine of
// the direction, which the hash takes bit for bit.
void rounding_scene(const Entries& k, Hash& h) {
    if (k.init) k.init(0, 0, 1);
    const double p = k.particle1();
    k.particle3(p, 0.0);
    k.gravity1(0.0);
    k.gravity3(50.0);
    for (const double direction : kRoundingDirections) {
        k.particle2(p, 0.0, 0.0, 0.0);
        k.gravity2(direction);
        k.particle7();
        h.add(k.particle4(p));
        h.add(k.particle5(p));
    }
}

// ---- loading the library ----

#if defined(KESTRUM_SCENE_LINKED)
// In a program the name _init is the program's own start-up code, not the
// library's entry; hints change no result, so the linked scene gives none.
// Every other field of the kit's list takes the linked function of its
// name: SCENE_LINKED(init) is nullptr, SCENE_LINKED(physics1) &_physics1.
#define SCENE_SECOND(first, second, ...) second
#define SCENE_PICK(...) SCENE_SECOND(__VA_ARGS__)
#define SCENE_CAT(a, b) a##b
#define SCENE_NOT_LINKED_init ~, nullptr
#define SCENE_LINKED(field) SCENE_PICK(SCENE_CAT(SCENE_NOT_LINKED_, field), &_##field, ~)
bool load(const char*, Entries& k) {
#define SCENE_LINK(field, count, parameters, role, table, column) k.field = SCENE_LINKED(field);
    KESTRUM_ENTRIES(SCENE_LINK)
#undef SCENE_LINK
    return true;
}
#else
bool load(const char* path, Entries& k) {
#if defined(_WIN32)
    // Kestrum.dll from the program's own folder unless told otherwise.
    if (!path) path = "Kestrum.dll";
#else
    if (!path) {
        std::fprintf(stderr, "no library given (--library PATH)\n");
        return false;
    }
#endif
    return kestrum_load(&k, path) != 0;
}
#endif

bool apply_host_setting(const char* setting) {
#define SETTING(key, description, apply) \
    if (std::strcmp(setting, key) == 0) return apply();
    FP_HOST_SETTINGS(SETTING)
#undef SETTING
    return false;
}

} // namespace

int main(int argc, char** argv) {
    void (*scene)(const Entries&, Hash&) = base_scene;
    const char* library = nullptr;
    const char* settings[8];
    int setting_count = 0;
    if (argc == 2 && std::strcmp(argv[1], "--host-fp-list") == 0) {
#define SETTING(key, description, apply) std::printf("%s\n", key);
        FP_HOST_SETTINGS(SETTING)
#undef SETTING
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--extended") == 0) {
            scene = extended_scene;
        } else if (std::strcmp(argv[i], "--rounding") == 0) {
            scene = rounding_scene;
        } else if (std::strcmp(argv[i], "--library") == 0 && i + 1 < argc) {
            library = argv[++i];
        } else if (std::strcmp(argv[i], "--host-fp") == 0 && i + 1 < argc && setting_count < 8) {
            settings[setting_count++] = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: %s [--extended | --rounding] [--library PATH] "
                         "[--host-fp SETTING]...\n",
                         argv[0]);
            return 2;
        }
    }
    Entries k{};
    if (!load(library, k)) return 1;
    for (int i = 0; i < setting_count; ++i) {
        if (!apply_host_setting(settings[i])) {
            std::fprintf(stderr, "host setting %s is not available here\n", settings[i]);
            return 2;
        }
    }
    Hash h;
    scene(k, h);
    std::printf("%016" PRIx64 "\n", h.value());
    return 0;
}
