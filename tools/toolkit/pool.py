"""The worker processes of tools/invoke: N of them (toolkit.runner), each inside bubblewrap
when the machine has it, each running one program at a time; requests go to whichever
worker is free, replies come back as runs end. Verified by tools/tests/invoke_test.py."""
import ctypes
import json
import os
import selectors
import signal
import subprocess
import sys
import time

from . import processes
from .errors import ToolError

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BOOT = f"import sys; sys.path.insert(0, {TOOLS!r}); from toolkit.runner import serve; serve()"


def _die_with_parent():
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM, 0, 0, 0)   # PR_SET_PDEATHSIG


class PoolError(ToolError):
    """A worker that ended or answered nonsense: the tool's own fault."""


class Pool:
    def __init__(self, jobs, isolation, launcher, folder):
        self.workers = []
        user_processes = processes.of_user(os.getuid())   # seen from here, not from a sandbox
        for k in range(jobs):
            argv = (isolation.bwrap or []) + [sys.executable, "-c", BOOT]
            # A worker ends its run and itself when the tool dies (bubblewrap sees to it
            # inside the sandbox).
            worker = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                      preexec_fn=None if isolation.bwrap else _die_with_parent)
            config = {"launcher": launcher, "cgroups": [r.as_dict() for r in isolation.cgroups],
                      "folder": os.path.join(folder, f"worker{k}"), "pid1": bool(isolation.bwrap),
                      "user_processes": user_processes}
            self.workers.append(worker)
            self._send(worker, config)
        self.peak = 0

    @staticmethod
    def _send(worker, message):
        worker.stdin.write((json.dumps(message) + "\n").encode())
        worker.stdin.flush()

    def run(self, requests, on_reply, on_tick=None, tick=0.5):
        """Runs every request (dicts with a unique "id"); calls on_reply(request, reply) as
        each ends and on_tick() every `tick` seconds."""
        pending = iter(requests)
        busy = {}
        chooser = selectors.DefaultSelector()
        for worker in self.workers:
            chooser.register(worker.stdout, selectors.EVENT_READ, worker)

        def feed(worker):
            request = next(pending, None)
            if request is not None:
                busy[worker] = request
                self._send(worker, request)

        for worker in self.workers:
            feed(worker)
        last = time.monotonic()
        while busy:
            for key, _ in chooser.select(timeout=tick):
                worker = key.data
                line = worker.stdout.readline()
                if not line:
                    raise PoolError(f"a worker ended (status {worker.wait()})")
                reply = json.loads(line)
                request = busy.pop(worker)
                if reply.get("id") != request["id"]:
                    raise PoolError("a worker answered another request")
                self.peak = max(self.peak, reply.get("worker_peak", 0))
                on_reply(request, reply)
                feed(worker)
            if on_tick and time.monotonic() - last >= tick:
                on_tick()
                last = time.monotonic()
        chooser.close()

    def close(self, interrupted=False):
        """Ends the workers: at the end of their input, or at once (what runs is killed)."""
        for worker in self.workers:
            try:
                worker.stdin.close()
            except OSError:
                pass
            if interrupted:
                worker.send_signal(signal.SIGTERM)
        for worker in self.workers:
            try:
                worker.wait(timeout=5)
            except subprocess.TimeoutExpired:
                worker.kill()
                worker.wait()
            worker.stdout.close()
