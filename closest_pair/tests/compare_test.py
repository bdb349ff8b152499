#!/usr/bin/env python3
"""End-to-end tests of tools/compare against the built programs in $BICHROME_BIN.

A planted bichrome_grid (a wrapper around bichrome_brute that is wrong on purpose) shows
that disagreements are found, reported and saved. Run one test:
    BICHROME_BIN=BUILD/bin python3 compare_test.py CompareTest.test_NAME
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
COMPARE = os.path.join(ROOT, "tools", "compare")
SAMPLE = os.path.join(ROOT, "closest_pair", "examples", "sample.in")
BIN = os.environ.get("BICHROME_BIN", os.path.join(ROOT, "BUILD", "bin"))

# bichrome_brute's answer, plus one when the first set has more than 4 points.
WRONG_GRID = """#!/bin/sh
input=$(cat)
answer=$(printf '%s\\n' "$input" | "{brute}") || exit $?
n=$(printf '%s\\n' "$input" | head -n 1 | cut -d ' ' -f 1)
if [ "$n" -gt 4 ]; then answer=$((answer + 1)); fi
echo "$answer"
"""

# A stand-in for bichrome_gen that writes a small instance of every kind.
SMALL_GEN = """#!/bin/sh
printf '3 2\\n0 0\\n10 10\\n-4 7\\n3 4\\n9 12\\n'
"""


def compare(*args, bin_dir=BIN, cwd=None):
    return subprocess.run([sys.executable, COMPARE, "--bin", bin_dir, *args], capture_output=True,
                          text=True, cwd=cwd, timeout=600)


class CompareTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)

    def planted_bin(self, replace):
        """A bin dir with the real programs, except those in `replace` (name -> script)."""
        bin_dir = os.path.join(self.tmp.name, "bin")
        os.mkdir(bin_dir)
        for name in os.listdir(BIN):
            if name.startswith("bichrome_") and name not in replace:
                os.symlink(os.path.join(BIN, name), os.path.join(bin_dir, name))
        for name, script in replace.items():
            path = os.path.join(bin_dir, name)
            with open(path, "w") as f:
                f.write(script.format(brute=os.path.join(BIN, "bichrome_brute")))
            os.chmod(path, 0o755)
        return bin_dir

    def brute_answer(self, path):
        with open(path, "rb") as f:
            proc = subprocess.run([os.path.join(BIN, "bichrome_brute")], stdin=f, capture_output=True, check=True)
        return int(proc.stdout)

    def test_stress_short(self):
        r = compare("--stress", "--count", "40", "--seed", "7")
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertIn("agree on all 40 instances (seeds 7 to 46)", r.stdout)
        self.assertIn("stress: 40/40 instances agree (seed 46)", r.stderr)

    def test_planted_disagreement_in_stress(self):
        bin_dir = self.planted_bin({"bichrome_grid": WRONG_GRID})
        saved = os.path.join(self.tmp.name, "failing.in")
        r = compare("--stress", "--count", "100", "--out", saved, bin_dir=bin_dir)
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        m = re.search(r"DISAGREEMENT on seed (\d+) \((\d+) \+ (\d+) points\): "
                      r"bichrome_grid printed (-?\d+), bichrome_brute printed (-?\d+)", r.stdout)
        self.assertTrue(m, r.stdout)
        seed, n, _, grid, brute = (int(g) for g in m.groups())
        self.assertGreater(n, 4)
        self.assertEqual(grid, brute + 1)
        self.assertIn(f"instance saved to {saved}", r.stdout)
        # The saved file is the failing instance: its first set is too large for the
        # planted program, and bichrome_brute answers on it as reported.
        with open(saved) as f:
            self.assertEqual(int(f.readline().split()[0]), n)
        self.assertEqual(self.brute_answer(saved), brute)
        # It is the first: every earlier seed's instance passed (a first set of at most 4).
        if seed > 1:
            r = compare("--stress", "--count", str(seed - 1), "--out", saved + ".2", bin_dir=bin_dir)
            self.assertEqual(r.returncode, 0, r.stdout + r.stderr)

    def test_stress_failure_saved_in_the_working_directory(self):
        bin_dir = self.planted_bin({"bichrome_grid": WRONG_GRID})
        r = compare("--stress", "--count", "100", bin_dir=bin_dir, cwd=self.tmp.name)
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        seed = re.search(r"DISAGREEMENT on seed (\d+)", r.stdout).group(1)
        self.assertTrue(os.path.exists(os.path.join(self.tmp.name, f"stress-failure-{seed}.in")))

    def test_planted_disagreement_in_files(self):
        bin_dir = self.planted_bin({"bichrome_grid": WRONG_GRID})
        small = os.path.join(self.tmp.name, "small.in")
        with open(small, "w") as f:
            f.write("1 1\n0 0\n3 4\n")
        r = compare(small, SAMPLE, bin_dir=bin_dir)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)  # both have at most 4 first points
        big = os.path.join(self.tmp.name, "big.in")
        with open(big, "w") as f:
            f.write("5 1\n0 0\n1 1\n2 2\n3 3\n4 4\n0 2\n")
        r = compare(small, big, bin_dir=bin_dir)
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        self.assertIn(f"DISAGREEMENT {big}: bichrome_grid printed 3, bichrome_brute printed 2", r.stdout)
        self.assertNotIn(f"DISAGREEMENT {small}", r.stdout)

    def test_failing_exact_solver_is_a_disagreement(self):
        bin_dir = self.planted_bin({"bichrome_grid": "#!/bin/sh\nexit 3\n"})
        r = compare(SAMPLE, bin_dir=bin_dir)
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        self.assertIn("bichrome_grid failed: exit 3", r.stdout)

    def test_files_table(self):
        bin_dir = self.planted_bin({"bichrome_grid": "#!/bin/sh\nexec \"{brute}\"\n"})
        taxi_differs = os.path.join(self.tmp.name, "taxi_differs.in")
        with open(taxi_differs, "w") as f:
            f.write("1 2\n0 0\n3 3\n0 5\n")
        r = compare(SAMPLE, taxi_differs, bin_dir=bin_dir)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        rows = [line.split() for line in r.stdout.splitlines()]
        self.assertEqual(rows[0], ["instance", "n", "m", "program", "answer", "vs", "exact", "time"])
        self.assertEqual(rows[1][:5], [SAMPLE, "3", "2", "grid", "5"])
        self.assertIn(["taxi", "25", "×1.389"], [row[:3] for row in rows])  # 25 against 18
        self.assertIn("agree on all 2 instances where both ran (of 2)", r.stdout)

    def test_missing_program_is_shown_not_fatal(self):
        bin_dir = self.planted_bin({})
        os.unlink(os.path.join(bin_dir, "bichrome_random2"))
        r = compare(SAMPLE, bin_dir=bin_dir)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertRegex(r.stdout, r"random2\s+not built")

    def test_generated_instances(self):
        bin_dir = self.planted_bin({"bichrome_gen": SMALL_GEN, "bichrome_grid": "#!/bin/sh\nexec \"{brute}\"\n"})
        r = compare("--seed", "3", bin_dir=bin_dir)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        for name in ("uniform-3", "antimanhattan-3", "antimanhattan2-3", "small-spread-3", "small-sampled-3",
                     "small-crowded-3"):
            self.assertRegex(r.stdout, rf"(?m)^{name}\s")
        self.assertIn("agree on all 6 instances where both ran (of 6)", r.stdout)

    def test_exhaustive_skipped_above_the_limit_and_said_so(self):
        r = compare("--exhaustive-limit", "5", SAMPLE)
        self.assertRegex(r.stdout, r"brute\s+skipped: 6 pairs")
        self.assertRegex(r.stdout, r"taxi\s+5\s")
        self.assertIn("bichrome_brute tries every pair and is skipped above 5 pairs", r.stdout)

    def test_bad_command_lines(self):
        cases = [
            (["--stress", "--count", "0"], "--count must be at least 1"),
            (["--count", "3"], "--count and --out belong to --stress"),
            (["--stress", SAMPLE], "--stress takes no files"),
            (["--seed", "x"], "invalid int value"),
            ([os.path.join(self.tmp.name, "absent.in")], "cannot read"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                r = compare(*args)
                self.assertEqual(r.returncode, 2, r.stdout + r.stderr)
                self.assertIn(message, r.stderr)
        r = compare(SAMPLE, bin_dir=os.path.join(self.tmp.name, "nowhere"))
        self.assertEqual(r.returncode, 2)
        self.assertIn("is not a directory", r.stderr)


if __name__ == "__main__":
    unittest.main()
