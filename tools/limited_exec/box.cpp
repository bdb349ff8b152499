// The box of limited_exec --box (box.h): the namespaces, the box's init and the program's
// last steps. The launcher makes the namespaces and forks the box's init; the init builds
// the root (box_root.cpp), forks the program and reaps; the program joins its cgroups,
// drops every privilege and executes. The box server (box_server.cpp) makes the same box
// without a launcher per run. Verified by tools/tests/box_test.py (what a program inside
// sees) and invoke_test.py (hostile ones).
#include "box.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/sendfile.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "box_parts.h"
#include "filter.h"

namespace {

constexpr unsigned first_box_uid = 1000000000U;
constexpr int box_namespaces = CLONE_NEWNS | CLONE_NEWPID | CLONE_NEWNET | CLONE_NEWIPC | CLONE_NEWUTS;

bool write_file(const char* path, const std::string& text) {
    int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool done = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return done;
}

// The host's path of `path` (absolute, links resolved), before the box hides the host.
std::string host_path(const Options& o, const char* option, const char* path) {
    if (path[0] != '/') fail(o, std::string(option) + " " + path + ": not an absolute path");
    char* real = realpath(path, nullptr);
    if (real == nullptr) fail_errno(o, std::string("cannot show ") + path);
    std::string found = real;
    free(real);
    return found;
}

// A sealed copy of the input in memory (a memfd): the program reads it as a file, and no
// descriptor or mount names where it lies. The copy is the judge's memory, not the run's.
int copy_input(const Options& o) {
    int from = open(o.input, O_RDONLY | O_CLOEXEC);
    if (from < 0) fail_errno(o, std::string("cannot read ") + o.input);
    int copy = memfd_create("input", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (copy < 0) fail_errno(o, "cannot copy the input");
    for (;;) {
        ssize_t n = sendfile(copy, from, nullptr, 1 << 30);
        if (n == 0) break;
        if (n < 0 && errno != EINTR) fail_errno(o, std::string("cannot copy ") + o.input);
    }
    close(from);
    if (fcntl(copy, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL) < 0 ||
        lseek(copy, 0, SEEK_SET) < 0)
        fail_errno(o, "cannot seal the input's copy");
    return copy;
}

long long microseconds(const timeval& t) {
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_usec;
}

std::string usage_text(const rusage& u) {
    return std::to_string(microseconds(u.ru_utime)) + " " + std::to_string(microseconds(u.ru_stime)) + " " +
           std::to_string(u.ru_maxrss);
}

// Every descriptor but the report's (and the standard ones when `keep_standard`) closed:
// two close_range calls, or one close per descriptor where the kernel lacks it.
void close_others(const Options& o, bool keep_standard) {
    unsigned first = keep_standard ? 3 : 0;
    auto close_from_to = [](unsigned low, unsigned high) {
        if (low > high) return;
        if (syscall(SYS_close_range, low, high, 0) == 0) return;
        for (unsigned fd = low; fd <= high && fd < 4096; ++fd) close(static_cast<int>(fd));
    };
    unsigned report = static_cast<unsigned>(o.report_fd);
    if (report < first) {
        close_from_to(first, ~0U);
    } else {
        close_from_to(first, report - 1);
        close_from_to(report + 1, ~0U);
    }
}

// The program: its cgroups (then a cgroup namespace rooted there), a session, the
// working folder, then exec_program (which calls enter_box_privileges).
[[noreturn]] void program(const Options& o) {
    const Box& box = the_box();
    for (std::size_t k = 0; k < box.cgroups.size(); ++k) {
        // "0" is the writer itself, in every pid namespace.
        if (write(box.cgroups[k], "0", 1) != 1) fail_errno(o, std::string("cannot join the cgroup ") + o.cgroups[k]);
    }
    if (unshare(CLONE_NEWCGROUP) < 0 && errno != EINVAL) fail_errno(o, "cannot make the box: cgroup namespace");
    if (setsid() < 0) fail_errno(o, "cannot start a session");
    if (chdir("/box") < 0) fail_errno(o, "cannot enter /box");
    if (box.input >= 0 && dup2(box.input, 0) < 0) fail_errno(o, "cannot read the input's copy");
    close_others(o, true);
    exec_program(o, true);
}

}  // namespace

Box& the_box() {
    static Box box;
    return box;
}

uid_t own_user(pid_t launcher, unsigned run) {
    return first_box_uid + (static_cast<unsigned>(launcher) % (1U << 22)) * 512U + run % 512U;
}

void prepare_box(const Options& o, Box& box) {
    for (const char* path : o.read_only) box.shown.emplace_back(host_path(o, "--ro", path), path);
    std::sort(box.shown.begin(), box.shown.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    if (o.input != nullptr) box.input = copy_input(o);
    for (const char* procs_file : o.cgroups) {
        int fd = open(procs_file, O_WRONLY | O_CLOEXEC);
        if (fd < 0) fail_errno(o, std::string("cannot join the cgroup ") + procs_file);
        box.cgroups.push_back(fd);
    }
}

std::string enter_user_namespace() {
    uid_t outer_uid = geteuid();
    gid_t outer_gid = getegid();
    if (unshare(CLONE_NEWUSER) < 0) return std::string("no user namespace: ") + std::strerror(errno);
    write_file("/proc/self/setgroups", "deny");
    if (!write_file("/proc/self/uid_map", std::to_string(inside_uid) + " " + std::to_string(outer_uid) + " 1") ||
        !write_file("/proc/self/gid_map", std::to_string(inside_uid) + " " + std::to_string(outer_gid) + " 1"))
        return std::string("the user namespace's map: ") + std::strerror(errno);
    return "";
}

void box_init(const Options& o, int launcher_alive) {
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) < 0) fail_errno(o, "prctl");
    if (launcher_alive >= 0) {
        pollfd alive{launcher_alive, POLLIN, 0};
        if (poll(&alive, 1, 0) != 0) _exit(127);  // the launcher is gone already
        close(launcher_alive);
    }
    // Not dumpable: no process of the box may trace it or open its /proc files.
    if (prctl(PR_SET_DUMPABLE, 0) < 0) fail_errno(o, "prctl");
    build_root(o, the_box());
    pid_t child = fork();
    if (child < 0) fail_errno(o, "cannot fork");
    if (child == 0) program(o);
    hide_command_line();
    close_others(o, false);
    int status = 0;
    rusage usage{};
    for (;;) {
        int st = 0;
        rusage ru{};
        pid_t pid = wait4(-1, &st, 0, &ru);
        if (pid < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (pid == child) {
            status = st;
            usage = ru;
            kill(-1, SIGKILL);  // every other process of the box
        }
    }
    rusage tree{};
    getrusage(RUSAGE_CHILDREN, &tree);
    report(o, "end " + std::to_string(status) + " " + usage_text(usage) + " " + usage_text(tree));
    _exit(0);
}

void run_in_box(const Options& o) {
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) < 0) fail_errno(o, "prctl");
    Box& box = the_box();
    prepare_box(o, box);
    int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    int alive[2];
    if (null < 0 || pipe2(alive, O_CLOEXEC) < 0) fail_errno(o, "cannot start the box");
    // Without a user namespace when the launcher is root; in one where the launcher's user
    // (a user of its own, when root lacks the right to mount) is `inside_uid` otherwise.
    uid_t uid = o.box_uid != 0 ? static_cast<uid_t>(o.box_uid) : own_user(getpid(), 0);
    if (geteuid() == 0 && unshare(box_namespaces) == 0) {
        box.uid = uid;
    } else {
        if (geteuid() == 0 && (setgroups(0, nullptr) < 0 || setresgid(uid, uid, uid) < 0 || setresuid(uid, uid, uid) < 0))
            fail_errno(o, "cannot become the box's user");
        std::string error = enter_user_namespace();
        if (!error.empty()) fail(o, "cannot make the box: " + error);
        if (unshare(box_namespaces) < 0) fail_errno(o, "cannot make the box: unshare");
        box.userns = true;
        box.uid = inside_uid;
    }
    pid_t child = fork();
    if (child < 0) fail_errno(o, "cannot fork the box's init");
    if (child == 0) {
        close(alive[1]);
        if (sethostname("box", 3) < 0) fail_errno(o, "cannot make the box: hostname");
        box_init(o, alive[0]);
    }
    close(alive[0]);
    report(o, "pid " + std::to_string(child));
    // Only the program holds its standard streams: their readers see their end with it.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fd != o.report_fd) dup2(null, fd);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) _exit(127);
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

void enter_box_privileges(const Options& o) {
    const Box& box = the_box();
    for (int cap = 0;; ++cap) {
        if (prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) < 0) {
            if (errno == EINVAL) break;
            fail_errno(o, "cannot drop the capability bounding set");
        }
    }
    if (!box.userns) {
        uid_t uid = box.uid;
        if (setgroups(0, nullptr) < 0 || setresgid(uid, uid, uid) < 0 || setresuid(uid, uid, uid) < 0)
            fail_errno(o, "cannot become the box's user");
    }
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[2]{};
    if (syscall(SYS_capset, &header, none) < 0) fail_errno(o, "cannot drop capabilities");
    if (prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) < 0 && errno != EINVAL)
        fail_errno(o, "cannot clear ambient capabilities");
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) < 0) fail_errno(o, "cannot forbid new privileges");
    if (filter_available()) {
        std::string error = install_filter();
        if (!error.empty()) fail(o, "cannot load the syscall filter: " + error);
    }
}
