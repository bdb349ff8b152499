// One input = a closest-pair instance text. The buffered reader must read it exactly as
// the stream extraction does; then every mode answers it, and on coordinates inside the
// tool's range the answers must agree: the grid and the exhaustive search exactly (below
// the grid's starting bound), the first randomized solver exactly (few pairs, so it
// searches them all), the Manhattan search and the descent never below the exact answer.
// Inputs that announce more points than a quick run can take are skipped before anything
// is allocated.
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

#include "bichrome.h"
#include "stream_reader.h"
#include "require.h"

namespace {

constexpr int64_t count_limit = 300;

// The two counts as the stream extraction reads them: white space, a sign, digits, and
// nothing more once one read fails. False when either is above the limit.
bool counts_are_small(std::string_view text) {
    size_t pos = 0;
    for (int k = 0; k < 2; ++k) {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
        const bool negative = pos < text.size() && text[pos] == '-';
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
        const size_t digits = pos;
        int64_t value = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && value <= count_limit) {
            value = value * 10 + (text[pos++] - '0');
        }
        if (pos == digits) return true;  // the read fails: this count and the next are 0
        if (value > count_limit && !negative) return false;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    }
    return true;
}

bool inside_range(const PointSet& set) {
    for (const Point& p : set) {
        if (p.x < -1'000'000'000 || p.x > 1'000'000'000 || p.y < -1'000'000'000 || p.y > 1'000'000'000) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!counts_are_small(text)) return 0;
    const Instance instance = read_instance(text);
    require(instance == stream_instance(text));

    const Answer exact = answer_instance("slow", instance);
    const Answer grid = answer_instance("fast", instance);
    const Answer taxi = answer_instance("slow_manhattan", instance);
    const Answer random1 = answer_instance("random1", instance);
    const Answer random2 = answer_instance("random2", instance);
    require(exact.distance.has_value() != !exact.error.empty());
    require(random1.distance == exact.distance);
    if (!inside_range(instance.first) || !inside_range(instance.second)) return 0;
    if (exact.distance && *exact.distance >= max_value) {
        require(!grid.distance);  // the grid only finds pairs closer than its starting bound
    } else {
        require(grid.distance == exact.distance);
    }
    if (exact.distance) {
        require(taxi.distance && *taxi.distance >= *exact.distance);
        require(random2.distance && *random2.distance >= *exact.distance);
    }
    return 0;
}
