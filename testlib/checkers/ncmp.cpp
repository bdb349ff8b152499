// ncmp: compares ordered sequences of signed 64-bit integers (testlib's strict integer form:
// no '+', no leading zero, no "-0"). testlib 0.9.41's standard checker of that name, message
// for message: the first differing pair by its ordinal, at once; else the rest of the longer
// side is read (a bad token there is still a format error) and counted; success lists up to
// five numbers. O(total size), O(1) memory.
// Verified by the ncmp rows of testlib/tests/std_checkers.json.
#include <string>

#include "testlib.h"

int main(int argc, char* argv[]) {
    registerTestlibCmd(argc, argv);
    int n = 0;
    std::string first_numbers;
    while (!ans.seekEof() && !ouf.seekEof()) {
        ++n;
        const long long expected = ans.readLong();
        const long long found = ouf.readLong();
        if (expected != found) {
            quitf(_wa, "%d%s numbers differ - expected: '%lld', found: '%lld'", n, englishEnding(n).c_str(), expected,
                  found);
        }
        if (n <= 5) {
            if (n > 1) first_numbers += ' ';
            first_numbers += std::to_string(expected);
        }
    }
    int more_in_answer = 0, more_in_output = 0;
    for (; !ans.seekEof(); ++more_in_answer) ans.readLong();
    for (; !ouf.seekEof(); ++more_in_output) ouf.readLong();
    if (more_in_answer > 0) {
        quitf(_wa, "Answer contains longer sequence [length = %d], but output contains %d elements", n + more_in_answer,
              n);
    }
    if (more_in_output > 0) {
        quitf(_wa, "Output contains longer sequence [length = %d], but answer contains %d elements", n + more_in_output,
              n);
    }
    if (n <= 5) quitf(_ok, "%d number(s): \"%s\"", n, compress(first_numbers).c_str());
    quitf(_ok, "%d numbers", n);
}
