// bichrome_gen: writes one closest-pair instance made by a generator on MT19937-64, seeded
// from the command line, in the text that the bichrome programs read.
#include <cstdio>
#include <iostream>
#include <new>
#include <optional>
#include <string_view>

#include "bichrome.h"

namespace {

constexpr const char* usage =
    "usage: bichrome_gen KIND [--seed N]\n"
    "Writes one closest-pair instance on standard output.\n"
    "  KIND       uniform (100000 + 100000 points in [-10^8, 10^8]),\n"
    "             antimanhattan (90003 + 90003 points, two satellites per centre) or\n"
    "             antimanhattan2 (96004 + 96004 points, three satellites per centre)\n"
    "  --seed N   seed of the MT19937-64 engine, 0 to 18446744073709551615 (default 5489)\n";

using Generator = Instance (*)(std::mt19937_64&);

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
std::optional<uint64_t> parse_seed(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

int bad_usage(std::string_view problem) {
    std::cerr << "bichrome_gen: " << problem << '\n' << usage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::optional<Generator> generator;
    uint64_t seed = std::mt19937_64::default_seed;
    bool seed_given = false;
    for (int k = 1; k < argc; ++k) {
        const std::string_view arg = argv[k];
        if (arg == "--help" || arg == "-h") {
            std::cout << usage;
            return 0;
        }
    }
    for (int k = 1; k < argc; ++k) {
        std::string_view arg = argv[k];
        if (arg == "--seed" || arg.starts_with("--seed=")) {
            std::string_view value;
            if (arg == "--seed") {
                if (k + 1 == argc) {
                    return bad_usage("--seed needs a value");
                }
                value = argv[++k];
            } else {
                value = arg.substr(7);
            }
            const std::optional<uint64_t> parsed = parse_seed(value);
            if (!parsed) {
                return bad_usage("the seed must be an integer from 0 to 18446744073709551615");
            }
            if (seed_given) {
                return bad_usage("--seed is given twice");
            }
            seed = *parsed;
            seed_given = true;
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
    try {
        std::mt19937_64 engine(seed);
        const Instance instance = (*generator)(engine);
        output_to_console(instance.first, instance.second);
    } catch (const std::bad_alloc&) {
        std::cerr << "bichrome_gen: out of memory\n";
        return 1;
    }
    if (!std::cout) {
        std::cerr << "bichrome_gen: cannot write the instance\n";
        return 1;
    }
    return 0;
}
