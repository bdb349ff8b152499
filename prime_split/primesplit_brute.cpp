// primesplit_brute: the prime-split reference by plain search (oracles/split_prime_search.h):
// the candidates downwards, each by trial division, no prime table. Reads and reports
// exactly as primesplit does.
#include "query_program.h"
#include "split_prime_search.h"

int main(int argc, char** argv) {
    constexpr ProgramHelp help = {
        "primesplit_brute",
        "For each query l r, the largest prime with two multiples in [l, r] (0 counting as a\n"
        "multiple of every prime); -1 when there is none. One answer per line. Candidates are\n"
        "tried downwards from the largest that could have two multiples, each by trial division.",
        "the queries", query_input_format, query_example_input, query_example_output,
    };
    return answer_queries(argc, argv, help, split_prime_by_search);
}
