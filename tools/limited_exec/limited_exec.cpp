// limited_exec: starts a program under resource limits. It joins the cgroups it is given,
// starts a session of its own, sets the limits on itself, asks for SIGKILL when its parent
// dies, and then executes the program in its own place, so the limits and the session are
// the program's. Cost: one exec. With --supervise it forks first and stays as the
// program's parent, to report the program's own resource use (below). tools/invoke starts
// every solution through it; verified end to end by tools/tests/invoke_test.py.
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* usage =
    "usage: limited_exec [--cpu SEC] [--address-space BYTES] [--file-size BYTES] [--stack BYTES]\n"
    "                    [--processes N] [--cgroup PROCS_FILE]... [--dir DIR] [--report-fd FD]\n"
    "                    [--supervise] -- PROGRAM [ARG...]\n";

struct Options {
    struct Limit {
        std::string_view option;
        int resource;
        rlim_t soft;  // the hard limit is the same, one second more for the CPU
    };
    std::vector<Limit> limits;
    std::vector<const char*> cgroups;
    const char* dir = nullptr;
    int report_fd = 2;
    bool supervise = false;
    char** program = nullptr;
};

void report(const Options& o, const std::string& text) {
    std::string line = text + "\n";
    if (write(o.report_fd, line.data(), line.size()) < 0) {
        // Nothing more to do: the exit status still tells what happened.
    }
}

// A failure before the program runs: one line on the report descriptor, exit status 127.
[[noreturn]] void fail(const Options& o, const std::string& what) {
    report(o, "limited_exec: " + what);
    _exit(127);
}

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
        if (arg == "--") {
            ++k;
            break;
        } else if (known) {
            ++k;
        } else if (arg == "--cgroup" && value != nullptr) {
            o.cgroups.push_back(value);
            ++k;
        } else if (arg == "--dir" && value != nullptr) {
            o.dir = value;
            ++k;
        } else if (arg == "--report-fd") {
            rlim_t fd = number(arg, value);
            if (fd > 1024) bad_usage("--report-fd: '" + std::string(value) + "' is not a descriptor");
            o.report_fd = static_cast<int>(fd);
            ++k;
        } else if (arg == "--supervise") {
            o.supervise = true;
        } else if (arg == "--cgroup" || arg == "--dir") {
            bad_usage(std::string(arg) + " needs a value");
        } else {
            bad_usage("unknown option '" + std::string(arg) + "'");
        }
    }
    if (k >= argc) bad_usage("no PROGRAM after --");
    o.program = argv + k;
    return o;
}

void join_cgroup(const Options& o, const char* procs_file) {
    int fd = open(procs_file, O_WRONLY | O_CLOEXEC);
    std::string pid = std::to_string(getpid());
    if (fd < 0 || write(fd, pid.data(), pid.size()) != static_cast<ssize_t>(pid.size()))
        fail(o, std::string("cannot join the cgroup ") + procs_file + ": " + std::strerror(errno));
    close(fd);
}

// The program's side: session, death with the parent, folder, limits, then the program.
[[noreturn]] void start(const Options& o) {
    if (setsid() < 0) fail(o, std::string("cannot start a session: ") + std::strerror(errno));
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) < 0) fail(o, std::string("prctl: ") + std::strerror(errno));
    if (o.dir != nullptr && chdir(o.dir) < 0)
        fail(o, std::string("cannot enter ") + o.dir + ": " + std::strerror(errno));
    for (const auto& [option, resource, soft] : o.limits) {
        // Past the soft CPU limit the kernel sends SIGXCPU each second, at the hard one SIGKILL.
        rlimit limit{soft, resource == RLIMIT_CPU ? soft + 1 : soft};
        if (setrlimit(resource, &limit) < 0)
            fail(o, "cannot set " + std::string(option) + ": " + std::strerror(errno));
    }
    execvp(o.program[0], o.program);
    fail(o, std::string("cannot run ") + o.program[0] + ": " + std::strerror(errno));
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
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) < 0) fail(o, std::string("prctl: ") + std::strerror(errno));
    pid_t child = fork();
    if (child < 0) fail(o, std::string("cannot fork: ") + std::strerror(errno));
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
        if (errno != EINTR) fail(o, std::string("cannot wait: ") + std::strerror(errno));
    }
    report(o, "end " + std::to_string(status) + " " + std::to_string(microseconds(usage.ru_utime)) + " " +
                  std::to_string(microseconds(usage.ru_stime)) + " " + std::to_string(usage.ru_maxrss));
    _exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    Options o = parse(argc, argv);
    if (o.report_fd != 2 && fcntl(o.report_fd, F_SETFD, FD_CLOEXEC) < 0)
        fail(o, "--report-fd " + std::to_string(o.report_fd) + ": " + std::strerror(errno));
    for (const char* procs_file : o.cgroups) join_cgroup(o, procs_file);
    if (o.supervise) supervise(o);
    start(o);
}
