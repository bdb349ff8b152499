// interactor_probe: a testlib interactor for end-to-end cases of the interactor side. A test
// that starts with a number (or is missing) is a guessing game, "n secret maxq" and an
// optional word "noflush": n goes to the solution, then each "? x" (1 <= x <= n) is answered
// '<', '>' or '=' (the secret against x) until "! x", whose guess and query count go to
// tout; more than maxq queries are a wrong answer, any other word a wrong output format.
// Any other test names one thing to do (the modes below), so that whole runs show the
// arguments, the streams, the verdicts, tout and the report file; "sum" passes pairs of
// numbers to the solution and its replies to tout, unjudged, for a checker to judge. Builds against the
// subset or a real testlib.
#include <cctype>
#include <cstdio>
#include <iostream>
#include <string>

#include "testlib.h"

namespace {

[[noreturn]] void guess(int n) {
    const int secret = inf.readInt();
    const int most = inf.readInt();
    const bool flush = inf.seekEof() || inf.readToken() != "noflush";
    std::cout << n << '\n';
    if (flush) std::cout.flush();
    for (int queries = 0;;) {
        const std::string word = ouf.readToken();
        if (word == "?") {
            const int x = ouf.readInt(1, n, "x");
            if (++queries > most) quitf(_wa, "too many queries: %d > %d", queries, most);
            std::cout << (secret < x ? '<' : secret > x ? '>' : '=') << '\n';
            if (flush) std::cout.flush();
        } else if (word == "!") {
            const int x = ouf.readInt(1, n, "x");
            tout << x << ' ' << queries << std::endl;
            if (x != secret) quitf(_wa, "wrong guess %d, expected %d", x, secret);
            quitf(_ok, "guessed %d in %d queries", x, queries);
        } else {
            quitf(_pe, "expected '?' or '!', found '%s'", compress(word).c_str());
        }
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    registerInteraction(argc, argv);
    const std::string mode = inf.seekEof() ? "" : inf.readToken();
    if (mode.empty()) guess(inf.readInt());
    if (std::isdigit(static_cast<unsigned char>(mode[0]))) guess(std::stoi(mode));
    if (mode == "sum") {  // sum n a1 b1 ... an bn: sends each pair, appends the reply to tout
        const int n = inf.readInt();
        for (int i = 0; i < n; ++i) {
            const int a = inf.readInt();
            const int b = inf.readInt();
            std::cout << a << ' ' << b << std::endl;
            tout << ouf.readInt() << std::endl;
        }
        quitf(_ok, "%d queries processed", n);
    } else if (mode == "noquit") {  // writes to both and returns without a verdict
        tout << "hello" << std::endl;
        std::cout << "to-solution" << std::endl;
        return 0;
    } else if (mode == "long") {  // long N: a message of N bytes
        quitf(_wa, "%s", std::string(static_cast<size_t>(inf.readInt(0, 100000)), 'x').c_str());
    } else if (mode == "points") {
        quitp(0.5, "half");
    } else if (mode == "pc") {
        quitf(_pc(20), "partial");
    } else if (mode == "ans") {  // one number of the answer
        quitf(_ok, "ans %d", ans.readInt());
    } else if (mode == "anstok") {  // one token of the answer
        quitf(_ok, "ans %s", ans.readToken().c_str());
    } else if (mode == "infbad") {  // infbad TOKEN: TOKEN read as a number
        quitf(_ok, "read %d", inf.readInt());
    } else if (mode == "extra") {  // one number of the solution, whatever follows
        quitf(_ok, "read %d", ouf.readInt());
    } else if (mode == "readeof") {  // one number of the solution, then exactly its end
        const int x = ouf.readInt();
        ouf.readEof();
        quitf(_ok, "read %d then eof", x);
    } else if (mode == "seekeof") {  // one number of the solution, then only blanks
        const int x = ouf.readInt();
        if (!ouf.seekEof()) quitf(_wa, "extra output after %d", x);
        quitf(_ok, "read %d, nothing after", x);
    } else if (mode == "line") {
        quitf(_ok, "line '%s'", ouf.readLine().c_str());
    } else if (mode == "oufwa") {
        ouf.quitf(_wa, "via ouf");
    } else if (mode == "infwa") {
        inf.quitf(_wa, "via inf");
    } else if (mode == "answa") {
        ans.quitf(_wa, "via ans");
    } else if (mode == "fail") {
        quitf(_fail, "jury bug");
    } else if (mode == "pe") {
        quitf(_pe, "bad format");
    } else if (mode == "ok") {
        quitf(_ok, "fine");
    } else if (mode == "write") {  // unflushed text for the solution and for tout
        std::cout << "line1\n";
        std::printf("line2\n");
        tout << "t1\n";
        quitf(_ok, "wrote");
    } else if (mode == "testcase") {
        setTestCase(3);
        quitf(_wa, "bad");
    } else if (mode == "trim") {
        quitf(_wa, "  \n spaced out \t\n");
    }
    quitf(_fail, "unknown mode %s", mode.c_str());
}
