// The counted-record reader on a table of inputs, with records of two numbers: what it
// yields and the message that stops it, for both readings of a negative count.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "counted_reader.h"

namespace {

// What one reading yields: the records in order, then the reader's message. The defaulted ==
// compares both, so a case fails on any extra or missing record or any change of wording.
struct Outcome {
    std::vector<std::pair<int32_t, int32_t>> records;
    std::string error;  // "" when the reading ended cleanly
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    for (auto [a, b] : o.records) out << '(' << a << ' ' << b << ") ";
    return out << "then '" << o.error << "'";
}

// Reads the count, then records until next() stops, then calls next() once more. A stopped reader
// must stay stopped, so a record there puts "read past the end" before the message.
Outcome read_all(const std::string& text, bool negative_is_error) {
    std::istringstream in(text);
    CountedReader reader(in, "pair");
    Outcome got;
    std::pair<int32_t, int32_t> record;
    // Reads one record as two numbers, naming each failed field "a" or "b"; the reader adds the
    // record's number, so "3 1 2 3" gives (1, 2), then "pair 2: expected b, found the end of the
    // input".
    const auto read = [](TokenReader& tokens, std::pair<int32_t, int32_t>& pair) -> std::optional<std::string> {
        if (!tokens.read_int32(pair.first)) return tokens.failure("a");
        if (!tokens.read_int32(pair.second)) return tokens.failure("b");
        return std::nullopt;
    };
    if (reader.read_count(negative_is_error)) {
        while (reader.next(record, read)) got.records.push_back(record);
    }
    if (reader.next(record, read)) got.error = "read past the end";  // stays stopped
    // value_or leaves the text empty when reading ended cleanly, matching the cases' "".
    got.error += reader.error().value_or("");
    return got;
}

TEST(CountedReader, ReadsTheCountThenTheRecords) {
    struct Case {
        const char* name;
        std::string input;
        bool negative_is_error;
        Outcome want;
    };
    // With negative_is_error false a count of -1 yields no records and no message; with true it is
    // refused before any record is read.
    const Case cases[] = {
        {"two records", "2 1 2 3 4", true, {{{1, 2}, {3, 4}}, ""}},
        {"data after the last record is not read", "1 1 2 junk", true, {{{1, 2}}, ""}},
        {"no records", "0", true, {{}, ""}},
        {"empty input", "", true, {{}, "expected the pair count, found the end of the input"}},
        {"count not a number", "x", false, {{}, "expected the pair count, found 'x', which is not a decimal integer"}},
        {"count beyond 32 bits", "2147483648", false,
         {{}, "expected the pair count, found '2147483648', which is outside the 32-bit range"}},
        {"negative count refused", "-1 1 2", true, {{}, "expected the pair count >= 0, found -1"}},
        {"negative count means none", "-1 1 2", false, {{}, ""}},
        {"second field missing in record 2", "3 1 2 3", true, {{{1, 2}}, "pair 2: expected b, found the end of the input"}},
        {"a large count with one record", "2000000000 5 6", true, {{{5, 6}}, "pair 2: expected a, found the end of the input"}},
        {"a bad token names its record", "2 1 2 7 z", false,
         {{{1, 2}}, "pair 2: expected b, found 'z', which is not a decimal integer"}},
    };
    // Each failure carries its case's name, since one test covers the whole table.
    for (const Case& c : cases) {
        EXPECT_EQ(read_all(c.input, c.negative_is_error), c.want) << c.name;
    }
}

}  // namespace
