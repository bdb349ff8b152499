// One input = horde_solver's whole standard input. The run ends cleanly or with a one-line
// error, and every answer it wrote is the literal std::multiset sweep's answer for its test:
// the tests answered are read again here, token by token, for the reference. Inputs that
// announce more than a few thousand heroes are cut short by the input's own size limit, so
// one run stays fast.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "horde.h"
#include "answer_writer.h"
#include "multiset_sweep.h"
#include "require.h"
#include "fight_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::istringstream in(input);
    std::ostringstream out;
    FightReader fights(in);
    {
        AnswerWriter answers(out);
        Fight fight;
        HordeSolver solver;
        if (fights.read_count()) {
            while (fights.next(fight)) answers.put(solver.solve(fight.H, fight.n, fight.hp.data(), fight.dmg.data()));
        }
    }
    const std::optional<std::string>& error = fights.error();
    require(!error || (!error->empty() && error->find('\n') == std::string::npos));  // one line

    // A test was answered only if all its numbers were plain 32-bit integers inside the
    // contract, so the reference may read them with the standard extraction.
    std::istringstream tokens(input);
    long long test_count = 0;
    const bool has_count = static_cast<bool>(tokens >> test_count);
    std::istringstream answers(out.str());
    long long answered = 0;
    for (std::string answer; std::getline(answers, answer); ++answered) {
        require(has_count && answered < test_count);
        int H = 0, n = 0;
        require(static_cast<bool>(tokens >> H >> n) && n >= 0);
        std::vector<int> hp(static_cast<size_t>(n)), dmg(static_cast<size_t>(n));
        for (int& v : hp) require(static_cast<bool>(tokens >> v));
        for (int& v : dmg) require(static_cast<bool>(tokens >> v));
        require(answer == std::to_string(solve_with_multiset(H, n, hp, dmg)));
    }
    require(error || answered == std::max(test_count, 0LL));  // every test, when no error
    return 0;
}
