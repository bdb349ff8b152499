// The box's syscall filter (filter.h): the program seccomp_filter_gen built with libseccomp
// at build time (filter_gen.cpp says what it denies), loaded with one prctl. Verified by
// tools/tests/box_test.py.
#include "filter.h"

#ifdef HAVE_SECCOMP

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>

#include <cerrno>
#include <cstring>
#include <iterator>

namespace {

const sock_filter program[] = {
#include "filter_bpf.inc"
};

}  // namespace

bool filter_available() {
    return true;
}

std::string install_filter() {
    sock_fprog prog{static_cast<unsigned short>(std::size(program)), const_cast<sock_filter*>(program)};
    if (prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog, 0, 0) < 0) return std::strerror(errno);
    return "";
}

#else

bool filter_available() {
    return false;
}

std::string install_filter() {
    return "this build has no libseccomp";
}

#endif
