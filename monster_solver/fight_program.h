// What every monster-fight program shares: its input's description for --help, and the
// run that reads the tests and prints one answer per line through `answer(fight)`.
#pragma once

#include <iostream>
#include <new>

#include "answer_writer.h"
#include "command_line.h"
#include "fight_reader.h"

inline constexpr std::string_view fight_answers =
    "For each monster-fight test, the smallest group of heroes whose weakest member's hit\n"
    "points times the group's total damage reaches the monster's hit points H; -1 when no\n"
    "group does. One answer per line.";
inline constexpr std::string_view fight_input_format =
    "the test count T, then for each test H, n, the n heroes' hit points hp_1 .. hp_n and\n"
    "their damages dmg_1 .. dmg_n: decimal integers separated by white space. H, hp_i and\n"
    "dmg_i are at least 1; H + hp_i - 1 and each test's damage total at most 2147483647.";
inline constexpr std::string_view fight_example_input = "2\n10 2\n5 2\n1 10\n12 3\n6 6 1\n1 1 11\n";
inline constexpr std::string_view fight_example_output = "1\n2\n";

template <class Answer>
int answer_fights(int argc, char** argv, const ProgramHelp& help, Answer answer) {
    if (const std::optional<int> status = take_input(argc, argv, help)) return *status;
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    try {
        FightReader fights(std::cin);
        AnswerWriter answers(std::cout);
        Fight fight;
        if (fights.read_count()) {
            while (fights.next(fight)) answers.put(answer(fight));
        }
        if (!answers.flush()) return fail(help.name, "cannot write the answers");
        if (fights.error()) return fail(help.name, *fights.error());
    } catch (const std::bad_alloc&) {
        return fail(help.name, "out of memory");
    }
    return 0;
}
