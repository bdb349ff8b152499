// The generator's entry points: registerGen (seeding and options), opt<int> and println,
// as testlib 0.9.41 has them. println writes a whole line at once and flushes it.
// Verified by the generator's golden outputs of a real testlib build.
#ifndef TESTLIB_SUBSET_GENERATOR_H
#define TESTLIB_SUBSET_GENERATOR_H

#include <charconv>
#include <iostream>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "failure.h"
#include "options.h"
#include "random.h"
#include "run.h"

// Generator mode: seeds `rnd` from the command line and reads the options.
inline void registerGen(int argc, char* argv[], int randomGeneratorVersion) {
    if (randomGeneratorVersion != 0 && randomGeneratorVersion != 1) {
        testlib_subset::fail("Random generator version is expected to be 0 or 1.");
    }
    if (randomGeneratorVersion == 0) testlib_subset::fail("this testlib subset has random generator version 1 only");
    testlib_subset::run().mode = testlib_subset::Mode::generator;
    testlib_subset::run().registered = true;
    std::set_new_handler([] { testlib_subset::fail("out of memory"); });
    rnd.setSeed(argc, argv);
    testlib_subset::parse_options(argc, argv);
}

// The value of option `key` (ints only in this subset).
template <typename T>
T opt(const std::string& key) {
    static_assert(std::is_same_v<T, int>, "this testlib subset reads int options only");
    return testlib_subset::int_option(key);
}

// One number, a line end, a flush.
template <typename T>
void println(const T& x) {
    static_assert(std::is_integral_v<T>, "this testlib subset prints integers only");
    char text[24];
    char* end = std::to_chars(text, text + sizeof text, x).ptr;
    *end++ = '\n';
    std::cout.write(text, end - text);
    std::cout.flush();
}

// The elements separated by single blanks, a line end, a flush.
template <typename T>
void println(const std::vector<T>& values) {
    static_assert(std::is_integral_v<T>, "this testlib subset prints integers only");
    std::string line(values.size() * 21 + 1, '\0');
    char* out = line.data();
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) *out++ = ' ';
        out = std::to_chars(out, line.data() + line.size(), values[i]).ptr;
    }
    *out++ = '\n';
    std::cout.write(line.data(), out - line.data());
    std::cout.flush();
}

#endif
