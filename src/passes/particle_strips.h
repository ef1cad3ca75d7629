// Strips of the plane for the particle pass in crowded scenes without
// gravity: the extent of the particles is cut into columns and rows of
// equal width, and each strip keeps a bitmap over the particle indices of
// those whose x (for a column) or y (for a row) falls in it. The particles
// within a box are then, word by word, the OR of the columns that the box's
// x-range meets AND the OR of the rows its y-range meets: already in index
// order, with no list to walk and nothing to sort or mark.
//
// A strip is found by clamp(floor((v - origin) * scale), 0, strips - 1):
// the outer strips hold everything beyond the extent, and a box's edges go
// through the same arithmetic. Every step of it (a subtraction, a product
// by a positive number, the clamp and the truncation of a number that is
// no longer negative) never decreases as v grows, so a coordinate whose
// strip lies outside the strips of a box's edges lies outside the box
// itself, however the arithmetic rounds.
//
// The particles the strips hold are those with finite coordinates and a
// finite radius; a NaN or infinite coordinate, or a NaN or -infinite
// radius, can pass no radius test (and without gravity such a particle
// never moves), so no strip holds it.
//
// Scratch: the bitmaps take 2 x kMaxStrips bits per particle at most
// (3 bytes, plus a word per strip). A host whose scenes take the strips in
// some passes and the grid in others (gravity switched on and off, say)
// keeps both, and the grid's arrays take about 60.7 bytes per particle at
// the sizes the strips take: together within the pass's 64 bytes per row.
// (15 strips a side, 3.75 bytes, went beyond it.)
#ifndef KESTRUM_PASSES_PARTICLE_STRIPS_H
#define KESTRUM_PASSES_PARTICLE_STRIPS_H

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/inlining.h"
#include "core/real_magnitude.h"
#include "passes/cell_clamp.h"
#include "passes/scratch.h"

namespace kestrum {

class ParticleStrips {
public:
    // The scenes the strips take: up to this many particles (every loop
    // reads each strip it meets over all the indices, so a loop's cost
    // grows with the count).
    static constexpr std::size_t kMaxParticles = 8192;
    // The most strips on each side (see the scratch above).
    static constexpr std::int32_t kMaxStrips = 12;

    // Whether the strips suit the particles (no gravity is the caller's
    // part): every particle within the strips or inert, radii of one class,
    // and, by an estimate of a loop's work, boxes crowded enough that
    // reading the strips' words costs less than what the grid would walk.
    // If so, builds them over the particles as they are and returns true;
    // false leaves the pass to the grid (also when the scratch memory
    // cannot be had).
    bool build(const double* x, const double* y, const double* r, std::size_t count) noexcept;

    // Whether the strips hold a particle at (x, y) of radius r: finite
    // coordinates and radius (the rest are inert).
    static bool holds(double x, double y, double r) noexcept {
        return std::isfinite(x) && std::isfinite(y) && std::isfinite(r);
    }

    // The strips a box [x0, x1] x [y0, y1] meets: columns c0..c1, rows
    // r0..r1. (Edges may be infinite, never NaN.)
    struct Box {
        std::int32_t c0, c1, r0, r1;
    };
    Box box(double x0, double x1, double y0, double y1) const noexcept {
        return Box{column_of(x0), column_of(x1), row_of(y0), row_of(y1)};
    }
    // The centres around which a box of half-side `pad` meets no strip
    // beyond those of b, the box of that half-side around (bx, by): those
    // with x0 <= x <= x1 and y0 <= y <= y1. Each end is where the edge of
    // such a box reaches the next strip, brought in a little and then
    // checked through the strips' own arithmetic (an edge's strip never
    // decreases as the centre grows), or else the centre itself; the ends
    // of the outer strips are infinite.
    struct Range {
        double x0, x1, y0, y1;
    };
    Range range(const Box& b, double pad, double bx, double by) const noexcept {
        return Range{low_end(b.c0, origin_x_, scale_x_, columns_ - 1, pad, bx),
                     high_end(b.c1, origin_x_, scale_x_, columns_ - 1, pad, bx),
                     low_end(b.r0, origin_y_, scale_y_, rows_ - 1, pad, by),
                     high_end(b.r1, origin_y_, scale_y_, rows_ - 1, pad, by)};
    }
    // Whether the box meets every strip (every particle held is in it).
    bool covers_all(const Box& b) const noexcept {
        return b.c0 == 0 && b.r0 == 0 && b.c1 == columns_ - 1 && b.r1 == rows_ - 1;
    }
    // The most columns (rows) a box of half-side `pad` meets, about (a
    // query's box may meet more, never fewer).
    std::int32_t columns_met(double pad) const noexcept { return met(pad, scale_x_, columns_); }
    std::int32_t rows_met(double pad) const noexcept { return met(pad, scale_y_, rows_); }

