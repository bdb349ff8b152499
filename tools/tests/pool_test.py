#!/usr/bin/env python3
"""The watchdog of tools/invoke's workers (toolkit/pool.py), with stand-in workers that
answer, hang, end or answer nonsense on request: each request gets one reply, a worker
that fails its request is replaced by a fresh one and the others go on; workers that can
run nothing at all stop the tool. `pool_test.py --list` prints the test names."""
import os
import sys
import types
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from toolkit import pool  # noqa: E402

# A stand-in worker: its configuration, then per request the behaviour its argv names.
STAND_IN = """
import json, os, sys, time
sys.stdin.readline()
for line in sys.stdin:
    request = json.loads(line)
    what = request["argv"][0]
    if what == "hang":
        time.sleep(1000)
    elif what == "end":
        sys.exit(3)
    elif what == "nonsense":
        print("no JSON here", flush=True)
    else:
        print(json.dumps({"id": request["id"], "verdict": "OK", "run": {}, "pid": os.getpid()}), flush=True)
"""


class StandIns(pool.Pool):
    command = [sys.executable, "-c", STAND_IN]


def requests(*behaviours):
    return [{"id": k, "argv": [b], "limits": {"wall": 0.2}} for k, b in enumerate(behaviours)]


class PoolTest(unittest.TestCase):
    def setUp(self):
        self.margin = pool.MARGIN
        pool.MARGIN = 2.0   # a fresh worker starts Python within it
        self.addCleanup(setattr, pool, "MARGIN", self.margin)
        self.pool = StandIns(2, types.SimpleNamespace(cgroups=[], box=None), "launcher", "/nonexistent")
        self.addCleanup(self.pool.close)

    def test_a_failing_worker_is_replaced(self):
        replies = {}
        self.pool.run(requests("ok", "hang", "ok", "end", "nonsense", "ok", "ok"),
                      lambda request, reply: replies.setdefault(request["id"], []).append(reply))
        self.assertEqual(sorted(replies), list(range(7)))
        self.assertTrue(all(len(r) == 1 for r in replies.values()), replies)
        verdict = {k: r[0]["verdict"] for k, r in replies.items()}
        self.assertEqual(verdict, {0: "OK", 1: "FAIL", 2: "OK", 3: "FAIL", 4: "FAIL", 5: "OK", 6: "OK"})
        self.assertIn("did not answer within 2.2 s", replies[1][0]["reason"])
        self.assertIn("ended (status 3)", replies[3][0]["reason"])
        self.assertIn("answered nonsense", replies[4][0]["reason"])
        self.assertEqual(self.pool.replaced, 3)
        self.assertTrue(all(w.poll() is None for w in self.pool.workers), "the fresh workers run")

    def test_workers_that_run_nothing_stop_the_tool(self):
        with self.assertRaises(pool.PoolError):
            self.pool.run(requests(*["end"] * 10), lambda request, reply: None)


if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        for name in unittest.defaultTestLoader.getTestCaseNames(PoolTest):
            print(f"PoolTest.{name}")
    else:
        unittest.main()
