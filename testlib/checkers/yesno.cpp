// yesno: one word YES or NO, in any letter case, against the jury's. testlib 0.9.41's
// standard checker of that name, message for message: a jury answer that is neither is
// FAIL, an output that is neither a format error (words shown upper-cased). O(token size).
// Verified by the yesno rows of testlib/tests/std_checkers.json.
#include <string>

#include "testlib.h"

int main(int argc, char* argv[]) {
    registerTestlibCmd(argc, argv);
    const std::string expected = upperCase(ans.readToken());
    const std::string found = upperCase(ouf.readToken());
    if (expected != "YES" && expected != "NO") {
        quitf(_fail, "YES or NO expected in answer, but %s found", compress(expected).c_str());
    }
    if (found != "YES" && found != "NO") quitf(_pe, "YES or NO expected, but %s found", compress(found).c_str());
    if (expected != found) quitf(_wa, "expected %s, found %s", expected.c_str(), found.c_str());
    quitf(_ok, "answer is %s", expected.c_str());
}
