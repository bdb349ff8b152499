// checker_probe: a testlib checker for end-to-end cases of the checker side. With an empty
// or missing test input it is the reference checker c1: `a = ans.readInt()`, `p =
// ouf.readInt(1, 10, "x")`, then wrong answer when they differ, else ok. Otherwise the input
// names what it does instead (see the modes below), so that whole runs show the verdicts,
// the report file, the colours and the end-of-run check. Builds against the subset or a
// real testlib.
#include <string>

#include "testlib.h"

int main(int argc, char* argv[]) {
    registerTestlibCmd(argc, argv);
    if (inf.seekEof()) {
        const int a = ans.readInt();
        const int p = ouf.readInt(1, 10, "x");
        if (a != p) quitf(_wa, "expected %d, found %d", a, p);
        quitf(_ok, "answer %d", a);
    }
    const std::string mode = inf.readToken();
    if (mode == "verdict") {  // verdict CODE: quit with that result code and a message
        const int code = inf.readInt();
        quit(TResult(code), "message <&>\"\x01");
    } else if (mode == "points") {  // points P: quitp with a double
        quitp(inf.readDouble());
    } else if (mode == "points_message") {  // points_message P: quitp with an int and a message
        quitp(inf.readInt(), "of 100");
    } else if (mode == "points_info") {  // points_info INFO: quitpi
        quitpi(inf.readToken(), "partial");
    } else if (mode == "ouf_ensure") {  // a failed condition of the output
        ouf.ensuref(false, "the output is wrong");
    } else if (mode == "ans_ensure") {  // a failed condition of the answer
        ans.ensuref(false, "the answer is wrong");
    } else if (mode == "read_all") {  // reads the output's tokens, then accepts
        while (!ouf.seekEof()) ouf.readToken();
        quitf(_ok, "read");
    } else if (mode == "test_case") {  // test_case K: setTestCase(K), then ok
        setTestCase(inf.readInt());
        quitf(_ok, "fine");
    } else if (mode == "no_quit") {  // returns without a verdict
        return 0;
    }
    quitf(_fail, "unknown mode %s", mode.c_str());
}
