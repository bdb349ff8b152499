// hcmp: one integer of any length, compared as text: "0", or an optional '-' and digits
// without a leading zero. testlib 0.9.41's standard checker of that name, message for
// message, its checks in testlib's order (the output's token read, the answer's form, a
// second answer token, the output's form, equality). O(token size).
// Verified by the hcmp rows of testlib/tests/std_checkers.json.
#include <string>

#include "testlib.h"

namespace {

bool is_integer(const std::string& text) {
    if (text == "0") return true;
    const size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    if (first == text.size() || text[first] < '1' || text[first] > '9') return false;
    return text.find_first_not_of("0123456789", first) == std::string::npos;
}

}  // namespace

int main(int argc, char* argv[]) {
    registerTestlibCmd(argc, argv);
    const std::string expected = ans.readToken();
    const std::string found = ouf.readToken();
    if (!is_integer(expected)) quitf(_fail, "%s is not a valid integer", compress(expected).c_str());
    if (!ans.seekEof()) quitf(_fail, "expected exactly one token in the answer file");
    if (!is_integer(found)) quitf(_pe, "%s is not a valid integer", compress(found).c_str());
    if (expected != found) quitf(_wa, "expected '%s', found '%s'", compress(expected).c_str(), compress(found).c_str());
    quitf(_ok, "answer is '%s'", compress(expected).c_str());
}
