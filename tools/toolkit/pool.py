"""The worker processes of tools/invoke (worker.py): N of them, outside every box, each
running one program at a time; requests go to whichever worker is free, replies come back
as runs end. A watchdog keeps the tool going whatever happens to a worker: one that stays
silent past its request's wall limit and the checker's and a margin, ends, or answers
nonsense is killed with what it runs, its request gets a FAIL reply, and a fresh worker
takes its place. Verified by tools/tests/invoke_test.py."""
import ctypes
import json
import os
import selectors
import signal
import subprocess
import sys
import time

from .errors import ToolError
from .worker import CHECKER_LIMITS

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BOOT = f"import sys; sys.path.insert(0, {TOOLS!r}); from toolkit.worker import serve; serve()"
MARGIN = 10.0   # seconds a worker may take beyond its run's wall limit and its checker's


def _die_with_parent():
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL, 0, 0, 0)   # PR_SET_PDEATHSIG


class PoolError(ToolError):
    """Workers that cannot start at all: the tool's own fault."""


class Pool:
    command = [sys.executable, "-c", BOOT]   # what a worker runs

    def __init__(self, jobs, isolation, launcher, folder, user_processes=0):
        self.config = {"launcher": launcher, "cgroups": [r.as_dict() for r in isolation.cgroups],
                       "box": bool(isolation.box), "user_processes": user_processes}
        self.folder = folder
        self.started = 0
        self.workers = [self._start() for _ in range(jobs)]
        self.peak = 0
        self.replaced = 0           # workers replaced by the watchdog
        self.failed_in_a_row = 0    # replaced workers that never answered, since one did

    def _start(self):
        """A fresh worker with a folder of its own. It dies with the tool."""
        self.started += 1
        worker = subprocess.Popen(self.command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  preexec_fn=_die_with_parent)
        worker.answered = False
        self._send(worker, {**self.config, "folder": os.path.join(self.folder, f"worker{self.started}")})
        return worker

    @staticmethod
    def _send(worker, message):
        worker.stdin.write((json.dumps(message) + "\n").encode())
        worker.stdin.flush()

    def run(self, requests, on_reply, on_tick=None, tick=0.5):
        """Runs every request (dicts with a unique "id"); calls on_reply(request, reply) as
        each ends and on_tick() every `tick` seconds."""
        pending = iter(requests)
        busy = {}        # worker -> (request, deadline)
        chooser = selectors.DefaultSelector()

        def feed(worker):
            request = next(pending, None)
            if request is not None:
                checker = CHECKER_LIMITS["timeout"] if request.get("checker") else 0
                busy[worker] = (request, time.monotonic(), request["limits"]["wall"] + checker + MARGIN)
                try:
                    self._send(worker, request)
                except OSError:
                    pass   # a worker that is gone: its silence replaces it

        def replace(worker, why):
            """Kills `worker` (and what it runs), answers its request with FAIL, feeds a fresh one."""
            request, _, _ = busy.pop(worker)
            chooser.unregister(worker.stdout)
            self._end(worker)
            self.failed_in_a_row = 0 if worker.answered else self.failed_in_a_row + 1
            if self.failed_in_a_row > 2 * len(self.workers):
                raise PoolError(f"the workers cannot run anything: the last one {why}")
            self.replaced += 1
            self.workers[self.workers.index(worker)] = fresh = self._start()
            chooser.register(fresh.stdout, selectors.EVENT_READ, fresh)
            on_reply(request, {"verdict": "FAIL", "reason": f"the worker {why}; a fresh worker took its place",
                               "run": {}})
            feed(fresh)

        for worker in self.workers:
            chooser.register(worker.stdout, selectors.EVENT_READ, worker)
            feed(worker)
        last = time.monotonic()
        while busy:
            for key, _ in chooser.select(timeout=tick):
                worker = key.data
                if worker not in busy:
                    continue
                line = worker.stdout.readline()
                try:
                    reply = json.loads(line) if line else None
                except ValueError:
                    reply = None
                request = busy[worker][0]
                if not line:
                    replace(worker, f"ended (status {worker.wait()})")
                elif not isinstance(reply, dict) or reply.get("id") != request["id"] or "verdict" not in reply:
                    replace(worker, "answered nonsense")
                else:
                    busy.pop(worker)
                    worker.answered = True
                    self.peak = max(self.peak, reply.get("worker_peak", 0))
                    on_reply(request, reply)
                    feed(worker)
            now = time.monotonic()
            for worker, (request, started, allowed) in list(busy.items()):
                if now - started > allowed:
                    replace(worker, f"did not answer within {allowed:g} s (the run's wall limit, the checker's "
                                    f"and {MARGIN:g} s)")
            if on_tick and now - last >= tick:
                on_tick()
                last = now
        chooser.close()

    @staticmethod
    def _end(worker):
        try:
            worker.kill()
        except OSError:
            pass
        worker.wait()
        for stream in (worker.stdin, worker.stdout):
            try:
                stream.close()
            except OSError:
                pass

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
