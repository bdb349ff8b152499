"""The run layer: one run of a program under limits, the way every tool makes one. A
solution (untrusted) starts through limited_exec with posix_spawn: in a fresh box when
the machine allows one (new namespaces, an unprivileged user, a syscall filter; see
tools/limited_exec/box.h), in its run's cgroups, with rlimits; its output streams from
pipes into a file (or memory) and is cut at the output limit; its CPU time (the whole
tree's: the cgroup's, else the box's processes seen in /proc) and without a memory cgroup
its resident memory are watched every tick; its wall time is bounded; at the end every
process it started is gone. A jury program (trusted: checkers, generators, validators)
starts straight, in a session of its own, bounded in wall time and output only. Each run
gives one runs.Run. Verified end to end by tools/tests/invoke_test.py and box_test.py."""
import atexit
import itertools
import os
import select
import shutil
import signal
import sys
import tempfile
import threading
import time

from . import cgroups, processes
from .runs import Run, _live, _live_lock

TICK = 0.05            # seconds between two looks at a running program's CPU time and memory
KEEP_STDERR = 4096     # bytes of a program's standard error kept, by default
NO_LIMIT = 1 << 62
# A solution's environment: nothing of the tool's.
SOLUTION_ENV = {"PATH": "/usr/local/bin:/usr/bin:/bin", "LANG": "C.UTF-8", "TMPDIR": "/tmp"}
SYSTEM = ("/usr/", "/bin/", "/sbin/", "/lib", "/etc/")


