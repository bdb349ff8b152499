// The root of a box (box.h): a small tmpfs pivoted in place of the old root, the system's
// folders and the given paths bound read-only (their host paths resolved before), a few
// devices, the working folder, /tmp and /dev/shm each a size-capped tmpfs, /proc
// of the box's pid namespace; the old root detached at the end, so
// that no path of the host is left inside, and the root made read-only. Cost: about 20
// mount calls. Verified by tools/tests/box_test.py.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "box.h"
#include "box_parts.h"

namespace {

// The system's folders, shown read-only (a symbolic link stays a link).
constexpr const char* system_paths[] = {"/usr", "/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32", "/etc"};
constexpr const char* devices[] = {"null", "zero", "full", "random", "urandom"};
constexpr const char* old_root = "/.old";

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

    // The working folder (the box's user's), /tmp and /dev/shm (anyone's, sticky): a tmpfs
    // each, capped at the scratch size; what they hold is the program's memory too.
    void make_scratch(const Box& box) const {
        const std::pair<const char*, mode_t> parts[] = {{"/box", 0755}, {"/tmp", 01777}, {"/dev/shm", 01777}};
        for (const auto& [to, mode] : parts) {
            char options[96];
            std::snprintf(options, sizeof options, "size=%llu,nr_inodes=16384,mode=%o", o.scratch,
                          static_cast<unsigned>(mode));
            must(mkdir(to, 0755) == 0 || errno == EEXIST, std::string("mkdir ") + to);
            must(mount("scratch", to, "tmpfs", MS_NOSUID | MS_NODEV, options) == 0, std::string("tmpfs ") + to);
        }
        must(chown("/box", box.uid, box.uid) == 0, "chown /box");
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
        must(umount2(old_root, MNT_DETACH) == 0 && rmdir(old_root) == 0, "detach the old root");
        must(mount(nullptr, "/", nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0,
             "read-only root");
        umask(022);
    }
};

}  // namespace

void build_root(const Options& o, const Box& box) {
    Root{o, {}}.build(box);
}
