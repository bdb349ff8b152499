// The solvers' shared command line. A file argument replaces the process's standard input
// (open, then dup2 onto descriptor 0) before anything is read, so the readers, their
// buffering and their speed are the same for a file, a pipe and a terminal.
#include "command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "strict_tokens.h"

namespace {

// The example input as the argument of printf in single quotes.
std::string printf_argument(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\\' || c == '%') {
            // Both are special to printf, and doubled each prints as itself: "50%" becomes "50%%".
            // A line end becomes the two characters backslash and n, which printf turns back into
            // a line end, so the example stays on one shell line.
            escaped += {c, c};
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Writes "NAME: what" and a short usage line on standard error, then gives 2, the status the usage
// text promises for a bad command line.
int usage_error(const ProgramHelp& help, std::string_view what) {
    std::cerr << help.name << ": " << what << '\n'
              << "usage: " << help.name << " [FILE]; '" << help.name << " --help' tells more\n";
    return 2;
}

// Opens `path` as standard input; the reason when it cannot be.
std::optional<std::string> open_as_stdin(const char* path) {
    // O_CLOEXEC keeps the descriptor from passing to programs started by exec.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    struct stat status {};
    // A directory can open read-only but cannot be read as input, so it is refused as EISDIR. When
    // fstat fails, the zeroed status is not a directory, so fstat's errno is the reason given.
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        const int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
        ::close(fd);
        return std::strerror(error);
    }
    // If standard input was closed, open already returned descriptor 0; then no dup2 is needed,
    // and closing it would lose the input.
    if (fd != STDIN_FILENO) {
        const bool moved = ::dup2(fd, STDIN_FILENO) == STDIN_FILENO;
        // errno is saved before close, which could overwrite it.
        const int error = errno;
        ::close(fd);
        if (!moved) return std::strerror(error);
    }
    return std::nullopt;
}

}  // namespace

std::string usage_text(const ProgramHelp& help) {
    std::string text;
    text += "usage: ";
    text += help.name;
    text += " [FILE]\n";
    text += help.answers;
    text += "\n\nInput, from FILE, or from standard input when FILE is absent or '-':\n";
    text += help.format;
    text += "\n\nExit status: 0 on success; 1 when the input cannot be answered (one line on\n"
            "standard error says why); 2 on a bad command line or a file that cannot be opened.\n"
            "\nExample:\n  $ printf '";
    text += printf_argument(help.example_input);
    text += "' | ";
    text += help.name;
    text += '\n';
    // Each line of the example output is indented by two spaces. A final line end adds no empty
    // line, and a last line without one still ends with one.
    for (std::string_view rest = help.example_output; !rest.empty();) {
        const std::size_t line_end = rest.find('\n');
        text += "  ";
        text += rest.substr(0, line_end);
        text += '\n';
        rest = line_end == std::string_view::npos ? std::string_view() : rest.substr(line_end + 1);
    }
    return text;
}

std::optional<int> take_input(int argc, const char* const* argv, const ProgramHelp& help) {
    const char* file = nullptr;
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A lone "-" is too short to be an option and is taken as the file, meaning standard
        // input; after "--", every argument is a file.
        if (!options_end && arg.size() > 1 && arg[0] == '-') {
            if (arg == "-h" || arg == "--help") {
                std::cout << usage_text(help) << std::flush;
                // Help gives status 0, or 1 if standard output has failed.
                return std::cout ? 0 : fail(help.name, "cannot write the usage");
            }
            if (arg == "--") {
                options_end = true;
                continue;
            }
            return usage_error(help, "unknown option '" + quote_token(arg) + "'");
        }
        if (file != nullptr) return usage_error(help, "extra argument '" + quote_token(arg) + "' (one FILE at most)");
        file = argv[i];
    }

    if (file != nullptr && std::string_view(file) != "-") {
        if (const std::optional<std::string> reason = open_as_stdin(file)) {
            std::cerr << help.name << ": cannot open " << printable(file) << ": " << *reason << '\n';
            return 2;
        }
    } else if (::isatty(STDIN_FILENO)) {
        std::cerr << help.name << ": reading " << help.reads << " from standard input (end with Ctrl-D; '"
                  << help.name << " --help' tells more)\n";
    }
    return std::nullopt;
}

int fail(std::string_view program, std::string_view message) {
    std::cerr << program << ": " << message << '\n';
    return 1;
}
