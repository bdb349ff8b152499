// Reads one monster fight through the strict token reader and checks each value against
// the contract as it arrives: H >= 1, n >= 0, hp_i and dmg_i >= 1, H + hp_i - 1 and the
// fight's dmg total at most 2147483647. Verified by the end-to-end cases, one per kind of
// bad value, and by the fuzzing harness.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "fight_reader.h"

namespace {

// A field of a test, as messages name it: "hp_3" for index 2.
std::string field(const char* name, int index) { return name + ('_' + std::to_string(index + 1)); }

std::string expected_at_least(const std::string& what, int64_t least, int64_t found) {
    return expected_found(what + " >= " + std::to_string(least), std::to_string(found));
}

}  // namespace

std::optional<std::string> FightReader::read_fight(TokenReader& tokens, Fight& fight) {
    int32_t value = 0;
    if (!tokens.read_int32(value)) return tokens.failure("H");
    if (value < 1) return expected_at_least("H", 1, value);
    fight.H = value;
    if (!tokens.read_int32(value)) return tokens.failure("n");
    if (value < 0) return expected_at_least("n", 0, value);
    fight.n = value;

    // The arrays grow as values arrive, so a large n with missing values costs little memory.
    constexpr int reserve_limit = 1 << 22;
    fight.hp.clear();
    fight.dmg.clear();
    fight.hp.reserve(static_cast<size_t>(std::min(fight.n, reserve_limit)));
    fight.dmg.reserve(static_cast<size_t>(std::min(fight.n, reserve_limit)));
    const int32_t hp_limit = INT32_MAX - fight.H + 1;  // keeps H + hp - 1 in the 32-bit range
    for (int i = 0; i < fight.n; ++i) {
        if (!tokens.read_int32(value)) [[unlikely]] return tokens.failure(field("hp", i));
        if (value < 1 || value > hp_limit) [[unlikely]] {
            const std::string name = field("hp", i);
            if (value < 1) return expected_at_least(name, 1, value);
            return expected_found("H + " + name + " - 1 <= 2147483647", std::to_string(int64_t{fight.H} + value - 1));
        }
        fight.hp.push_back(value);
    }
    int32_t total = 0;  // stays at most INT32_MAX
    for (int i = 0; i < fight.n; ++i) {
        if (!tokens.read_int32(value)) [[unlikely]] return tokens.failure(field("dmg", i));
        if (value < 1 || value > INT32_MAX - total) [[unlikely]] {
            const std::string name = field("dmg", i);
            if (value < 1) return expected_at_least(name, 1, value);
            return expected_found("the dmg total <= 2147483647",
                                  std::to_string(int64_t{total} + value) + " at " + name);
        }
        total += value;
        fight.dmg.push_back(value);
    }
    return std::nullopt;
}
