// One input = a generator's command line, one argument per line. The testlib subset seeds
// its generator from it and reads horde_maker's five options; then a few draws with those
// values as bounds. Every outcome is a value in its range or testlib's failure report,
// never undefined behaviour (option values reach the int limits here).
#include <cstdint>
#include <string>
#include <vector>

#include "testlib.h"
#include "require.h"

namespace {

void draw_with_options() {
    const int mmhp = opt<int>("mmhp");
    const int mhhp = opt<int>("mhhp");
    const int mhdmg = opt<int>("mhdmg");
    const int tests = opt<int>("tests");
    const int sum_n = opt<int>("sum_n");
    for (const int bound : {mmhp, mhhp, mhdmg}) {
        const int x = rnd.next(1, bound);
        require(1 <= x && x <= bound);
        const int y = rnd.next(bound);
        require(0 <= y && y < bound);
    }
    if (sum_n <= 10'000) {
        const std::vector<int> parts = rnd.partition(tests, sum_n, 1);
        int64_t total = 0;
        for (const int part : parts) {
            require(part >= 1);
            total += part;
        }
        require(parts.size() == static_cast<size_t>(tests) && total == sum_n);
    }
    if (tests >= 0 && tests <= 100) {
        const std::vector<int> values = rnd.distinct(tests, mmhp, mhhp);
        for (const int v : values) require(mmhp <= v && v <= mhhp);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"horde_maker"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\n') {
            args.push_back(current);
            current.clear();
        } else if (c != '\0') {
            current += c;
        }
    }
    if (!current.empty()) args.push_back(current);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    testlib_subset::throw_on_fail = true;
    testlib_subset::options().clear();
    try {
        registerGen(static_cast<int>(args.size()), argv.data(), 1);
        draw_with_options();
    } catch (const testlib_subset::failure& f) {
        require(!f.message.empty());
    }
    return 0;
}
