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

    // The arrays take room for at most 2^22 values at first and grow as values arrive
    // beyond, so a large n with missing values takes little room. Plain values within the
    // bounds come by runs; the token reader settles any other value, one at a time.
    const auto make_room = [n = fight.n](LargeArray<int>& values, int filled) {
        constexpr int first_room = 1 << 22;
        const size_t size = static_cast<size_t>(filled == 0 ? std::min(n, first_room) : std::min(n, 2 * filled));
        values.reserve(size);  // no more than asked for
        values.resize(size);
    };
    const int32_t hp_limit = INT32_MAX - fight.H + 1;  // keeps H + hp - 1 in the 32-bit range
    make_room(fight.hp, 0);
    for (int i = 0; i < fight.n;) {
        if (i == static_cast<int>(fight.hp.size())) make_room(fight.hp, i);
        i += static_cast<int>(tokens.read_plain_run(fight.hp.data() + i, fight.hp.size() - static_cast<size_t>(i), 1, hp_limit));
        if (i == static_cast<int>(fight.hp.size())) continue;
        if (!tokens.read_int32(value)) return tokens.failure(field("hp", i));
        if (value < 1 || value > hp_limit) {
            const std::string name = field("hp", i);
            if (value < 1) return expected_at_least(name, 1, value);
            return expected_found("H + " + name + " - 1 <= 2147483647", std::to_string(int64_t{fight.H} + value - 1));
        }
        fight.hp[static_cast<size_t>(i++)] = value;
    }
    int64_t total = 0;  // at most INT32_MAX after each value accepted
    const auto over = [&](int i) {
        return expected_found("the dmg total <= 2147483647", std::to_string(total) + " at " + field("dmg", i));
    };
    make_room(fight.dmg, 0);
    for (int i = 0; i < fight.n;) {
        if (i == static_cast<int>(fight.dmg.size())) make_room(fight.dmg, i);
        const int end = i + static_cast<int>(tokens.read_plain_run(fight.dmg.data() + i, fight.dmg.size() - static_cast<size_t>(i), 1, INT32_MAX));
        for (; i < end; ++i) {
            total += fight.dmg[static_cast<size_t>(i)];
            if (total > INT32_MAX) [[unlikely]] return over(i);
        }
        if (i == static_cast<int>(fight.dmg.size())) continue;
        if (!tokens.read_int32(value)) return tokens.failure(field("dmg", i));
        if (value < 1) return expected_at_least(field("dmg", i), 1, value);
        total += value;
        if (total > INT32_MAX) return over(i);
        fight.dmg[static_cast<size_t>(i++)] = value;
    }
    return std::nullopt;
}
