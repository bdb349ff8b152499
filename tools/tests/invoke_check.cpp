// The checker of the toy problem of invoke_adversary (the sum of n integers), with the
// checkers' protocol: `invoke_check INPUT OUTPUT ANSWER`, exit status 0 accepted, 1 wrong
// answer, 2 wrong output format (no number, or more than one), 3 the jury's answer is
// bad; the verdict line on standard error. A fixture of tools/tests/invoke_test.py.
#include <cstdio>
#include <fstream>
#include <string>

namespace {

int verdict(int status, const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    return status;
}

bool integer(const std::string& token) {
    std::size_t k = token[0] == '-' ? 1 : 0;
    if (k == token.size() || token.size() > 20) return false;
    for (; k < token.size(); ++k)
        if (token[k] < '0' || token[k] > '9') return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return verdict(3, "FAIL usage: invoke_check INPUT OUTPUT ANSWER");
    std::ifstream output(argv[2]), answer(argv[3]);
    std::string expected, found, more;
    if (!(answer >> expected) || !integer(expected) || answer >> more)
        return verdict(3, "FAIL the jury's answer is not one integer");
    if (!(output >> found)) return verdict(2, "wrong output format expected a number, found the end of the file");
    if (!integer(found)) return verdict(2, "wrong output format expected a number, found '" + found + "'");
    if (output >> more) return verdict(2, "wrong output format extra token '" + more + "' after the answer");
    if (found != expected) return verdict(1, "wrong answer expected " + expected + ", found " + found);
    return verdict(0, "ok the sum is " + found);
}