    // The bitmaps of one column and one row: words() words each, bit p of
    // word p / 64 for particle p.
    const std::uint64_t* column_bits(std::int32_t c) const noexcept {
        return bits_.data() + static_cast<std::size_t>(c) * words_;
    }
    const std::uint64_t* row_bits(std::int32_t r) const noexcept {
        return bits_.data() + static_cast<std::size_t>(columns_ + r) * words_;
    }
    std::size_t words() const noexcept { return words_; }

    // The largest radius of the particles held.
    double largest_radius() const noexcept { return largest_radius_; }

    // Takes p, at (x, y), out of its strips, or puts it in.
    void take_out(std::int32_t p, double x, double y) noexcept { flip(p, x, y); }
    void put_in(std::int32_t p, double x, double y) noexcept { flip(p, x, y); }
    // Moves p from (x0, y0) to (x1, y1).
    KESTRUM_ALWAYS_INLINE void move(std::int32_t p, double x0, double y0, double x1,
                                    double y1) noexcept {
        const std::size_t w = static_cast<std::size_t>(p) >> 6;
        const std::uint64_t bit = std::uint64_t{1} << (p & 63);
        const std::int32_t c0 = column_of(x0), c1 = column_of(x1);
        if (c0 != c1) {
            column(c0)[w] &= ~bit;
            column(c1)[w] |= bit;
        }
        const std::int32_t r0 = row_of(y0), r1 = row_of(y1);
        if (r0 != r1) {
            row(r0)[w] &= ~bit;
            row(r1)[w] |= bit;
        }
    }

private:
    // (v is never NaN: the particles held and the boxes' edges are finite
    // or infinite.)
    static std::int32_t strip_of(double v, double origin, double scale,
                                 std::int32_t last) noexcept {
        return clamp_cell_without_branch((v - origin) * scale, static_cast<double>(last));
    }
    std::int32_t column_of(double x) const noexcept {
        return strip_of(x, origin_x_, scale_x_, columns_ - 1);
    }
    std::int32_t row_of(double y) const noexcept {
        return strip_of(y, origin_y_, scale_y_, rows_ - 1);
    }
    // The least centre of a box of half-side pad (about, never less) whose
    // low edge lies in strip s or beyond, where the box around `centre`
    // does; and the greatest whose high edge lies in strip s or before.
    // (The margin of 2^-40 covers the roundings of the edge's position.)
    static double low_end(std::int32_t s, double origin, double scale, std::int32_t last,
                          double pad, double centre) noexcept {
        if (s == 0) return -HUGE_VAL;
        const double edge = origin + static_cast<double>(s) / scale;
        const double v = edge + pad + (magnitude(edge) + pad) * 0x1p-40;
        return v <= centre && strip_of(v - pad, origin, scale, last) >= s ? v : centre;
    }
    static double high_end(std::int32_t s, double origin, double scale, std::int32_t last,
                           double pad, double centre) noexcept {
        if (s == last) return HUGE_VAL;
        const double edge = origin + static_cast<double>(s + 1) / scale;
        const double v = edge - pad - (magnitude(edge) + pad) * 0x1p-40;
        return v >= centre && strip_of(v + pad, origin, scale, last) <= s ? v : centre;
    }
    static std::int32_t met(double pad, double scale, std::int32_t strips) noexcept {
        const double most = 2.0 * pad * scale + 2.0;
        return most < static_cast<double>(strips) ? static_cast<std::int32_t>(most) : strips;
    }
    std::uint64_t* column(std::int32_t c) noexcept {
        return bits_.data() + static_cast<std::size_t>(c) * words_;
    }
    std::uint64_t* row(std::int32_t r) noexcept {
        return bits_.data() + static_cast<std::size_t>(columns_ + r) * words_;
    }
    void flip(std::int32_t p, double x, double y) noexcept {
        const std::size_t w = static_cast<std::size_t>(p) >> 6;
        const std::uint64_t bit = std::uint64_t{1} << (p & 63);
        column(column_of(x))[w] ^= bit;
        row(row_of(y))[w] ^= bit;
    }

    ScratchArray<std::uint64_t> bits_; // the columns' bitmaps, then the rows'
    std::size_t words_ = 0;
    std::int32_t columns_ = 1, rows_ = 1;
    double origin_x_ = 0.0, origin_y_ = 0.0, scale_x_ = 1.0, scale_y_ = 1.0;
    double largest_radius_ = 0.0;
};

} // namespace kestrum

#endif
