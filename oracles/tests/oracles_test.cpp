// The brute-force programs' references against plainer ones: the search of groups by size
// against the search of every subset, the letter scan against letterpair's classifier.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "horde_brute_force.h"
#include "horde_groups.h"
#include "letter_pair.h"
#include "letter_scan.h"

namespace {

// n ranges over 0 to 10, with n = 0 expecting -1 from both searches. H reaches up to top * top *
// (n + 1), past the largest product, so unreachable cases arise too: with top 3 and n 2, H runs up
// to 27 while the best product is 3 * 6 = 18.
TEST(HordeGroups, AgreesWithEverySubset) {
    std::mt19937 rng(7);
    for (int round = 0; round < 5000; ++round) {
        const int n = static_cast<int>(rng() % 11);
        const uint32_t top = round % 3 == 0 ? 3 : 1000;  // tiny values: ties everywhere
        std::vector<int> hp(static_cast<size_t>(n)), dmg(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            hp[static_cast<size_t>(i)] = 1 + static_cast<int>(rng() % top);
            dmg[static_cast<size_t>(i)] = 1 + static_cast<int>(rng() % top);
        }
        const int64_t H = 1 + static_cast<int64_t>(rng() % (uint64_t{top} * top * static_cast<uint64_t>(n + 1)));
        ASSERT_EQ(smallest_group_by_size(H, hp, dmg), brute_force_answer(H, hp, dmg))
            << "round " << round << ": H " << H << ", n " << n;
    }
}

// The first case needs a 64-bit product, the second hits H exactly with weakest 1 to test the >=
// bound, and the empty lists give -1.
TEST(HordeGroups, ProductsAndTotalsBeyond32Bits) {
    // 65536 * 65536 = 2^32; two damages of 2^30 total 2^31 - 1.
    const std::vector<int> one{65536}, ones{1, 1}, halves{1073741824, 1073741823}, none;
    EXPECT_EQ(smallest_group_by_size(2147418112, one, one), 1);
    EXPECT_EQ(smallest_group_by_size(2147483647, ones, halves), 2);
    EXPECT_EQ(smallest_group_by_size(5, none, none), -1);
}

// Sorted masks with no repeats, counted against the masks whose popcount equals size, show that
// each group of that size appears exactly once.
TEST(HordeGroups, NextGroupVisitsEveryGroupOfASizeOnce) {
    for (size_t n = 1; n <= 7; ++n) {
        for (size_t size = 1; size <= n; ++size) {
            std::vector<size_t> members(size);
            for (size_t j = 0; j < size; ++j) members[j] = j;
            std::vector<uint32_t> seen;
            do {
                uint32_t mask = 0;
                for (size_t i : members) mask |= uint32_t{1} << i;
                seen.push_back(mask);
            } while (next_group(members, n));
            size_t expected = 0;
            for (uint32_t mask = 0; mask < (uint32_t{1} << n); ++mask) {
                expected += static_cast<size_t>(__builtin_popcount(mask)) == size;
            }
            std::sort(seen.begin(), seen.end());
            EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << n << " choose " << size;
            EXPECT_EQ(seen.size(), expected) << n << " choose " << size;
        }
    }
}

TEST(LetterScan, AgreesWithTheClassifier) {
    const std::string words[] = {
        "", " \n\t\r\v\f ", "QZ", "ZQ", "qz", "zq", "Qz", "qZ", "qQzZ", "qQz", "Q", "z",
        "Q Z", "\n\n   qz\n", "Q\vZ", "Q\fZ", std::string("Q\0Z", 3), "\xffq\x80z", "Q Zebra-Quiz",
        "Zebra-Quiz extra", "Quartz-fizz-q", "\xef\xbc\xb1\xef\xbc\xba",  // full-width Q and Z
    };
    for (const std::string& word : words) {
        // Two separate streams keep the scan from consuming the bytes the classifier must read.
        std::istringstream scanned(word), classified(word);
        EXPECT_EQ(letter_pair_by_scan(*scanned.rdbuf()), classify_word(classified)) << '"' << word << '"';
    }
}

}  // namespace
