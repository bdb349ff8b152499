// One input = primesplit's whole standard input: the answers, then either a clean end or
// one error line. Besides, the first eight bytes taken as a query (l, r): its answer is a
// prime with two multiples in [l, r], and for r up to 20,000 the largest such prime, as a
// direct search finds it.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "prime_split.h"
#include "query_reader.h"
#include "split_prime_search.h"
#include "require.h"

namespace {

// Two multiples of p in [l, r] (0 is a multiple of every p).
bool splits(int64_t p, int64_t l, int64_t r) { return (r / p - 1) * p >= l; }

void check_query(int32_t l, int32_t r) {
    const int32_t answer = largest_split_prime(l, r);
    if (answer != -1) {
        require(answer >= 2 && answer <= r && by_trial_division(static_cast<uint64_t>(answer)) && splits(answer, l, r));
    }
    if (r >= 2 && r <= 20'000) {
        require(answer == split_prime_by_search(l, r));
    } else if (r < 2) {
        require(answer == -1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    QueryReader queries(in);
    Query query;
    if (queries.read_count()) {
        while (queries.next(query)) largest_split_prime(query.l, query.r);
    }
    const std::optional<std::string>& error = queries.error();
    require(!error || (!error->empty() && error->find('\n') == std::string::npos));  // one line

    if (size >= 8) {
        int32_t l = 0, r = 0;
        std::memcpy(&l, data, 4);
        std::memcpy(&r, data + 4, 4);
        if (l <= r) check_query(l, r);
    }
    return 0;
}
