// The mode table: which solver a mode name runs, how that solver reads its input, and
// what the tool prints for it.
#include "bichrome.h"

namespace {

using Solver = std::optional<PointPair> (*)(const Instance&);

struct Mode {
    std::string_view name;
    std::string_view answers;         // for the usage text
    std::string_view example_answer;  // its answer to example_instance
    Solver solve;                     // on an instance read into point sets
    Answer (*answer)(std::FILE* in);  // reading the instance itself, the way the solver takes it
};

// The answer to a solver's result on sets of the given sizes.
Answer answer_of(size_t first_size, size_t second_size, const std::optional<PointPair>& pair) {
    if (first_size == 0 && second_size == 0) {
        return {std::nullopt, "no answer: both sets are empty"};
    }
    if (first_size == 0 || second_size == 0) {
        return {std::nullopt,
                first_size == 0 ? "no answer: the first set is empty" : "no answer: the second set is empty"};
    }
    if (!pair) {
        return {std::nullopt, "no answer: no cross pair is closer than 10^18"};
    }
    return {dist2(pair->first, pair->second), {}};
}

// A solver's answer to an instance (no solver defines one for an empty set).
Answer answer_with(Solver solve, const Instance& instance) {
    const bool empty = instance.first.empty() || instance.second.empty();
    return answer_of(instance.first.size(), instance.second.size(), empty ? std::nullopt : solve(instance));
}

// Reads the instance into point sets, then solves it.
template <Solver solve>
Answer read_then_solve(std::FILE* in) {
    return answer_with(solve, read_instance(in));
}

// The grid solver reads the instance straight into its own arrays.
Answer read_into_grid(std::FILE* in) {
    const FastRun run = read_and_solve_fast(in);
    return answer_of(run.sizes[0], run.sizes[1], run.pair);
}

std::optional<PointPair> fast(const Instance& in) { return solve_fast(in.first, in.second); }
std::optional<PointPair> slow(const Instance& in) { return solve_slow(in.first, in.second); }
std::optional<PointPair> slow_manhattan(const Instance& in) { return solve_slow_manhattan(in.first, in.second); }
std::optional<PointPair> random1(const Instance& in) { return solve_random(in.first, in.second); }
std::optional<PointPair> random2(const Instance& in) { return solve_random_2(in.first, in.second); }

constexpr std::string_view example_instance = "1 2\n0 0\n3 3\n0 5\n";

// By-value solvers get fresh copies of both sets, so nothing they do reaches the instance.
constexpr Mode modes[] = {
    {"fast",
     "The least squared Euclidean distance between a point of the first set and a point of\n"
     "the second, found exactly through a grid of cells.",
     "18\n", fast, read_into_grid},
    {"slow",
     "The least squared Euclidean distance between a point of the first set and a point of\n"
     "the second, found exactly by trying every pair.",
     "18\n", slow, read_then_solve<slow>},
    {"slow_manhattan",
     "The squared Euclidean distance of the pair (a point of the first set, a point of the\n"
     "second) that is closest in Manhattan distance, found by trying every pair; among\n"
     "equally close pairs the first in input order.",
     "25\n", slow_manhattan, read_then_solve<slow_manhattan>},
    {"random1",
     "An estimate of the least squared Euclidean distance between the two sets: exact below\n"
     "10^7 cross pairs, else the closest of 10^7 sampled pairs (fixed seed).",
     "18\n", random1, read_then_solve<random1>},
    {"random2",
     "An estimate of the least squared Euclidean distance between the two sets: the closest\n"
     "pair reached by 1,000 restarted nearest-neighbour descents (fixed seed).",
     "18\n", random2, read_then_solve<random2>},
};

}  // namespace

Answer answer_instance(std::string_view mode, const Instance& instance) {
    for (const Mode& entry : modes) {
        if (entry.name == mode) {
            return answer_with(entry.solve, instance);
        }
    }
    return {0, {}};  // a mode that names no solver runs none, and the result stays all zero
}

Answer answer_input(std::string_view mode, std::FILE* in) {
    for (const Mode& entry : modes) {
        if (entry.name == mode) {
            return entry.answer(in);
        }
    }
    read_instance(in);
    return {0, {}};  // a mode that names no solver runs none, and the result stays all zero
}

ProgramHelp program_help(std::string_view program, std::string_view mode) {
    ProgramHelp help = {
        program,
        "0, whatever the input: this build's mode names no solver.",
        "the instance",
        "the counts n and m, then the n points of the first set and the m points of the\n"
        "second, each as x y: decimal integers separated by white space. Both sets need a\n"
        "point.",
        example_instance,
        "0\n",
    };
    for (const Mode& entry : modes) {
        if (entry.name == mode) {
            help.answers = entry.answers;
            help.example_output = entry.example_answer;
        }
    }
    return help;
}
