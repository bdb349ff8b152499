"""One run of a program on an input and its outcome (an answer, a failing exit status, a
crash or a timeout). Each run has a session of its own, so that a timeout or Ctrl-C ends
it with every process it started. Verified by the tools' tests (tools/tests/)."""
import dataclasses
import os
import signal
import subprocess
import threading
import time


@dataclasses.dataclass
class Outcome:
    """`kind` is "ok" (exit status 0), "exit" (another status), "crash" (ended by a
    signal) or "timeout"; standard output and error as bytes."""
    kind: str
    code: int = 0
    stdout: bytes = b""
    stderr: bytes = b""
    seconds: float = 0.0
    timeout: float | None = None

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
    """Runs `argv` with `data` (bytes) on standard input; an Outcome. A timeout ends the
    program's whole session (a script's children too, which would hold its output open)."""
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
    code = proc.returncode
    kind = "ok" if code == 0 else "crash" if code < 0 else "exit"
    return Outcome(kind, code, stdout, stderr, elapsed)
