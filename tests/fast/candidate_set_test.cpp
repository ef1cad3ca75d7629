// The candidate set hands members back in increasing order, also while new
// members are added above the last one taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>

#include "passes/candidate_set.h"

namespace {

TEST(CandidateSet, ReturnsMembersInOrderWhileGrowing) {
    kestrum::CandidateSet set;
    const std::int32_t count = 10000;
    ASSERT_TRUE(set.prepare(count));
    std::mt19937 rng(7);
    for (int round = 0; round < 3; ++round) { // the set is reused after it ran empty
        std::set<std::int32_t> expected;
        for (int k = 0; k < 300; ++k) {
            const std::int32_t p = static_cast<std::int32_t>(rng() % count);
            set.add(p);
            expected.insert(p);
        }
        set.take_all([&](std::int32_t p) {
            EXPECT_FALSE(expected.empty());
            if (expected.empty()) return false;
            EXPECT_EQ(p, *expected.begin());
            expected.erase(expected.begin());
            if (rng() % 4 != 0 || p + 1 >= count) return false;
            // Add above the one just taken: often in the same word, or
            // the next, and sometimes far beyond.
            const std::int32_t span = rng() % 2 == 0 ? 130 : count - p - 1;
            const std::int32_t q = p + 1 + static_cast<std::int32_t>(rng() % std::min(span, count - p - 1));
            set.add(q);
            expected.insert(q);
            return true;
        });
        EXPECT_TRUE(expected.empty());
    }
}

} // namespace
