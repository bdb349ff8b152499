// What every prime-split program shares: its input's description for --help, and the run
// that reads the queries and prints one answer per line through `answer(l, r)`.
#pragma once

#include <iostream>

#include "answer_writer.h"
#include "command_line.h"
#include "query_reader.h"

inline constexpr std::string_view query_input_format =
    "the query count T, then T queries l r: decimal integers in the 32-bit range separated\n"
    "by white space.";
inline constexpr std::string_view query_example_input = "3\n1 4\n8 14\n10 10\n";
inline constexpr std::string_view query_example_output = "2\n3\n-1\n";

template <class Answer>
int answer_queries(int argc, char** argv, const ProgramHelp& help, Answer answer) {
    if (const std::optional<int> status = take_input(argc, argv, help)) return *status;
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    QueryReader queries(std::cin);
    AnswerWriter answers(std::cout);
    queries.read_count();
    Query query;
    while (queries.next(query)) answers.put(answer(query.l, query.r));
    if (!answers.flush()) return fail(help.name, "cannot write the answers");
    if (queries.error()) return fail(help.name, *queries.error());
    return 0;
}
