"""The one record of a run, for every tool: what the program used and how it ended, as the
run layer (runner.py) measured it, and the few words each tool shows of it; and the
registry of the runs in progress that an interrupt ends (end_all). Also run(), the plain
run of a command on bytes that tools/stress and tools/compare make. Verified by the
tools' tests (tools/tests/)."""
import dataclasses
import os
import signal
import threading

KINDS = ("ok", "exit", "crash", "timeout")


@dataclasses.dataclass
class Run:
    """`cpu` and `wall` seconds; `memory` peak bytes (the whole tree's where a cgroup
    measures it); `exit` status or the name of the `signal` that ended it; `killed`: the
    limit the run layer stopped it at ("cpu", "wall", "memory", "output") or None; `oom`:
    the kernel's out-of-memory killer ended a process; `stdout` the output when it was
    kept in memory; `stderr` its first bytes; `launch_error`: why it could not start."""
    cpu: float = 0.0
    wall: float = 0.0
    memory: int = 0
    exit: int = None
    signal: str = None
    killed: str = None
    oom: bool = False
    output_size: int = 0
    stderr_size: int = 0
    stdout: bytes = b""
    stderr: bytes = b""
    launch_error: str = None
    timeout: float = None   # the wall limit it ran under

    # ---- how it ended, in the words of the tools ------------------------------------------

    @property
    def kind(self):
        """"ok" (exit status 0), "exit" (another status), "crash" (a signal or no start),
        or "timeout" (stopped at a time limit)."""
        if self.killed in ("cpu", "wall"):
            return "timeout"
        if self.signal or self.launch_error:
            return "crash"
        return "ok" if self.exit == 0 else "exit"

    @property
    def ok(self):
        return self.kind == "ok" and not self.killed

    @property
    def timed_out(self):
        return self.killed in ("cpu", "wall")

    @property
    def code(self):
        """The exit status, or minus the number of the signal that ended the run."""
        if self.signal:
            return -signal.Signals[self.signal].value
        return self.exit if self.exit is not None else 127

    @property
    def rss(self):
        return self.memory or 0

    @property
    def seconds(self):
        return self.wall

    def reason(self):
        """Why the run gave no answer, in a few words (empty when it did)."""
        if self.launch_error:
            return self.launch_error
        if self.timed_out:
            return f"no end within {self.timeout if self.timeout is not None else self.wall:g} s"
        if self.killed:
            return f"stopped at the {self.killed} limit"
        if self.signal:
            return f"killed by {self.signal}"
        return f"exit status {self.exit}" if self.exit else ""

    def message(self):
        """The run's standard error, stripped and decoded for display."""
        return self.stderr.decode("utf-8", "replace").strip()

    def first_line(self):
        """The first line of standard error, for a one-line report."""
        lines = self.message().splitlines()
        return lines[0] if lines else ""

    # ---- as JSON --------------------------------------------------------------------------

    def as_dict(self):
        data = dataclasses.asdict(self)
        data.pop("stdout")
        data["stderr"] = self.stderr.decode("utf-8", "replace")
        return data

    @classmethod
    def from_dict(cls, data):
        fields = {f.name for f in dataclasses.fields(cls)}
        known = {k: v for k, v in data.items() if k in fields}
        if isinstance(known.get("stderr"), str):
            known["stderr"] = known["stderr"].encode()
        return cls(**known)


_live = set()  # the runs in progress (their process groups), ended by end_all()
_live_lock = threading.Lock()


def end_all():
    """Ends every run in progress (on an interrupt, before the tool exits)."""
    with _live_lock:
        for pid in _live:
            try:
                os.killpg(pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass


def run(argv, data, timeout):
    """Runs `argv` with `data` (bytes) on standard input and a wall limit of `timeout`
    seconds; its output kept in memory. A Run."""
    from . import runner
    return runner.shared().run_trusted(argv, data=data, timeout=timeout)
