// Reads the monster-fight tests through the strict token reader and checks each value
// against the contract as it arrives: H >= 1, n >= 0, hp_i and dmg_i >= 1, H + hp_i - 1
// and the test's dmg total at most 2147483647. Verified by the end-to-end cases, one per
// kind of bad value, and by the fuzzing harness.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "test_reader.h"

namespace {

// A field of a test, as messages name it: "hp_3" for index 2.
std::string field(const char* name, int index) { return name + ('_' + std::to_string(index + 1)); }

std::string expected_at_least(const std::string& what, int64_t least, int64_t found) {
    return expected_found(what + " >= " + std::to_string(least), std::to_string(found));
}

}  // namespace

bool TestReader::next(Test& test) {
    if (!counted_) {
        counted_ = true;
        int32_t count = 0;
        if (!tokens_.read_int32(count)) {
            error_ = tokens_.failure("the test count");
            return false;
        }
        left_ = count;
    }
    if (left_ <= 0 || error_) return false;
    --left_;
    ++read_;
    if (std::optional<std::string> problem = read_test(test)) {
        error_ = "test " + std::to_string(read_) + ": " + *problem;
        return false;
    }
    return true;
}

std::optional<std::string> TestReader::read_test(Test& test) {
    int32_t value = 0;
    if (!tokens_.read_int32(value)) return tokens_.failure("H");
    if (value < 1) return expected_at_least("H", 1, value);
    test.H = value;
    if (!tokens_.read_int32(value)) return tokens_.failure("n");
    if (value < 0) return expected_at_least("n", 0, value);
    test.n = value;

    // The arrays grow as values arrive, so a large n with missing values costs little memory.
    constexpr int reserve_limit = 1 << 22;
    test.hp.clear();
    test.dmg.clear();
    test.hp.reserve(static_cast<size_t>(std::min(test.n, reserve_limit)));
    test.dmg.reserve(static_cast<size_t>(std::min(test.n, reserve_limit)));
    const int32_t hp_limit = INT32_MAX - test.H + 1;  // keeps H + hp - 1 in the 32-bit range
    for (int i = 0; i < test.n; ++i) {
        if (!tokens_.read_int32(value)) [[unlikely]] return tokens_.failure(field("hp", i));
        if (value < 1 || value > hp_limit) [[unlikely]] {
            const std::string name = field("hp", i);
            if (value < 1) return expected_at_least(name, 1, value);
            return expected_found("H + " + name + " - 1 <= 2147483647", std::to_string(int64_t{test.H} + value - 1));
        }
        test.hp.push_back(value);
    }
    int32_t total = 0;  // stays at most INT32_MAX
    for (int i = 0; i < test.n; ++i) {
        if (!tokens_.read_int32(value)) [[unlikely]] return tokens_.failure(field("dmg", i));
        if (value < 1 || value > INT32_MAX - total) [[unlikely]] {
            const std::string name = field("dmg", i);
            if (value < 1) return expected_at_least(name, 1, value);
            return expected_found("the dmg total <= 2147483647",
                                  std::to_string(int64_t{total} + value) + " at " + name);
        }
        total += value;
        test.dmg.push_back(value);
    }
    return std::nullopt;
}
