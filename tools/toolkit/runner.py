"""One run of a program under limits, as a worker process does it: started through
limited_exec (limits, session, cgroups) with posix_spawn, its output streamed into a file
and cut at the output limit, its CPU time (and without a memory cgroup its resident
memory) watched, its wall time bounded, then the whole process tree killed: the process
group, what is left in its cgroups, and the orphans that come back to the worker (a child
subreaper, or process 1 inside bubblewrap). A worker serves requests, one JSON line each,
on standard input. Verified end to end by tools/tests/invoke_test.py."""
import ctypes
import json
import os
import resource
import select
import shutil
import signal
import sys
import time

from . import cgroups, difference, judging, processes, sandbox

TICK = 0.05            # seconds between two looks at a running program's CPU time and memory
KEEP_STDERR = 4096     # bytes of a program's standard error kept for the report
CHECKER_LIMITS = sandbox.Limits.of(cpu=30, memory_mib=1 << 20, wall=60, output_mib=16, processes=64)


class Worker:
    """Runs programs one at a time. `config`: the launcher's path, the cgroup roots
    (dicts), a folder of its own, whether it is process 1 of a namespace, and the count
    of the user's processes (for RLIMIT_NPROC when no pids cgroup counts them)."""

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
        controllers = {c for r in self.roots for c in r["controllers"]}
        self.nproc_base = None if "pids" in controllers else config.get("user_processes", 0)

    # ---- one run -----------------------------------------------------------------------

    def run(self, argv, stdin_path, limits, output_path, trusted=False):
        """Runs `argv` on `stdin_path` under `limits`; standard output goes to
        `output_path`. A dict of what happened (see judging.before_check for its use).
        A `trusted` program (the checker) starts straight, without the launcher and its
        cgroups and rlimits: only its time and output are bounded, and its memory is not
        measured."""
        self.count += 1
        cwd = os.path.join(self.folder, "cwd")
        _empty(cwd)
        groups = cgroups.RunCgroups([] if trusted else self.roots,
                                    f"{os.path.basename(self.folder)}-run{self.count}", limits)
        # Without a memory cgroup the peak memory comes from rusage, which needs the launcher
        # to stay as the program's parent (see limited_exec.cpp).
        supervise = not groups.measures_memory and not trusted
        nproc = None if groups.limits_processes or self.nproc_base is None else self.nproc_base + limits.processes
        largv = [self.launcher, *limits.launcher_args(nproc), "--dir", cwd] + (["--supervise"] if supervise else [])
        for procs in groups.procs_files():
            largv += ["--cgroup", procs]
        result = {"cpu": 0.0, "wall": 0.0, "memory": 0, "exit": None, "signal": None, "killed": None,
                  "oom": False, "output_size": 0, "stderr": "", "launch_error": None}
        try:
            stdin = os.open(stdin_path, os.O_RDONLY | os.O_CLOEXEC)
        except OSError as e:
            groups.remove()
            result["launch_error"] = f"cannot read {stdin_path}: {e.strerror}"
            return result
        r_out, w_out = os.pipe()
        r_err, w_err = os.pipe()
        r_rep, w_rep = os.pipe()
        if trusted:
            largv = argv
        else:
            os.set_inheritable(w_rep, True)
            largv += ["--report-fd", str(w_rep), "--", *argv]
        try:
            started = time.monotonic()
            launcher = os.posix_spawn(largv[0], largv, os.environ, file_actions=[
                (os.POSIX_SPAWN_DUP2, stdin, 0), (os.POSIX_SPAWN_DUP2, w_out, 1), (os.POSIX_SPAWN_DUP2, w_err, 2)],
                setsigdef=(signal.SIGPIPE, signal.SIGXFSZ, signal.SIGINT), setsigmask=(), setsid=trusted)
        except OSError as e:
            for fd in (r_out, w_out, r_err, w_err, r_rep, w_rep, stdin):
                os.close(fd)
            groups.remove()
            result["launch_error"] = f"cannot start {largv[0]}: {e.strerror}"
            return result
        for fd in (w_out, w_err, w_rep, stdin):
            os.close(fd)
        report = _Report(r_rep)
        program = report.pid() if supervise else launcher
        self.current = (program or launcher, groups)
        try:
            with open(output_path, "wb") as out:
                status, usage = self._watch(launcher, program, started, limits, out, r_out, r_err, groups, result)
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
            groups.remove()
        return result

    def _watch(self, launcher, program, started, limits, out, r_out, r_err, groups, result):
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
                self._kill(program, groups)

        exited = program is None
        while not exited:
            for fd, _ in poller.poll(tick * 1000):
                if fd == pidfd:
                    exited = True
                else:
                    take(fd)
            if not exited and not result["killed"]:
                if time.monotonic() - started > limits.wall:
                    result["killed"] = "wall"
                elif processes.cpu_seconds(program) > limits.cpu:
                    result["killed"] = "cpu"
                elif not groups.measures_memory and processes.resident_bytes(program) > limits.memory:
                    result["killed"] = "memory"
                if result["killed"]:
                    self._kill(program, groups)
        result["wall"] = time.monotonic() - started
        result["memory"], result["oom"] = groups.memory()
        if program:
            self._kill(program, groups)   # its process group, while the leader is a zombie
        _, status, usage = os.wait4(launcher, 0)
        poller.unregister(pidfd)
        os.close(pidfd)
        processes.end_children()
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

    @staticmethod
    def _kill(pid, groups):
        try:
            os.killpg(pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass
        groups.kill_all()

    def stop(self):
        """Ends the run in progress and everything it started."""
        if self.current:
            pid, groups = self.current
            self._kill(pid, groups)
            processes.end_children()
            groups.remove()

    # ---- one request -------------------------------------------------------------------

    def serve_one(self, request):
        """A solution's run, then, when it ended cleanly, the checker's, and the first
        differing lines when the verdict is not OK."""
        limits = sandbox.Limits(**request["limits"])
        output = os.path.join(self.folder, "output")
        run = self.run(request["argv"], request["input"], limits, output)
        verdict, reason = judging.before_check(run, limits)
        check = None
        if verdict is None and request.get("checker"):
            checker_argv = request["checker"] + [request["input"], output, request["answer"]]
            check = self.run(checker_argv, os.devnull, CHECKER_LIMITS, os.path.join(self.folder, "checker"),
                             trusted=True)
            verdict, reason = judging.from_checker(check)
        elif verdict is None:
            verdict, reason = "OK", ""
        reply = {"verdict": verdict, "reason": reason, "run": run,
                 "checker_message": check["stderr"].strip()[:1000] if check else ""}
        if verdict != "OK" and request.get("answer") and run["output_size"] and run["killed"] != "output":
            reply["diff"] = difference.first_difference(output, request["answer"])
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
            processes.end_children()
        reply["id"] = request["id"]
        reply["worker_peak"] = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
        replies.write(json.dumps(reply) + "\n")
        replies.flush()
    processes.end_children()
