#!/usr/bin/env python3
"""Shrinking in tools/stress (toolkit/shrink.py and each problem's steps in
toolkit/shrinkers.py): failures given as plain predicates end at the smallest test the
steps reach, the same for any number of jobs, with no single step from it still failing;
and the planted off-by-one of tools/tests/primesplit_trial.cpp, found on a range near
1.6e9, ends at `2 4` with the built programs ($TOOLKIT_BIN, $STRESS_PLANTED).
`shrink_test.py --list` prints the test names (CTest registers one test per name).
"""
import os
import subprocess
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from toolkit import programs, stress  # noqa: E402
from toolkit.shrink import candidates, shrink  # noqa: E402
from toolkit.stress_problems import PROBLEMS  # noqa: E402
from toolkit.verdicts import Verdict  # noqa: E402

BIN = os.path.abspath(programs.bin_dir())
PLANTED = os.path.abspath(os.environ.get("STRESS_PLANTED", os.path.join(ROOT, "BUILD", "tools", "tests")))
FAILED = Verdict("wrong answer", None, None)

# (problem, failing test, what makes a test fail, where shrinking ends)
CASES = [
    ("prime-split", "3\n-5 7\n1000000 2000000\n123456789 123456800\n",
     lambda qs: any(l > 0 and l % 7 == 0 and r - l >= 3 for l, r in qs), "1\n7 10\n"),
    # Beyond the small queries: the range shortened, then moved down with its width.
    ("prime-split", "2\n5 6\n123456789 123456800\n",
     lambda qs: any(l >= 1000 and r - l >= 5 for l, r in qs), "1\n1000 1005\n"),
    ("prime-split", "1\n-2000000000 -1999999000\n", lambda qs: any(l < -100 for l, r in qs), "1\n-101 -101\n"),
    ("closest-pair", "2 2\n500 -7\n3 3\n-250 9\n4 4\n",
     lambda t: any(abs(x) >= 100 for x, y in t[0] + t[1]), "1 1\n0 0\n-100 0\n"),
    ("monster-fight", "2\n50\n2\n3 9\n4 4\n7\n1\n2\n2\n", lambda t: any(h >= 20 for h, _ in t), "1\n20\n1\n1\n1\n"),
    ("monster-fight", "1\n1000\n3\n10 9 8\n7 20 5\n",
     lambda t: any(len(hs) >= 2 and sum(d for _, d in hs) >= 12 for _, hs in t), "1\n1\n2\n1 1\n7 5\n"),
    ("letter-pair", "zQbqZz-\n", lambda w: "Q" in w and len(w) >= 3, "Qaa\n"),
    # A cut that works only once letters have changed: the scan comes round to cuts again.
    ("letter-pair", "bbbbb\n", lambda w: w.endswith("b") and (len(w) >= 5 or len(w) >= 3 and w[0] == "a"), "aab\n"),
]


def keeper(problem, fails):
    return lambda text: FAILED if fails(problem.parse(text)) else None


class Shrink(unittest.TestCase):
    def test_ends_small_and_locally_minimal_whatever_the_jobs(self):
        for name, start, fails, end in CASES:
            problem = PROBLEMS[name]
            for jobs in (1, 3):
                with self.subTest(problem=name, start=start, jobs=jobs):
                    shrunk = shrink(problem, start.encode(), FAILED, keeper(problem, fails), jobs, 60)
                    self.assertEqual(shrunk.text.decode(), end)
                    self.assertTrue(shrunk.minimal)
                    self.assertIs(shrunk.verdict, FAILED)
                    # No single step from the end still fails.
                    smaller = candidates(problem, shrunk.test, shrunk.text, set())
                    self.assertTrue(smaller or end.count("\n") == 1)
                    self.assertEqual([t for c, t, _ in smaller if fails(c)], [])

    def test_out_of_time_keeps_the_test(self):
        problem = PROBLEMS["letter-pair"]
        shrunk = shrink(problem, b"QQQQ\n", FAILED, keeper(problem, lambda w: True), 2, 0)
        self.assertEqual((shrunk.text, shrunk.steps, shrunk.minimal), (b"QQQQ\n", 0, False))

    def test_planted_off_by_one_on_a_large_range(self):
        # 1610513149 and 1610513882 are 733 times 2197153 and 2197154: only ranges that
        # start on a multiple of their answer fail, yet `4 6` fails too.
        opts = stress.parse_args(["prime-split", "--solution", f"{PLANTED}/primesplit_trial --off-by-one",
                                  "--bin", BIN, "--jobs", "2"])
        run = stress.Stress(opts, PROBLEMS["prime-split"])
        data = b"1\n1610513149 1610513882\n"
        verdict = run.try_test(data)
        self.assertEqual(verdict.kind, "wrong answer")
        shrunk = shrink(run.problem, data, verdict, run.kept(verdict.kind), 2, 240)
        self.assertEqual((shrunk.text, shrunk.minimal), (b"1\n2 4\n", True))
        # Among all queries up to 4 the solution misses only that one.
        queries = [(l, r) for r in range(-1, 5) for l in range(-1, r + 2)]
        data = "\n".join([str(len(queries))] + [f"{l} {r}" for l, r in queries]).encode() + b"\n"
        want, got = (subprocess.run(argv, input=data, capture_output=True, check=True).stdout.split()
                     for argv in (run.reference, run.solution))
        self.assertEqual([q for q, a, b in zip(queries, want, got) if a != b], [(2, 4)])


if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        print("\n".join(f"Shrink.{name}" for name in unittest.defaultTestLoader.getTestCaseNames(Shrink)))
    else:
        unittest.main()
