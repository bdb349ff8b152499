// The box a program runs in with limited_exec --box: new user (unless the launcher is
// root), pid, mount, network, IPC, UTS and cgroup namespaces; a root of its own with the
// system's folders and the given paths read-only, a fresh working folder, /tmp and /dev/shm
// sharing one size cap, its input at /input, /proc of its own pid namespace and a few
// devices; an unprivileged user without capabilities, no new privileges, the syscall
// filter (filter.h). The box's init (process 1) reaps everything, kills what is left when
// the program ends and reports the program's end; the namespaces die with it.
#ifndef LIMITED_EXEC_BOX_H
#define LIMITED_EXEC_BOX_H

#include "launch.h"

// Where the program's standard input lies inside the box.
extern const char* const box_input_path;

// The launcher's side: makes the namespaces, starts the box's init and waits for it;
// exits with its status. Reports "pid INIT" (the init's pid outside), and from the init
// "end STATUS USER_US SYSTEM_US MAXRSS_KIB TREE_USER_US TREE_SYSTEM_US TREE_MAXRSS_KIB": the
// program's wait status and resource use (with the children it waited for), then that of
// every process of the box.
[[noreturn]] void run_in_box(const Options& o);

// The program's last steps before its exec: no capabilities (not even in the bounding
// set), the box's user, no new privileges, the syscall filter.
void enter_box_privileges(const Options& o);

#endif
