// Reads monster fights strictly: the test count, then the fights one at a time, each value
// checked against the contract as it arrives (see fight_reader.cpp).
#pragma once

#include <istream>
#include <optional>
#include <string>

#include "counted_reader.h"
#include "large_array.h"

// One fight as read: the monster's hit points H, and the n heroes' hit points and damages
// (the arrays may hold more than n values, and keep their room from fight to fight).
struct Fight {
    int H = 0;
    int n = 0;
    LargeArray<int> hp;
    LargeArray<int> dmg;
};

class FightReader {
public:
    explicit FightReader(std::istream& in) : reader_(in, "test") {}

    // Reads the test count; false when it is missing or not a 32-bit number (error() then
    // says which). A count below 1 means no fights.
    bool read_count() { return reader_.read_count(false); }

    // Reads the next fight into `fight` (its vectors are reused). False after the last one,
    // or at the first value outside the contract; error() then says what is wrong.
    bool next(Fight& fight) { return reader_.next(fight, read_fight); }

    // What stopped the reading, such as "test 3: expected dmg_2 >= 1, found 0"; nothing
    // when every fight was read.
    const std::optional<std::string>& error() const { return reader_.error(); }

private:
    static std::optional<std::string> read_fight(TokenReader& tokens, Fight& fight);

    CountedReader reader_;
};
