// The box's syscall filter (filter.h), built with libseccomp: allow by default, EPERM for
// the calls below (those this libseccomp does not know are left out: the kernel lacks them
// too, or they are newer than both), EPERM for clone with a namespace flag, ENOSYS for
// clone3. Calls of another architecture (32-bit x86 on x86-64) are killed, libseccomp's
// default for a foreign architecture. Verified by tools/tests/box_test.py.
#include "filter.h"

#ifdef HAVE_SECCOMP

#include <sched.h>
#include <seccomp.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>
#include <iterator>

namespace {

constexpr const char* denied[] = {
    // other processes
    "ptrace", "process_vm_readv", "process_vm_writev", "pidfd_getfd", "kcmp",
    // mounts and namespaces
    "mount", "umount", "umount2", "pivot_root", "chroot", "unshare", "setns", "fsopen", "fsconfig", "fsmount",
    "fspick", "move_mount", "open_tree", "mount_setattr", "open_by_handle_at", "name_to_handle_at",
    // the kernel's machinery
    "keyctl", "add_key", "request_key", "bpf", "perf_event_open", "init_module", "finit_module", "delete_module",
    "kexec_load", "kexec_file_load", "reboot", "swapon", "swapoff", "acct", "quotactl", "quotactl_fd",
    "lookup_dcookie", "syslog", "vhangup", "iopl", "ioperm", "uselib", "nfsservctl", "fanotify_init",
    "userfaultfd", "io_uring_setup", "io_uring_enter", "io_uring_register",
    // the machine's clock and names
    "settimeofday", "clock_settime", "clock_adjtime", "adjtimex", "sethostname", "setdomainname"};

constexpr unsigned long namespace_flags[] = {CLONE_NEWNS, CLONE_NEWUTS, CLONE_NEWIPC, CLONE_NEWUSER,
                                             CLONE_NEWPID, CLONE_NEWNET, CLONE_NEWCGROUP};

std::string failed(const char* what, int rc) {
    return std::string(what) + ": " + std::strerror(-rc);
}

}  // namespace

bool filter_available() {
    return true;
}

std::string install_filter() {
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
    if (filter == nullptr) return "seccomp_init failed";
    std::string error;
    for (const char* name : denied) {
        int call = seccomp_syscall_resolve_name(name);
        if (call == __NR_SCMP_ERROR) continue;
        int rc = seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), call, 0);
        if (rc < 0 && error.empty()) error = failed(name, rc);
    }
    for (unsigned long flag : namespace_flags) {
        int rc = seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(clone), 1,
                                  SCMP_A0(SCMP_CMP_MASKED_EQ, flag, flag));
        if (rc < 0 && error.empty()) error = failed("clone", rc);
    }
    int rc = seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0);
    if (rc < 0 && rc != -EDOM && error.empty()) error = failed("clone3", rc);
    // Typing into a terminal that is not the box's (there is none in the box, but a
    // descriptor could be passed in by mistake).
    rc = seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(ioctl), 1, SCMP_A1(SCMP_CMP_EQ, TIOCSTI));
    if (rc < 0 && error.empty()) error = failed("ioctl", rc);
    if (error.empty()) {
        rc = seccomp_load(filter);
        if (rc < 0) error = failed("seccomp_load", rc);
    }
    seccomp_release(filter);
    return error;
}

#else

bool filter_available() {
    return false;
}

std::string install_filter() {
    return "this build has no libseccomp";
}

#endif
