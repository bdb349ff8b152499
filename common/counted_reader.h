// Reads a count, then that many records, through the strict token reader, stopping at the
// first value that cannot be read or breaks the contract; the message names the record
// ("query 4: expected r, found the end of the input"). Verified by the programs' end-to-end
// cases and common/tests/counted_reader_test.cpp.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "strict_tokens.h"

class CountedReader {
public:
    // `record` names one record in messages: "query", "test".
    CountedReader(std::istream& in, std::string_view record) : tokens_(in), record_(record) {}

    // Reads the count. False when it is missing, not a 32-bit number, or negative while
    // `negative_is_error` (error() then says which); a negative count otherwise means none.
    bool read_count(bool negative_is_error);

    // Reads the next record by read(tokens, record), which returns what is wrong with it,
    // if anything. False after the last record, or when reading fails (and ever after).
    template <typename Record, typename Read>
    bool next(Record& record, Read read) {
        if (left_ <= 0) return false;
        --left_;
        ++read_;
        if (std::optional<std::string> problem = read(tokens_, record)) [[unlikely]] {
            error_ = record_ + " " + std::to_string(read_) + ": " + *problem;
            left_ = 0;
            return false;
        }
        return true;
    }

    // What stopped the reading; nothing when every record was read.
    const std::optional<std::string>& error() const { return error_; }

private:
    TokenReader tokens_;
    std::string record_;
    int64_t left_ = 0;  // records not yet read
    int64_t read_ = 0;  // records started
    std::optional<std::string> error_;
};
