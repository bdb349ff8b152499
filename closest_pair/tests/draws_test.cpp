// Bounded draws and shuffles against golden sequences of MT19937 and MT19937-64; whole
// shuffles are compared by digest.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "random_draws.h"
#include "sha256.h"

namespace {

// Reads a table from the test data's random directory: each line is split on whitespace into
// string fields, and blank lines are skipped. A missing file fails the check here but still
// returns no rows, so callers also assert that rows exist.
std::vector<std::vector<std::string>> read_rows(const std::string& name) {
    std::ifstream in(std::string(TESTDATA_DIR) + "/random/" + name);
    EXPECT_TRUE(in) << name;
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::vector<std::string> row;
        for (std::string f; fields >> f;) row.push_back(f);
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

// Each row holds a seed, then lo and hi, then the expected draws in order. They all come from one
// engine seeded once, so a draw that uses more or fewer outputs than expected also shifts every
// later value.
template <class Engine>
void check_draw_rows(const std::string& file) {
    const auto rows = read_rows(file);
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) {
        Engine engine(std::stoull(row[0]));
        const int64_t lo = std::stoll(row[1]);
        const int64_t hi = std::stoll(row[2]);
        for (size_t k = 3; k < row.size(); ++k) {
            ASSERT_EQ(draw(engine, lo, hi), std::stoll(row[k]))
                << file << ": seed " << row[0] << " [" << lo << ", " << hi << "] draw " << k - 3;
        }
    }
}

TEST(BoundedDraw, MatchesGoldenMt19937) { check_draw_rows<std::mt19937>("draw32.txt"); }

TEST(BoundedDraw, MatchesGoldenMt19937_64) { check_draw_rows<std::mt19937_64>("draw64.txt"); }

// An engine that replays the given outputs.
template <class Word>
struct Scripted {
    using result_type = Word;
    // A minimum of 0 and a maximum of all ones make this engine span the full 2^32 or 2^64 values
    // of its word type, like the real engines.
    static constexpr Word min() { return 0; }
    static constexpr Word max() { return ~Word{0}; }
    std::vector<Word> outputs;
    size_t used = 0;
    // at() throws if draw asks for more outputs than the row lists, so a draw that takes too many
    // outputs fails instead of reading past the end.
    Word operator()() { return outputs.at(used++); }
};

// An output equal to the limit k * floor(G / k) is rejected like those above it; only an
// engine that can return exactly that value shows it.
TEST(BoundedDraw, AnOutputAtTheLimitIsDrawnAgain) {
    // value is the expected draw and outputs_used is how many outputs draw took. The 7 in each row
    // is used only after the first output is rejected.
    const struct {
        std::vector<uint64_t> outputs;
        uint64_t lo, hi;
        uint64_t value;
        size_t outputs_used;
        bool engine_64_bits;
    } rows[] = {
        {{4294967295, 7}, 0, 2, 0, 2, false},  // limit 3 * 1431655765 = 2^32 - 1
        {{4294967294, 7}, 0, 1, 0, 2, false},  // limit 2 * 2147483647
        {{4294967293, 7}, 0, 1, 1, 1, false},  // just below the limit: taken
        {{UINT64_MAX, 7}, 0, 2, 0, 2, true},   // limit 3 * 6148914691236517205 = 2^64 - 1
    };
    for (const auto& row : rows) {
        // The generic lambda is built once for each engine width. Each row value is cast to that
        // engine's word type.
        const auto check = [&](auto engine) {
            for (uint64_t w : row.outputs) engine.outputs.push_back(static_cast<decltype(engine.min())>(w));
            EXPECT_EQ(draw(engine, row.lo, row.hi), row.value) << "first output " << row.outputs[0];
            EXPECT_EQ(engine.used, row.outputs_used) << "first output " << row.outputs[0];
        };
        // The row's flag picks the engine type; only the last row needs 64 bits.
        row.engine_64_bits ? check(Scripted<uint64_t>{}) : check(Scripted<uint32_t>{});
    }
}

// A range with one value still takes one output: the engine and a reference advanced once by hand
// must then give the same next output.
TEST(BoundedDraw, OneValueRangeStillTakesAnOutput) {
    std::mt19937 engine(7), reference(7);
    EXPECT_EQ(draw(engine, int64_t{5}, int64_t{5}), 5);
    reference();
    EXPECT_EQ(engine(), reference());
}

// A range covering every output value gives the raw output unchanged, with nothing rejected.
TEST(BoundedDraw, FullRangeIsOneRawOutput) {
    std::mt19937 engine(3), reference(3);
    EXPECT_EQ(draw(engine, uint64_t{0}, uint64_t{4294967295}), reference());
    std::mt19937_64 engine64(3), reference64(3);
    EXPECT_EQ(draw(engine64, uint64_t{0}, UINT64_MAX), reference64());
    // In the signed full range the raw output is shifted by 2^63, so a raw 0 would come out as
    // INT64_MIN.
    EXPECT_EQ(draw(engine64, INT64_MIN, INT64_MAX), static_cast<int64_t>(reference64() + (uint64_t{1} << 63)));
}

TEST(Sha256, PublishedVectors) {
    EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the length field no longer fits the first block.
    EXPECT_EQ(sha256_hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // A million bytes spans many 64-byte blocks.
    EXPECT_EQ(sha256_hex(std::string(1'000'000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// Every listed position, and the digest of the whole shuffled array.
TEST(Shuffle, MatchesGoldenMt19937) {
    // Each row holds a seed, n, the digest of the whole shuffled array, then the leading values:
    // all n of them when n <= 100, otherwise the first 20.
    const auto rows = read_rows("shuffle32.txt");
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) {
        std::mt19937 engine(std::stoul(row[0]));
        const size_t n = std::stoul(row[1]);
        const std::string where = "seed " + row[0] + " n " + row[1];
        std::vector<int64_t> a(n);
        // Because the array starts as 0..n-1, the shuffled array is the permutation itself.
        for (size_t i = 0; i < n; ++i) a[i] = static_cast<int64_t>(i);
        shuffle(engine, a);
        ASSERT_EQ(row.size() - 3, n <= 100 ? n : 20) << where << ": values listed";
        for (size_t k = 3; k < row.size(); ++k) {
            ASSERT_EQ(a[k - 3], std::stoll(row[k])) << where << " position " << k - 3;
        }
        // Values are joined with single spaces and no trailing space, so {2, 0, 1} hashes as the
        // text "2 0 1".
        std::string joined;
        for (size_t i = 0; i < n; ++i) {
            if (i > 0) joined += ' ';
            joined += std::to_string(a[i]);
        }
        EXPECT_EQ(sha256_hex(joined), row[2]) << where << ": digest of all values";
    }
}

// How many outputs a shuffle takes, for sizes on both sides of the two-per-draw threshold.
TEST(Shuffle, DrawCounts) {
    struct Case {
        size_t n;
        std::vector<std::pair<uint64_t, uint64_t>> draws;  // the ranges drawn, in order
    };
    // n = 3 shuffles positions 1 and 2 in one draw over 2 * 3 = 6 outcomes. n = 4 first draws [0,
    // 1] for position 1, then draws positions 2 and 3 together over 3 * 4 = 12 outcomes.
    const Case cases[] = {
        {0, {}}, {1, {}}, {2, {{0, 1}}}, {3, {{0, 5}}}, {4, {{0, 1}, {0, 11}}},
    };
    for (const Case& c : cases) {
        std::mt19937 engine(11), reference(11);
        std::vector<int> a(c.n);
        shuffle(engine, a);
        for (auto [lo, hi] : c.draws) draw(reference, lo, hi);
        EXPECT_EQ(engine(), reference()) << "n = " << c.n;
    }
}

TEST(Shuffle, ThresholdBetweenTwoAndOnePositionPerDraw) {
    // For 65535, the 65534 positions after the first pair up exactly, and the last draw covers
    // 65534 * 65535 = 4294770690 outcomes, still below 2^32. At 65536 each position i gets its own
    // draw in [0, i].
    for (size_t n : {65535u, 65536u}) {
        std::mt19937 engine(5), reference(5);
        std::vector<int> a(n);
        shuffle(engine, a);
        if (n == 65535) {
            for (uint64_t k = 1; k < n; k += 2) draw(reference, uint64_t{0}, (k + 1) * (k + 2) - 1);
        } else {
            for (uint64_t i = 1; i < n; ++i) draw(reference, uint64_t{0}, i);
        }
        EXPECT_EQ(engine(), reference()) << "n = " << n;
    }
}

}  // namespace
