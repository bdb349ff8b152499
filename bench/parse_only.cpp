// Parse-only baseline: reads every whitespace-separated decimal integer on standard
// input through a fixed buffer and prints their count and wrapping sum. Whatever a
// program does beyond this is its own cost.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

int main() {
    static char buffer[1 << 16];
    uint64_t count = 0, sum = 0, value = 0;
    bool in_number = false, negative = false;
    for (ssize_t got; (got = read(0, buffer, sizeof buffer)) > 0;) {
        for (ssize_t i = 0; i < got; ++i) {
            const char c = buffer[i];
            if (c >= '0' && c <= '9') {
                value = value * 10 + static_cast<uint64_t>(c - '0');
                in_number = true;
            } else if (c == '-') {
                negative = true;
            } else {
                if (in_number) {
                    sum += negative ? 0 - value : value;
                    ++count;
                }
                value = 0;
                in_number = negative = false;
            }
        }
    }
    if (in_number) {
        sum += negative ? 0 - value : value;
        ++count;
    }
    std::printf("%llu %llu\n", static_cast<unsigned long long>(count), static_cast<unsigned long long>(sum));
    return 0;
}
