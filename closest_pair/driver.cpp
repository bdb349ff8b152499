// The mode table: which solver a mode name runs, and what the tool prints for it.
#include "bichrome.h"

namespace {

using Solver = std::optional<PointPair> (*)(const Instance&);

struct Mode {
    std::string_view name;
    Solver solve;
};

// The grid solver reads both sets in place; by-value solvers get fresh copies of both
// sets, so nothing they do reaches the instance.
constexpr Mode modes[] = {
    {"fast", [](const Instance& in) { return solve_fast(in.first, in.second); }},
    {"slow", [](const Instance& in) -> std::optional<PointPair> { return solve_slow(in.first, in.second); }},
    {"slow_manhattan",
     [](const Instance& in) -> std::optional<PointPair> { return solve_slow_manhattan(in.first, in.second); }},
    {"random1", [](const Instance& in) -> std::optional<PointPair> { return solve_random(in.first, in.second); }},
    {"random2", [](const Instance& in) -> std::optional<PointPair> { return solve_random_2(in.first, in.second); }},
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
