#!/usr/bin/env python3
"""How tools/invoke judges, as tables of cases: the verdict of a run and of a checker, the
promise of each tag, the time-limit proposal with its warnings, the first differing lines
of an output, and the tests a folder or a glob names. Run one test:
    python3 judging_test.py RulesTest.test_NAME
`judging_test.py --list` prints the test names (CTest registers one test per name)."""
import os
import shutil
import sys
import tempfile
import types
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools"))
from toolkit import difference, judging, sandbox, testsets  # noqa: E402
from toolkit.runs import Run  # noqa: E402

MIB = 1 << 20


class RulesTest(unittest.TestCase):
    """The rules as tables: a run's verdict, a tag's promise, the proposal."""
    LIMITS = sandbox.Limits.of(cpu=1.0, memory_mib=64, wall=3.0, output_mib=1)

    def test_verdict_of_a_run(self):
        clean = {"cpu": 0.5, "wall": 0.6, "memory": 10 * MIB, "exit": 0, "signal": None, "killed": None, "oom": False}
        cases = [
            ({}, (None, "")),
            # A limit is broken only past it.
            ({"cpu": 1.0, "memory": 64 * MIB}, (None, "")),
            ({"exit": 1}, ("RE", "exit status 1")),
            ({"exit": None, "signal": "SIGABRT"}, ("RE", "killed by SIGABRT")),
            ({"cpu": 1.01}, ("TL", "CPU time over 1.00 s")),
            ({"killed": "cpu", "signal": "SIGKILL", "exit": None}, ("TL", "CPU time over 1.00 s")),
            ({"signal": "SIGXCPU", "exit": None}, ("TL", "CPU time over 1.00 s")),
            ({"killed": "wall", "cpu": 0.1}, ("TL", "wall time over 3.00 s with 0.10 s of CPU, within the 1.00 s limit "
                                                  "(it waited, or the machine was busy)")),
            ({"killed": "wall", "cpu": 1.5}, ("TL", "CPU time over 1.00 s")),
            ({"memory": 64 * MIB + 4096}, ("ML", "memory 65540 KiB over 65536 KiB")),
            ({"memory": 65 * MIB}, ("ML", "memory 65 MiB over 64 MiB")),
            ({"memory": 65 * MIB, "killed": "wall"}, ("ML", "memory 65 MiB over 64 MiB")),
            ({"oom": True, "signal": "SIGKILL"}, ("ML", "out of memory at 64 MiB (killed by the kernel)")),
            ({"killed": "output", "cpu": 2.0}, ("OL", "output over 1.0 MiB")),
            ({"signal": "SIGXFSZ"}, ("OL", "output over 1.0 MiB")),
            ({"launch_error": "limited_exec: cannot run x: No such file"}, ("FAIL", "limited_exec: cannot run x: No such file")),
        ]
        for change, expected in cases:
            with self.subTest(change=change):
                self.assertEqual(judging.before_check(Run(**{**clean, **change}), self.LIMITS), expected)

    def test_verdict_of_a_checker(self):
        clean = {"exit": 0, "signal": None, "killed": None}
        cases = [({}, "OK"), ({"exit": 1}, "WA"), ({"exit": 2}, "PE"), ({"exit": 3}, "FAIL"), ({"exit": 4}, "FAIL"),
                 ({"exit": None, "signal": "SIGSEGV"}, "FAIL"), ({"killed": "wall"}, "FAIL"),
                 ({"launch_error": "x"}, "FAIL")]
        for change, expected in cases:
            with self.subTest(change=change):
                self.assertEqual(judging.from_checker(Run(**{**clean, **change}))[0], expected)

    def test_default_wall_limit(self):
        # Three times the CPU limit, and at least five seconds more than it: a loaded
        # machine must not stop a run within its CPU limit.
        for cpu, wall in ((0.25, 5.25), (1.0, 6.0), (2.5, 7.5), (4.0, 12.0)):
            with self.subTest(cpu=cpu):
                self.assertEqual(sandbox.Limits.of(cpu=cpu, memory_mib=64).wall, wall)

    def test_tags(self):
        cases = [
            ("main", {1: "OK", 2: "OK"}, []),
            ("main", {1: "OK", 2: "TL", 3: "TL"}, ["TL on tests 2, 3"]),
            ("wrong-answer", {1: "OK", 2: "WA"}, []),
            ("wrong-answer", {1: "OK", 2: "OK"}, ["no WA on any test"]),
            ("wrong-answer", {1: "RE", 2: "WA"}, ["RE on test 1"]),
            ("time-limit-exceeded-or-accepted", {1: "OK"}, []),
            ("time-limit-exceeded-or-memory-limit-exceeded", {1: "ML"}, []),
            ("time-limit-exceeded", {1: "OK", 2: "WA"}, ["WA on test 2", "no TL on any test"]),
            ("rejected", {1: "OK", 2: "OL"}, []),
            ("rejected", {1: "OK"}, ["no WA or PE or TL or ML or OL or RE on any test"]),
            ("accepted", {1: "OK", 2: "FAIL"}, []),   # the jury's fault counts for no solution
        ]
        for tag, of_test, expected in cases:
            with self.subTest(tag=tag, verdicts=of_test):
                self.assertEqual(judging.tag_breaks(tag, of_test), expected)

    def test_proposal(self):
        def pair(verdict, time, spread=None, wall=None):
            return {"verdict": verdict, "time": time, "spread": spread or [time, time], "wall": wall or time,
                    "wall_killed": wall is not None}

        tags = {"main": "main", "slow": "time-limit-exceeded", "ok2": "accepted", "asleep": "time-limit-exceeded"}
        cases = [
            # Twice the slowest accepted test, on the grid; a slow solution failing clearly.
            ({("main", 1): pair("OK", 0.3), ("ok2", 1): pair("OK", 0.6), ("slow", 1): pair("TL", 3.0)}, 3.0,
             1.5, []),
            ({("main", 1): pair("OK", 0.01)}, 2.0, 0.5, []),
            ({("main", 1): pair("OK", 0.76)}, 1.0, 2.0, []),   # 1.52 s: the next step is 2 s
            # The slow solution passes under 1.5 x the proposal.
            ({("main", 1): pair("OK", 0.5), ("slow", 1): pair("OK", 0.4), ("slow", 2): pair("TL", 1.2)}, 2.0, 1.0,
             ["sensitive to the time limit: slow (time-limit-exceeded) would pass under 1.5 × 1.00 s: slowest test 2 "
              "at 1.20 s (failing only on test 2)"]),
            # Stopped before 1.5 x the proposal: unknown.
            ({("main", 1): pair("OK", 0.7), ("slow", 1): pair("TL", 1.0)}, 1.0, 1.5,
             ["slow: stopped at the 1.00 s limit, below 1.5 × 1.50 s: run with --time-limit 2.25 to see whether "
              "it fails clearly"]),
            # Waiting without end fails under any limit...
            ({("main", 1): pair("OK", 0.1), ("asleep", 1): pair("TL", 0.0, wall=3.0)}, 1.0, 0.5, []),
            # ... but a run stopped at the wall limit of a busy machine tells no more than its CPU time.
            ({("main", 1): pair("OK", 0.7), ("slow", 1): pair("TL", 0.9, wall=3.0)}, 1.0, 1.5,
             ["slow: stopped at the 1.00 s limit, below 1.5 × 1.50 s: run with --time-limit 2.25 to see whether "
              "it fails clearly"]),
            # Repeated runs on both sides of a limit.
            ({("main", 1): pair("OK", 0.4, [0.3, 0.45]), ("ok2", 2): pair("OK", 0.2, [0.1, 1.2])}, 1.0, 1.0,
             ["sensitive to the time limit: ok2 on test 2: repeated runs fall on both sides of the proposed limit "
              "(1.00 s)"]),
            ({("main", 1): pair("TL", 2.5)}, 2.0, None, None),
        ]
        for pairs, used, limit, warnings in cases:
            with self.subTest(pairs=pairs):
                found = judging.propose(pairs, tags, used, 0.5)
                if limit is None:
                    self.assertIsNone(found)
                else:
                    self.assertEqual((found["limit"], found["warnings"]), (limit, warnings))

    def test_first_difference(self):
        cases = [
            ("6\n", "6\n", None),
            ("6  \r\n\n\n", "6", None),
            ("", "6\n", {"line": 1, "expected": ["6"], "got": [None]}),
            ("1\n2\n9\n4\n5\n6\n", "1\n2\n3\n4\n5\n", {"line": 3, "expected": ["3", "4", "5"], "got": ["9", "4", "5"]}),
            ("1\n", "1\n2\n", {"line": 2, "expected": ["2"], "got": [None]}),
            ("x" * 200, "y", {"line": 1, "expected": ["y"], "got": ["x" * 120 + "..."]}),
        ]
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        for got, expected, found in cases:
            with self.subTest(got=got, expected=expected):
                paths = [os.path.join(folder, name) for name in ("out", "ans")]
                for path, text in zip(paths, (got, expected)):
                    with open(path, "w") as f:
                        f.write(text)
                self.assertEqual(difference.first_difference(*paths), found)

    def test_test_folders(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        for name in ("2.in", "2.ans", "10.in", "10.out", "1.in", "x", "x.a", "manifest.txt"):
            open(os.path.join(folder, name), "w").close()
        found = [(t.number, t.name, t.answer and os.path.basename(t.answer)) for t in testsets.select(folder, None)]
        self.assertEqual(found, [(1, "1.in", None), (2, "2.in", "2.ans"), (3, "10.in", "10.out"),
                                 (4, "manifest.txt", None), (5, "x", "x.a")])
        self.assertEqual([t.name for t in testsets.select(os.path.join(folder, "1*.in"), None)], ["1.in", "10.in"])


if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        for name in unittest.defaultTestLoader.getTestCaseNames(RulesTest):
            print(f"RulesTest.{name}")
    else:
        unittest.main()
