"""Running the toolkit's programs from tools/compare and tools/stress: where the programs
are, one run of a program on an input with its outcome (answer, failing exit, crash or
timeout), a progress line, and a plain text table. Python 3, standard library only.
Verified through the end-to-end tests of both tools (closest_pair/tests/compare_test.py,
tools/tests/stress_test.py)."""
import os
import signal
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def default_bin_dir():
    """$BICHROME_BIN, else the build folder's bin/."""
    return os.environ.get("BICHROME_BIN", os.path.join(ROOT, "BUILD", "bin"))


def find_program(bin_dir, name):
    """The path of program `name` in `bin_dir`, or None when it is not built there."""
    path = os.path.join(bin_dir, name)
    return path if os.path.isfile(path) and os.access(path, os.X_OK) else None


class Outcome:
    """One run of a program: `kind` is "ok" (exit status 0), "exit" (another status),
    "crash" (ended by a signal) or "timeout"; stdout and stderr as bytes."""

    def __init__(self, kind, code=0, stdout=b"", stderr=b"", seconds=0.0, timeout=None):
        self.kind, self.code, self.stdout, self.stderr = kind, code, stdout, stderr
        self.seconds, self.timeout = seconds, timeout

    @property
    def ok(self):
        return self.kind == "ok"

    def reason(self):
        """Why the run gave no answer, in a few words (empty when it did)."""
        if self.kind == "exit":
            return f"exit status {self.code}"
        if self.kind == "crash":
            try:
                name = signal.Signals(-self.code).name
            except ValueError:
                name = f"signal {-self.code}"
            return f"killed by {name}"
        if self.kind == "timeout":
            return f"no end within {self.timeout:g} s"
        return ""

    def message(self):
        """The run's standard error, stripped and decoded for display."""
        return self.stderr.decode("utf-8", "replace").strip()


_live = set()  # the sessions of the runs in progress, ended by end_all()
_live_lock = threading.Lock()


def end_all():
    """Ends every run in progress (on an interrupt, before the tool exits)."""
    with _live_lock:
        for pid in _live:
            try:
                os.killpg(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass


def run(argv, data, timeout):
    """Runs `argv` with `data` (bytes) on standard input; an Outcome. The program runs in a
    session of its own, so that a timeout ends it with everything it started (a script's
    children too, which would otherwise hold its output open)."""
    started = time.perf_counter()
    proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            start_new_session=True)
    with _live_lock:
        _live.add(proc.pid)
    try:
        stdout, stderr = proc.communicate(data, timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        stdout, stderr = proc.communicate()
        return Outcome("timeout", stdout=stdout, stderr=stderr, seconds=timeout, timeout=timeout)
    except BaseException:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()
        raise
    finally:
        with _live_lock:
            _live.discard(proc.pid)
    elapsed = time.perf_counter() - started
    if proc.returncode == 0:
        kind = "ok"
    elif proc.returncode < 0:
        kind = "crash"
    else:
        kind = "exit"
    return Outcome(kind, proc.returncode, stdout, stderr, elapsed)


class Progress:
    """A status line on standard error: rewritten in place on a terminal, otherwise a
    line every `every` seconds. Safe to call from several threads."""

    def __init__(self, every=5.0, stream=None):
        self.stream = stream or sys.stderr
        self.tty = self.stream.isatty()
        self.every = every
        self.started = time.monotonic()
        self.last = self.started
        self.lock = threading.Lock()
        self.shown = False

    def elapsed(self):
        return time.monotonic() - self.started

    def update(self, text, force=False):
        with self.lock:
            now = time.monotonic()
            if self.tty:
                print(f"\r\033[K{text}", end="", file=self.stream, flush=True)
                self.shown = True
            elif force or now - self.last >= self.every:
                print(text, file=self.stream, flush=True)
                self.last = now

    def clear(self):
        """Removes the terminal status line before other output."""
        with self.lock:
            if self.tty and self.shown:
                print("\r\033[K", end="", file=self.stream, flush=True)
                self.shown = False


def short(x):
    """A count or ratio in a few characters: 1.8e5 rather than 180000.0."""
    if x < 10**4:
        return f"{x:.4g}"
    return f"{x:.1e}".replace("e+0", "e").replace("e+", "e")


def table_lines(header, rows, right=()):
    """The lines of a table with columns two blanks apart; columns in `right` are
    right-aligned."""
    widths = [max(len(str(r[k])) for r in [header] + rows) for k in range(len(header))]
    lines = []
    for r in [header] + rows:
        cells = [str(c).rjust(w) if k in right else str(c).ljust(w) for k, (c, w) in enumerate(zip(r, widths))]
        lines.append("  ".join(cells).rstrip())
    return lines
