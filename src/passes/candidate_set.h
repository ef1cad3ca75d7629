// The visits one particle's loop may have to make, read back in increasing
// index order: the pass must apply them in exactly the order of the indices,
// whatever order the grid finds them in, and may add more while it reads.
// A bitmap over all indices with a summary word per 64 words keeps adding
// and reading the next member cheap.
#ifndef KESTRUM_PASSES_CANDIDATE_SET_H
#define KESTRUM_PASSES_CANDIDATE_SET_H

#include <cstddef>
#include <cstdint>

#include "core/inlining.h"
#include "passes/scratch.h"

namespace kestrum {

class CandidateSet {
public:
    // Room for the indices below `count`, with the set empty. False when the
    // scratch memory cannot be had.
    bool prepare(std::size_t count) noexcept {
        const std::size_t words = count / 64 + 1;
        const std::size_t summaries = words / 64 + 1;
        if (!bits_.ensure(words) || !summary_.ensure(summaries)) return false;
        for (std::size_t w = 0; w < words; ++w) bits_[w] = 0;
        for (std::size_t s = 0; s < summaries; ++s) summary_[s] = 0;
        summary_end_ = summaries;
        return true;
    }

    void add(std::int32_t p) noexcept {
        const std::size_t w = static_cast<std::size_t>(p) >> 6;
        bits_[w] |= std::uint64_t{1} << (p & 63);
        summary_[w >> 6] |= std::uint64_t{1} << (w & 63);
    }

    // Removes every member in increasing order and calls take(p) for each.
    // take returns true when it may have added members, all of them above
    // p; those are read in their turn. Each word of the bitmap is taken
    // into a register at once and read from there, and only read again
    // after a take that may have added to it.
    template <typename Take>
    KESTRUM_ALWAYS_INLINE void take_all(Take&& take) noexcept {
        for (std::size_t s = 0; s < summary_end_; ++s) {
            for (;;) {
                const std::uint64_t summary = summary_[s];
                if (summary == 0) break;
                summary_[s] = summary & (summary - 1);
                const std::size_t w = s * 64 + static_cast<std::size_t>(__builtin_ctzll(summary));
                std::uint64_t word = bits_[w];
                bits_[w] = 0;
                while (word != 0) {
                    const auto p = static_cast<std::int32_t>(
                        w * 64 + static_cast<std::size_t>(__builtin_ctzll(word)));
                    word &= word - 1;
                    if (take(p)) {
                        // (Anything added to this word lies above p; its
                        // summary bit may be set again, and finds the word
                        // empty.)
                        word |= bits_[w];
                        bits_[w] = 0;
                    }
                }
            }
        }
    }

private:
    ScratchArray<std::uint64_t> bits_;
    ScratchArray<std::uint64_t> summary_; // bit w set when bits_[w] != 0
    std::size_t summary_end_ = 0;
};

} // namespace kestrum

#endif
