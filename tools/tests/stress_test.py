#!/usr/bin/env python3
"""End-to-end tests of tools/stress against the built programs in $TOOLKIT_BIN and the
planted solutions in $STRESS_PLANTED (tools/tests/*.cpp): each problem's planted fault is
found, shrunk to a test of a few lines, saved with both answers, with exit status 1; right
solutions run clean. Run one test:
    TOOLKIT_BIN=BUILD/bin STRESS_PLANTED=BUILD/tools/tests python3 stress_test.py StressTest.test_NAME
`stress_test.py --list` prints the test names (CTest registers one test per name).
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
STRESS = os.path.join(ROOT, "tools", "stress")
sys.path.insert(0, os.path.join(ROOT, "tools"))
from toolkit import programs  # noqa: E402
from toolkit.stress_problems import PROBLEMS, make_test  # noqa: E402

BIN = os.path.abspath(programs.bin_dir())
PLANTED = os.path.abspath(os.environ.get("STRESS_PLANTED", os.path.join(ROOT, "BUILD", "tools", "tests")))
VALIDATORS = {"closest-pair": "bichrome_validate", "monster-fight": "horde_validate",
              "prime-split": "primesplit_validate", "letter-pair": "letterpair_validate"}
REFERENCES = {"closest-pair": "bichrome_brute", "monster-fight": "horde_brute",
              "prime-split": "primesplit_brute", "letter-pair": "letterpair_brute"}


def stress(*args, bin_dir=BIN):
    # Shrinking ends on its own; the time bound only keeps a slow (sanitizer) build from
    # cutting it short, which would make the shrunk test depend on the machine's load.
    return subprocess.run([sys.executable, STRESS, "--shrink-time", "240", *args, "--bin", bin_dir],
                          capture_output=True, text=True, timeout=600)


def planted(name, *args):
    return " ".join([os.path.join(PLANTED, name), *args])


def run_on(program_argv, path):
    with open(path, "rb") as f:
        return subprocess.run(program_argv, stdin=f, capture_output=True).stdout


class StressTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)
        self.out = os.path.join(self.tmp.name, "found")

    def fake_bin(self, scripts, without=(), name="bin"):
        """A bin folder with the real programs, less `without`, plus `scripts` (name -> text)."""
        bin_dir = os.path.join(self.tmp.name, name)
        os.mkdir(bin_dir)
        for name in os.listdir(BIN):
            if name not in scripts and name not in without:
                os.symlink(os.path.join(BIN, name), os.path.join(bin_dir, name))
        for name, text in scripts.items():
            path = os.path.join(bin_dir, name)
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, 0o755)
        return bin_dir

    def check_planted(self, problem, solution, shrunk_lines):
        """Runs a planted fault; checks the report, the saved files and the shrunk test."""
        r = stress(problem, "--solution", solution, "--count", "300", "--jobs", "2", "--out", self.out)
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        m = re.search(rf"^stress: {problem}: wrong answer on seed (\d+) ", r.stdout, re.M)
        self.assertTrue(m, r.stdout)
        base = os.path.join(self.out, f"{problem}-{m.group(1)}")
        with open(base + ".in") as f:
            test = f.read()
        self.assertEqual(len(test.splitlines()), shrunk_lines, test)
        # Printed as saved, and both answers as saved, differing.
        self.assertIn("test:\n" + "".join(f"  {line}\n" for line in test.splitlines()), r.stdout)
        answers = {}
        for suffix, program in ((".ans", [os.path.join(BIN, REFERENCES[problem])]), (".out", solution.split())):
            with open(base + suffix, "rb") as f:
                answers[suffix] = f.read()
            self.assertEqual(run_on(program, base + ".in"), answers[suffix])
        self.assertNotEqual(answers[".ans"], answers[".out"])
        self.assertRegex(r.stdout, r"first difference: line 1: expected '.*', got '.*'")
        validator = os.path.join(BIN, VALIDATORS[problem])
        if os.path.exists(validator):
            with open(base + ".in", "rb") as f:
                self.assertEqual(subprocess.run([validator], stdin=f, capture_output=True).returncode, 0)
        return test

    def test_closest_pair_manhattan_search(self):
        # bichrome_taxi answers by Manhattan distance: three points show it.
        test = self.check_planted("closest-pair", os.path.join(BIN, "bichrome_taxi"), 4)
        self.assertRegex(test, r"^(1 2|2 1)\n")

    def test_monster_fight_greedy(self):
        test = self.check_planted("monster-fight", planted("horde_greedy"), 5)
        self.assertRegex(test, r"^1\n\d+\n2\n")  # one test of two heroes

    def test_prime_split_off_by_one(self):
        # Seed 15's test holds `1610513149 1610513882`, a range that fails only because it
        # starts on a multiple of its answer 733; shrinking must not stop there.
        test = self.check_planted("prime-split", planted("primesplit_trial", "--off-by-one"), 2)
        self.assertEqual(test, "1\n2 4\n")

    def test_prime_split_reversed_empty_range(self):
        # Only an empty range with l >= r + 2 shows the fault; the small queries hold such
        # ranges, so shrinking does not walk the numbers down.
        test = self.check_planted("prime-split", planted("primesplit_trial", "--reversed"), 2)
        self.assertEqual(test, "1\n2 0\n")

    def test_letter_pair_ignoring_case(self):
        test = self.check_planted("letter-pair", planted("letterpair_plain", "--ignore-case"), 1)
        self.assertIn(test, ("qz\n", "zq\n"))

    def test_right_solutions_run_clean(self):
        for problem, solution in (("closest-pair", os.path.join(BIN, "bichrome_grid")),
                                  ("prime-split", planted("primesplit_trial")),
                                  ("letter-pair", planted("letterpair_plain"))):
            with self.subTest(problem=problem):
                r = stress(problem, "--solution", solution, "--count", "60", "--seed", "40", "--out", self.out)
                self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
                self.assertIn(f"agrees with {os.path.join(BIN, REFERENCES[problem])} on all 60 tests"
                              " (seeds 40 to 99, size ", r.stdout)
                self.assertRegex(r.stderr, r"stress: 60/60 tests, 0 failing, \d+ tests/s, [\d.]+ s\n")
                self.assertFalse(os.path.exists(self.out))

    def test_first_failure_and_shrunk_test_do_not_depend_on_jobs(self):
        found = []
        for jobs in ("1", "3"):
            out = os.path.join(self.tmp.name, jobs)
            r = stress("prime-split", "--solution", planted("primesplit_trial", "--off-by-one"),
                       "--jobs", jobs, "--out", out)
            self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
            report = r.stdout[r.stdout.index("test:"):r.stdout.index("saved")]
            found.append((sorted(os.listdir(out)), report))
        self.assertEqual(found[0], found[1])

    def test_failures_of_their_own_kinds(self):
        # Seed 1's word, ZZzZQabbb, has 9 letters.
        seed_1 = make_test(PROBLEMS["letter-pair"], 1, PROBLEMS["letter-pair"].size, None)[0].decode().strip()
        self.assertGreaterEqual(len(seed_1), 4)
        letterpair = os.path.join(BIN, "letterpair")
        cases = [
            # (solution, its validator or None, arguments, report, the shrunk word)
            ("kill -SEGV $$", None, [], r"solution crashed \(killed by SIGSEGV\) on seed 1 ", 1),
            ("echo 'planted: cannot go on' >&2\nexit 3", None, [],
             r"solution failed \(exit status 3\) .*\nmessage: planted: cannot go on\n", 1),
            # Words of one letter: nothing to shrink, so a slow shrink cannot cut the test short.
            ("sleep 30", None, ["--timeout", "1", "--size", "1"], r"solution timed out \(no end within 1 s\)", 1),
            # The lowest failing seed is reported although its run ends last.
            (f"[ \"$(cat)\" = {seed_1} ] && sleep 1\necho wrong", None, ["--jobs", "3"],
             r"wrong answer on seed 1 ", 1),
            # A crash only from 4 letters on, and a wrong answer on two letters: candidates that
            # pass or fail otherwise are not kept.
            ("word=$(cat)\n[ ${#word} -ge 4 ] && kill -SEGV $$\n[ ${#word} -eq 2 ] && echo wrong && exit\n"
             f"echo \"$word\" | {letterpair}", None, [], r"solution crashed \(killed by SIGSEGV\) on seed 1 ", 4),
            # Candidates that the validator rejects are not kept.
            ("echo wrong", "word=$(cat)\n[ ${#word} -ge 3 ] || { echo 'FAIL planted: under 3 letters' >&2; exit 3; }",
             [], r"wrong answer on seed 1 ", 3),
        ]
        for k, (script, validator, args, report, letters) in enumerate(cases):
            with self.subTest(solution=script):
                path = os.path.join(self.tmp.name, f"solution{k}")
                with open(path, "w") as f:
                    f.write(f"#!/bin/sh\n{script}\n")
                os.chmod(path, 0o755)
                bin_dir = BIN
                if validator:
                    bin_dir = self.fake_bin({"letterpair_validate": f"#!/bin/sh\n{validator}\n"}, name=f"bin{k}")
                r = stress("letter-pair", "--solution", path, "--count", "5", "--out", self.out, *args,
                           bin_dir=bin_dir)
                self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
                self.assertRegex(r.stdout, re.compile(f"letter-pair: {report}", re.S))
                # Shrunk while it still fails the same way.
                self.assertRegex(r.stdout, rf"to {letters} letters? \({letters + 1} bytes\)")
        r = stress("letter-pair", "--solution", "letterpair", "--reference", "false", "--count", "3",
                   "--out", self.out)
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        self.assertIn("letter-pair: reference failed (exit status 1) on seed 1", r.stdout)

    def test_a_test_that_fails_validation_is_a_fault_of_the_tool(self):
        bin_dir = self.fake_bin({"letterpair_validate": "#!/bin/sh\ncat >/dev/null\n"
                                 "echo 'FAIL planted: no word is good enough' >&2\nexit 3\n"})
        r = stress("letter-pair", "--solution", "letterpair", "--count", "10", "--out", self.out, bin_dir=bin_dir)
        self.assertEqual(r.returncode, 3, r.stdout + r.stderr)
        self.assertIn("stress: tool fault: the test of seed 1 fails letterpair_validate: "
                      "FAIL planted: no word is good enough", r.stderr)
        self.assertTrue(os.path.exists(os.path.join(self.out, "letter-pair-1.invalid.in")))

    def test_without_a_validator_it_warns_and_goes_on(self):
        bin_dir = self.fake_bin({}, without=("letterpair_validate",))
        r = stress("letter-pair", "--solution", "letterpair", "--count", "5", bin_dir=bin_dir)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertIn(f"stress: warning: letterpair_validate is not in {bin_dir}; the tests are used"
                      " without validation", r.stderr)

    def test_bad_command_lines(self):
        no_gen = self.fake_bin({}, without=("horde_maker",))
        cases = [
            (["closest-pair"], "the following arguments are required: --solution"),
            (["knapsack", "--solution", "x"], "stress: unknown problem 'knapsack': neither one the tool knows "
                                              "(closest-pair, monster-fight, prime-split, letter-pair) nor a "
                                              "definition in "),
            (["knapsack", "--solution", "x", "--size", "3"], "--size is for the problems the tool makes tests for"),
            (["letter-pair", "--solution", "letterpair", "--count", "0"], "--count must be at least 1"),
            (["letter-pair", "--solution", "letterpair", "--size", "ten"], "expected N or N:V, got 'ten'"),
            (["letter-pair", "--solution", "letterpair", "--size", "3:0"], "N and V must be at least 1"),
            (["letter-pair", "--solution", "no_such_program"],
             f"stress: --solution no_such_program: no such program (looked in {BIN} and on PATH)"),
            (["letter-pair", "--solution", "/nowhere/solution"], "--solution /nowhere/solution: no such executable"),
            (["letter-pair", "--solution", "letterpair", "--bin", "/nowhere"], "/nowhere is not a directory"),
            (["monster-fight", "--solution", "horde_solver", "--bin", no_gen], f"horde_maker is not in {no_gen}"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                r = subprocess.run([sys.executable, STRESS, *args], capture_output=True, text=True,
                                   env={**os.environ, "TOOLKIT_BIN": BIN})
                self.assertEqual(r.returncode, 2, r.stdout + r.stderr)
                self.assertIn(message, r.stderr)

    def test_help_lists_problems_and_options(self):
        r = subprocess.run([sys.executable, STRESS, "--help"], capture_output=True, text=True)
        self.assertEqual(r.returncode, 0)
        for word in ("closest-pair", "monster-fight", "prime-split", "letter-pair", "--solution", "--reference",
                     "--count", "--seed", "--jobs", "--size", "--timeout", "--out", "--bin"):
            self.assertIn(word, r.stdout)


if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        print("\n".join(f"StressTest.{name}" for name in unittest.defaultTestLoader.getTestCaseNames(StressTest)))
    else:
        unittest.main()
