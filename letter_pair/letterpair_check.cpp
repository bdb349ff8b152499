// letterpair_check: judges a letter-pair output against the jury answer: the one word QZ,
// qz or :( (case matters), any white space around it. A token that is none of the three is
// a wrong output format; the input is not read. An ordinary testlib checker (CHECKER INPUT
// OUTPUT ANSWER; exit 0 ok, 1 wrong answer, 2 wrong output format, 3 FAIL).
// Verified by end-to-end cases (tests/check_cases.json).
#include <string>

#include "testlib.h"

namespace {

bool is_answer(const std::string& word) { return word == "QZ" || word == "qz" || word == ":("; }

}  // namespace

int main(int argc, char* argv[]) {
    registerTestlibCmd(argc, argv);
    const std::string expected = ans.readToken();
    ans.ensuref(is_answer(expected), "the jury answer '%s' is not QZ, qz or :(", compress(expected).c_str());
    ans.ensuref(ans.seekEof(), "the jury answer holds more than one word");
    const std::string found = ouf.readToken();
    if (!is_answer(found)) quitf(_pe, "expected QZ, qz or :(, found '%s'", compress(found).c_str());
    if (found != expected) quitf(_wa, "expected %s, found %s", expected.c_str(), found.c_str());
    quitf(_ok, "%s", expected.c_str());
}
