// The command line that every solver shares: `PROGRAM [FILE]`, `PROGRAM -h|--help`, and the
// one form of its error lines. Verified end to end by tests/command_line.json and
// tests/command_line_test.py (--help and the terminal hint).
#pragma once

#include <optional>
#include <string>
#include <string_view>

// What a solver tells about itself in its usage text.
struct ProgramHelp {
    std::string_view name;            // the program's name, as messages start
    std::string_view answers;         // what it prints, in a sentence or two
    std::string_view reads;           // what its input holds, for the terminal hint ("the tests")
    std::string_view format;          // the input format
    std::string_view example_input;   // an input, with its line ends
    std::string_view example_output;  // what the program prints for it
};

// The usage text that --help prints: synopsis, what the program answers, its input and
// exit statuses, and the example as a shell line.
std::string usage_text(const ProgramHelp& help);

// Takes a solver's arguments. `-h`/`--help` prints the usage on standard output and gives 0;
// an unknown option, a second file or a file that cannot be opened is reported on standard
// error and gives 2. Otherwise the input is ready on standard input: FILE (any argument
// that does not start with '-', the lone "-" meaning standard input itself, or any argument
// after "--") is opened in its place, so that every reader reads standard input whatever
// the source. When the input is a terminal, a one-line hint says so on standard error.
// Returns the exit status to end with, or nothing to go on.
std::optional<int> take_input(int argc, const char* const* argv, const ProgramHelp& help);

// Writes "PROGRAM: message" and a line end on standard error; returns 1, the exit status
// of a run that ends on bad input or a failed write.
int fail(std::string_view program, std::string_view message);
