// The box server, limited_exec --serve FD (box.h): started once per worker of tools/invoke,
// it makes the same box as limited_exec --box without a launcher per run, saving a
// process and an exec each time. Each request is one message on the socket FD: the
// launcher's options, NUL-separated ("{report}" stands for the report descriptor), with
// four descriptors: the program's standard input, output and error, and the report's.
// One clone into new mount, pid and IPC namespaces makes the box's init. The network and
// UTS namespaces (and the user namespace, when the server is not root) are made once, at
// the start, for every box of the server: no process outlives its box, and without
// capabilities a box can neither configure an address nor rename the host, so nothing
// passes from one box to the next. The server reports "pid INIT" on the request's report
// descriptor, the init reports the end; the server reaps the inits and ends when the
// socket's other end closes, or with its parent. Verified by tools/tests/invoke_test.py.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "box.h"
#include "box_parts.h"

namespace {

constexpr int per_box = CLONE_NEWNS | CLONE_NEWPID | CLONE_NEWIPC;
constexpr std::size_t max_message = 1 << 16;
constexpr int descriptors = 4;

struct Request {
    std::vector<std::string> args;
    std::vector<int> fds;
};

// The next request; false at the socket's end.
bool receive(int socket_fd, Request& request) {
    static char buffer[max_message];
    alignas(cmsghdr) char control[CMSG_SPACE(descriptors * sizeof(int))];
    iovec data{buffer, sizeof buffer};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t n;
    while ((n = recvmsg(socket_fd, &message, MSG_CMSG_CLOEXEC)) < 0 && errno == EINTR) {
    }
    if (n <= 0) return false;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
            std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            request.fds.resize(count);
            std::memcpy(request.fds.data(), CMSG_DATA(c), count * sizeof(int));
        }
    }
    for (std::size_t start = 0; start < static_cast<std::size_t>(n);) {
        std::size_t end = start;
        while (end < static_cast<std::size_t>(n) && buffer[end] != '\0') ++end;
        request.args.emplace_back(buffer + start, end - start);
        start = end + 1;
    }
    return true;
}

void say(int fd, const std::string& line) {
    std::string text = line + "\n";
    if (write(fd, text.data(), text.size()) < 0) {
        // The worker is gone: nothing to tell.
    }
}

// The namespaces every box of the server shares; empty, or what failed.
std::string shared_namespaces(Box& base) {
    if (geteuid() == 0 && unshare(CLONE_NEWNET | CLONE_NEWUTS) == 0) {
        base.userns = false;
    } else {
        if (geteuid() == 0) {
            uid_t uid = own_user(getpid(), 0);
            if (setgroups(0, nullptr) < 0 || setresgid(uid, uid, uid) < 0 || setresuid(uid, uid, uid) < 0)
                return std::string("cannot become the box's user: ") + std::strerror(errno);
        }
        std::string error = enter_user_namespace();
        if (!error.empty()) return error;
        if (unshare(CLONE_NEWNET | CLONE_NEWUTS) < 0) return std::string("unshare: ") + std::strerror(errno);
        base.userns = true;
        base.uid = inside_uid;
    }
    if (sethostname("box", 3) < 0) return std::string("hostname: ") + std::strerror(errno);
    return "";
}

// The box's init of one request, in its new namespaces.
[[noreturn]] void start(int socket_fd, Request& request, const Box& base) {
    close(socket_fd);
    for (int fd = 0; fd < 3; ++fd) {
        if (dup2(request.fds[fd], fd) < 0) _exit(127);
    }
    std::string report = std::to_string(request.fds[3]);
    std::vector<char*> argv{const_cast<char*>("limited_exec")};
    for (std::string& arg : request.args) argv.push_back(arg == "{report}" ? report.data() : arg.data());
    argv.push_back(nullptr);
    Options o = parse_options(static_cast<int>(argv.size()) - 1, argv.data());
    Box& box = the_box();
    box.userns = base.userns;
    box.uid = base.uid;
    if (!base.userns && o.box_uid != 0) box.uid = static_cast<uid_t>(o.box_uid);
    prepare_box(o, box);
    box_init(o, -1);
}

}  // namespace

void serve_boxes(int socket_fd) {
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) < 0) _exit(127);
    // Nothing its starter left open by mistake: a pipe held here would never see its end.
    for (int fd = 3; fd < 1024; ++fd) {
        if (fd != socket_fd) close(fd);
    }
    Box base;
    std::string broken = shared_namespaces(base);
    unsigned runs = 0;
    for (;;) {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        pollfd ready{socket_fd, POLLIN, 0};
        if (poll(&ready, 1, 200) <= 0) continue;
        Request request;
        if (!receive(socket_fd, request)) _exit(0);
        if (request.fds.size() == descriptors) {
            int report = request.fds[3];
            if (!broken.empty()) {
                say(report, "limited_exec: cannot make the box: " + broken);
            } else {
                if (!base.userns) base.uid = own_user(getpid(), ++runs);
                pid_t child = static_cast<pid_t>(syscall(SYS_clone, per_box | SIGCHLD, 0, 0, 0, 0));
                if (child == 0) start(socket_fd, request, base);
                say(report, child > 0 ? "pid " + std::to_string(child)
                                      : std::string("limited_exec: cannot make the box: clone: ") + std::strerror(errno));
            }
        }
        for (int fd : request.fds) close(fd);
    }
}
