"""A worker process of tools/invoke: runs one solution at a time through the run layer
(runner.py), in a box when the machine has one, then, when the run ended cleanly, the
checker (outside every box: it is the jury's program, bounded in time and output), and
replies with one JSON line per request. It never runs inside a box itself: no program it
runs can see it, signal it or write to its descriptors. Verified end to end by
tools/tests/invoke_test.py."""
import ctypes
import json
import os
import resource
import signal
import sys

from . import difference, judging
from .runner import Runner
from .sandbox import Limits

CHECKER_LIMITS = {"timeout": 60.0, "output_limit": 16 << 20}


class Worker:
    """`config`: the launcher's path, the cgroup roots, whether runs are boxed, a folder of
    its own, and the count of the user's processes (for RLIMIT_NPROC without a box)."""

    def __init__(self, config):
        self.folder = config["folder"]
        os.makedirs(self.folder, exist_ok=True)
        # Orphans of a run without a box come back to the worker, which ends them.
        ctypes.CDLL(None, use_errno=True).prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER
        self.runner = Runner(config["launcher"], config["cgroups"], box=config["box"], folder=self.folder,
                             reap_orphans=True, nproc_base=config.get("user_processes", 0))

    def serve_one(self, request):
        """A solution's run, then, when it ended cleanly, the checker's, and the first
        differing lines when the verdict is not OK."""
        limits = Limits(**request["limits"])
        output = os.path.join(self.folder, "output")
        run = self.runner.run(request["argv"], request["input"], limits, output,
                              read_only=request.get("read_only", ()))
        verdict, reason = judging.before_check(run, limits)
        check = None
        if verdict is None and request.get("checker"):
            checker_argv = request["checker"] + [request["input"], output, request["answer"]]
            check = self.runner.run_trusted(checker_argv, output_path=os.devnull, keep_stderr=4096,
                                            **CHECKER_LIMITS)
            verdict, reason = judging.from_checker(check)
        elif verdict is None:
            verdict, reason = "OK", ""
        reply = {"verdict": verdict, "reason": reason, "run": run.as_dict(),
                 "checker_message": check.message()[:1000] if check else ""}
        if verdict != "OK" and request.get("answer") and run.output_size and run.killed != "output":
            reply["diff"] = difference.first_difference(output, request["answer"])
        if request.get("keep_output"):
            os.replace(output, request["keep_output"])
        return reply


def serve():
    """The worker's loop: its configuration on the first line of standard input, then one
    request per line, one reply per line on standard output; ends at the end of input."""
    signal.signal(signal.SIGINT, signal.SIG_IGN)   # the tool handles an interrupt
    requests = sys.stdin.buffer
    replies = os.fdopen(os.dup(1), "w")
    # Nothing a program or the checker writes may reach the replies.
    null = os.open(os.devnull, os.O_RDWR)
    os.dup2(null, 1)
    worker = Worker(json.loads(requests.readline()))

    def stop(signum, _):
        worker.runner.stop()
        os._exit(128 + signum)

    signal.signal(signal.SIGTERM, stop)
    for line in requests:
        request = json.loads(line)
        try:
            reply = worker.serve_one(request)
        except Exception as e:   # a reply in every case: the tool shows it as FAIL
            reply = {"verdict": "FAIL", "reason": f"the runner failed: {type(e).__name__}: {e}", "run": {}}
            worker.runner.stop()
        reply["id"] = request["id"]
        reply["worker_peak"] = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
        replies.write(json.dumps(reply) + "\n")
        replies.flush()
    worker.runner.stop()
