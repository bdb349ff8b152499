#!/usr/bin/env python3
"""End-to-end tests of tools/compare against the built programs in $TOOLKIT_BIN.

A planted bichrome_grid (a wrapper around bichrome_brute that is wrong on purpose) shows
that disagreements are found and reported. Run one test:
    TOOLKIT_BIN=BUILD/bin python3 compare_test.py CompareTest.test_NAME
`compare_test.py --list` prints the test names (CTest registers one test per name).
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
COMPARE = os.path.join(ROOT, "tools", "compare")
SAMPLE = os.path.join(ROOT, "closest_pair", "examples", "sample.in")
sys.path.insert(0, os.path.join(ROOT, "tools"))
from toolkit import programs  # noqa: E402

BIN = programs.bin_dir()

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

    def write(self, name, text):
        path = os.path.join(self.tmp.name, name)
        with open(path, "w") as f:
            f.write(text)
        return path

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
        message = "bichrome_grid: " + "something went wrong " * 5
        bin_dir = self.planted_bin({"bichrome_grid": f"#!/bin/sh\necho '{message}' >&2\nexit 3\n"})
        r = compare(SAMPLE, bin_dir=bin_dir)
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        # A short reason in the table, the whole message under it.
        self.assertRegex(r.stdout, r"(?m)^\S+\s+3\s+2\s+grid\s+exit status 3 \[1\]\s+DISAGREE\s")
        self.assertIn(f"[1] {SAMPLE} (grid): something went wrong", r.stdout)
        self.assertIn(f"DISAGREEMENT {SAMPLE}: bichrome_grid failed: {message.strip()}", r.stdout)
        header, grid_row = r.stdout.splitlines()[:2]
        self.assertLessEqual(len(grid_row), len(header))

    def test_no_answer_from_both_exact_solvers_is_not_a_disagreement(self):
        empty = self.write("empty.in", "0 2\n1 1\n2 2\n")
        r = compare(empty, SAMPLE)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertRegex(r.stdout, r"grid\s+no answer \[1\]\s+both none")
        self.assertRegex(r.stdout, r"brute\s+no answer \[1\]\s+both none")
        self.assertIn(f"[1] {empty} (grid, brute, taxi, random1, random2): no answer: the first set is empty",
                      r.stdout)
        self.assertIn("agree on all 1 instances where both ran (of 2; 1 answered by neither)", r.stdout)
        self.assertNotIn("DISAGREE", r.stdout)

    def test_grid_beyond_its_range_is_not_a_disagreement(self):
        far = self.write("far.in", "1 1\n0 0\n1000000000 0\n")
        r = compare(far)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertRegex(r.stdout, r"grid\s+no answer \[1\]\s+beyond 10\^18")
        self.assertRegex(r.stdout, r"brute\s+1000000000000000000\s")
        self.assertIn("1 beyond bichrome_grid's range", r.stdout)
        # Closer than 10^9 the grid must answer: its silence there is a disagreement.
        bin_dir = self.planted_bin({"bichrome_grid": "#!/bin/sh\necho 'bichrome_grid: no answer: "
                                                     "no cross pair is closer than 10^18' >&2\nexit 1\n"})
        r = compare(SAMPLE, bin_dir=bin_dir)
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        self.assertIn("DISAGREEMENT", r.stdout)

    def test_rows_are_written_as_each_instance_finishes(self):
        slow = self.write("slow.in", "2 1\n7 7\n8 8\n0 0\n")
        bin_dir = self.planted_bin({"bichrome_grid": "#!/bin/sh\ninput=$(cat)\n"
                                    "case \"$input\" in 2*) sleep 30;; esac\n"
                                    "printf '%s\\n' \"$input\" | \"{brute}\"\n"})
        proc = subprocess.Popen([sys.executable, COMPARE, "--bin", bin_dir, SAMPLE, slow],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(proc.stdout.close)
        self.addCleanup(proc.wait)
        self.addCleanup(proc.kill)
        lines = [proc.stdout.readline() for _ in range(6)]
        self.assertIsNone(proc.poll(), "compare ended before its first rows were read")
        self.assertTrue(lines[1].startswith(SAMPLE), lines)
        self.assertIn("random2", lines[5])

    def test_json(self):
        far = self.write("far.in", "1 1\n0 0\n1000000000 0\n")
        r = compare("--json", SAMPLE, far)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        doc = json.loads(r.stdout)
        self.assertTrue(doc["agree"])
        self.assertEqual([(i["instance"], i["n"], i["m"], i["verdict"]) for i in doc["instances"]],
                         [(SAMPLE, 3, 2, "agree"), (far, 1, 1, "beyond grid range")])
        self.assertEqual(doc["instances"][0]["results"]["taxi"]["answer"], 5)
        self.assertEqual(doc["instances"][1]["results"]["grid"]["message"],
                         "bichrome_grid: no answer: no cross pair is closer than 10^18")

    def test_nothing_built_is_an_error(self):
        empty_bin = os.path.join(self.tmp.name, "empty-bin")
        os.mkdir(empty_bin)
        r = compare(SAMPLE, bin_dir=empty_bin)
        self.assertEqual(r.returncode, 2, r.stdout + r.stderr)
        self.assertIn(f"compare: no closest-pair program is built in {empty_bin}", r.stderr)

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
            (["--stress"], "--stress has moved to tools/stress"),
            (["--seed", "-1"], "--seed must not be negative"),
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
    if sys.argv[1:] == ["--list"]:
        print("\n".join(f"CompareTest.{name}" for name in unittest.defaultTestLoader.getTestCaseNames(CompareTest)))
    else:
        unittest.main()
