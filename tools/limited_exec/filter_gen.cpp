// seccomp_filter_gen: writes the box's syscall filter (filter.h) as the initializer of a
// `struct sock_filter` array, built once with libseccomp at build time, so that
// limited_exec loads it with one prctl per run instead of building it each time. The
// filter: allow by default, EPERM for the calls below (those this libseccomp does not
// know are left out: the kernel lacks them too, or they are newer than both), EPERM for
// clone with a namespace flag, ENOSYS for clone3 (so that the C library falls back to
// clone, whose flags the filter can read), EPERM for TIOCSTI; calls of another
// architecture (32-bit x86 on x86-64) kill the process, libseccomp's default. Verified by
// tools/tests/box_test.py and invoke_test.py (a program inside cannot make a namespace).
#include <linux/filter.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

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

// One comparison of a call's argument (libseccomp's SCMP_A0 and the like are C99 compound
// literals, which C++ lacks).
scmp_arg_cmp argument(unsigned arg, scmp_compare op, scmp_datum_t a, scmp_datum_t b = 0) {
    scmp_arg_cmp cmp{};
    cmp.arg = arg;
    cmp.op = op;
    cmp.datum_a = a;
    cmp.datum_b = b;
    return cmp;
}

int fail(const char* what, int rc) {
    std::fprintf(stderr, "seccomp_filter_gen: %s: %s\n", what, std::strerror(-rc));
    return 1;
}

}  // namespace

int main() {
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
    if (filter == nullptr) return fail("seccomp_init", -ENOMEM);
    for (const char* name : denied) {
        int call = seccomp_syscall_resolve_name(name);
        if (call == __NR_SCMP_ERROR) continue;
        if (int rc = seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), call, 0); rc < 0) return fail(name, rc);
    }
    for (unsigned long flag : namespace_flags) {
        scmp_arg_cmp with_flag = argument(0, SCMP_CMP_MASKED_EQ, flag, flag);
        int rc = seccomp_rule_add_array(filter, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(clone), 1, &with_flag);
        if (rc < 0) return fail("clone", rc);
    }
    if (int rc = seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0); rc < 0 && rc != -EDOM)
        return fail("clone3", rc);
    scmp_arg_cmp typing = argument(1, SCMP_CMP_EQ, TIOCSTI);
    if (int rc = seccomp_rule_add_array(filter, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(ioctl), 1, &typing); rc < 0)
        return fail("ioctl", rc);
    // The program, exported through a pipe, then printed as C initializers.
    int ends[2];
    if (pipe(ends) < 0) return fail("pipe", -errno);
    if (int rc = seccomp_export_bpf(filter, ends[1]); rc < 0) return fail("seccomp_export_bpf", rc);
    close(ends[1]);
    std::vector<unsigned char> bytes;
    unsigned char buffer[4096];
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    seccomp_release(filter);
    if (bytes.empty() || bytes.size() % sizeof(sock_filter) != 0) return fail("the exported program", -EINVAL);
    std::printf("// The box's syscall filter, made by seccomp_filter_gen (filter_gen.cpp) at build time.\n");
    for (std::size_t k = 0; k < bytes.size(); k += sizeof(sock_filter)) {
        sock_filter op{};
        std::memcpy(&op, bytes.data() + k, sizeof op);
        std::printf("{0x%04x, %u, %u, 0x%08x},\n", op.code, op.jt, op.jf, op.k);
    }
    return 0;
}
