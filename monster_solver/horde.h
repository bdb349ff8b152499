// Monster-fight solver: for each test, the smallest group of heroes whose weakest member's
// hit points times the group's total damage reaches the monster's hit points.
#pragma once

#include <vector>

// The answer of one test: the smallest group size, or -1 when no group reaches H.
// Reads hp[0 .. n-1] and dmg[0 .. n-1]; keeps no state between calls. Expects input inside
// the contract, as FightReader checks it: H >= 1, every value >= 1, H + hp_i - 1 and the
// dmg total at most 2147483647.
int solve(int H, int n, const std::vector<int>& hp, const std::vector<int>& dmg);
