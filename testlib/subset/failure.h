// The subset's failure report, shared by every part: a failed check ends the run with
// "FAIL message" on standard error (coloured on a terminal, position markers shown as
// parentheses) and exit status 3; in-process users can take it as an exception instead.
// Also the display rule of quoted values in messages. O(message) per failure.
#ifndef TESTLIB_SUBSET_FAILURE_H
#define TESTLIB_SUBSET_FAILURE_H

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

namespace testlib_subset {

// A failed check as an exception, for code that runs the subset in-process many times (the
// fuzzing harness sets throw_on_fail); programs never see it.
struct failure {
    std::string message;
};
inline bool throw_on_fail = false;
// Set once a failure or the validator's end-of-run check is ending the process: a failure
// raised from an exit handler ends it at once instead of calling exit again.
inline bool run_ending = false;

// A failure message as testlib prints it: trimmed of blanks at both ends; when it holds
// exactly one 0x0B and, after it, exactly one 0x11 (the markers that enclose position items),
// those two show as "(" and ")", otherwise every byte stays as it is.
inline std::string shown_message(const std::string& message) {
    const size_t first = message.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    std::string text = message.substr(first, message.find_last_not_of(' ') - first + 1);
    const size_t open = text.find('\x0B');
    const size_t close = text.find('\x11');
    if (open < close && close != std::string::npos && text.find('\x0B', open + 1) == std::string::npos &&
        text.find('\x11', close + 1) == std::string::npos) {
        text[open] = '(';
        text[close] = ')';
    }
    return text;
}

// The whole report on standard error: "FAIL ", the message, a line end; on a terminal with
// testlib's colour escapes around them.
inline std::string failure_report(const std::string& message, bool terminal) {
    if (!terminal) return "FAIL " + shown_message(message) + "\n";
    return "\033[1;31mFAIL \033[0m\033[0m" + shown_message(message) + "\033[0m\n\033[0m";
}

// Ends the run as testlib does on a failed check: the report, exit status 3. Every failure
// of the subset, generator and validator side alike, ends here with its full message.
[[noreturn]] inline void fail(const std::string& message) {
    if (throw_on_fail) throw failure{shown_message(message)};
    const bool in_exit_handler = run_ending;
    run_ending = true;
    std::cout.flush();
    const std::string report = failure_report(message, isatty(2) != 0);
    std::cerr.write(report.data(), static_cast<std::streamsize>(report.size()));
    std::cerr.flush();
    if (in_exit_handler) std::_Exit(3);
    std::exit(3);
}

// A value as messages show it: whole up to 64 characters, else its first 30 and last 31.
inline std::string shown(std::string text) {
    std::replace(text.begin(), text.end(), '\0', '~');
    if (text.size() <= 64) return text;
    return text.substr(0, 30) + "..." + text.substr(text.size() - 31);
}

}  // namespace testlib_subset

#endif
