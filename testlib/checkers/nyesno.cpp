// nyesno: sequences of the words YES and NO, in any letter case, against the jury's, pair by
// pair. testlib 0.9.41's standard checker of that name, message for message: each failure
// names the token by its ordinal; tokens left on one side are counted, not checked; success
// counts the yes and no answers. O(total size); a token at a time in memory.
// Verified by the nyesno rows of testlib/tests/std_checkers.json.
#include <string>

#include "testlib.h"

namespace {

bool yes_or_no(const std::string& word) { return word == "YES" || word == "NO"; }

}  // namespace

int main(int argc, char* argv[]) {
    registerTestlibCmd(argc, argv);
    int n = 0, yes = 0, no = 0;
    std::string expected;
    while (!ans.seekEof() && !ouf.seekEof()) {
        ++n;
        expected = upperCase(ans.readToken());
        const std::string found = upperCase(ouf.readToken());
        if (!yes_or_no(expected)) {
            quitf(_fail, "YES or NO expected in answer, but %s found [%d%s token]", compress(expected).c_str(), n,
                  englishEnding(n).c_str());
        }
        if (!yes_or_no(found)) {
            quitf(_pe, "YES or NO expected, but %s found [%d%s token]", compress(found).c_str(), n,
                  englishEnding(n).c_str());
        }
        ++(expected == "YES" ? yes : no);
        if (expected != found) {
            quitf(_wa, "expected %s, found %s [%d%s token]", expected.c_str(), found.c_str(), n, englishEnding(n).c_str());
        }
    }
    int more_in_answer = 0, more_in_output = 0;
    for (; !ans.seekEof(); ++more_in_answer) ans.readToken();
    for (; !ouf.seekEof(); ++more_in_output) ouf.readToken();
    if (more_in_answer > 0) {
        quitf(_wa, "Answer contains longer sequence [length = %d], but output contains %d elements", n + more_in_answer,
              n);
    }
    if (more_in_output > 0) {
        quitf(_wa, "Output contains longer sequence [length = %d], but answer contains %d elements", n + more_in_output,
              n);
    }
    if (n == 0) quitf(_ok, "Empty output");
    if (n == 1) quitf(_ok, "%s", expected.c_str());
    quitf(_ok, "%d token(s): yes count is %d, no count is %d", n, yes, no);
}
