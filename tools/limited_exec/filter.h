// The box's syscall filter (seccomp, through libseccomp when the build found it): every call
// that reaches beyond the box or into the kernel's machinery fails with EPERM: ptrace and
// other processes' memory, mounts, namespaces (unshare, setns, clone with a namespace flag),
// keys, bpf, perf events, kernel modules, kexec, reboot, swap, clock setting, io_uring,
// userfaultfd and a few more; clone3 fails with ENOSYS, so that the C library falls back
// to clone, whose flags the filter can read.
#ifndef LIMITED_EXEC_FILTER_H
#define LIMITED_EXEC_FILTER_H

#include <string>

// Whether this build has the filter.
bool filter_available();

// Loads the filter into the calling thread (and what it executes); empty, or what failed.
std::string install_filter();

#endif
