// uncmp: compares unordered sequences (multisets) of signed 64-bit integers: every number of
// the answer, then of the output, sorted and compared. testlib 0.9.41's standard checker of
// that name, message for message; success lists the sorted numbers (the two smallest and
// the two largest beyond five). O(n log n) time, O(n) memory.
// Verified by the uncmp rows of testlib/tests/std_checkers.json.
#include <algorithm>
#include <string>
#include <vector>

#include "testlib.h"

namespace {

std::vector<long long> all_numbers(InStream& stream) {
    std::vector<long long> numbers;
    while (!stream.seekEof()) numbers.push_back(stream.readLong());
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

}  // namespace

int main(int argc, char* argv[]) {
    registerTestlibCmd(argc, argv);
    const std::vector<long long> expected = all_numbers(ans);
    const std::vector<long long> found = all_numbers(ouf);
    const int n = static_cast<int>(expected.size());
    if (expected.size() != found.size()) quitf(_wa, "Expected %d elements, but %d found", n, static_cast<int>(found.size()));
    if (expected != found) quitf(_wa, "Expected sequence and output are different (as unordered sequences) [size=%d]", n);
    if (n == 0) quitf(_ok, "empty sequence");
    if (n == 1) quitf(_ok, "1 number: %lld", expected[0]);
    std::string listed;
    for (int i = 0; i < n; ++i) {
        if (n > 5 && i == 2) {
            listed += " ...";
            i = n - 2;
        }
        listed += " " + std::to_string(expected[static_cast<size_t>(i)]);
    }
    quitf(_ok, "%d numbers (in increasing order):%s", n, listed.c_str());
}
