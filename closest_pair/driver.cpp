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

std::string empty_sets(const Instance& instance) {
    if (instance.first.empty() && instance.second.empty()) {
        return "no answer: both sets are empty";
    }
    return instance.first.empty() ? "no answer: the first set is empty" : "no answer: the second set is empty";
}

}  // namespace

Answer answer_instance(std::string_view mode, const Instance& instance) {
    for (const Mode& entry : modes) {
        if (entry.name != mode) {
            continue;
        }
        if (instance.first.empty() || instance.second.empty()) {
            return {std::nullopt, empty_sets(instance)};
        }
        const std::optional<PointPair> pair = entry.solve(instance);
        if (!pair) {
            return {std::nullopt, "no answer: no cross pair is closer than 10^18"};
        }
        return {dist2(pair->first, pair->second), {}};
    }
    return {0, {}};  // a mode that names no solver runs none, and the result stays all zero
}