class Runner:
    """Runs programs; safe to share between threads. `launcher`: limited_exec's path;
    `roots`: the cgroup roots (CgroupRoot.as_dict()); `box`: whether solutions run in a
    box; `folder`: where the runs without a box get their working folders;
    `reap_orphans`: this process is a worker of its own (the pool's), whose every child
    after a run is an orphan of that run, to be ended; `nproc_base`: processes of the
    user already running, for RLIMIT_NPROC when neither a box nor a pids cgroup counts."""

    def __init__(self, launcher, roots=(), box=False, folder=None, reap_orphans=False, nproc_base=None):
        self.launcher, self.roots, self.box = launcher, list(roots), box
        self.folder = folder
        self.reap_orphans = reap_orphans
        self.nproc_base = nproc_base
        self.counter = itertools.count(1)
        self.current = {}     # thread -> (launcher pid, RunCgroups, box) of the run in progress
        self.lock = threading.Lock()
        # An interpreter outside the system's folders (a version manager's) is shown too.
        prefix = os.path.realpath(sys.base_prefix)
        self.interpreter = [] if prefix.startswith(SYSTEM) or prefix == "/usr" else [prefix]

    # ---- a solution -------------------------------------------------------------------------

    def run(self, argv, stdin_path, limits, output_path=None, read_only=(), keep_stderr=KEEP_STDERR):
        """Runs the solution `argv` on the file `stdin_path` under `limits`; its standard
        output into `output_path` (kept in the Run when None). `read_only`: the files and
        folders the box shows it (its program, a script's folder). A Run."""
        number = next(self.counter)
        groups = cgroups.RunCgroups(self.roots, f"run{os.getpid()}-{number}", limits)
        cwd = None
        try:
            largv = [self.launcher, *limits.launcher_args(self._nproc(groups, limits))]
            env = dict(SOLUTION_ENV)
            if self.box:
                largv += ["--box", "--scratch", str(limits.scratch)]
                for path in sorted(set(os.path.abspath(p) for p in list(read_only) + self.interpreter)):
                    largv += ["--ro", path]
                if stdin_path and os.path.realpath(stdin_path) != os.devnull:
                    largv += ["--input", os.path.abspath(stdin_path)]
                env["HOME"] = "/box"
                stdin = os.devnull
            else:
                with self.lock:
                    if self.folder is None:
                        self.folder = tempfile.mkdtemp(prefix="runs-")
                        atexit.register(shutil.rmtree, self.folder, True)
                cwd = os.path.join(self.folder, f"cwd{number}")
                os.makedirs(cwd)
                largv += ["--dir", cwd]
                env["HOME"] = cwd
                stdin = stdin_path or os.devnull
                # Without a memory cgroup the peak memory comes from rusage, which needs the
                # launcher to stay as the program's parent (see limited_exec.cpp).
                if not groups.measures_memory:
                    largv.append("--supervise")
            for procs in groups.procs_files():
                largv += ["--cgroup", procs]
            return self._execute(largv + ["--report-fd", "{report}", "--", *argv], env, stdin, limits, output_path,
                                 keep_stderr, groups=groups, launched=True)
        finally:
            groups.remove()
            if cwd:
                shutil.rmtree(cwd, ignore_errors=True)

    def _nproc(self, groups, limits):
        """RLIMIT_NPROC for the program, when no pids cgroup counts its processes: in a box
        the count is the box's own (a user of its own, or a user namespace's count);
        without one it counts every process of the user, so those running are added."""
        if groups.limits_processes:
            return None
        if self.box:
            return limits.processes
        return None if self.nproc_base is None else self.nproc_base + limits.processes

    # ---- a jury program ---------------------------------------------------------------------

    def run_trusted(self, argv, stdin_path=None, output_path=None, timeout=60.0, data=None,
                    output_limit=NO_LIMIT, keep_stderr=65536, env=None):
        """Runs a jury program straight, in a session of its own: standard input from
        `stdin_path` or the bytes `data`, output into `output_path` (kept in the Run when
        None), bounded by `timeout` wall seconds and `output_limit` bytes. A Run."""
        from .sandbox import Limits
        limits = Limits(cpu=float(NO_LIMIT), wall=float(timeout), memory=NO_LIMIT, address_space=0,
                        output=output_limit, processes=NO_LIMIT, scratch=0)
        if data is not None:
            with tempfile.TemporaryFile() as f:
                f.write(data)
                f.flush()
                f.seek(0)
                return self._execute(list(argv), env or os.environ, f"/dev/fd/{f.fileno()}", limits, output_path,
                                     keep_stderr, stdin_fd=f.fileno())
        return self._execute(list(argv), env or os.environ, stdin_path or os.devnull, limits, output_path, keep_stderr)

    # ---- the run itself ---------------------------------------------------------------------

    def _execute(self, largv, env, stdin_path, limits, output_path, keep_stderr, groups=None, launched=False,
                 stdin_fd=None):
        run = Run(timeout=limits.wall)
        try:
            stdin = os.dup(stdin_fd) if stdin_fd is not None else os.open(stdin_path, os.O_RDONLY | os.O_CLOEXEC)
        except OSError as e:
            run.launch_error = f"cannot read {stdin_path}: {e.strerror}"
            return run
        r_out, w_out = os.pipe()
        r_err, w_err = os.pipe()
        r_rep, w_rep = os.pipe()
        boxed = launched and "--box" in largv
        if launched:
            os.set_inheritable(w_rep, True)
            largv = [str(w_rep) if w == "{report}" else w for w in largv]
        try:
            started = time.monotonic()
            pid = os.posix_spawn(largv[0], largv, env, file_actions=[
                (os.POSIX_SPAWN_DUP2, stdin, 0), (os.POSIX_SPAWN_DUP2, w_out, 1), (os.POSIX_SPAWN_DUP2, w_err, 2)],
                setsigdef=(signal.SIGPIPE, signal.SIGXFSZ, signal.SIGINT), setsigmask=(), setsid=not launched)
        except OSError as e:
            for fd in (r_out, w_out, r_err, w_err, r_rep, w_rep, stdin):
                os.close(fd)
            run.launch_error = f"cannot start {largv[0]}: {e.strerror}"
            return run
        for fd in (w_out, w_err, w_rep, stdin):
            os.close(fd)
        with _live_lock:
            _live.add(pid)
        self.current[threading.get_ident()] = (pid, groups, boxed)
        watch = _Watch(pid, groups, boxed, launched, limits, r_rep)
        try:
            out = open(output_path, "wb") if output_path else None
            try:
                watch.stream(r_out, r_err, out, keep_stderr, run, started)
            finally:
                if out:
                    out.close()
            watch.finish(run)
            if self.reap_orphans and not boxed:
                processes.end_children()
        finally:
            with _live_lock:
                _live.discard(pid)
            self.current.pop(threading.get_ident(), None)
            for fd in (r_out, r_err, r_rep):
                os.close(fd)
        return run

    def stop(self):
        """Ends the runs in progress and everything they started."""
        for pid, groups, boxed in list(self.current.values()):
            _Watch.stop(pid, groups, boxed, None)
        if self.reap_orphans:
            processes.end_children()


