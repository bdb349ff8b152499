// Reads the query count and the queries, answers each in turn, and stops at the first
// number that is missing, not a decimal integer, outside the 32-bit range, or (for the
// count) negative, after writing the answers before it; a failed write stops it too.
// Verified by end-to-end cases, one per kind of bad number.
#include <algorithm>
#include <string>

#include "prime_split.h"

namespace {

enum class Read { ok, missing, not_a_number, out_of_range };

bool is_space(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads one whitespace-delimited token as a signed 32-bit decimal integer (an optional
// sign, then digits). `shown` receives the token's start, printable, for a message.
Read read_int32(std::streambuf& in, int32_t& value, std::string& shown) {
    using traits = std::streambuf::traits_type;
    int c = in.sgetc();
    while (c != traits::eof() && is_space(c)) c = in.snextc();
    if (c == traits::eof()) return Read::missing;

    shown.clear();
    bool negative = false, digits = false, number = true;
    uint64_t magnitude = 0;  // capped just above 2^31
    for (size_t length = 0; c != traits::eof() && !is_space(c); c = in.snextc(), ++length) {
        if (length < 24) {
            static constexpr char hex[] = "0123456789abcdef";
            if (c > ' ' && c < 0x7f) {
                shown += static_cast<char>(c);
            } else {
                shown += "\\x";
                shown += hex[c >> 4];
                shown += hex[c & 15];
            }
        } else if (length == 24) {
            shown += "...";
        }
        if (c >= '0' && c <= '9') {
            digits = true;
            magnitude = std::min<uint64_t>(magnitude * 10 + static_cast<uint64_t>(c - '0'), uint64_t{1} << 32);
        } else if ((c == '-' || c == '+') && length == 0) {
            negative = c == '-';
        } else {
            number = false;
        }
    }
    if (!number || !digits) return Read::not_a_number;
    if (magnitude > (uint64_t{1} << 31) - (negative ? 0 : 1)) return Read::out_of_range;
    const auto signed_magnitude = static_cast<int64_t>(magnitude);
    value = static_cast<int32_t>(negative ? -signed_magnitude : signed_magnitude);
    return Read::ok;
}

std::string problem(Read result, const std::string& what, const std::string& shown) {
    switch (result) {
        case Read::missing: return what + " is missing";
        case Read::not_a_number: return what + " is not a number: \"" + shown + "\"";
        default: return what + " is outside the 32-bit range: " + shown;
    }
}

int fail(std::ostream& out, std::ostream& err, const std::string& message) {
    out.flush();
    err << "primesplit: " << message << '\n';
    return 1;
}

}  // namespace

int answer_queries(std::istream& in, std::ostream& out, std::ostream& err) {
    std::streambuf& buf = *in.rdbuf();
    std::string shown;
    int32_t t = 0;
    if (Read got = read_int32(buf, t, shown); got != Read::ok) {
        return fail(out, err, problem(got, "the query count", shown));
    }
    if (t < 0) return fail(out, err, "the query count is negative: " + shown);
    cross_out_composites();
    for (int32_t k = 1; k <= t; ++k) {
        int32_t l = 0, r = 0;
        Read got = read_int32(buf, l, shown);
        const char* what = "l";
        if (got == Read::ok) {
            got = read_int32(buf, r, shown);
            what = "r";
        }
        if (got != Read::ok) {
            return fail(out, err, "query " + std::to_string(k) + ": " + problem(got, what, shown));
        }
        if (!(out << largest_split_prime(l, r) << '\n')) break;
    }
    if (!out.flush()) {
        err << "primesplit: cannot write the answers\n";
        return 1;
    }
    return 0;
}
