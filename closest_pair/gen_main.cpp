// bichrome_gen: writes one closest-pair instance made by a generator on MT19937-64, seeded
// from the command line, in the text that the bichrome programs read. The uniform kind
// takes other sizes and a coordinate range for small stress tests and scaling studies.
#include <cstdio>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "bichrome.h"

namespace {

// Printed on standard output for --help and after every error message on standard error; its
// defaults are the ones main falls back on, and 5489 is std::mt19937_64::default_seed.
constexpr const char* usage =
    "usage: bichrome_gen KIND [--seed N] [--n N --m M --low L --high H]\n"
    "Writes one closest-pair instance on standard output.\n"
    "  KIND       uniform (100000 + 100000 points in [-10^8, 10^8]),\n"
    "             antimanhattan (90003 + 90003 points, two satellites per centre) or\n"
    "             antimanhattan2 (96004 + 96004 points, three satellites per centre)\n"
    "  --seed N   seed of the MT19937-64 engine, 0 to 18446744073709551615 (default 5489)\n"
    "  --n N, --m M         uniform only: the sizes of the two sets, 0 to 100000000\n"
    "  --low L, --high H    uniform only: the coordinate range [L, H], 64-bit, L <= H\n";

// The upper bound take_value puts on --n and --m; its error text repeats the number.
constexpr int64_t largest_set = 100'000'000;

using Generator = Instance (*)(std::mt19937_64&);

// Pairs a KIND word with its generator. main later compares the chosen pointer with generate_input
// to decide whether the sizing options may apply.
struct Kind {
    std::string_view name;
    Generator generate;
};

constexpr Kind kinds[] = {
    {"uniform", generate_input},
    {"antimanhattan", generate_antimanhattan_input},
    {"antimanhattan2", generate_antimanhattan_input_2},
};

// Plain decimal digits only, within 64 bits.
std::optional<uint64_t> parse_unsigned(std::string_view text) {
    // An empty value such as "--seed=" is rejected rather than read as 0.
    if (text.empty()) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Rejects a digit before value * 10 + digit could pass UINT64_MAX. For value
        // 1844674407370955161 the right side is 1844674407370955160 with digit 6, so it is
        // rejected. With digit 5 it is 1844674407370955161, so it is accepted and gives exactly
        // 18446744073709551615.
        if (value > (UINT64_MAX - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

// An optional minus sign and decimal digits, within signed 64 bits.
std::optional<int64_t> parse_signed(std::string_view text) {
    // Only a leading '-' is accepted. "-" alone leaves empty digits and "+5" holds a non-digit, so
    // both fail.
    const bool negative = text.starts_with('-');
    const std::optional<uint64_t> magnitude = parse_unsigned(negative ? text.substr(1) : text);
    // A negative magnitude may reach 2^63 so that INT64_MIN parses. A positive one stops at 2^63 -
    // 1.
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    if (!magnitude || *magnitude > limit) {
        return std::nullopt;
    }
    // Negation is done on the unsigned magnitude, which wraps. For 2^63 this gives the bit pattern
    // of INT64_MIN, which the conversion keeps.
    return negative ? static_cast<int64_t>(0 - *magnitude) : static_cast<int64_t>(*magnitude);
}

// Usage errors exit with 2, so callers can tell them from the 1 returned for memory or write
// failures.
int bad_usage(std::string_view problem) {
    std::cerr << "bichrome_gen: " << problem << '\n' << usage;
    return 2;
}

// The options that take a value: the seed, and the uniform kind's sizes and range.
struct Options {
    std::optional<uint64_t> seed;
    std::optional<int64_t> n, m, low, high;
};

// Reads the value of option `name` into `slot`; an error text, or nothing when it is fine.
std::optional<std::string> take_value(std::string_view name, std::string_view value, Options& options) {
    if (name == "--seed") {
        const std::optional<uint64_t> parsed = parse_unsigned(value);
        if (!parsed) {
            return "the seed must be an integer from 0 to 18446744073709551615";
        }
        // A value that fails to parse is reported before a repeated option is.
        if (options.seed) {
            return "--seed is given twice";
        }
        options.seed = parsed;
        return std::nullopt;
    }
    // Any name other than the first three selects high. main only calls this with the five option
    // names it checks.
    std::optional<int64_t>& slot = name == "--n"   ? options.n
                                   : name == "--m" ? options.m
                                   : name == "--low" ? options.low
                                                     : options.high;
    const std::optional<int64_t> parsed = parse_signed(value);
    const bool size = name == "--n" || name == "--m";
    // Sizes must lie in [0, largest_set]. The bounds may be any signed 64-bit values, and their
    // order is checked later in main.
    if (!parsed || (size && (*parsed < 0 || *parsed > largest_set))) {
        return std::string(name) + (size ? " must be an integer from 0 to 100000000"
                                         : " must be a signed 64-bit integer");
    }
    if (slot) {
        return std::string(name) + " is given twice";
    }
    slot = parsed;
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::optional<Generator> generator;
    Options options;
    // Help is scanned for first, so --help anywhere wins even over arguments that would be errors.
    for (int k = 1; k < argc; ++k) {
        const std::string_view arg = argv[k];
        if (arg == "--help" || arg == "-h") {
            std::cout << usage;
            return 0;
        }
    }
    for (int k = 1; k < argc; ++k) {
        std::string_view arg = argv[k];
        // With no '=', find returns npos and name is the whole argument, so equal lengths mean the
        // value is the next argument. "--n=5" gives name "--n" and value "5".
        const std::string_view name = arg.substr(0, arg.find('='));
        if (name == "--seed" || name == "--n" || name == "--m" || name == "--low" || name == "--high") {
            std::string_view value;
            if (name.size() == arg.size()) {
                if (k + 1 == argc) {
                    return bad_usage(std::string(name) + " needs a value");
                }
                value = argv[++k];
            } else {
                value = arg.substr(name.size() + 1);
            }
            if (const std::optional<std::string> problem = take_value(name, value, options)) {
                return bad_usage(*problem);
            }
        } else if (arg.starts_with("-") && arg.size() > 1) {
            return bad_usage("unknown option " + std::string(arg));
        } else if (generator) {
            return bad_usage("unexpected argument " + std::string(arg));
        } else {
            for (const Kind& kind : kinds) {
                if (kind.name == arg) {
                    generator = kind.generate;
                }
            }
            if (!generator) {
                return bad_usage("unknown kind " + std::string(arg));
            }
        }
    }
    if (!generator) {
        return bad_usage("no kind given");
    }
    // Any one sizing option makes the run shaped. The ones left out take the same defaults
    // generate_input uses.
    const bool shaped = options.n || options.m || options.low || options.high;
    if (shaped && *generator != generate_input) {
        return bad_usage("--n, --m, --low and --high apply to the uniform kind only");
    }
    const int64_t n = options.n.value_or(100'000);
    const int64_t m = options.m.value_or(100'000);
    const int64_t low = options.low.value_or(-100'000'000);
    const int64_t high = options.high.value_or(100'000'000);
    // Equal bounds are allowed and put every coordinate at that single value.
    if (low > high) {
        return bad_usage("the range is empty: --low is above --high");
    }
    try {
        std::mt19937_64 engine(options.seed.value_or(std::mt19937_64::default_seed));
        const Instance instance =
            shaped ? generate_uniform(engine, n, m, low, high) : (*generator)(engine);
        output_to_console(instance.first, instance.second);
    } catch (const std::bad_alloc&) {
        std::cerr << "bichrome_gen: out of memory\n";
        return 1;
    }
    // A failed write leaves std::cout in a failed state, which is checked only once everything has
    // been written.
    if (!std::cout) {
        std::cerr << "bichrome_gen: cannot write the instance\n";
        return 1;
    }
    return 0;
}
