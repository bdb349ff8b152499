"""What /proc tells about processes, for the runner: a running process's CPU time and
resident memory, and those of a process tree; the children of the current process, and
the ending of all of them (after a run every child of a worker is an orphan of the run),
the processes of a user. Verified end to end by tools/tests/invoke_test.py."""
import os
import signal

_CLK_TCK = os.sysconf("SC_CLK_TCK")
_PAGE = os.sysconf("SC_PAGE_SIZE")


def _stat_fields(pid):
    """The fields of /proc/PID/stat after the command name (which may hold blanks)."""
    with open(f"/proc/{pid}/stat", "rb") as f:
        return f.read().rsplit(b")", 1)[1].split()


def cpu_seconds(pid):
    """CPU seconds of a running process, its waited-for children included; 0 when gone."""
    try:
        return sum(int(x) for x in _stat_fields(pid)[11:15]) / _CLK_TCK
    except (OSError, IndexError, ValueError):
        return 0.0


def tree(pid):
    """`pid` and its descendants, as far as /proc shows them now."""
    found, k = [pid], 0
    while k < len(found):
        try:
            for task in os.listdir(f"/proc/{found[k]}/task"):
                with open(f"/proc/{found[k]}/task/{task}/children") as f:
                    found += [int(p) for p in f.read().split()]
        except (OSError, ValueError):
            pass
        k += 1
    return found


def tree_usage(pid):
    """(CPU seconds, resident bytes) of a process tree: every process's own CPU time and
    that of the children it waited for (so a child reaped by the tree's root still
    counts), and the sum of their resident sets."""
    cpu = resident = 0
    for p in tree(pid):
        cpu += cpu_seconds(p)
        resident += resident_bytes(p)
    return cpu, resident


def resident_bytes(pid):
    try:
        with open(f"/proc/{pid}/statm", "rb") as f:
            return int(f.read().split()[1]) * _PAGE
    except (OSError, IndexError, ValueError):
        return 0


def children():
    """The children of this process."""
    pids = []
    try:
        for task in os.listdir("/proc/self/task"):
            with open(f"/proc/self/task/{task}/children") as f:
                pids += [int(p) for p in f.read().split()]
        return pids
    except FileNotFoundError:
        pass
    # Kernels without the children file: every process whose parent is this one.
    me = str(os.getpid()).encode()
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                if _stat_fields(name)[1] == me:
                    pids.append(int(name))
            except (OSError, IndexError):
                pass
    return pids


def end_children():
    """SIGKILL to every child of this process, reaped, until none is left (a child's own
    children come back here as it dies, when this process is their subreaper)."""
    for _ in range(1000):
        found = children()
        if not found:
            return
        for child in found:
            try:
                os.kill(child, signal.SIGKILL)
            except ProcessLookupError:
                pass
        for child in found:
            try:
                os.waitpid(child, 0)
            except ChildProcessError:
                pass


def of_user(uid):
    """How many processes the user runs."""
    count = 0
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                count += os.stat(f"/proc/{name}").st_uid == uid
            except OSError:
                pass
    return count
