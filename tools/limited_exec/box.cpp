// The box of limited_exec --box (box.h): the launcher makes the namespaces and forks the
// box's init; the init builds the root, forks the program and reaps; the program joins its
// cgroups, drops every privilege and executes. The root is built on a small tmpfs pivoted
// in place of the old root, every bind of a host path made read-only and the old root
// detached at the end, so that no path of the host is left inside. Cost: a few dozen
// syscalls, under a millisecond beside the fork and exec. Verified by
// tools/tests/box_test.py (what a program inside sees) and invoke_test.py (hostile ones).
#include "box.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <grp.h>
#include <cstdlib>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "filter.h"

const char* const box_input_path = "/input";

namespace {

// The program's user when the launcher is root: one of its own per run, far above the
// users of a system (a process of the box cannot be told from nor reach a process of
// another box by its user).
constexpr unsigned long long first_box_uid = 1000000000ULL;
// The program's user inside a user namespace.
constexpr uid_t inside_uid = 1000;

// The system's folders, shown read-only (a symbolic link stays a link).
constexpr const char* system_paths[] = {"/usr", "/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32", "/etc"};
constexpr const char* devices[] = {"null", "zero", "full", "random", "urandom"};
constexpr const char* old_root = "/.old";
constexpr const char* scratch_root = "/.scratch";

struct Box {
    bool userns = false;
    uid_t uid = 0;  // the program's user, as the box's init names it
    // What the box shows: (the host's path, links resolved; the path inside), sorted by the
    // inside path; and the input's host path.
    std::vector<std::pair<std::string, std::string>> shown;
    std::string input;
    std::vector<int> cgroups;  // the run's cgroup.procs files, opened before the host is hidden
};

bool write_file(const char* path, const std::string& text) {
    int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool done = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return done;
}

constexpr int other_namespaces = CLONE_NEWNS | CLONE_NEWPID | CLONE_NEWNET | CLONE_NEWIPC | CLONE_NEWUTS;

// The namespaces, for the launcher's next child: without a user namespace when the
// launcher is root, else in one where the launcher's user (a box user of its own, when
// root lacks the right to mount) is `inside_uid`.
void enter_namespaces(const Options& o, Box& box) {
    uid_t uid = static_cast<uid_t>(o.box_uid != 0 ? o.box_uid : first_box_uid + static_cast<unsigned>(getpid()));
    if (geteuid() == 0) {
        if (unshare(other_namespaces) == 0) {
            box.uid = uid;
            return;
        }
        if (errno != EPERM) fail_errno(o, "cannot make the box: unshare");
        if (setgroups(0, nullptr) < 0 || setresgid(uid, uid, uid) < 0 || setresuid(uid, uid, uid) < 0)
            fail_errno(o, "cannot become the box's user");
    }
    uid_t outer_uid = geteuid();
    gid_t outer_gid = getegid();
    if (unshare(CLONE_NEWUSER) < 0) fail_errno(o, "cannot make the box: no user namespace");
    write_file("/proc/self/setgroups", "deny");
    if (!write_file("/proc/self/uid_map", std::to_string(inside_uid) + " " + std::to_string(outer_uid) + " 1") ||
        !write_file("/proc/self/gid_map", std::to_string(inside_uid) + " " + std::to_string(outer_gid) + " 1"))
        fail_errno(o, "cannot make the box: the user namespace's map");
    if (unshare(other_namespaces) < 0) fail_errno(o, "cannot make the box: unshare");
    box.userns = true;
    box.uid = inside_uid;
}

// ---- the root -----------------------------------------------------------------------------

struct Root {
    const Options& o;
    std::vector<std::string> shown;  // folders shown whole: nothing inside needs a bind of its own

    void must(bool ok, const std::string& what) const {
        if (!ok) fail_errno(o, "cannot make the box: " + what);
    }

    // The folders leading to `path` (inside the new root), made as needed.
    void make_parents(const std::string& path) const {
        for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
            std::string folder = path.substr(0, slash);
            must(mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST, "mkdir " + folder);
        }
    }

