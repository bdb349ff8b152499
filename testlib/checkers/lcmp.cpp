// lcmp: compares the output with the jury answer line by line, each line as its list of
// words (split at blanks: spacing inside a line does not matter, line breaks do).
// testlib 0.9.41's standard checker of that name, message for message; the success message
// of a single line shows the output's own spacing. O(total size); a line at a time.
// Verified by the lcmp rows of testlib/tests/std_checkers.json.
#include <string>
#include <vector>

#include "lines.h"
#include "testlib.h"

namespace {

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> list;
    std::string word;
    for (const char c : line + ' ') {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!word.empty()) list.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return list;
}

}  // namespace

int main(int argc, char* argv[]) {
    registerTestlibCmd(argc, argv);
    check_lines([](const std::string& expected, const std::string& found) { return words(expected) == words(found); });
}
