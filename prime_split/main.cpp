// primesplit: answers prime-split queries, one answer per line (see prime_split.h).
#include "prime_split.h"
#include "query_program.h"

int main(int argc, char** argv) {
    constexpr ProgramHelp help = {
        "primesplit",
        "For each query l r, the largest prime with two multiples in [l, r] (0 counting as a\n"
        "multiple of every prime); -1 when there is none. One answer per line.",
        "the queries", query_input_format, query_example_input, query_example_output,
    };
    return answer_queries(argc, argv, help, largest_split_prime);
}