    bool covered(const std::string& path) const {
        return std::any_of(shown.begin(), shown.end(), [&](const std::string& folder) {
            return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                                      path[folder.size()] == '/');
        });
    }

    // Binds the host's `from` (a path under the old root) at `to`, read-only: its flags
    // that a user namespace locks are kept, nosuid and nodev added.
    void bind_read_only(const std::string& from, const std::string& to) const {
        struct stat st{};
        must(stat(from.c_str(), &st) == 0, "stat " + from.substr(std::strlen(old_root)));
        make_parents(to);
        if (S_ISDIR(st.st_mode)) {
            must(mkdir(to.c_str(), 0755) == 0 || errno == EEXIST, "mkdir " + to);
        } else {
            int fd = open(to.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0444);
            must(fd >= 0, "create " + to);
            close(fd);
        }
        must(mount(from.c_str(), to.c_str(), nullptr, MS_BIND, nullptr) == 0, "bind " + to);
        struct statvfs vfs{};
        must(statvfs(to.c_str(), &vfs) == 0, "statvfs " + to);
        unsigned long flags = MS_REMOUNT | MS_BIND | MS_RDONLY | MS_NOSUID | MS_NODEV;
        const std::pair<unsigned long, unsigned long> locked[] = {
            {ST_NOEXEC, MS_NOEXEC}, {ST_NOATIME, MS_NOATIME}, {ST_NODIRATIME, MS_NODIRATIME}, {ST_RELATIME, MS_RELATIME}};
        for (const auto& [from_flag, to_flag] : locked) {
            if (vfs.f_flag & from_flag) flags |= to_flag;
        }
        must(mount(nullptr, to.c_str(), nullptr, flags, nullptr) == 0, "read-only " + to);
    }

    void show_system(const char* path) {
        std::string from = std::string(old_root) + path;
        struct stat st{};
        if (lstat(from.c_str(), &st) < 0) return;
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            ssize_t n = readlink(from.c_str(), target, sizeof target - 1);
            must(n >= 0, std::string("readlink ") + path);
            target[n] = '\0';
            must(symlink(target, path) == 0, std::string("symlink ") + path);
        } else if (S_ISDIR(st.st_mode)) {
            bind_read_only(from, path);
        } else {
            return;
        }
        shown.emplace_back(path);
    }

    void show(const std::string& from, const std::string& to) {
        if (covered(to)) return;
        bind_read_only(std::string(old_root) + from, to);
        struct stat st{};
        if (stat(to.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) shown.push_back(to);
    }

    // The working folder, /tmp and /dev/shm: folders of one tmpfs, so that one cap holds
    // for all three together.
    void make_scratch(const Box& box) const {
        std::string options = "size=" + std::to_string(o.scratch) + ",nr_inodes=16384,mode=755";
        must(mkdir(scratch_root, 0700) == 0, "mkdir scratch");
        must(mount("scratch", scratch_root, "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0, "scratch tmpfs");
        const std::pair<const char*, const char*> parts[] = {{"/box", "box"}, {"/tmp", "tmp"}, {"/dev/shm", "shm"}};
        for (const auto& [to, name] : parts) {
            std::string from = std::string(scratch_root) + "/" + name;
            must(mkdir(from.c_str(), 0755) == 0, "mkdir " + from);
            if (std::strcmp(name, "box") == 0) {
                must(chown(from.c_str(), box.uid, box.uid) == 0, "chown " + from);
            } else {
                must(chmod(from.c_str(), 01777) == 0, "chmod " + from);
            }
            make_parents(to);
            must(mkdir(to, 0755) == 0 || errno == EEXIST, std::string("mkdir ") + to);
            must(mount(from.c_str(), to, nullptr, MS_BIND, nullptr) == 0, std::string("bind ") + to);
        }
    }

    void make_devices() const {
        must(mkdir("/dev", 0755) == 0, "mkdir /dev");
        for (const char* name : devices) {
            std::string to = std::string("/dev/") + name;
            int fd = open(to.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
            must(fd >= 0, "create " + to);
            close(fd);
            must(mount((std::string(old_root) + to).c_str(), to.c_str(), nullptr, MS_BIND, nullptr) == 0, "bind " + to);
        }
        const std::pair<const char*, const char*> links[] = {
            {"/proc/self/fd", "/dev/fd"}, {"/proc/self/fd/0", "/dev/stdin"},
            {"/proc/self/fd/1", "/dev/stdout"}, {"/proc/self/fd/2", "/dev/stderr"}};
        for (const auto& [target, link] : links) must(symlink(target, link) == 0, std::string("symlink ") + link);
    }

    void build(const Box& box) {
        umask(0);
        must(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0, "private mounts");
        must(mount("box", "/tmp", "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,nr_inodes=4096,mode=755") == 0, "root tmpfs");
        must(mkdir("/tmp/.old", 0700) == 0, "mkdir old root");
        must(syscall(SYS_pivot_root, "/tmp", "/tmp/.old") == 0, "pivot_root");
        must(chdir("/") == 0, "chdir /");
        for (const char* path : system_paths) show_system(path);
        make_devices();
        make_scratch(box);
        // /proc of the box's own processes; where it cannot be mounted (a user namespace
        // under a masked /proc) the box goes without, and --self-check says so.
        must(mkdir("/proc", 0555) == 0, "mkdir /proc");
        mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr);
        // The given paths last: one under /tmp lies in the box's own /tmp.
        for (const auto& [from, to] : box.shown) show(from, to);
        if (!box.input.empty()) bind_read_only(std::string(old_root) + box.input, box_input_path);
        must(umount2(scratch_root, MNT_DETACH) == 0 && rmdir(scratch_root) == 0, "detach scratch");
        must(umount2(old_root, MNT_DETACH) == 0 && rmdir(old_root) == 0, "detach the old root");
        must(mount(nullptr, "/", nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0,
             "read-only root");
        umask(022);
    }
};

long long microseconds(const timeval& t) {
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_usec;
}

std::string usage_text(const rusage& u) {
    return std::to_string(microseconds(u.ru_utime)) + " " + std::to_string(microseconds(u.ru_stime)) + " " +
           std::to_string(u.ru_maxrss);
}

// Every descriptor but the report's (and the standard ones when `keep_standard`) closed.
void close_others(const Options& o, bool keep_standard) {
    for (int fd = keep_standard ? 3 : 0; fd < 1024; ++fd) {
        if (fd != o.report_fd) close(fd);
    }
}

Box the_box;

// The program: its cgroups (then a cgroup namespace rooted there), a session, the
// working folder, then exec_program (which calls enter_box_privileges).
[[noreturn]] void program(const Options& o) {
    for (std::size_t k = 0; k < the_box.cgroups.size(); ++k) {
        // "0" is the writer itself, in every pid namespace.
        if (write(the_box.cgroups[k], "0", 1) != 1)
            fail_errno(o, std::string("cannot join the cgroup ") + o.cgroups[k]);
    }
    if (unshare(CLONE_NEWCGROUP) < 0 && errno != EINVAL)
        fail_errno(o, "cannot make the box: cgroup namespace");
    if (setsid() < 0) fail_errno(o, "cannot start a session");
    if (chdir("/box") < 0) fail_errno(o, "cannot enter /box");
    close_others(o, true);
    exec_program(o, true);
}

// The box's init (process 1): builds the root, starts the program, reaps every process
// of the box; when the program ends, kills the rest and reports.
[[noreturn]] void init(const Options& o, int launcher_alive) {
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) < 0) fail_errno(o, "prctl");
    pollfd alive{launcher_alive, POLLIN, 0};
    if (poll(&alive, 1, 0) != 0) _exit(127);  // the launcher is gone already
    close(launcher_alive);
    // Not dumpable: no process of the box may trace it or open its /proc files.
    if (prctl(PR_SET_DUMPABLE, 0) < 0) fail_errno(o, "prctl");
    Root{o, {}}.build(the_box);
    if (sethostname("box", 3) < 0) fail_errno(o, "cannot make the box: hostname");
    pid_t child = fork();
    if (child < 0) fail_errno(o, "cannot fork");
    if (child == 0) program(o);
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

}  // namespace

// The host's path of `path` (absolute, links resolved), before the box hides the host.
std::string host_path(const Options& o, const char* option, const char* path) {
    if (path[0] != '/') fail(o, std::string(option) + " " + path + ": not an absolute path");
    char* real = realpath(path, nullptr);
    if (real == nullptr) fail_errno(o, std::string("cannot show ") + path);
    std::string found = real;
    free(real);
    return found;
}

void run_in_box(const Options& o) {
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) < 0) fail_errno(o, "prctl");
    for (const char* path : o.read_only) the_box.shown.emplace_back(host_path(o, "--ro", path), path);
    std::sort(the_box.shown.begin(), the_box.shown.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    if (o.input != nullptr) the_box.input = host_path(o, "--input", o.input);
    for (const char* procs_file : o.cgroups) {
        int fd = open(procs_file, O_WRONLY | O_CLOEXEC);
        if (fd < 0) fail_errno(o, std::string("cannot join the cgroup ") + procs_file);
        the_box.cgroups.push_back(fd);
    }
    int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    int alive[2];
    if (null < 0 || pipe2(alive, O_CLOEXEC) < 0) fail_errno(o, "cannot start the box");
    enter_namespaces(o, the_box);
    pid_t child = fork();
    if (child < 0) fail_errno(o, "cannot fork the box's init");
    if (child == 0) {
        close(alive[1]);
        init(o, alive[0]);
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
    for (int cap = 0;; ++cap) {
        if (prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) < 0) {
            if (errno == EINVAL) break;
            fail_errno(o, "cannot drop the capability bounding set");
        }
    }
    if (!the_box.userns) {
        uid_t uid = the_box.uid;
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
