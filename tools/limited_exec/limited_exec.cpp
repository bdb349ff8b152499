// limited_exec: starts a program under resource limits, in a fresh box when asked. Without
// a box it joins the cgroups it is given, starts a session of its own, sets the limits on
// itself, asks for SIGKILL when its parent dies, and executes the program in its own
// place, so the limits and the session are the program's (cost: one exec; with
// --supervise it forks first and stays as the program's parent, to report the program's
// own resource use). With --box the program runs in new namespaces as an unprivileged user
// under a syscall filter (box.cpp). tools/invoke starts every solution through it; its
// options and errors are checked by cases.json, the box end to end by
// tools/tests/invoke_test.py and tools/tests/box_test.py.
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "box.h"
#include "launch.h"
#include "self_check.h"

namespace {

constexpr const char* usage =
    "usage: limited_exec [--cpu SEC] [--address-space BYTES] [--file-size BYTES] [--stack BYTES]\n"
    "                    [--processes N] [--cgroup PROCS_FILE]... [--dir DIR] [--input FILE]\n"
    "                    [--report-fd FD] [--supervise] [--box [--ro PATH]... [--scratch BYTES]\n"
    "                    [--uid UID]] -- PROGRAM [ARG...]\n"
    "       limited_exec --self-check\n";

[[noreturn]] void bad_usage(const std::string& what) {
    std::fprintf(stderr, "limited_exec: %s\n%s", what.c_str(), usage);
    std::exit(2);
}

rlim_t number(std::string_view option, const char* text) {
    if (text == nullptr) bad_usage(std::string(option) + " needs a value");
    errno = 0;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text, &end, 10);
    if (*text < '0' || *text > '9' || *end != '\0' || errno == ERANGE || value >= RLIM_INFINITY)
        bad_usage(std::string(option) + ": '" + text + "' is not a count");
    return static_cast<rlim_t>(value);
}

Options parse(int argc, char** argv) {
    Options o;
    const std::pair<std::string_view, int> limits[] = {
        {"--cpu", RLIMIT_CPU}, {"--address-space", RLIMIT_AS}, {"--file-size", RLIMIT_FSIZE},
        {"--stack", RLIMIT_STACK}, {"--processes", RLIMIT_NPROC}};
    int k = 1;
    for (; k < argc; ++k) {
        std::string_view arg = argv[k];
        const char* value = k + 1 < argc ? argv[k + 1] : nullptr;
        bool known = false;
        for (const auto& [name, resource] : limits) {
            if (arg == name) {
                o.limits.push_back({name, resource, number(arg, value)});
                known = true;
            }
        }
        std::vector<const char*>* paths = arg == "--cgroup" ? &o.cgroups : arg == "--ro" ? &o.read_only : nullptr;
        const char** path = arg == "--dir" ? &o.dir : arg == "--input" ? &o.input : nullptr;
        if (arg == "--") {
            ++k;
            break;
        } else if (known) {
            ++k;
        } else if ((paths != nullptr || path != nullptr) && value != nullptr) {
            if (paths != nullptr) paths->push_back(value);
            if (path != nullptr) *path = value;
            ++k;
        } else if (arg == "--report-fd") {
            rlim_t fd = number(arg, value);
            if (fd > 1024) bad_usage("--report-fd: '" + std::string(value) + "' is not a descriptor");
            o.report_fd = static_cast<int>(fd);
            ++k;
        } else if (arg == "--scratch") {
            o.scratch = number(arg, value);
            ++k;
        } else if (arg == "--uid") {
            o.box_uid = number(arg, value);
            if (o.box_uid == 0 || o.box_uid >= 0xffffffffULL) bad_usage("--uid: '" + std::string(value) + "' is not a user");
            ++k;
        } else if (arg == "--supervise") {
            o.supervise = true;
        } else if (arg == "--box") {
            o.box = true;
        } else if (paths != nullptr || path != nullptr) {
            bad_usage(std::string(arg) + " needs a value");
        } else {
            bad_usage("unknown option '" + std::string(arg) + "'");
        }
    }
    if (k >= argc) bad_usage("no PROGRAM after --");
    if (o.box && (o.supervise || o.dir != nullptr)) bad_usage("--box runs in its own folder, without --supervise or --dir");
    o.program = argv + k;
    return o;
}

