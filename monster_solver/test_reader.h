// Reads monster-fight tests strictly: the test count, then the tests one at a time, each
// value checked against the contract as it arrives (see test_reader.cpp).
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "strict_tokens.h"

// One test as read: the monster's hit points H, and the n heroes' hit points and damages.
struct Test {
    int H = 0;
    int n = 0;
    std::vector<int> hp;
    std::vector<int> dmg;
};

class TestReader {
public:
    explicit TestReader(std::istream& in) : tokens_(in) {}

    // Reads the next test into `test` (its vectors are reused). False after the last test
    // (none when the count is below 1), or at the first value outside the contract;
    // error() then says what is wrong.
    bool next(Test& test);

    // What stopped the reading, such as "test 3: expected dmg_2 >= 1, found 0"; nothing
    // when every test was read.
    const std::optional<std::string>& error() const { return error_; }

private:
    std::optional<std::string> read_test(Test& test);

    TokenReader tokens_;
    bool counted_ = false;
    int64_t left_ = 0;  // tests not yet read
    int64_t read_ = 0;  // tests read
    std::optional<std::string> error_;
};
