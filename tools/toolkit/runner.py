"""One run of a program under limits, as a worker process does it: started through
limited_exec (limits, session, cgroups) with posix_spawn, its output streamed into a file
and cut at the output limit, its CPU time watched and its wall time bounded, then the whole
process tree killed: the process group, what is left in its cgroups, and the orphans that
come back to the worker (a child subreaper, or process 1 inside bubblewrap). A worker
serves requests, one JSON line each, on standard input. Verified by tools/tests/invoke_test.py."""
import ctypes
import json
import os
import resource
import select
import shutil
import signal
import sys
import time

from . import sandbox
from . import verdicts

TICK = 0.05            # seconds between two looks at a running program's CPU time and memory
KEEP_STDERR = 4096     # bytes of a program's standard error kept for the report
DIFF_SCAN = 16 << 20   # bytes of output and answer compared for the first differing lines
CHECKER_LIMITS = sandbox.Limits.of(cpu=30, memory_mib=1024, wall=60, output_mib=16, processes=64)
_CLK_TCK = os.sysconf("SC_CLK_TCK")
_PAGE = os.sysconf("SC_PAGE_SIZE")


class Worker:
    """Runs programs one at a time. `config`: the launcher's path, the cgroup roots (dicts),
    a folder of its own, and whether it is process 1 of a namespace."""

    def __init__(self, config):
        self.launcher = config["launcher"]
        self.roots = config["cgroups"]
        self.folder = config["folder"]
        self.count = 0
        self.current = None   # (pid, cgroups) of the run in progress
        os.makedirs(self.folder, exist_ok=True)
        if not config.get("pid1"):
            # Orphans of a run come back to the worker, which ends them.
            ctypes.CDLL(None, use_errno=True).prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER
        # Without a pids cgroup, the per-user process limit is the guard against fork bombs;
        # it counts every process of the user, so the user's own are added.
        controllers = {c for r in self.roots for c in r["controllers"]}
        self.nproc_base = None if "pids" in controllers else _user_processes()

    # ---- one run -----------------------------------------------------------------------

    def run(self, argv, stdin_path, limits, output_path, use_cgroups=True):
        """Runs `argv` on `stdin_path` under `limits`; standard output goes to
        `output_path`. A dict of what happened (see verdicts.before_check for its use)."""
        self.count += 1
        cwd = os.path.join(self.folder, "cwd")
        _empty(cwd)
        cgroups = sandbox.RunCgroups(self.roots if use_cgroups else [],
                                     f"{os.path.basename(self.folder)}-run{self.count}", limits)
        # Without a memory cgroup the peak memory comes from rusage, which needs the launcher
        # to stay as the program's parent (see limited_exec.cpp).
        supervise = not cgroups.measures_memory
        nproc = None if cgroups.limits_processes or self.nproc_base is None else self.nproc_base + limits.processes
        largv = [self.launcher, *limits.launcher_args(nproc), "--dir", cwd] + (["--supervise"] if supervise else [])
        for procs in cgroups.procs_files():
            largv += ["--cgroup", procs]
        result = {"cpu": 0.0, "wall": 0.0, "memory": 0, "exit": None, "signal": None, "killed": None,
                  "oom": False, "output_size": 0, "stderr": "", "launch_error": None}
        try:
            stdin = os.open(stdin_path, os.O_RDONLY | os.O_CLOEXEC)
        except OSError as e:
            cgroups.remove()
            result["launch_error"] = f"cannot read {stdin_path}: {e.strerror}"
            return result
        r_out, w_out = os.pipe()
        r_err, w_err = os.pipe()
        r_rep, w_rep = os.pipe()
        os.set_inheritable(w_rep, True)
        largv += ["--report-fd", str(w_rep), "--", *argv]
        try:
            started = time.monotonic()
            launcher = os.posix_spawn(self.launcher, largv, os.environ, file_actions=[
                (os.POSIX_SPAWN_DUP2, stdin, 0), (os.POSIX_SPAWN_DUP2, w_out, 1), (os.POSIX_SPAWN_DUP2, w_err, 2)],
                setsigdef=(signal.SIGPIPE, signal.SIGXFSZ, signal.SIGINT), setsigmask=())
        except OSError as e:
            for fd in (r_out, w_out, r_err, w_err, r_rep, w_rep, stdin):
                os.close(fd)
            cgroups.remove()
            result["launch_error"] = f"cannot start {self.launcher}: {e.strerror}"
            return result
        for fd in (w_out, w_err, w_rep, stdin):
            os.close(fd)
        report = _Report(r_rep)
        program = report.pid() if supervise else launcher
        self.current = (program or launcher, cgroups)
        try:
            with open(output_path, "wb") as out:
                status, usage = self._watch(launcher, program, started, limits, out, r_out, r_err, cgroups, result)
            if supervise:
                status, usage = report.end() or (status, None)
            result["launch_error"] = report.error()
            if usage:
                result["cpu"] = usage[0] + usage[1]
                if result["memory"] is None:
                    result["memory"] = usage[2]
            if os.WIFSIGNALED(status):
                result["signal"] = signal.Signals(os.WTERMSIG(status)).name
            else:
                result["exit"] = os.WEXITSTATUS(status)
        finally:
            self.current = None
            for fd in (r_out, r_err, r_rep):
                os.close(fd)
            cgroups.remove()
        return result

    def _watch(self, launcher, program, started, limits, out, r_out, r_err, cgroups, result):
        """Streams the output until `launcher` ends, stopping `program` at a limit; then
        ends what is left. Returns the launcher's wait status and (user, system seconds,
        peak bytes)."""
        pidfd = os.pidfd_open(launcher)
        poller = select.poll()
        for fd in (pidfd, r_out, r_err):
            poller.register(fd, select.POLLIN)
        open_pipes = {r_out, r_err}
        err = bytearray()
        sizes = {r_out: 0, r_err: 0}
        tick = min(TICK, max(0.005, limits.cpu / 5))

        def take(fd):
            data = os.read(fd, 1 << 16)
            if not data:
                poller.unregister(fd)
                open_pipes.discard(fd)
                return
            sizes[fd] += len(data)
            if fd == r_out:
                out.write(data[:max(0, limits.output - sizes[fd] + len(data))])
            elif len(err) < KEEP_STDERR:
                err.extend(data[:KEEP_STDERR - len(err)])
            if sizes[fd] > limits.output and not result["killed"]:
                result["killed"] = "output"
                self._kill(program, cgroups)

        exited = program is None
        while not exited:
            for fd, _ in poller.poll(tick * 1000):
                if fd == pidfd:
                    exited = True
                else:
                    take(fd)
            now = time.monotonic()
            if not exited and not result["killed"]:
                if now - started > limits.wall:
                    result["killed"] = "wall"
                elif _cpu_seconds(program) > limits.cpu:
                    result["killed"] = "cpu"
                elif not cgroups.measures_memory and _resident_bytes(program) > limits.memory:
                    result["killed"] = "memory"
                if result["killed"]:
                    self._kill(program, cgroups)
        result["wall"] = time.monotonic() - started
        result["memory"], result["oom"] = cgroups.memory()
        if program:
            self._kill(program, cgroups)   # its process group, while the leader is a zombie
        _, status, usage = os.wait4(launcher, 0)
        poller.unregister(pidfd)
        os.close(pidfd)
        self.sweep()
        # Every writer is gone now: what is left in the pipes is read to the end (with a
        # bound, for a writer that escaped every net).
        deadline = time.monotonic() + 1.0
        while open_pipes and time.monotonic() < deadline:
            for fd, _ in poller.poll(100):
                take(fd)
        result["output_size"] = sizes[r_out]
        result["stderr_size"] = sizes[r_err]
        result["stderr"] = err.decode("utf-8", "replace")
        return status, (usage.ru_utime, usage.ru_stime, usage.ru_maxrss * 1024)

    def _kill(self, pid, cgroups):
        try:
            os.killpg(pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass
        cgroups.kill_all()

    def stop(self):
        """Ends the run in progress and everything it started."""
        if self.current:
            pid, cgroups = self.current
            self._kill(pid, cgroups)
            self.sweep()
            cgroups.remove()

    def sweep(self):
        """Ends every child of the worker: after a run, all of them are orphans of it."""
        for _ in range(1000):
            children = _children()
            if not children:
                return
            for child in children:
                try:
                    os.kill(child, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            for child in children:
                try:
                    os.waitpid(child, 0)
                except ChildProcessError:
                    pass

    # ---- one request -------------------------------------------------------------------

    def serve_one(self, request):
        """A solution's run, then, when it ended cleanly, the checker's, and the first
        differing lines when the verdict is not OK."""
        limits = sandbox.Limits(**request["limits"])
        output = os.path.join(self.folder, "output")
        run = self.run(request["argv"], request["input"], limits, output)
        verdict, reason = verdicts.before_check(run, limits)
        check = None
        if verdict is None and request.get("checker"):
            checker_argv = request["checker"] + [request["input"], output, request["answer"]]
            check = self.run(checker_argv, os.devnull, CHECKER_LIMITS, os.path.join(self.folder, "checker"),
                             use_cgroups=False)
            verdict, reason = verdicts.from_checker(check)
        elif verdict is None:
            verdict, reason = "OK", ""
        reply = {"verdict": verdict, "reason": reason, "run": run,
                 "checker_message": _message(check) if check else ""}
        if verdict != "OK" and request.get("answer") and run["output_size"] and run["killed"] != "output":
            reply["diff"] = first_difference(output, request["answer"])
        if request.get("keep_output"):
            os.replace(output, request["keep_output"])
        return reply


class _Report:
    """The lines limited_exec writes on its report pipe: "pid PID" and "end STATUS USER_US
    SYSTEM_US MAXRSS_KIB" when it supervises, and its own failure, if any."""

    def __init__(self, fd):
        self.fd, self.text = fd, b""

    def _line(self, prefix):
        while True:
            for line in self.text.decode("utf-8", "replace").splitlines():
                if line.startswith(prefix):
                    return line[len(prefix):]
            data = os.read(self.fd, 4096)
            if not data:
                return None
            self.text += data

    def pid(self):
        found = self._line("pid ")
        return int(found) if found else None

    def end(self):
        """(wait status, (user seconds, system seconds, peak bytes))"""
        found = self._line("end ")
        if not found:
            return None
        status, user, system, peak = (int(x) for x in found.split())
        return status, (user / 1e6, system / 1e6, peak * 1024)

    def error(self):
        return self._line("limited_exec: ")


def _message(check):
    """The checker's verdict line: its standard error, else its standard output."""
    text = check["stderr"].strip()
    return text[:1000]


def first_difference(output, answer, lines=3, width=120):
    """The first lines (up to `lines`) where `output` and `answer` differ, ignoring white
    space at line ends and blank lines at the end: {"line": N, "expected": [...], "got":
    [...]}, or None when they agree that far (the first DIFF_SCAN bytes)."""
    def lines_of(path):
        with open(path, "rb") as f:
            read = 0
            for line in f:
                read += len(line)
                if read > DIFF_SCAN:
                    return
                yield line.rstrip()

    def shown(line):
        if line is None:
            return None
        text = line.decode("utf-8", "replace")
        return text if len(text) <= width else text[:width] + "..."

    try:
        got_lines, expected_lines = lines_of(output), lines_of(answer)
        number = 0
        while True:
            number += 1
            got, expected = next(got_lines, None), next(expected_lines, None)
            if got is None and expected is None:
                return None
            if (got or b"") != (expected or b""):
                break
        expected_shown, got_shown = [shown(expected)], [shown(got)]
        for _ in range(lines - 1):
            e, g = next(expected_lines, None), next(got_lines, None)
            if e is None and g is None:
                break
            expected_shown.append(shown(e))
            got_shown.append(shown(g))
        if not any(expected_shown + got_shown):
            return None   # only blank lines at the end of one of them
        return {"line": number, "expected": expected_shown, "got": got_shown}
    except OSError:
        return None


def _cpu_seconds(pid):
    """CPU seconds of a running process, its waited-for children included."""
    try:
        with open(f"/proc/{pid}/stat", "rb") as f:
            fields = f.read().rsplit(b")", 1)[1].split()
        return sum(int(x) for x in fields[11:15]) / _CLK_TCK
    except (OSError, IndexError, ValueError):
        return 0.0


def _resident_bytes(pid):
    try:
        with open(f"/proc/{pid}/statm", "rb") as f:
            return int(f.read().split()[1]) * _PAGE
    except (OSError, IndexError, ValueError):
        return 0


def _children():
    pids = []
    try:
        for task in os.listdir("/proc/self/task"):
            with open(f"/proc/self/task/{task}/children") as f:
                pids += [int(p) for p in f.read().split()]
        return pids
    except FileNotFoundError:
        pass
    # Kernels without the children file: every process whose parent is the worker.
    me = str(os.getpid())
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                with open(f"/proc/{name}/stat", "rb") as f:
                    if f.read().rsplit(b")", 1)[1].split()[1].decode() == me:
                        pids.append(int(name))
            except (OSError, IndexError):
                pass
    return pids


def _user_processes():
    uid = os.getuid()
    count = 0
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                count += os.stat(f"/proc/{name}").st_uid == uid
            except OSError:
                pass
    return count


def _empty(folder):
    """A run's working folder, created or emptied of what the last run left."""
    if not os.path.isdir(folder):
        os.makedirs(folder)
        return
    for entry in os.scandir(folder):
        if entry.is_dir(follow_symlinks=False):
            shutil.rmtree(entry.path, ignore_errors=True)
        else:
            os.unlink(entry.path)


def serve():
    """The worker's loop: its configuration on the first line of standard input, then one
    request per line, one reply per line on standard output; ends at the end of input."""
    signal.signal(signal.SIGINT, signal.SIG_IGN)   # the tool handles an interrupt
    requests = sys.stdin.buffer
    replies = os.fdopen(os.dup(1), "w")
    worker = Worker(json.loads(requests.readline()))

    def stop(signum, _):
        worker.stop()
        os._exit(128 + signum)

    signal.signal(signal.SIGTERM, stop)
    for line in requests:
        request = json.loads(line)
        try:
            reply = worker.serve_one(request)
        except Exception as e:   # a reply in every case: the tool shows it as FAIL
            reply = {"verdict": "FAIL", "reason": f"the runner failed: {type(e).__name__}: {e}", "run": {}}
            worker.sweep()
        reply["id"] = request["id"]
        reply["worker_peak"] = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
        replies.write(json.dumps(reply) + "\n")
        replies.flush()
    worker.sweep()
