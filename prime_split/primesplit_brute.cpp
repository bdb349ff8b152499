// primesplit_brute: the prime-split reference by plain search (oracles/split_prime_search.h):
// the candidates downwards, each by trial division, no prime table. Reads and reports
// exactly as primesplit does.
#include <iostream>

#include "answer_writer.h"
#include "command_line.h"
#include "query_reader.h"
#include "split_prime_search.h"

namespace {

constexpr ProgramHelp help = {
    "primesplit_brute",
    "For each query l r, the largest prime with two multiples in [l, r] (0 counting as a\n"
    "multiple of every prime); -1 when there is none. One answer per line. Candidates are\n"
    "tried downwards from the largest that could have two multiples, each by trial division.",
    "the queries",
    "the query count T, then T queries l r: decimal integers in the 32-bit range separated\n"
    "by white space.",
    "3\n1 4\n8 14\n10 10\n",
    "2\n3\n-1\n",
};

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = take_input(argc, argv, help)) return *status;
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    QueryReader queries(std::cin);
    AnswerWriter answers(std::cout);
    queries.read_count();
    Query query;
    while (queries.next(query)) answers.put(split_prime_by_search(query.l, query.r));
    if (!answers.flush()) return fail(help.name, "cannot write the answers");
    if (queries.error()) return fail(help.name, *queries.error());
    return 0;
}
