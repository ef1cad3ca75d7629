// The pass without gravity over strips (particle_strips.h), bit for bit the
// reference's. Within the loop of particle i, a particle j moves only at its
// own visit (i, j), so it sits where the loop found it until then, and i
// moves only by its pushes. So the visits that can push are those of the
// particles within i's reach of where i is at their visit:
//
// - A query takes the strips that a box around i meets, and the loop reads
//   their words in index order: for each word of 64 indices, the OR of the
//   box's columns AND the OR of its rows. A word is read when the loop
//   reaches it, from the box of the moment.
// - The box's half-side is the largest reach from i (its radius plus the
//   largest radius held) raised by a relative 1e-9, plus a last term of
//   2^-48 times a bound on the sum of i's coordinates' magnitudes all
//   through the loop and the rest, which covers the rounding of the
//   half-side and of the box's edges (each within half an ulp, 2^-53
//   relative, of numbers no larger than that sum).
// - A query also keeps the range of centres whose box of that half-side
//   meets no strip beyond its own (particle_strips.h). While i lies in it
//   (the test after each push), a particle j outside the strips read (its
//   strip outside those of the box around i where it is now, so its
//   coordinate beyond that box's edge, see particle_strips.h) lies farther
//   from i along x or y than the reach raised by more than 1e-10 relative.
//   point_distance is at least that coordinate distance less a few of its
//   ulps, far within the margin, so it is at least the reach, which is at
//   least the radius sum ri + rj the exact test compares: j fails the test.
// - When a push takes i out of the range, the query is made again from
//   where i is; the word at hand is read again from the new box, above j.
// - Each candidate is first tried by a prefilter on squared distances with
//   a relative margin (see visit), then visited as the reference
//   visits.
// - A pushed particle changes strips at once: its visit in this loop is
//   past, so nothing of this loop reads it again. i leaves its strips for
//   its own loop (its own visit is made in its turn, from the loop) and
//   goes back in where the loop leaves it.
#include "passes/particle_strip_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/double_bits.h"
#include "core/inlining.h"
#include "core/real_magnitude.h"
#include "passes/particle_push.h"
#include "passes/radius_decision.h"
#include "passes/self_visit.h"

namespace kestrum {

namespace {

class StripPass {
public:
    StripPass(const ParticleColumns& p, ParticleStrips& strips) noexcept
        : x_(p.x),
          y_(p.y),
          r_(p.radius),
          count_(static_cast<std::int32_t>(p.count)),
          strips_(strips) {}

    void run() noexcept {
        for (std::int32_t i = 0; i < count_; ++i) loop(i);
    }

private:
    // The visit (i, i): the distance to itself is exactly 0 (i's coordinates
    // are finite). True when it pushed.
    KESTRUM_ALWAYS_INLINE bool own_visit(std::int32_t i, double& xi, double& yi) noexcept {
        if (!(r_[i] + r_[i] > 0.0) || self_visit_keeps(xi, yi)) return false;
        const UnitDirection& v = push_away(xi, yi, xi, yi);
        xi = xi + v.cos;
        yi = yi + v.sin;
        return true;
    }

    // The visit (i, j) for j other than i, with i at (xi, yi): the radius
    // test and, when it passes, the push. True when it pushed. A prefilter
    // first turns away j when the squared distance exceeds the square of
    // widened + rj (`widened` is i's radius plus the loop's margin, see
    // loop()); the exact test then takes the same differences and sum of
    // squares.
    KESTRUM_ALWAYS_INLINE bool visit(std::int32_t i, std::int32_t j, double widened, double& xi,
                                     double& yi) noexcept {
        const double xj = x_[j], yj = y_[j];
        const double rj = r_[j];
        const double dx = xj - xi, dy = yj - yi;
        const double q = dx * dx + dy * dy;
        const double limit = widened + rj;
        if (q > limit * limit) return false;
        const double reach = r_[i] + rj;
        if (!(reach > 0.0) || !positive_strictly_within(reach, dx, dy, q, xi, yi, xj, yj)) {
            return false;
        }
        const UnitDirection& v = push_away(xi, yi, xj, yj);
        const double nx = xj + v.cos, ny = yj + v.sin;
        x_[j] = nx;
        y_[j] = ny;
        strips_.move(j, xj, yj, nx, ny);
        return true;
    }

