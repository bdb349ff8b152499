// The count of a counted-record input (see counted_reader.h).
#include "counted_reader.h"

bool CountedReader::read_count(bool negative_is_error) {
    int32_t count = 0;
    const std::string what = "the " + record_ + " count";
    if (!tokens_.read_int32(count)) {
        error_ = tokens_.failure(what);
        return false;
    }
    if (count < 0 && negative_is_error) {
        error_ = expected_found(what + " >= 0", std::to_string(count));
        return false;
    }
    // A negative count that is allowed is stored as it is; next() then sees left_ <= 0 and reads
    // no record.
    left_ = count;
    return true;
}
