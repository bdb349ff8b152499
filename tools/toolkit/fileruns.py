"""One run of a program between files, as a judge makes it: standard input from a file,
standard output into a file, standard error kept (its first 64 KiB), the CPU time (user +
system) and peak memory it used, an optional CPU limit (the kernel's) and a wall-clock
timeout. Each run has a session of its own, ended whole on a timeout or
by runs.end_all(). Verified through tools/tests/package_test.py and export_test.py."""
import math
import os
import resource
import signal
import subprocess
import tempfile
import threading
import time
from dataclasses import dataclass

# One registry of the runs in progress for every tool: runs.end_all() ends these too.
from .runs import _live, _live_lock

STDERR_KEPT = 65536


@dataclass
class Run:
    """`code` is the exit status, or minus the signal that ended the run; `cpu` seconds of
    CPU, `rss` peak resident memory in bytes; `timed_out` when the wall clock ended it."""
    code: int
    cpu: float
    rss: int
    wall: float
    stderr: bytes
    timed_out: bool = False

    @property
    def ok(self):
        return self.code == 0 and not self.timed_out

    def reason(self):
        """Why the run failed, in a few words (empty when it did not)."""
        if self.timed_out:
            return f"no end within {self.wall:.0f} s"
        if self.code < 0:
            try:
                return f"killed by {signal.Signals(-self.code).name}"
            except ValueError:
                return f"killed by signal {-self.code}"
        return f"exit status {self.code}" if self.code else ""

    def message(self):
        """The first line of standard error, for a one-line report."""
        lines = self.stderr.decode("utf-8", "replace").strip().splitlines()
        return lines[0] if lines else ""


def run(argv, stdin_path, stdout_path, timeout, cpu_limit=None):
    """Runs `argv` (stdin from `stdin_path`, or nothing when None; stdout into `stdout_path`,
    or discarded when None) and returns a Run. With `cpu_limit` the kernel ends the run
    (SIGXCPU) once its CPU time reaches the limit rounded up to whole seconds."""
    with open(stdin_path or os.devnull, "rb") as fin, \
            open(stdout_path or os.devnull, "wb") as fout, tempfile.TemporaryFile() as ferr:
        started = time.monotonic()
        proc = subprocess.Popen(argv, stdin=fin, stdout=fout, stderr=ferr, start_new_session=True)
        with _live_lock:
            _live.add(proc.pid)
        if cpu_limit is not None:
            seconds = max(1, math.ceil(cpu_limit))
            try:
                resource.prlimit(proc.pid, resource.RLIMIT_CPU, (seconds, seconds + 1))
            except (ProcessLookupError, PermissionError):
                pass   # it has ended already
        timed_out = threading.Event()

        def kill():
            timed_out.set()
            try:
                os.killpg(proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

        timer = threading.Timer(timeout, kill)
        timer.start()
        try:
            _, status, usage = os.wait4(proc.pid, 0)
        finally:
            timer.cancel()
            with _live_lock:
                _live.discard(proc.pid)
        proc.returncode = os.waitstatus_to_exitcode(status)
        try:
            os.killpg(proc.pid, signal.SIGKILL)   # what it left behind
        except ProcessLookupError:
            pass
        wall = time.monotonic() - started
        ferr.seek(0)
        stderr = ferr.read(STDERR_KEPT)
    return Run(proc.returncode, usage.ru_utime + usage.ru_stime, usage.ru_maxrss * 1024, wall, stderr,
               timed_out.is_set())