    void loop(std::int32_t i) noexcept {
        double xi = x_[i], yi = y_[i];
        const double ri = r_[i];
        // An inert particle pushes nothing, and nothing moves it.
        if (!ParticleStrips::holds(xi, yi, ri)) return;
        // No radius sum with i is positive: nothing is pushed (i's own sum
        // is no larger).
        const double reach = ri + strips_.largest_radius();
        if (!(reach > 0.0)) return;
        strips_.take_out(i, xi, yi);
        // The prefilter's margin. For particles i and j held, reach = ri + rj
        // is at most twice the largest radius R, so widened + rj is at least
        // reach * (1 + 2e-9) + 2^-50 less a few roundings of 2^-53 relative,
        // and its square at least reach^2 * (1 + 3.9e-9) + 2^-101: a relative
        // margin millions of times the few roundings between dx * dx + dy * dy
        // and the exact test's squared distance, and an absolute one far
        // above any underflow. (Coordinates within the strips' working range
        // keep the squares far from overflow; a limit whose square overflows
        // lets everything through to the exact test.)
        const double widened = ri + (strips_.largest_radius() * 4e-9 + 0x1p-50);
        const std::size_t words = strips_.words();
        // The bitmaps of the strips the box meets. (Every query reads as
        // many strips as a box of this loop meets at most, the last one
        // again where it meets fewer, so that reading a word takes the same
        // steps all through the loop.)
        const std::uint64_t* columns[ParticleStrips::kMaxStrips];
        const std::uint64_t* rows[ParticleStrips::kMaxStrips];
        // The box's half-side: the reach raised by a relative 1e-9, plus
        // 2^-48 times a bound on i's magnitudes all through the loop (each
        // visit moves each coordinate by at most 2) and the rest.
        const double least = reach * (1.0 + 1e-9);
        const double bound = 2.0 * (kestrum::magnitude(xi) + kestrum::magnitude(yi)) +
                             4.0 * (static_cast<double>(count_) + 1.0);
        const double pad = least + (bound + least) * 0x1p-48;
        std::int32_t column_count = strips_.columns_met(pad);
        std::int32_t row_count = strips_.rows_met(pad);
        ParticleStrips::Range range{};
        auto query = [&]() KESTRUM_ALWAYS_INLINE {
            const ParticleStrips::Box box = strips_.box(xi - pad, xi + pad, yi - pad, yi + pad);
            range = strips_.range(box, pad, xi, yi);
            column_count = std::max(column_count, box.c1 - box.c0 + 1);
            row_count = std::max(row_count, box.r1 - box.r0 + 1);
            for (std::int32_t k = 0; k < column_count; ++k) {
                columns[k] = strips_.column_bits(std::min(box.c0 + k, box.c1));
            }
            for (std::int32_t k = 0; k < row_count; ++k) {
                rows[k] = strips_.row_bits(std::min(box.r0 + k, box.r1));
            }
        };
        // The particles of the box among those of word w.
        auto found = [&](std::size_t w) KESTRUM_ALWAYS_INLINE {
            std::uint64_t across = columns[0][w], down = rows[0][w];
            for (std::int32_t k = 1; k < column_count; ++k) across |= columns[k][w];
            for (std::int32_t k = 1; k < row_count; ++k) down |= rows[k][w];
            return across & down;
        };
        query();
        const std::size_t own_word = static_cast<std::size_t>(i) >> 6;
        const std::uint64_t own_bit = std::uint64_t{1} << (i & 63);
        for (std::size_t w = 0; w < words; ++w) {
            std::uint64_t word = found(w) | (w == own_word ? own_bit : 0);
            while (word != 0) {
                const int b = __builtin_ctzll(word);
                word &= word - 1;
                const auto j = static_cast<std::int32_t>(w * 64 + static_cast<std::size_t>(b));
                if (!(j == i ? own_visit(i, xi, yi) : visit(i, j, widened, xi, yi))) continue;
                if (xi >= range.x0 && xi <= range.x1 && yi >= range.y0 && yi <= range.y1) {
                    continue;
                }
                query();
                // (The bits above j's.)
                const std::uint64_t above = b == 63 ? 0 : ~std::uint64_t{0} << (b + 1);
                word = (found(w) | (w == own_word ? own_bit : 0)) & above;
            }
        }
        x_[i] = xi;
        y_[i] = yi;
        strips_.put_in(i, xi, yi);
    }

    double* x_;
    double* y_;
    const double* r_;
    std::int32_t count_;
    ParticleStrips& strips_;
};

} // namespace

void particle_strip_pass(const ParticleColumns& p, ParticleStrips& strips) noexcept {
    StripPass(p, strips).run();
}

} // namespace kestrum
