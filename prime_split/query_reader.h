// Reads prime-split queries strictly: the query count, then the queries (l, then r) one at
// a time (see query_reader.cpp).
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>

#include "strict_tokens.h"

struct Query {
    int32_t l = 0;
    int32_t r = 0;
};

class QueryReader {
public:
    explicit QueryReader(std::istream& in) : tokens_(in) {}

    // Reads the query count; false when it is missing, not a 32-bit number, or negative
    // (error() then says which).
    bool read_count();

    // Reads the next query; false after the last one, or at the first number that cannot be
    // read, with error() saying what is wrong.
    bool next(Query& query);

    // What stopped the reading, such as "query 4: expected r, found the end of the input";
    // nothing when every query was read.
    const std::optional<std::string>& error() const { return error_; }

private:
    TokenReader tokens_;
    int32_t left_ = 0;  // queries not yet read
    int32_t read_ = 0;  // queries read
    std::optional<std::string> error_;
};
