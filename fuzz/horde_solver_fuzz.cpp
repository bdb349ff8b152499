// One input = horde_solver's whole standard input: the answers are written, then either the
// run ends cleanly or with a one-line error. Inputs that announce
// more than a few thousand heroes are cut short by the input's own size limit, so one run
// stays fast.
#include <cstdint>
#include <sstream>
#include <string>

#include "horde.h"
#include "test_reader.h"
#include "require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    TestReader tests(in);
    Test test;
    while (tests.next(test)) solve(test.H, test.n, test.hp, test.dmg);
    const std::optional<std::string>& error = tests.error();
    require(!error || (!error->empty() && error->find('\n') == std::string::npos));  // one line
    return 0;
}
