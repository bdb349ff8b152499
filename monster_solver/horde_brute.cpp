// horde_brute: the monster-fight reference by exhaustive search (oracles/horde_groups.h):
// groups of one hero, then of two, ..., each tried whole. Reads and reports exactly as
// horde_solver does; exponential in n, so it answers small tests and tests with small answers.
#include <span>

#include "fight_program.h"
#include "horde_groups.h"

int main(int argc, char** argv) {
    constexpr ProgramHelp help = {
        "horde_brute",
        "For each monster-fight test, the smallest group of heroes whose weakest member's hit\n"
        "points times the group's total damage reaches the monster's hit points H; -1 when no\n"
        "group does. One answer per line. Every group is tried, the smaller ones first: the\n"
        "time grows as n^answer, and as 2^n when the answer is -1.",
        "the tests", fight_input_format, fight_example_input, fight_example_output,
    };
    return answer_records<FightReader, Fight>(argc, argv, help, [](const Fight& fight) {
        const size_t n = static_cast<size_t>(fight.n);  // the vectors may hold more
        return smallest_group_by_size(fight.H, std::span(fight.hp).first(n), std::span(fight.dmg).first(n));
    });
}
