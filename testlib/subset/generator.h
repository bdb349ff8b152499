// The generator's entry points: registerGen (seeding and options), opt<int> and println
// (of one or more values, or of a vector), as testlib 0.9.41 has them. println writes a
// whole line at once and flushes it.
// Verified by the generator's golden outputs of a real testlib build.
#ifndef TESTLIB_SUBSET_GENERATOR_H
#define TESTLIB_SUBSET_GENERATOR_H

#include <charconv>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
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

namespace testlib_subset {

// Appends a value as println writes it: an integer in decimal, a text as it is.
template <typename T>
void append_printed(std::string& line, const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        line += std::string_view(value);
    } else {
        using V = std::remove_cv_t<T>;
        static_assert(std::is_integral_v<V> && !std::is_same_v<V, bool> && !std::is_same_v<V, char> &&
                          !std::is_same_v<V, signed char> && !std::is_same_v<V, unsigned char>,
                      "this testlib subset prints integers and texts only");
        char text[24];
        line.append(text, std::to_chars(text, text + sizeof text, value).ptr);
    }
}

inline void print_line(std::string& line) {
    line += '\n';
    std::cout.write(line.data(), static_cast<std::streamsize>(line.size()));
    std::cout.flush();
}

}  // namespace testlib_subset

// The values separated by single blanks, a line end, a flush: println(n), println(a, b, c).
template <typename... T>
void println(const T&... values) {
    static_assert(sizeof...(T) > 0, "println needs a value");
    std::string line;
    const char* separator = "";
    ((line += separator, testlib_subset::append_printed(line, values), separator = " "), ...);
    testlib_subset::print_line(line);
}

// The elements separated by single blanks, a line end, a flush.
template <typename T>
void println(const std::vector<T>& values) {
    std::string line;
    line.reserve(values.size() * 21 + 1);
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) line += ' ';
        testlib_subset::append_printed(line, values[i]);
    }
    testlib_subset::print_line(line);
}

#endif