// Without a box: session, death with the parent, folder, then the program.
[[noreturn]] void start(const Options& o) {
    if (setsid() < 0) fail_errno(o, "cannot start a session");
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) < 0) fail_errno(o, "prctl");
    if (o.dir != nullptr && chdir(o.dir) < 0) fail_errno(o, std::string("cannot enter ") + o.dir);
    exec_program(o, false);
}

long long microseconds(const timeval& t) {
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_usec;
}

// A launcher started by vfork (posix_spawn) shares its starter's memory until its exec, and
// the kernel's peak resident count of a process (ru_maxrss) keeps what it had before the
// exec: a large starter would count for every program. A child forked from the small
// launcher starts from the launcher's count instead. The launcher reports "pid PID" at the
// fork and "end STATUS USER_US SYSTEM_US MAXRSS_KIB" when the program has ended.
[[noreturn]] void supervise(const Options& o) {
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) < 0) fail_errno(o, "prctl");
    pid_t child = fork();
    if (child < 0) fail_errno(o, "cannot fork");
    if (child == 0) start(o);
    // Only the program holds its standard streams: their readers see their end with it.
    int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    for (int fd = 0; fd <= 2 && null >= 0; ++fd) {
        if (fd != o.report_fd) dup2(null, fd);
    }
    report(o, "pid " + std::to_string(child));
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) fail_errno(o, "cannot wait");
    }
    report(o, "end " + std::to_string(status) + " " + std::to_string(microseconds(usage.ru_utime)) + " " +
                  std::to_string(microseconds(usage.ru_stime)) + " " + std::to_string(usage.ru_maxrss));
    _exit(0);
}

}  // namespace

void join_cgroups(const Options& o) {
    for (const char* procs_file : o.cgroups) {
        int fd = open(procs_file, O_WRONLY | O_CLOEXEC);
        // "0" is the writer itself, in every pid namespace.
        if (fd < 0 || write(fd, "0", 1) != 1) fail_errno(o, std::string("cannot join the cgroup ") + procs_file);
        close(fd);
    }
}

void report(const Options& o, const std::string& text) {
    std::string line = text + "\n";
    if (write(o.report_fd, line.data(), line.size()) < 0) {
        // Nothing more to do: the exit status still tells what happened.
    }
}

void fail(const Options& o, const std::string& what) {
    report(o, "limited_exec: " + what);
    _exit(127);
}

void fail_errno(const Options& o, const std::string& what) {
    fail(o, what + ": " + std::strerror(errno));
}

void exec_program(const Options& o, bool in_box) {
    if (!in_box) join_cgroups(o);
    if (o.input != nullptr) {
        int fd = open(in_box ? box_input_path : o.input, O_RDONLY | O_CLOEXEC);
        if (fd < 0 || dup2(fd, 0) < 0) fail_errno(o, std::string("cannot read ") + o.input);
        close(fd);
    }
    for (const auto& [option, resource, soft] : o.limits) {
        // Past the soft CPU limit the kernel sends SIGXCPU each second, at the hard one SIGKILL.
        rlimit limit{soft, resource == RLIMIT_CPU ? soft + 1 : soft};
        if (setrlimit(resource, &limit) < 0) fail_errno(o, "cannot set " + std::string(option));
    }
    if (in_box) enter_box_privileges(o);
    execvp(o.program[0], o.program);
    fail_errno(o, std::string("cannot run ") + o.program[0]);
}

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--self-check") return self_check();
    Options o = parse(argc, argv);
    if (o.report_fd != 2 && fcntl(o.report_fd, F_SETFD, FD_CLOEXEC) < 0)
        fail_errno(o, "--report-fd " + std::to_string(o.report_fd));
    if (o.box) run_in_box(o);
    if (o.supervise) {
        join_cgroups(o);
        Options joined = o;
        joined.cgroups.clear();
        supervise(joined);
    }
    start(o);
}
