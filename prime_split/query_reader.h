// Reads prime-split queries strictly: the query count, then the queries (l, then r).
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>

#include "counted_reader.h"

struct Query {
    int32_t l = 0;
    int32_t r = 0;
};

class QueryReader {
public:
    explicit QueryReader(std::istream& in) : reader_(in, "query") {}

    // Reads the query count; false when it is missing, not a 32-bit number, or negative
    // (error() then says which).
    bool read_count() { return reader_.read_count(true); }

    // Reads the next query; false after the last one, or at the first number that cannot be
    // read, with error() saying what is wrong.
    bool next(Query& query) { return reader_.next(query, read_query); }

    // What stopped the reading, such as "query 4: expected r, found the end of the input";
    // nothing when every query was read.
    const std::optional<std::string>& error() const { return reader_.error(); }

private:
    [[gnu::always_inline]] static std::optional<std::string> read_query(TokenReader& tokens, Query& query) {
        if (!tokens.read_int32(query.l)) [[unlikely]] return tokens.failure("l");
        if (!tokens.read_int32(query.r)) [[unlikely]] return tokens.failure("r");
        return std::nullopt;
    }

    CountedReader reader_;
};
