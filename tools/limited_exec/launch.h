// What limited_exec was asked to do, and the one way its parts report to tools/invoke: one
// line per fact on the report descriptor ("pid PID", "end ...", "limited_exec: what
// failed"). Shared by the launcher (limited_exec.cpp), the box (box.cpp) and the syscall
// filter (filter.cpp).
#ifndef LIMITED_EXEC_LAUNCH_H
#define LIMITED_EXEC_LAUNCH_H

#include <sys/resource.h>

#include <string>
#include <string_view>
#include <vector>

struct Options {
    struct Limit {
        std::string_view option;
        int resource;
        rlim_t soft;  // the hard limit is the same, one second more for the CPU
    };
    std::vector<Limit> limits;
    std::vector<const char*> cgroups;    // cgroup.procs files the program joins
    std::vector<const char*> read_only;  // paths the box shows read-only where they lie
    const char* dir = nullptr;           // the working folder (without a box)
    const char* input = nullptr;         // the file the program reads as standard input
    int report_fd = 2;
    bool supervise = false;
    bool box = false;
    unsigned long long box_uid = 0;      // the program's user when the launcher is root (0: chosen)
    unsigned long long scratch = 64ULL << 20;  // bytes of the box's working folder, /tmp and /dev/shm
    char** program = nullptr;
};

// One line on the report descriptor (or standard error).
void report(const Options& o, const std::string& text);

// A failure before the program runs: "limited_exec: WHAT" on the report descriptor, exit
// status 127.
[[noreturn]] void fail(const Options& o, const std::string& what);

// The same, with strerror(errno) after WHAT.
[[noreturn]] void fail_errno(const Options& o, const std::string& what);

// Moves the calling process into the cgroups of `o`.
void join_cgroups(const Options& o);

// The program's side of every run: joins the cgroups, takes its input, sets the limits and
// executes the program (the box has dropped every privilege before).
[[noreturn]] void exec_program(const Options& o, bool in_box);

#endif
