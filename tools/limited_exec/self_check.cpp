// limited_exec --self-check (self_check.h): reads the facts from /proc/self/status and
// tries what a box must refuse. Each line "name value"; "?" where a fact cannot be read.
#include "self_check.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

std::string status_field(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, name.size() + 1, name + ":") == 0) {
            std::string value = line.substr(name.size() + 1);
            value.erase(0, value.find_first_not_of(" \t"));
            return value.substr(0, value.find_first_of(" \t"));
        }
    }
    return "?";
}

const char* writable(const char* path) {
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno == EROFS ? "read-only" : "refused";
    close(fd);
    unlink(path);
    return "writable";
}

}  // namespace

int self_check() {
    std::printf("pid %d\n", static_cast<int>(getpid()));
    std::printf("uid %u\n", static_cast<unsigned>(getuid()));
    std::printf("capabilities %s\n", status_field("CapEff").c_str());
    std::printf("bounding %s\n", status_field("CapBnd").c_str());
    std::printf("no-new-privileges %s\n", status_field("NoNewPrivs").c_str());
    std::printf("seccomp %s\n", status_field("Seccomp").c_str());
    std::printf("root %s\n", writable("/.self-check"));
    std::printf("work %s\n", writable(".self-check"));
    std::printf("tmp %s\n", writable("/tmp/.self-check"));
    std::printf("proc %s\n", access("/proc/self/status", R_OK) == 0 ? "yes" : "no");
    std::printf("namespace %s\n", unshare(CLONE_NEWUSER) == 0 ? "made" : "refused");
    return 0;
}
