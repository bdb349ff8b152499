// The interactor of the guessing game: the solution finds a hidden number x in [1, n]
// with at most q questions "? y", each answered '<' (x < y), '>' (x > y) or '=' (x = y),
// and names it with "! y" (the answer is not a question). A testlib interactor:
//
//     interactor INPUT TOUT [ANSWER [REPORT [-appes]]]
//
// INPUT holds "n x q" (1 <= n <= 10^9, 1 <= x <= n, 1 <= q <= 10^5; a test out of range is
// FAIL). The solution first gets the line "n q", then a line with one character per
// question. Verdicts: ok when "! x" comes within the limit; wrong answer for a wrong "! y",
// for question q + 1, or for y outside [1, n]; wrong output format for anything else
// (another word, no number, the end of the solution's output). Whatever the solution
// writes after "! y" is not read. TOUT gets "y k" (the named number and the questions
// asked) for a checker. SIGPIPE is ignored, so a solution that closes its input still
// gets a verdict (its next read finds the end) instead of the interactor dying by signal.
// O(1) per question. Verified through pipes against scripted solutions
// (problems/guess-number/interactor_runs.json, run by testlib/tests/interactions.py).
#include <csignal>
#include <iostream>
#include <string>

#include "testlib.h"

int main(int argc, char* argv[]) {
    registerInteraction(argc, argv);
    std::signal(SIGPIPE, SIG_IGN);
    const int n = inf.readInt(1, 1000000000, "n");
    const int x = inf.readInt(1, n, "x");
    const int most = inf.readInt(1, 100000, "q");
    std::cout << n << ' ' << most << std::endl;
    for (int questions = 0;;) {
        const std::string word = ouf.readToken();
        if (word == "?") {
            const int y = ouf.readInt(1, n, "y");
            if (++questions > most) quitf(_wa, "question %d, but at most %d are allowed", questions, most);
            std::cout << (x < y ? '<' : x > y ? '>' : '=') << std::endl;
        } else if (word == "!") {
            const int y = ouf.readInt(1, n, "y");
            tout << y << ' ' << questions << std::endl;
            if (y != x) quitf(_wa, "the number is %d, not %d", x, y);
            quitf(_ok, "%d found with %d of %d questions", x, questions, most);
        } else {
            quitf(_pe, "expected '?' or '!', found '%s'", compress(word).c_str());
        }
    }
}
