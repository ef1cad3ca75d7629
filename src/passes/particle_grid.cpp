#include "passes/particle_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/inlining.h"
#include "core/real_magnitude.h"

namespace kestrum {

namespace {
// Radii up to this multiple of the mean positive radius are gridded; the
// cells are sized for the largest of them, so one huge radius does not make
// every cell huge.
constexpr double kRadiusCapFactor = 4.0;
} // namespace

std::int32_t ParticleGrid::slot_for(std::int32_t p, double x, double y) noexcept {
    const double r = radius_[p];
    if (!std::isfinite(x) || !std::isfinite(y) || std::isnan(r) || r == -HUGE_VAL) return kNone;
    const double sx = skewed(x, p, gx_), sy = skewed(y, p, gy_);
    nodes_[p].sx = sx;
    nodes_[p].sy = sy;
    if (!(magnitude(x) <= kWorkingRange && magnitude(y) <= kWorkingRange &&
          magnitude(sx) <= kWorkingRange && magnitude(sy) <= kWorkingRange)) {
        return far_slot();
    }
    largest_magnitude_ = std::max(largest_magnitude_, std::max(magnitude(x), magnitude(y)));
    if (!std::isfinite(r) || !(r <= radius_cap_)) return wild_slot_;
    return row_of(sy) * columns_ + column_of(sx);
}

namespace {

// Where most of the values lie: from the 5th to the 95th percentile of an
// even sample, widened by half that span on each side but not beyond
// the values' own extent. One far particle then no longer stretches the
// cells of everyone else; it lands in an edge cell instead.
struct Span {
    double lo, hi;
};
Span bulk_of(double* sample, std::size_t n, double lowest, double highest) noexcept {
    if (n == 0) return Span{0.0, 0.0};
    const std::size_t cut = n / 20;
    std::nth_element(sample, sample + cut, sample + n);
    const double lo = sample[cut];
    std::nth_element(sample + cut, sample + (n - 1 - cut), sample + n);
    const double hi = sample[n - 1 - cut];
    const double spare = (hi - lo) * 0.5;
    return Span{larger_of(lowest, lo - spare), smaller_of(highest, hi + spare)};
}

} // namespace

bool ParticleGrid::build(const double* x, const double* y, const double* r, std::size_t count,
                         double gx, double gy) noexcept {
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return false;
    const std::size_t budget = count < 16 ? 16 : 2 * count; // cells
    if (!nodes_.ensure(count) || !next_.ensure(count) || !lists_.ensure(budget + 2) ||
        !filed_.ensure(count) || !run_offset_.ensure(budget + 1) ||
        !run_base_.ensure((budget >> kRunBlockBits) + 1) || !changed_.ensure(budget / 64 + 2)) {
        return false;
    }
    radius_ = r;
    links_in_nodes_ = count >= links_in_nodes_from_;
    in_order_ = gx == 0.0 && gy == 0.0;
    gx_ = gx;
    gy_ = gy;
    largest_magnitude_ = 0.0;

    // One sweep for the mean positive radius and for the extent of the
    // skewed positions, the bulk of it from an even sample, and the largest
    // radius of the particles that will be gridded. Those are the particles
    // with a finite radius within the cap, which is known only at the end:
    // the sweep takes every finite radius, and is made again with the cap
    // only when some radius lies above it.
    constexpr std::size_t kSamples = 256;
    double sample_x[kSamples + 1], sample_y[kSamples + 1];
    std::size_t sampled = 0;
    const std::size_t stride = count / kSamples + 1;
    double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
    double positive_sum = 0.0;
    std::size_t positive_count = 0;
    largest_radius_ = -HUGE_VAL;
    auto take = [&](std::size_t p) KESTRUM_ALWAYS_INLINE {
        if (r[p] > largest_radius_) largest_radius_ = r[p];
        const auto q = static_cast<std::int32_t>(p);
        const double sx = skewed(x[p], q, gx), sy = skewed(y[p], q, gy);
        if (!(magnitude(sx) <= kWorkingRange && magnitude(sy) <= kWorkingRange)) return;
        x0 = std::min(x0, sx);
        x1 = std::max(x1, sx);
        y0 = std::min(y0, sy);
        y1 = std::max(y1, sy);
        if (p % stride == 0 && sampled < kSamples) {
            sample_x[sampled] = sx;
            sample_y[sampled] = sy;
            ++sampled;
        }
    };
    for (std::size_t p = 0; p < count; ++p) {
        if (!std::isfinite(r[p])) continue;
        if (r[p] > 0.0) {
            positive_sum += r[p];
            ++positive_count;
        }
        take(p);
    }
    const double mean =
        positive_count > 0 ? positive_sum / static_cast<double>(positive_count) : 0.0;
    radius_cap_ = positive_count > 0 && std::isfinite(mean) ? kRadiusCapFactor * mean : HUGE_VAL;
    if (!(largest_radius_ <= radius_cap_)) {
        sampled = 0;
        x0 = y0 = HUGE_VAL;
        x1 = y1 = -HUGE_VAL;
        largest_radius_ = -HUGE_VAL;
        for (std::size_t p = 0; p < count; ++p) {
            if (std::isfinite(r[p]) && r[p] <= radius_cap_) take(p);
        }
    }
    if (x0 > x1) x0 = x1 = y0 = y1 = 0.0; // nothing to grid
    const Span bx = bulk_of(sample_x, sampled, x0, x1), by = bulk_of(sample_y, sampled, y0, y1);
    x0 = bx.lo;
    x1 = bx.hi;
    y0 = by.lo;
    y1 = by.hi;
    // A particle's skewed position moves by the whole pass's gravity when
    // its own loop ends: the grid covers both ends.
    const double shift_x = static_cast<double>(count) * gx,
                 shift_y = static_cast<double>(count) * gy;
    if (std::isfinite(shift_x) && std::isfinite(shift_y) && magnitude(shift_x) <= kWorkingRange &&
        magnitude(shift_y) <= kWorkingRange) {
        x0 = smaller_of(x0, x0 + shift_x);
        x1 = larger_of(x1, x1 + shift_x);
        y0 = smaller_of(y0, y0 + shift_y);
        y1 = larger_of(y1, y1 + shift_y);
    }
    origin_x_ = x0;
    origin_y_ = y0;

    // Cells about as wide as the largest radius, but never more than two
    // cells per particle.
    const double width = x1 - x0, height = y1 - y0;
    // (At least the smallest normal double, so that its inverse is finite.)
    double size =
        largest_radius_ > 0.0 ? std::max(largest_radius_, std::numeric_limits<double>::min()) : 1.0;
    const double by_area = std::sqrt(width * height / static_cast<double>(budget));
    if (by_area > size) size = by_area;
    for (;;) {
        const double c = std::floor(width / size) + 1.0;
        const double rws = std::floor(height / size) + 1.0;
        if (c * rws <= static_cast<double>(budget)) {
            columns_ = static_cast<std::int32_t>(c);
            rows_ = static_cast<std::int32_t>(rws);
            break;
        }
        // A quarter larger each time; from the smallest subnormals 1.25
        // times the size rounds back to the size itself, so it is lifted to
        // a normal double at once, where every step grows it.
        size = larger_of(size * 1.25, std::numeric_limits<double>::min());
    }
    cell_scale_ = 1.0 / size;
    last_column_ = static_cast<double>(columns_ - 1);
    last_row_ = static_cast<double>(rows_ - 1);
    wild_slot_ = columns_ * rows_;

    // Files every particle in its list, counting each cell's particles in
    // its mark (reset below).
    const std::int32_t cells = wild_slot_;
    for (std::int32_t s = 0; s <= far_slot(); ++s) lists_[s] = List{kNone, 0};
    for (std::size_t p = 0; p < count; ++p) {
        const auto q = static_cast<std::int32_t>(p);
        nodes_[q].r = r[p];
        nodes_[q].slot = kNone;
        const std::int32_t slot = slot_for(q, x[p], y[p]);
        link(q, slot);
        if (slot >= 0 && slot < cells) ++lists_[slot].mark;
    }
    file_runs(count);
    return true;
}

void ParticleGrid::file_runs(std::size_t count) noexcept {
    const std::int32_t cells = wild_slot_;
    // Each cell's start, as a 16-bit offset from its block's first (where a
    // block spans more entries than that holds, queries follow the lists),
    // and its end, where a counting sort starts filling it backwards (the
    // marks hold the counts, then the ends).
    runs_ = true;
    std::int32_t end = 0;
    auto offset_at = [&](std::int32_t c) KESTRUM_ALWAYS_INLINE {
        if ((c & ((1 << kRunBlockBits) - 1)) == 0) run_base_[c >> kRunBlockBits] = end;
        const std::int32_t offset = end - run_base_[c >> kRunBlockBits];
        runs_ &= offset <= 0xFFFF;
        run_offset_[c] = static_cast<std::uint16_t>(offset);
    };
    for (std::int32_t c = 0; c < cells; ++c) {
        offset_at(c);
        end += lists_[c].mark;
        lists_[c].mark = end;
    }
    offset_at(cells);
    for (std::size_t p = count; p-- > 0;) {
        const std::int32_t slot = nodes_[p].slot;
        if (slot >= 0 && slot < cells) filed_[--lists_[slot].mark] = static_cast<std::int32_t>(p);
    }
    for (std::int32_t c = 0; c < cells; ++c) lists_[c].mark = kNone;
    for (std::int32_t w = 0; w <= cells / 64 + 1; ++w) changed_[w] = 0;
}

void ParticleGrid::link(std::int32_t p, std::int32_t slot) noexcept {
    nodes_[p].slot = slot;
    if (slot == kNone) return;
    const std::int32_t head = lists_[slot].head;
    // A cell's list runs from the highest index down where the grid keeps
    // that order (the build links the particles in increasing order, each
    // at the head); the wild lists keep any order.
    if (head < p || !in_order_ || slot >= wild_slot_) {
        next_[p] = head;
        nodes_[p].next = head;
        lists_[slot].head = p;
        return;
    }
    std::int32_t prev = head;
    while (next_[prev] > p) prev = next_[prev];
    const std::int32_t next = next_[prev];
    next_[p] = next;
    nodes_[p].next = next;
    next_[prev] = p;
    nodes_[prev].next = p;
}

void ParticleGrid::unlink(std::int32_t p) noexcept {
    Node& n = nodes_[p];
    if (n.slot == kNone) return;
    // (The lists are short: the one before p is found from the head.)
    const std::int32_t next = next_[p];
    std::int32_t prev = lists_[n.slot].head;
    if (prev == p) {
        lists_[n.slot].head = next;
    } else {
        while (next_[prev] != p) prev = next_[prev];
        next_[prev] = next;
        nodes_[prev].next = next;
    }
    n.slot = kNone;
}

void ParticleGrid::refile(std::int32_t p, double x, double y) noexcept {
    const std::int32_t slot = slot_for(p, x, y);
    const std::int32_t old = nodes_[p].slot;
    if (slot == old) return;
    // Both cells' runs no longer tell what they hold.
    if (old >= 0 && old < wild_slot_) note_changed(old);
    if (slot >= 0 && slot < wild_slot_) note_changed(slot);
    unlink(p);
    link(p, slot);
}

} // namespace kestrum
