// Monster-fight solver: for each test, the smallest group of heroes whose weakest member's
// hit points times the group's total damage reaches the monster's hit points.
#pragma once

#include <cstdint>
#include <vector>

#include "large_array.h"

// The answer of one test: the smallest group size, or -1 when no group reaches H.
// Reads hp[0 .. n-1] and dmg[0 .. n-1]; keeps no state between calls. Expects input inside
// the contract, as FightReader checks it: H >= 1, every value >= 1, H + hp_i - 1 and the
// dmg total at most 2147483647.
int solve(int H, int n, const std::vector<int>& hp, const std::vector<int>& dmg);

// The same answers with working room kept from one test to the next, so that a test costs
// no trip to the system once one as large has come before. hp[0 .. n-1] and dmg[0 .. n-1]
// serve as part of that room, and are left in no particular order. 8 bytes a hero beside
// the two arrays.
class HordeSolver {
public:
    int solve(int H, int n, int* hp, int* dmg);

private:
    Room<uint32_t> room_[2];
    std::vector<uint64_t> pool_;
};
