// testlib 0.9.41's verdicts and how a run reports one: the prefix on standard error, the
// exit status, the colour on a terminal, and the report file of a checker (the message
// alone, or the XML form of -appes). O(message length).
// Verified end to end by the probe checker (testlib/tests/reference_runs/).
#ifndef TESTLIB_SUBSET_VERDICTS_H
#define TESTLIB_SUBSET_VERDICTS_H

#include <string>

#include "messages.h"

// A fixed underlying type: _pc(k) results beyond _partially are values of it.
enum TResult : int { _ok = 0, _wa = 1, _pe = 2, _fail = 3, _dirt = 4, _points = 5, _unexpected_eof = 8, _partially = 16 };
#define _pc(exitCode) (TResult(_partially + (exitCode)))

// What a stream holds: the test input, the contestant's output, the jury answer.
enum TMode { _input, _output, _answer };

namespace testlib_subset {

struct Verdict {
    bool known = true;
    std::string prefix;      // on standard error before the message
    const char* colour;      // ANSI colour of the prefix on a terminal
    int exit_code;
    std::string outcome;     // the XML report's outcome
    std::string xml_extra;   // more attributes of the XML result element
};

// The verdict of a result code; `known` is false for codes testlib has no verdict for.
// _dirt reports as wrong output format with exit status 2.
inline Verdict verdict_of(TResult result) {
    switch (result) {
        case _ok: return {true, "ok ", "1;32", 0, "accepted", ""};
        case _wa: return {true, "wrong answer ", "1;31", 1, "wrong-answer", ""};
        case _pe: return {true, "wrong output format ", "1;31", 2, "presentation-error", ""};
        case _dirt: return {true, "wrong output format ", "1;36", 2, "presentation-error", ""};
        case _fail: return {true, "FAIL ", "1;31", 3, "fail", ""};
        case _points: return {true, "points ", "1;33", 7, "points", ""};
#ifdef ENABLE_UNEXPECTED_EOF
        case _unexpected_eof: return {true, "unexpected eof ", "1;36", 8, "unexpected-eof", ""};
#endif
        default: break;
    }
    if (result >= _partially) {
        const std::string k = std::to_string(result - _partially);
        return {true, "partially correct (" + k + ") ", "1;33", result - _partially, "partially-correct",
                " pctype = \"" + k + "\""};
    }
    return {false, "", "", 3, "", ""};
}

// What standard error gets: prefix, message and a line end, with testlib's colour escapes
// on a terminal; with a report file only a line end and a pointer to the file.
inline std::string error_report(const Verdict& verdict, const std::string& message, bool to_file, bool terminal) {
    const std::string reset = terminal ? "\033[0m" : "";
    if (to_file) return "\n" + reset + "See file to check exit message\n";
    if (!terminal) return verdict.prefix + message + "\n";
    return "\033[" + std::string(verdict.colour) + "m" + verdict.prefix + reset + reset + message + reset + "\n" + reset;
}

// The XML report of -appes: bytes & < > " escaped, bytes 0x00-0x1F as '.'.
inline std::string xml_report(const Verdict& verdict, const std::string& message) {
    std::string text = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome = \"" + verdict.outcome + "\"" +
                       verdict.xml_extra + ">";
    for (const char c : message) {
        if (c == '&') {
            text += "&amp;";
        } else if (c == '<') {
            text += "&lt;";
        } else if (c == '>') {
            text += "&gt;";
        } else if (c == '"') {
            text += "&quot;";
        } else if (c >= 0 && c <= 31) {
            text += '.';
        } else {
            text += c;
        }
    }
    return text + "</result>\n";
}

}  // namespace testlib_subset

#endif
