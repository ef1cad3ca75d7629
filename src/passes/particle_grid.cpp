#include "passes/particle_grid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/double_bits.h"
#include "core/inlining.h"
#include "core/real_magnitude.h"
#include "passes/bulk_span.h"

namespace kestrum {

namespace {
constexpr double kWorkingRange = ParticleGrid::kWorkingRange;
// The same as the bits of a magnitude (see magnitude_bits), and those of
// +infinity (constants once compiled).
inline std::uint64_t range_bits() noexcept { return bits_of(kWorkingRange); }
inline std::uint64_t infinity_bits() noexcept { return bits_of(HUGE_VAL); }
} // namespace

std::int32_t ParticleGrid::slot_for(std::int32_t p, double x, double y) noexcept {
    const double r = nodes_[p].r;
    if (!std::isfinite(x) || !std::isfinite(y) || std::isnan(r) || r == -HUGE_VAL) return kNone;
    const double sx = skewed(x, p, gx_), sy = skewed(y, p, gy_);
    nodes_[p].sx = sx;
    nodes_[p].sy = sy;
    if (!(magnitude(x) <= kWorkingRange && magnitude(y) <= kWorkingRange &&
          magnitude(sx) <= kWorkingRange && magnitude(sy) <= kWorkingRange)) {
        return far_slot();
    }
    largest_magnitude_ = std::max(largest_magnitude_, std::max(magnitude(x), magnitude(y)));
    if (!std::isfinite(r)) return wild_slot_;
    return cell_slot(r, sx, sy);
}

namespace {

// What one sweep over the particles finds of those with a finite radius:
// the extent of their skewed positions within the working
// range and their largest and smallest radii. (Unskewed, without gravity, the positions are taken as they are:
// v - p * +0.0 is v, bit for bit.)
struct Sweep {
    double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
    double largest = -HUGE_VAL, smallest = HUGE_VAL;
};
template <bool kSkewed>
Sweep sweep(const double* x, const double* y, const double* r, std::size_t count, double gx,
            double gy) noexcept {
    Sweep w;
    for (std::size_t p = 0; p < count; ++p) {
        const double rp = r[p];
        if (!(magnitude_bits(rp) < infinity_bits())) continue;
        w.largest = rp > w.largest ? rp : w.largest;
        w.smallest = rp < w.smallest ? rp : w.smallest;
        const auto q = static_cast<std::int32_t>(p);
        const double sx = kSkewed ? skewed(x[p], q, gx) : x[p];
        const double sy = kSkewed ? skewed(y[p], q, gy) : y[p];
        const std::uint64_t asx = magnitude_bits(sx), asy = magnitude_bits(sy);
        if (!((asx > asy ? asx : asy) <= range_bits())) continue;
        w.x0 = sx < w.x0 ? sx : w.x0;
        w.x1 = sx > w.x1 ? sx : w.x1;
        w.y0 = sy < w.y0 ? sy : w.y0;
        w.y1 = sy > w.y1 ? sy : w.y1;
    }
    return w;
}

} // namespace

namespace {

// Radii are binned by their binary exponent below the largest one's: bin b
// holds the radii in [2^(e-b), 2^(e-b+1)) where 2^e <= largest < 2^(e+1);
// the last bin also holds every smaller radius, zero and negative ones.
// A level is a run of adjacent bins.
constexpr int kBins = 12;
int bin_of(double r, int top) noexcept {
    if (!(r > 0.0)) return kBins - 1;
    const int e = static_cast<int>((bits_of(r) >> 52) & 0x7FF);
    if (e == 0) return kBins - 1; // subnormal
    const int b = top - e;
    return b <= 0 ? 0 : b < kBins - 1 ? b : kBins - 1;
}

// The cells a level of n particles may have.
std::size_t level_budget(std::size_t n) noexcept { return n < 8 ? 16 : 2 * n; }

// What the estimate counts for each level a query looks at, and for each
// cell it reads, against one particle it finds.
constexpr double kLevelCost = 3.0;
constexpr double kCellCost = 0.5;
// More levels are made only where they save a quarter of the estimate.
constexpr double kSave = 0.75;

// The estimated work of one query, of a particle of radius `typical`, into a
// level of n particles of radii up to `radius` spread over `area`: the
// cells its box meets and the particles in them.
double query_cost(std::size_t n, double radius, double typical, double area) noexcept {
    const auto budget = static_cast<double>(level_budget(n));
    const double size = std::max(radius, std::sqrt(area / budget));
    const double side = 2.0 * (larger_of(typical, 0.0) + radius) + size;
    double cells = (side / size) * (side / size);
    if (!(cells <= budget)) cells = budget;
    double found = static_cast<double>(n) * (side * side / area);
    if (!(found <= static_cast<double>(n))) found = static_cast<double>(n);
    return kLevelCost + kCellCost * cells + found;
}

} // namespace

void ParticleGrid::choose_levels(const double* r, std::size_t count, double largest,
                                 double smallest, double area,
                                 std::size_t* filed) noexcept {
    level_count_ = 1;
    levels_[0].radius = largest;
    levels_[0].share = 1.0;
    filed[0] = count;
    if (!(largest > 0.0) || !(largest >= std::numeric_limits<double>::min())) return;
    // Radii within a factor of four of each other are one class.
    if (smallest > 0.0 && largest < 4.0 * smallest) return;
    const int top = static_cast<int>((bits_of(largest) >> 52) & 0x7FF);
    std::size_t in_bin[kBins] = {};
    double bin_largest[kBins];
    for (double& b : bin_largest) b = -HUGE_VAL;
    std::size_t gridded = 0;
    for (std::size_t p = 0; p < count; ++p) {
        if (!std::isfinite(r[p])) continue;
        const int b = bin_of(r[p], top);
        ++in_bin[b];
        if (r[p] > bin_largest[b]) bin_largest[b] = r[p];
        ++gridded;
    }
    // The bins that hold radii, from the largest radii down.
    int used[kBins];
    int bins = 0;
    for (int b = 0; b < kBins; ++b) {
        if (in_bin[b] > 0) used[bins++] = b;
    }
    if (bins < 2) return;
    // The estimate is made for a query of a typical radius: the largest of
    // the bin that holds the median radius. (The mean would do for most
    // scenes, but one huge radius drags it far beyond every other radius,
    // and the estimate would then see no gain in giving that radius a level
    // of its own.)
    double typical = 0.0;
    {
        std::size_t below = 0;
        for (int b = kBins - 1; b >= 0; --b) {
            below += in_bin[b];
            if (2 * below >= gridded) {
                typical = bin_largest[b];
                break;
            }
        }
    }
    // cost[a][e]: a level of the used bins a to e - 1.
    double cost[kBins][kBins + 1];
    for (int a = 0; a < bins; ++a) {
        std::size_t n = 0;
        for (int e = a + 1; e <= bins; ++e) {
            n += in_bin[used[e - 1]];
            cost[a][e] = query_cost(n, bin_largest[used[a]], typical, area);
        }
    }
    // best[k][e]: the cheapest split of the used bins 0 to e - 1 into k + 1
    // levels; from[k][e] where its last level starts.
    const int most = std::min(kMaxLevels, bins);
    double best[kMaxLevels][kBins + 1];
    int from[kMaxLevels][kBins + 1];
    for (int e = 1; e <= bins; ++e) {
        best[0][e] = cost[0][e];
        from[0][e] = 0;
    }
    for (int k = 1; k < most; ++k) {
        for (int e = k + 1; e <= bins; ++e) {
            best[k][e] = HUGE_VAL;
            for (int a = k; a < e; ++a) {
                const double c = best[k - 1][a] + cost[a][e];
                if (c < best[k][e]) {
                    best[k][e] = c;
                    from[k][e] = a;
                }
            }
        }
    }
    // Fewer levels unless more save a good part of the work.
    int chosen = 0;
    for (int k = 1; k < most; ++k) {
        if (best[k][bins] < kSave * best[chosen][bins]) chosen = k;
    }
    if (chosen == 0) return;
    level_count_ = chosen + 1;
    int e = bins;
    for (int k = chosen; k >= 0; --k) {
        const int a = from[k][e];
        // Level chosen - k: the levels go from the smallest radii up.
        std::size_t n = 0;
        for (int u = a; u < e; ++u) n += in_bin[used[u]];
        Level& v = levels_[chosen - k];
        v.radius = bin_largest[used[a]];
        v.share = static_cast<double>(n) / static_cast<double>(gridded);
        filed[chosen - k] = n;
        e = a;
    }
}

void ParticleGrid::size_level(Level& v, double width, double height, std::size_t budget) noexcept {
    // Cells about as wide as the largest radius, but never more than the
    // budget.
    // (At least the smallest normal double, so that its inverse is finite.)
    double size = v.radius > 0.0 ? std::max(v.radius, std::numeric_limits<double>::min()) : 1.0;
    const double by_area = std::sqrt(width * height / static_cast<double>(budget));
    if (by_area > size) size = by_area;
    for (;;) {
        const double c = std::floor(width / size) + 1.0;
        const double rws = std::floor(height / size) + 1.0;
        if (c * rws <= static_cast<double>(budget)) {
            v.columns = static_cast<std::int32_t>(c);
            v.rows = static_cast<std::int32_t>(rws);
            break;
        }
        // A quarter larger each time; from the smallest subnormals 1.25
        // times the size rounds back to the size itself, so it is lifted to
        // a normal double at once, where every step grows it.
        size = larger_of(size * 1.25, std::numeric_limits<double>::min());
    }
    v.cell_scale = 1.0 / size;
    v.last_column = static_cast<double>(v.columns - 1);
    v.last_row = static_cast<double>(v.rows - 1);
    v.cells = std::int64_t{v.columns} * v.rows;
    v.cell_total = static_cast<double>(v.columns) * static_cast<double>(v.rows);
}

bool ParticleGrid::build(const double* x, const double* y, const double* r, std::size_t count,
                         double gx, double gy) noexcept {
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return false;
    // Cells: two per particle, and a few more for levels of few particles.
    const std::size_t room = (count < 16 ? 16 : 2 * count) + 16 * kMaxLevels;
    // (The links apart from the nodes only where queries follow those.)
    const bool links_in_nodes = count >= links_in_nodes_from_;
    if (!nodes_.ensure(count) || (!links_in_nodes && !next_.ensure(count)) ||
        !lists_.ensure(room + 2) ||
        !filed_.ensure(count + kRunSpare) || !run_offset_.ensure(room + 1) ||
        !run_base_.ensure((room >> kRunBlockBits) + 1) || !changed_.ensure(room / 64 + 2)) {
        return false;
    }
    links_in_nodes_ = links_in_nodes;
    in_order_ = gx == 0.0 && gy == 0.0;
    skewing_ = bits_of(gx) != 0 || bits_of(gy) != 0;
    gx_ = gx;
    gy_ = gy;
    largest_magnitude_ = 0.0;

    // Without gravity nothing is skewed, and the sweeps take the positions
    // as they are.
    const bool skewing = skewing_;

    // One sweep for the largest and smallest finite radii and
    // the extent of the skewed positions of the particles with a finite
    // radius: those that will be gridded, in the level of their radius.
    const Sweep w =
        skewing ? sweep<true>(x, y, r, count, gx, gy) : sweep<false>(x, y, r, count, gx, gy);
    const double largest = w.largest;
    double x0 = w.x0, x1 = w.x1, y0 = w.y0, y1 = w.y1;
    // Unskewed, the particles the sweep took are the ones filed below by
    // position (finite radius, position within the working range): its
    // extent bounds their coordinates.
    if (!skewing && x0 <= x1) {
        largest_magnitude_ = std::max(std::max(magnitude(x0), magnitude(x1)),
                                      std::max(magnitude(y0), magnitude(y1)));
    }
    // The bulk of that extent from an even sample of the same particles.
    constexpr std::size_t kSamples = 256;
    double sample_x[kSamples], sample_y[kSamples];
    std::size_t sampled = 0;
    const std::size_t stride = count / kSamples + 1;
    for (std::size_t p = 0; p < count && sampled < kSamples; p += stride) {
        const double rp = r[p];
        if (!(magnitude(rp) < HUGE_VAL)) continue;
        const auto q = static_cast<std::int32_t>(p);
        const double sx = skewed(x[p], q, gx), sy = skewed(y[p], q, gy);
        if (!(magnitude(sx) <= kWorkingRange && magnitude(sy) <= kWorkingRange)) continue;
        sample_x[sampled] = sx;
        sample_y[sampled] = sy;
        ++sampled;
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
    const double width = x1 - x0, height = y1 - y0;

    // The levels, each with cells for its own radii and its share of the
    // cells.
    std::size_t filed[kMaxLevels];
    choose_levels(r, count, largest, w.smallest, width * height, filed);
    std::int32_t first = 0;
    for (int l = 0; l < level_count_; ++l) {
        Level& v = levels_[l];
        size_level(v, width, height,
                   level_count_ == 1 ? (count < 16 ? 16 : 2 * count) : level_budget(filed[l]));
        v.first = first;
        first += static_cast<std::int32_t>(v.cells);
    }
    wild_slot_ = first;

    for (std::int32_t s = 0; s <= far_slot(); ++s) lists_[s] = List{kNone, 0};
    if (level_count_ > 1) {
        if (skewing) {
            file<true, true>(x, y, r, count);
        } else {
            file<false, true>(x, y, r, count);
        }
    } else if (skewing) {
        file<true, false>(x, y, r, count);
    } else {
        file<false, false>(x, y, r, count);
    }
    file_runs(count);
    asks_ahead_ = count >= asks_ahead_from_ && level_count_ == 1 && runs_;
    return true;
}

// Files every particle in its list, counting each cell's particles in its
// mark. An ordinary particle (a finite radius, its position and skewed
// position within the working range) goes to the cell of its skewed
// position in the level of its radius, as slot_for would file it, by
// arithmetic on locals (stores through the arrays would have the compiler
// read the grid's members again); the others through slot_for.
template <bool kSkewed, bool kLevels>
void ParticleGrid::file(const double* x, const double* y, const double* r,
                        std::size_t count) noexcept {
    const std::int32_t cells = wild_slot_;
    const double origin_x = origin_x_, origin_y = origin_y_;
    const int levels = kLevels ? level_count_ : 1;
    Level level[kMaxLevels];
    for (int l = 0; l < levels; ++l) level[l] = levels_[l];
    const double gx = gx_, gy = gy_;
    Node* const nodes = nodes_.data();
    List* const lists = lists_.data();
    // Each particle's link, where the grid keeps it (link_of).
    std::int32_t* const next = next_.data();
    const bool links_in_nodes = links_in_nodes_;
    double largest_magnitude = largest_magnitude_;
    // Each particle goes to the head of its list: in increasing order the
    // lists run from the highest index down, as a grid in order keeps
    // them. A grid in no order (with gravity) is filed in decreasing order
    // instead, so that each list starts from its lowest index: every
    // particle leaves its list at the end of its own loop, in increasing
    // order, and is then found at or near the head, without a walk down the
    // list past the particles whose loops are still to come.
    const bool descending = !in_order_;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t p = descending ? count - 1 - k : k;
        const auto q = static_cast<std::int32_t>(p);
        const double xp = x[p], yp = y[p], rp = r[p];
        const double sx = kSkewed ? skewed(xp, q, gx) : xp;
        const double sy = kSkewed ? skewed(yp, q, gy) : yp;
        Node& n = nodes[q];
        n.r = rp;
        std::int32_t slot;
        const std::uint64_t axp = magnitude_bits(xp), ayp = magnitude_bits(yp);
        const std::uint64_t asx = kSkewed ? magnitude_bits(sx) : axp;
        const std::uint64_t asy = kSkewed ? magnitude_bits(sy) : ayp;
        std::uint64_t reach = asx > asy ? asx : asy;
        if (kSkewed) {
            const std::uint64_t a = axp > ayp ? axp : ayp;
            reach = a > reach ? a : reach;
        }
        const bool ordinary =
            static_cast<bool>(static_cast<int>(reach <= range_bits()) &
                              static_cast<int>(magnitude_bits(rp) < infinity_bits()));
        if (ordinary) {
            n.sx = sx;
            n.sy = sy;
            if (kSkewed) {
                const double m = from_bits(axp > ayp ? axp : ayp);
                largest_magnitude = m > largest_magnitude ? m : largest_magnitude;
            }
            const int l = kLevels ? level_in(level, levels, rp) : 0;
            const Level& v = level[l];
            slot = (kLevels ? v.first : 0) +
                   clamp_cell((sy - origin_y) * v.cell_scale, v.last_row) * v.columns +
                   clamp_cell((sx - origin_x) * v.cell_scale, v.last_column);
            ++lists[slot].mark;
        } else {
            largest_magnitude_ = largest_magnitude;
            slot = slot_for(q, xp, yp);
            largest_magnitude = largest_magnitude_;
            if (slot >= 0 && slot < cells) ++lists[slot].mark;
        }
        n.slot = slot;
        if (slot == kNone) continue;
        const std::int32_t head = lists[slot].head;
        if (links_in_nodes) {
            n.next = head;
        } else {
            next[q] = head;
        }
        lists[slot].head = q;
    }
    largest_magnitude_ = largest_magnitude;
}

void ParticleGrid::file_runs(std::size_t count) noexcept {
    const std::int32_t cells = wild_slot_;
    // Each cell's start, as a 16-bit offset from its block's first (where a
    // block spans more entries than that holds, queries follow the lists),
    // and its end, where a counting sort starts filling it backwards. The
    // marks hold the counts, then -1 minus the next entry to fill: once a
    // cell is filled, -1 minus its start, negative as an unset mark must be
    // (marks are particle indices).
    List* const lists = lists_.data();
    std::uint16_t* const offsets = run_offset_.data();
    std::int32_t* const bases = run_base_.data();
    std::int32_t end = 0;
    bool fit = true;
    constexpr std::int32_t kBlock = 1 << kRunBlockBits;
    for (std::int32_t b = 0; b <= cells >> kRunBlockBits; ++b) {
        const std::int32_t base = end;
        bases[b] = base;
        const std::int32_t first = b << kRunBlockBits;
        // (The offset of `cells` itself, one past the last cell, as well.)
        const std::int32_t stop = std::min(first + kBlock, cells + 1);
        std::int32_t offset = 0;
        for (std::int32_t c = first; c < stop; ++c) {
            offset = end - base;
            offsets[c] = static_cast<std::uint16_t>(offset);
            if (c < cells) {
                end += lists[c].mark;
                lists[c].mark = -1 - end;
            }
        }
        // (Offsets only grow within a block: its last one tells.)
        fit &= offset <= 0xFFFF;
    }
    runs_ = fit;
    // (With gravity no query reads the runs. Below 2^16 - 1 entries no
    // offset can outgrow its 16 bits as runs are carried along; from there
    // on carry_across looks at the block a particle is carried into.)
    can_carry_ = fit && in_order_;
    carrying_ = can_carry_;
    watch_blocks_ = count >= 0xFFFF;
    std::int32_t* const filed = filed_.data();
    for (std::int32_t k = 0; k < kRunSpare; ++k) filed[count + k] = 0;
    const Node* const nodes = nodes_.data();
    for (std::size_t p = count; p-- > 0;) {
        const std::int32_t slot = nodes[p].slot;
        if (slot >= 0 && slot < cells)
            filed[-1 - ++lists[slot].mark] = static_cast<std::int32_t>(p);
    }
    for (std::int32_t w = 0; w <= cells / 64 + 1; ++w) changed_[w] = 0;
    changes_ = false;
}

template <bool kLinksInNodes>
std::int32_t& ParticleGrid::link_of(std::int32_t p) noexcept {
    return kLinksInNodes ? nodes_[p].next : next_[p];
}

template <bool kLinksInNodes>
void ParticleGrid::link_into(std::int32_t p, std::int32_t slot, bool ordered) noexcept {
    const std::int32_t head = lists_[slot].head;
    // A cell's list runs from the highest index down where the grid keeps
    // that order (the build links the particles in increasing order, each
    // at the head); the wild lists keep any order.
    if (!ordered || head < p) {
        link_of<kLinksInNodes>(p) = head;
        lists_[slot].head = p;
        return;
    }
    std::int32_t prev = head;
    while (link_of<kLinksInNodes>(prev) > p) prev = link_of<kLinksInNodes>(prev);
    link_of<kLinksInNodes>(p) = link_of<kLinksInNodes>(prev);
    link_of<kLinksInNodes>(prev) = p;
}

template <bool kLinksInNodes>
void ParticleGrid::unlink_from(std::int32_t p, std::int32_t slot) noexcept {
    // (The lists are short: the one before p is found from the head.)
    const std::int32_t after = link_of<kLinksInNodes>(p);
    std::int32_t prev = lists_[slot].head;
    if (prev == p) {
        lists_[slot].head = after;
    } else {
        while (link_of<kLinksInNodes>(prev) != p) prev = link_of<kLinksInNodes>(prev);
        link_of<kLinksInNodes>(prev) = after;
    }
}

void ParticleGrid::link(std::int32_t p, std::int32_t slot) noexcept {
    nodes_[p].slot = slot;
    if (slot == kNone) return;
    const bool ordered = in_order_ && slot < wild_slot_;
    if (links_in_nodes_) {
        link_into<true>(p, slot, ordered);
    } else {
        link_into<false>(p, slot, ordered);
    }
}

void ParticleGrid::unlink(std::int32_t p) noexcept {
    Node& n = nodes_[p];
    if (n.slot == kNone) return;
    if (links_in_nodes_) {
        unlink_from<true>(p, n.slot);
    } else {
        unlink_from<false>(p, n.slot);
    }
    n.slot = kNone;
}

bool ParticleGrid::carry_across(std::int32_t p, std::int32_t old, std::int32_t slot) noexcept {
    const std::int32_t apart = slot - old;
    if (!carrying_ || apart > kCarryReach || apart < -kCarryReach || is_changed(old) ||
        is_changed(slot)) {
        return false;
    }
    std::int32_t* const filed = filed_.data();
    // p's entry goes to the end of old's run that faces slot, the entries
    // of the runs between move over by one, into the place p left there,
    // and p takes the place they left at the near end of slot's run; the
    // starts between move with them. (The order within a run means
    // nothing.)
    // (p is in old's run, which tells what old holds; the search is
    // bounded all the same.)
    // A cell's offset counts the entries of its block before it, so every
    // offset fits 16 bits while no block holds more than 0xFFFF entries:
    // no particle is carried into a block that holds that many already.
    if (watch_blocks_) {
        const std::int32_t block = slot >> kRunBlockBits;
        const std::int32_t next = std::min((block + 1) << kRunBlockBits, wild_slot_);
        if (run_start(next) - run_base_[block] >= 0xFFFF) return false;
    }
    std::int32_t k = run_start(old);
    const std::int32_t beyond = run_start(old + 1);
    while (k < beyond && filed[k] != p) ++k;
    if (k == beyond) return false;
    if (apart > 0) {
        const std::int32_t edge = beyond - 1; // the last of old's run
        const std::int32_t end = run_start(slot);
        filed[k] = filed[edge];
        std::memmove(filed + edge, filed + edge + 1, sizeof(std::int32_t) * (end - 1 - edge));
        filed[end - 1] = p; // the first of slot's run, once the starts move
        shift_starts(old + 1, slot, -1);
    } else {
        const std::int32_t edge = run_start(old); // the first of old's run
        const std::int32_t begin = run_start(slot + 1);
        filed[k] = filed[edge];
        std::memmove(filed + begin + 1, filed + begin, sizeof(std::int32_t) * (edge - begin));
        filed[begin] = p; // the last of slot's run, once the starts move
        shift_starts(slot + 1, old, 1);
    }
    return true;
}

void ParticleGrid::shift_starts(std::int32_t a, std::int32_t b, std::int32_t delta) noexcept {
    constexpr std::int32_t kBlock = 1 << kRunBlockBits;
    std::int32_t* const bases = run_base_.data();
    std::uint16_t* const offsets = run_offset_.data();
    const std::int32_t cells = wild_slot_;
    for (std::int32_t c = a; c <= b;) {
        const std::int32_t first = c & ~(kBlock - 1);
        const std::int32_t last = first + kBlock - 1;
        const std::int32_t to = b < last ? b : last;
        if (c == first) {
            // The base moves the whole block; the cells beyond b (up to
            // the end of the runs, which stays) move back.
            bases[first >> kRunBlockBits] += delta;
            const std::int32_t stop = last < cells ? last : cells;
            for (std::int32_t d = to + 1; d <= stop; ++d) {
                offsets[d] = static_cast<std::uint16_t>(offsets[d] - delta);
            }
        } else {
            for (std::int32_t d = c; d <= to; ++d) {
                offsets[d] = static_cast<std::uint16_t>(offsets[d] + delta);
            }
        }
        c = to + 1;
    }
}

template <bool kLinksInNodes>
void ParticleGrid::move_between_cells(std::int32_t p, std::int32_t old,
                                      std::int32_t slot) noexcept {
    if (!carry_across(p, old, slot)) {
        note_changed(old);
        note_changed(slot);
    }
    unlink_from<kLinksInNodes>(p, old);
    nodes_[p].slot = slot;
    link_into<kLinksInNodes>(p, slot, in_order_);
}

void ParticleGrid::update_apart(std::int32_t p, double x, double y) noexcept { update(p, x, y); }

void ParticleGrid::change_cell(std::int32_t p, std::int32_t old, std::int32_t slot) noexcept {
    if (links_in_nodes_) {
        move_between_cells<true>(p, old, slot);
    } else {
        move_between_cells<false>(p, old, slot);
    }
}

void ParticleGrid::update_elsewhere(std::int32_t p, double x, double y) noexcept {
    const std::int32_t slot = slot_for(p, x, y);
    const std::int32_t old = nodes_[p].slot;
    if (slot != old) move(p, old, slot);
}

void ParticleGrid::move(std::int32_t p, std::int32_t old, std::int32_t slot) noexcept {
    // Both cells' runs no longer tell what they hold.
    if (old >= 0 && old < wild_slot_) note_changed(old);
    if (slot >= 0 && slot < wild_slot_) note_changed(slot);
    unlink(p);
    link(p, slot);
}

} // namespace kestrum
