// fcmp: compares the output with the jury answer line by line, byte for byte (only a CR
// before LF is dropped; one more space is a difference). testlib 0.9.41's standard checker
// of that name, message for message. O(total size); a line at a time in memory.
// Verified by the fcmp rows of testlib/tests/std_checkers.json.
#include <string>

#include "lines.h"
#include "testlib.h"

int main(int argc, char* argv[]) {
    registerTestlibCmd(argc, argv);
    check_lines([](const std::string& expected, const std::string& found) { return expected == found; });
}
