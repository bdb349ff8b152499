// What every monster-fight program shares: its input's description for --help. Each runs
// answer_records<FightReader, Fight> (record_program.h) with its own answer to a fight.
#pragma once

#include "fight_reader.h"
#include "record_program.h"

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
