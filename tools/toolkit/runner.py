"""The run layer: one run of a program under limits, the way every tool makes one. A
solution (untrusted) runs in a fresh box when the machine allows one (new namespaces, an
unprivileged user, a syscall filter; see tools/limited_exec/box.h), made by the runner's
box server (limited_exec --serve), else through limited_exec started with posix_spawn;
in its run's cgroups, with rlimits. Its output streams from pipes into a file (or
memory) and is cut at the output limit; its CPU time (the whole tree's: the cgroup's,
else the processes seen in /proc) and without a memory cgroup its resident memory are
watched every tick; its wall time is bounded; at the end every process it started is
gone. A jury program (trusted: checkers, generators, validators) starts straight, in a
session of its own, bounded in wall time and output only. Each run gives one runs.Run.
Verified end to end by tools/tests/invoke_test.py and box_test.py."""
import atexit
import itertools
import os
import select
import shutil
import signal
import socket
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
        self.current = {}     # thread -> the _Watch of its run in progress
        self.lock = threading.Lock()
        self.server = None    # (pid, socket) of the box server
        if box:
            self._start_server()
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

    # ---- the box server ---------------------------------------------------------------------

    def _start_server(self):
        """limited_exec --serve: the boxes of this runner's solutions, one per request."""
        ours, theirs = socket.socketpair(socket.AF_UNIX, socket.SOCK_SEQPACKET)
        theirs.set_inheritable(True)
        try:
            pid = os.posix_spawn(self.launcher, [self.launcher, "--serve", str(theirs.fileno())],
                                 {**SOLUTION_ENV, "HOME": "/box"}, file_actions=[
                                     (os.POSIX_SPAWN_OPEN, 0, os.devnull, os.O_RDONLY, 0),
                                     (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
                                     (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)])
        except OSError:
            ours.close()
            return
        finally:
            theirs.close()
        self.server = (pid, ours)

    def _request(self, args, fds):
        """Sends one box's request to the server (started again once if it is gone); None,
        or why it could not be sent."""
        for attempt in (0, 1):
            with self.lock:
                if self.server is None or attempt:
                    self.close()
                    self._start_server()
                server = self.server
            if server is None:
                return f"cannot start {self.launcher} --serve"
            try:
                socket.send_fds(server[1], [b"\0".join(a.encode() for a in args)], fds)
                return None
            except OSError as e:
                why = f"the box server is gone: {e.strerror}"
        return why

    def _server_pids(self):
        return {self.server[0]} if self.server else set()

    def close(self):
        """Ends the box server (it ends when its socket closes)."""
        if self.server is not None:
            pid, sock = self.server
            self.server = None
            sock.close()
            try:
                os.waitpid(pid, 0)
            except ChildProcessError:
                pass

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
        if launched and not boxed:
            os.set_inheritable(w_rep, True)
            largv = [str(w_rep) if w == "{report}" else w for w in largv]
        started = time.monotonic()
        if boxed:
            why = self._request(largv[1:], [stdin, w_out, w_err, w_rep])
            pid = None
        else:
            try:
                pid = os.posix_spawn(largv[0], largv, env, file_actions=[
                    (os.POSIX_SPAWN_DUP2, stdin, 0), (os.POSIX_SPAWN_DUP2, w_out, 1), (os.POSIX_SPAWN_DUP2, w_err, 2)],
                    setsigdef=(signal.SIGPIPE, signal.SIGXFSZ, signal.SIGINT), setsigmask=(), setsid=not launched)
                why = None
            except OSError as e:
                why = f"cannot start {largv[0]}: {e.strerror}"
        for fd in (w_out, w_err, w_rep, stdin):
            os.close(fd)
        if why:
            for fd in (r_out, r_err, r_rep):
                os.close(fd)
            run.launch_error = why
            return run
        watch = _Watch(pid, groups, boxed, launched, limits, r_rep)
        self.current[threading.get_ident()] = watch
        if pid:
            with _live_lock:
                _live.add(pid)
        try:
            out = open(output_path, "wb") if output_path else None
            try:
                watch.stream(r_out, r_err, out, keep_stderr, run, started)
            finally:
                if out:
                    out.close()
            watch.finish(run)
            if self.reap_orphans and not boxed:
                processes.end_children(keep=self._server_pids())
        finally:
            with _live_lock:
                _live.discard(watch.pid)
            self.current.pop(threading.get_ident(), None)
            for fd in (r_out, r_err, r_rep):
                os.close(fd)
        return run

    def stop(self):
        """Ends the runs in progress and everything they started."""
        for watch in list(self.current.values()):
            watch.kill()
        if self.reap_orphans:
            processes.end_children(keep=self._server_pids())


class _Watch:
    """The watch over one run: its report pipe (limited_exec's lines), its limits, its end.
    `pid`: the launcher (None for a box of the server, whose init's pid comes on the report
    pipe); `boxed`: a box of the server; `launched`: through limited_exec (a solution)."""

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
        while self.report_fd is not None:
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
                if self.boxed and self.pid is None and "pid " in self.lines:
                    self.pid = int(self.lines["pid "])

    def _root(self):
        """The root of the program's process tree: the box's init, the supervised program,
        or the launcher (which became the program)."""
        found = self.lines.get("pid ")
        return int(found) if found else self.pid

    def usage(self):
        """(CPU seconds, resident bytes) of the run now."""
        cgroup_cpu = self.groups is not None and self.groups.counts_cpu
        cgroup_memory = self.groups is not None and self.groups.measures_memory
        root = self._root()
        cpu, resident = processes.tree_usage(root) if root and not (cgroup_cpu and cgroup_memory) else (0.0, 0)
        if self.boxed and root:
            resident -= processes.resident_bytes(root)   # the box's init is the judge's, not the program's
        if cgroup_cpu:
            cpu = self.groups.cpu_seconds() or 0.0
        return cpu, 0 if cgroup_memory else resident

    # ---- while it runs ----------------------------------------------------------------------

    def ended(self):
        """Whether the run is over: in a box, when its init reported the end (every process
        of the box is gone then; the box's teardown is left to the kernel) or is gone."""
        return "end " in self.lines or self.report_fd is None

    def stream(self, r_out, r_err, out, keep_stderr, run, started):
        """Streams the output until the run ends, stopping it at a limit."""
        limits = self.limits
        pidfd = os.pidfd_open(self.pid) if not self.boxed else None
        poller = select.poll()
        for fd in (pidfd, r_out, r_err, self.report_fd):
            if fd is not None:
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
                self.kill()

        exited = False
        looked = started
        while not exited:
            for fd, _ in poller.poll(tick * 1000):
                if fd == pidfd:
                    exited = True
                elif fd == self.report_fd:
                    self.read_report()
                    if self.report_fd is None:
                        poller.unregister(fd)
                elif fd in open_pipes:
                    take(fd)
            if self.boxed and self.ended():
                exited = True
            now = time.monotonic()
            if not exited and not run.killed and now - looked >= tick:
                looked = now
                cpu, resident = self.usage() if self.launched else (0.0, 0)
                self.polled_cpu = max(self.polled_cpu, cpu)
                self.polled_memory = max(self.polled_memory, resident)
                if time.monotonic() - started > limits.wall:
                    run.killed = "wall"
                elif cpu > limits.cpu:
                    run.killed = "cpu"
                elif resident > limits.memory or (self.groups is not None and self.groups.measures_memory
                                                  and self.groups.oom_killed()):
                    # Over the limit, or the kernel ended a process at it: the run is over.
                    run.killed = "memory"
                if run.killed:
                    self.kill()
        run.wall = time.monotonic() - started
        if pidfd is not None:
            # Its process group, while the leader is a zombie.
            self.kill()
            _, self.wait_status, self.wait_usage = os.wait4(self.pid, 0)
            os.close(pidfd)
        elif run.killed:
            # A killed box: its init reports no more.
            self.report_fd = None
        if self.groups is not None and not (self.boxed and "end " in self.lines):
            self.groups.kill_all()   # (a box that reported its end has nothing left)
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

    def kill(self):
        """Kills the run: its cgroups, and the box's init (whose death ends every process of
        the box) or the program's process group (the launcher's, which starts a session and
        becomes the program, or the supervised program's)."""
        if self.groups is not None:
            self.groups.kill_all()
        if self.boxed and self.pid is None:
            # The server has not told the init's pid yet: it comes before anything else.
            deadline = time.monotonic() + 10
            while self.pid is None and self.report_fd is not None and time.monotonic() < deadline:
                if select.select([self.report_fd], [], [], 0.1)[0]:
                    self.read_report()
        try:
            if self.boxed:
                if self.pid:
                    os.kill(self.pid, signal.SIGKILL)
            else:
                os.killpg(self._root(), signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass

    # ---- its end ----------------------------------------------------------------------------

    def finish(self, run):
        """What the run used and how it ended, into `run`."""
        status, cpu, peak = 0, 0.0, 0
        if self.wait_usage is not None:
            u = self.wait_usage
            status, cpu, peak = self.wait_status, u.ru_utime + u.ru_stime, u.ru_maxrss * 1024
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
            run.launch_error = "the box ended without a report"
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
