// The parts of the box (box.h) that its files share: what a box is made of, the root
// (box_root.cpp), the box's init and the namespaces (box.cpp), used by the launcher's own
// box and by the box server (box_server.cpp).
#ifndef LIMITED_EXEC_BOX_PARTS_H
#define LIMITED_EXEC_BOX_PARTS_H

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "launch.h"

struct Box {
    bool userns = false;  // in a user namespace, where the program is `inside_uid`
    uid_t uid = 0;        // the program's user, as the box's init names it
    // What the box shows: (the host's path, links resolved; the path inside), sorted by the
    // inside path; the input, copied; the run's cgroup.procs files, opened while the host
    // is still in view.
    std::vector<std::pair<std::string, std::string>> shown;
    int input = -1;  // a sealed copy of the input (a memfd), or -1
    std::vector<int> cgroups;
};

// The program's user inside a user namespace.
constexpr uid_t inside_uid = 1000;

// The box of this process and its children.
Box& the_box();

// The program's user when the launcher is root: one of its own per run, far above the
// users of a system, from the launcher's (or server's) pid and its count of runs.
uid_t own_user(pid_t launcher, unsigned run);

// Fills the box's paths, input and cgroup descriptors from `o`, while the host is in view.
void prepare_box(const Options& o, Box& box);

// Puts the calling process in a new user namespace where its user is `inside_uid`: empty,
// or what failed.
std::string enter_user_namespace();

// Builds the box's root in the calling process's (new) mount namespace.
void build_root(const Options& o, const Box& box);

// The box's init, as process 1 of a new pid namespace: builds the root, starts the
// program, reaps every process of the box, reports the end. `launcher_alive`: a pipe's
// read end that reports the launcher's death, or -1.
[[noreturn]] void box_init(const Options& o, int launcher_alive);

#endif
