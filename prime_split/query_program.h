// What every prime-split program shares: its input's description for --help, and the run
// that reads the queries and prints one answer per line through `answer(l, r)`.
#pragma once

#include "query_reader.h"
#include "record_program.h"

inline constexpr std::string_view query_input_format =
    "the query count T, then T queries l r: decimal integers in the 32-bit range separated\n"
    "by white space.";
inline constexpr std::string_view query_example_input = "3\n1 4\n8 14\n10 10\n";
inline constexpr std::string_view query_example_output = "2\n3\n-1\n";

// `answer(l, r)` for each query.
template <class Answer>
int answer_queries(int argc, char** argv, const ProgramHelp& help, Answer answer) {
    return answer_records<QueryReader, Query>(argc, argv, help,
                                              [&](const Query& query) { return answer(query.l, query.r); });
}
