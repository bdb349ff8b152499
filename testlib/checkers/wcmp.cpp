// wcmp: compares the output with the jury answer token by token, byte for byte (tokens are
// separated by any blanks: space, tab, CR, LF). testlib 0.9.41's standard checker of that
// name, message for message: the first differing token by its ordinal, or which side ran
// out first. O(total size); a token at a time in memory.
// Verified by the wcmp rows of testlib/tests/std_checkers.json.
#include <string>

#include "testlib.h"

int main(int argc, char* argv[]) {
    registerTestlibCmd(argc, argv);
    int n = 0;
    std::string expected, found;
    while (!ans.seekEof() && !ouf.seekEof()) {
        ++n;
        expected = ans.readToken();
        found = ouf.readToken();
        if (expected != found) {
            quitf(_wa, "%d%s words differ - expected: '%s', found: '%s'", n, englishEnding(n).c_str(),
                  compress(expected).c_str(), compress(found).c_str());
        }
    }
    if (ans.seekEof() && ouf.seekEof()) {
        if (n == 1) quitf(_ok, "\"%s\"", compress(expected).c_str());
        quitf(_ok, "%d tokens", n);
    }
    if (ans.seekEof()) quitf(_wa, "Participant output contains extra tokens");
    quitf(_wa, "Unexpected EOF in the participants output");
}