class _Watch:
    """The watch over one run: its report pipe (limited_exec's lines), its limits, its end."""

    def __init__(self, pid, groups, boxed, launched, limits, report_fd):
        self.pid, self.groups, self.boxed, self.launched, self.limits = pid, groups, boxed, launched, limits
        self.report_fd = report_fd
        self.report = b""
        self.lines = {}        # "pid", "end", "limited_exec:" -> the rest of the line
        self.polled_cpu = 0.0
        self.polled_memory = 0
        self.wait_status = None
        self.wait_usage = None

    # ---- limited_exec's report --------------------------------------------------------------

    def read_report(self, block=False):
        """Reads what the report pipe holds (all of it, to its end, when `block`)."""
        while True:
            if not block and not select.select([self.report_fd], [], [], 0)[0]:
                return
            data = os.read(self.report_fd, 4096)
            if not data:
                self.report_fd = None
                return
            self.report += data
            *done, self.report = self.report.split(b"\n")
            for line in done:
                text = line.decode("utf-8", "replace")
                for key in ("pid ", "end ", "limited_exec: "):
                    if text.startswith(key) and key not in self.lines:
                        self.lines[key] = text[len(key):]

    def usage(self):
        """(CPU seconds, resident bytes) of the run now."""
        if self.groups is not None and self.groups.counts_cpu:
            cpu = self.groups.cpu_seconds() or 0.0
            resident = 0 if self.groups.measures_memory else processes.tree_usage(self._root())[1]
            return cpu, resident
        return processes.tree_usage(self._root())

    def _root(self):
        found = self.lines.get("pid ")
        return int(found) if found else self.pid

    # ---- while it runs ----------------------------------------------------------------------

    def stream(self, r_out, r_err, out, keep_stderr, run, started):
        """Streams the output until the launcher ends, stopping the run at a limit."""
        limits = self.limits
        pidfd = os.pidfd_open(self.pid)
        poller = select.poll()
        for fd in (pidfd, r_out, r_err, self.report_fd):
            poller.register(fd, select.POLLIN)
        open_pipes = {r_out, r_err}
        err = bytearray()
        kept = bytearray() if out is None else None
        sizes = {r_out: 0, r_err: 0}
        tick = min(TICK, max(0.005, limits.cpu / 5))

        def take(fd):
            data = os.read(fd, 1 << 16)
            if not data:
                poller.unregister(fd)
                open_pipes.discard(fd)
                return
            sizes[fd] += len(data)
            room = max(0, limits.output - sizes[fd] + len(data))
            if fd == r_out:
                if out is not None:
                    out.write(data[:room])
                else:
                    kept.extend(data[:room])
            elif len(err) < keep_stderr:
                err.extend(data[:keep_stderr - len(err)])
            if sizes[fd] > limits.output and not run.killed:
                run.killed = "output"
                self.stop(self.pid, self.groups, self.boxed, self._program_group())

        exited = False
        while not exited:
            for fd, _ in poller.poll(tick * 1000):
                if fd == pidfd:
                    exited = True
                elif fd == self.report_fd:
                    self.read_report()
                    if self.report_fd is None:
                        poller.unregister(fd)
                else:
                    take(fd)
            if not exited and not run.killed:
                cpu, resident = self.usage() if self.launched else (0.0, 0)
                self.polled_cpu = max(self.polled_cpu, cpu)
                self.polled_memory = max(self.polled_memory, resident)
                if time.monotonic() - started > limits.wall:
                    run.killed = "wall"
                elif cpu > limits.cpu:
                    run.killed = "cpu"
                elif resident > limits.memory or (self.groups is not None and self.groups.measures_memory
                                                  and self.groups.oom_killed()):
                    # The kernel ended a process at the memory limit: the run is over.
                    run.killed = "memory"
                if run.killed:
                    self.stop(self.pid, self.groups, self.boxed, self._program_group())
        run.wall = time.monotonic() - started
        if not self.boxed:
            # Its process group, while the leader is a zombie.
            self.stop(self.pid, self.groups, False, self._program_group())
        _, self.wait_status, self.wait_usage = os.wait4(self.pid, 0)
        poller.unregister(pidfd)
        os.close(pidfd)
        if self.groups is not None:
            self.groups.kill_all()
        if self.report_fd is not None:
            self.read_report(block=True)
        # Every writer is gone now: what is left in the pipes is read to the end (with a
        # bound, for a writer that escaped every net).
        deadline = time.monotonic() + 1.0
        while open_pipes and time.monotonic() < deadline:
            for fd, _ in poller.poll(100):
                if fd in open_pipes:
                    take(fd)
        run.output_size, run.stderr_size = sizes[r_out], sizes[r_err]
        run.stderr = bytes(err)
        if kept is not None:
            run.stdout = bytes(kept)

    def _program_group(self):
        """The process group of the program outside a box: the launcher's (it starts a
        session and becomes the program) or the supervised program's."""
        if self.boxed:
            return None
        found = self.lines.get("pid ")
        return int(found) if found else self.pid

    @staticmethod
    def stop(pid, groups, boxed, group):
        """Kills the run: its cgroups, the box (the launcher, whose death ends the box's
        init and with it every process of the box), or its process group."""
        if groups is not None:
            groups.kill_all()
        try:
            if boxed:
                os.kill(pid, signal.SIGKILL)
            else:
                os.killpg(group or pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass

    # ---- its end ----------------------------------------------------------------------------

    def finish(self, run):
        """What the run used and how it ended, into `run`."""
        status, usage = self.wait_status, self.wait_usage
        cpu = usage.ru_utime + usage.ru_stime
        peak = usage.ru_maxrss * 1024
        end = self.lines.get("end ")
        if end:
            fields = [int(x) for x in end.split()]
            status = fields[0]
            # In a box, the tree's use (every process, reaped by the box's init); else the
            # supervised program's.
            user, system, peak_kib = fields[4:7] if len(fields) >= 7 else fields[1:4]
            cpu, peak = (user + system) / 1e6, peak_kib * 1024
        error = self.lines.get("limited_exec: ")
        if error:   # a failure before the program's exec
            run.launch_error = f"limited_exec: {error}"
        elif self.boxed and not end and not run.killed:
            run.launch_error = f"the box ended without a report (status {status})"
        if self.boxed and not end:
            status = signal.SIGKILL   # killed by the run layer, with the box
        if self.launched and self.groups is not None and self.groups.counts_cpu:
            cpu = self.groups.cpu_seconds() or cpu
        run.cpu = max(cpu, self.polled_cpu)
        memory, run.oom = self.groups.memory() if self.groups is not None else (None, False)
        run.memory = memory if memory is not None else max(peak, self.polled_memory) if self.launched else 0
        if os.WIFSIGNALED(status):
            run.signal = signal.Signals(os.WTERMSIG(status)).name
        elif os.WIFEXITED(status):
            run.exit = os.WEXITSTATUS(status)
        else:
            run.signal = "SIGKILL"


_shared = None
_shared_lock = threading.Lock()


def shared():
    """The run layer of a tool that runs only jury programs (no launcher, no box)."""
    global _shared
    with _shared_lock:
        if _shared is None:
            _shared = Runner(None)
        return _shared
