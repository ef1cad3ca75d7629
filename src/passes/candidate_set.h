// The visits one particle's loop may have to make, read back in increasing
// index order: the pass must apply them in exactly the order of the indices,
// whatever order the grid finds them in. A few candidates are sorted in
// place; many are ordered through a bitmap over all indices, which costs a
// word per 64 particles instead of a comparison sort.
#ifndef KESTRUM_PASSES_CANDIDATE_SET_H
#define KESTRUM_PASSES_CANDIDATE_SET_H

#include <cstddef>
#include <cstdint>

#include "passes/scratch.h"

namespace kestrum {

class CandidateSet {
public:
    static constexpr std::int32_t kEnd = -1;

    // Room for `count` distinct indices below `count`. False when the
    // scratch memory cannot be had.
    bool prepare(std::size_t count) noexcept {
        const std::size_t words = (count + 63) / 64 + 1;
        if (!list_.ensure(count + 1)) return false;
        if (words > words_) {
            if (!bits_.ensure(words)) return false;
            for (std::size_t w = 0; w < words; ++w) bits_[w] = 0;
            words_ = words;
        }
        size_ = 0;
        return true;
    }

    // Starts a new set, dropping whatever the last one had left.
    void restart() noexcept {
        if (bitmap_) {
            for (std::size_t k = 0; k < size_; ++k) clear_bit(list_[k]);
            bitmap_ = false;
        }
        size_ = 0;
        read_ = 0;
    }

    void add(std::int32_t p) noexcept { list_[size_++] = p; }

    // Freezes the set; next() then returns its members in increasing order.
    void order() noexcept {
        read_ = 0;
        if (size_ <= kSortLimit) {
            for (std::size_t k = 1; k < size_; ++k) {
                const std::int32_t v = list_[k];
                std::size_t m = k;
                for (; m > 0 && list_[m - 1] > v; --m) list_[m] = list_[m - 1];
                list_[m] = v;
            }
            return;
        }
        bitmap_ = true;
        std::int32_t lowest = list_[0];
        for (std::size_t k = 0; k < size_; ++k) {
            const std::int32_t p = list_[k];
            bits_[word_of(p)] |= bit_of(p);
            if (p < lowest) lowest = p;
        }
        word_ = word_of(lowest);
    }

    std::int32_t next() noexcept {
        if (!bitmap_) return read_ < size_ ? list_[read_++] : kEnd;
        if (read_ == size_) return kEnd;
        while (bits_[word_] == 0) ++word_;
        const std::uint64_t word = bits_[word_];
        bits_[word_] = word & (word - 1);
        ++read_;
        return static_cast<std::int32_t>(word_ * 64 + static_cast<std::size_t>(__builtin_ctzll(word)));
    }

private:
    static constexpr std::size_t kSortLimit = 24;
    static std::size_t word_of(std::int32_t p) noexcept { return static_cast<std::size_t>(p) >> 6; }
    static std::uint64_t bit_of(std::int32_t p) noexcept { return std::uint64_t{1} << (p & 63); }
    void clear_bit(std::int32_t p) noexcept { bits_[word_of(p)] &= ~bit_of(p); }

    ScratchArray<std::int32_t> list_;
    ScratchArray<std::uint64_t> bits_;  // all zero outside a bitmap-ordered set
    std::size_t words_ = 0;
    std::size_t size_ = 0;
    std::size_t read_ = 0;
    std::size_t word_ = 0;
    bool bitmap_ = false;
};

} // namespace kestrum

#endif
