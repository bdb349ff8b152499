// Reads the query count and the queries through the strict token reader; stops at the
// first number that is missing, not a decimal integer, outside the 32-bit range, or (for
// the count) negative. Verified by end-to-end cases, one per kind of bad number.
#include "query_reader.h"

bool QueryReader::read_count() {
    int32_t count = 0;
    if (!tokens_.read_int32(count)) {
        error_ = tokens_.failure("the query count");
        return false;
    }
    if (count < 0) {
        error_ = expected_found("the query count >= 0", std::to_string(count));
        return false;
    }
    left_ = count;
    return true;
}

bool QueryReader::next(Query& query) {
    if (left_ == 0) return false;
    --left_;
    ++read_;
    const char* what = "l";
    if (tokens_.read_int32(query.l)) [[likely]] {
        what = "r";
        if (tokens_.read_int32(query.r)) [[likely]] return true;
    }
    error_ = "query " + std::to_string(read_) + ": " + tokens_.failure(what);
    left_ = 0;
    return false;
}
