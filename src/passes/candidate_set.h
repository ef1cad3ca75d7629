// The visits one particle's loop may have to make, read back in increasing
// index order: the pass must apply them in exactly the order of the indices,
// whatever order the grid finds them in, and may add more while it reads.
// A bitmap over all indices keeps adding and reading the next member cheap;
// beyond 64 words of it, a summary word per 64 words lets a read skip the
// empty ones (below that, reading every word costs less than keeping the
// summary at every addition).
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
        words_ = words;
        summary_end_ = summaries;
        summarised_ = words > kWordsWithoutSummary;
        return true;
    }

    void add(std::int32_t p) noexcept {
        const std::size_t w = static_cast<std::size_t>(p) >> 6;
        bits_[w] |= std::uint64_t{1} << (p & 63);
        if (summarised_) summary_[w >> 6] |= std::uint64_t{1} << (w & 63);
    }

    // Removes every member in increasing order and calls take(p) for each.
    // take returns true when it may have added members, all of them above
    // p; those are read in their turn. Each word of the bitmap is taken
    // into a register at once and read from there, and only read again
    // after a take that may have added to it.
    template <typename Take>
    KESTRUM_ALWAYS_INLINE void take_all(Take&& take) noexcept {
        if (!summarised_) {
            for (std::size_t w = 0; w < words_; ++w) take_word(w, take);
            return;
        }
        for (std::size_t s = 0; s < summary_end_; ++s) {
            for (;;) {
                const std::uint64_t summary = summary_[s];
                if (summary == 0) break;
                summary_[s] = summary & (summary - 1);
                take_word(s * 64 + static_cast<std::size_t>(__builtin_ctzll(summary)), take);
            }
        }
    }

private:
    static constexpr std::size_t kWordsWithoutSummary = 64;

    // Removes the members of word w in increasing order, calling take(p)
    // for each.
    template <typename Take>
    KESTRUM_ALWAYS_INLINE void take_word(std::size_t w, Take& take) noexcept {
        std::uint64_t word = bits_[w];
        if (word == 0) return;
        bits_[w] = 0;
        do {
            const auto p =
                static_cast<std::int32_t>(w * 64 + static_cast<std::size_t>(__builtin_ctzll(word)));
            word &= word - 1;
            if (take(p)) {
                // (Anything added to this word lies above p; its summary bit
                // may be set again, and finds the word empty.)
                word |= bits_[w];
                bits_[w] = 0;
            }
        } while (word != 0);
    }

    ScratchArray<std::uint64_t> bits_;
    ScratchArray<std::uint64_t> summary_; // bit w set when bits_[w] != 0
    std::size_t words_ = 0, summary_end_ = 0;
    bool summarised_ = false; // (whether summary_ is kept)
};

} // namespace kestrum

#endif
