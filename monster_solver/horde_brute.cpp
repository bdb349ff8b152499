// horde_brute: the monster-fight reference by exhaustive search (oracles/horde_groups.h):
// groups of one hero, then of two, ..., each tried whole. Reads and reports exactly as
// horde_solver does; exponential in n, so it answers small tests and tests with small answers.
#include <iostream>
#include <new>
#include <span>

#include "answer_writer.h"
#include "command_line.h"
#include "fight_reader.h"
#include "horde_groups.h"

namespace {

constexpr ProgramHelp help = {
    "horde_brute",
    "For each monster-fight test, the smallest group of heroes whose weakest member's hit\n"
    "points times the group's total damage reaches the monster's hit points H; -1 when no\n"
    "group does. One answer per line. Every group is tried, the smaller ones first: the\n"
    "time grows as n^answer, and as 2^n when the answer is -1.",
    "the tests",
    "the test count T, then for each test H, n, the n heroes' hit points hp_1 .. hp_n and\n"
    "their damages dmg_1 .. dmg_n: decimal integers separated by white space. H, hp_i and\n"
    "dmg_i are at least 1; H + hp_i - 1 and each test's damage total at most 2147483647.",
    "2\n10 2\n5 2\n1 10\n12 3\n6 6 1\n1 1 11\n",
    "1\n2\n",
};

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = take_input(argc, argv, help)) return *status;
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    try {
        FightReader fights(std::cin);
        AnswerWriter answers(std::cout);
        Fight fight;
        if (fights.read_count()) {
            while (fights.next(fight)) {
                const size_t n = static_cast<size_t>(fight.n);  // the vectors may hold more
                const std::span hp = std::span(fight.hp).first(n), dmg = std::span(fight.dmg).first(n);
                answers.put(smallest_group_by_size(fight.H, hp, dmg));
            }
        }
        if (!answers.flush()) return fail(help.name, "cannot write the answers");
        if (fights.error()) return fail(help.name, *fights.error());
    } catch (const std::bad_alloc&) {
        return fail(help.name, "out of memory");
    }
    return 0;
}
