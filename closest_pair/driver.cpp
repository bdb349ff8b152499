// The mode table: which solver a mode name runs, and what the tool prints for it.
#include "bichrome.h"

namespace {

using Solver = std::optional<PointPair> (*)(const Instance&);

struct Mode {
    std::string_view name;
    std::string_view answers;         // for the usage text
    std::string_view example_answer;  // its answer to example_instance
    Solver solve;
};

constexpr std::string_view example_instance = "1 2\n0 0\n3 3\n0 5\n";

// The grid solver reads both sets in place; by-value solvers get fresh copies of both
// sets, so nothing they do reaches the instance.
constexpr Mode modes[] = {
    {"fast",
     "The least squared Euclidean distance between a point of the first set and a point of\n"
     "the second, found exactly through a grid of cells.",
     "18\n", [](const Instance& in) { return solve_fast(in.first, in.second); }},
    {"slow",
     "The least squared Euclidean distance between a point of the first set and a point of\n"
     "the second, found exactly by trying every pair.",
     "18\n", [](const Instance& in) -> std::optional<PointPair> { return solve_slow(in.first, in.second); }},
    {"slow_manhattan",
     "The squared Euclidean distance of the pair (a point of the first set, a point of the\n"
     "second) that is closest in Manhattan distance, found by trying every pair; among\n"
     "equally close pairs the first in input order.",
     "25\n", [](const Instance& in) -> std::optional<PointPair> { return solve_slow_manhattan(in.first, in.second); }},
    {"random1",
     "An estimate of the least squared Euclidean distance between the two sets: exact below\n"
     "10^7 cross pairs, else the closest of 10^7 sampled pairs (fixed seed).",
     "18\n", [](const Instance& in) -> std::optional<PointPair> { return solve_random(in.first, in.second); }},
    {"random2",
     "An estimate of the least squared Euclidean distance between the two sets: the closest\n"
     "pair reached by 1,000 restarted nearest-neighbour descents (fixed seed).",
     "18\n", [](const Instance& in) -> std::optional<PointPair> { return solve_random_2(in.first, in.second); }},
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

}  // namespace

Answer answer_instance(std::string_view mode, const Instance& instance) {
    for (const Mode& entry : modes) {
        if (entry.name != mode) {
            continue;
        }
        const bool empty = instance.first.empty() || instance.second.empty();
        return answer_of(instance.first.size(), instance.second.size(),
                         empty ? std::nullopt : entry.solve(instance));
    }
    return {0, {}};  // a mode that names no solver runs none, and the result stays all zero
}

Answer answer_fast(std::FILE* in) {
    const FastRun run = solve_fast(in);
    return answer_of(run.sizes[0], run.sizes[1], run.pair);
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
