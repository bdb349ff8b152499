#!/usr/bin/env python3
"""The problems' definitions: every definition in problems/ loads, and a table of broken
definitions each gives its one-line reason. `problems_test.py --list` prints the test names."""
import os
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from toolkit import problems  # noqa: E402

GOOD = '''name = "p"
title = "P"
time_limit = 1.5
memory_limit = 64
validator = "v"
checker = "c"
solutions = [{ program = "m", tag = "main" }, { program = "w.cpp", tag = "wrong-answer" }, { program = "m --slow 'a b'", tag = "time-limit-exceeded" }]
tests = [{ file = "t.in", sample = true, why = "hand-made" }, { gen = "g --n 3 'a b'", why = "generated" }]
'''


class ProblemsTest(unittest.TestCase):
    def load(self, text):
        with tempfile.TemporaryDirectory() as top:
            folder = Path(top, "p")
            folder.mkdir()
            (folder / "problem.toml").write_text(text)
            (folder / "t.in").write_text("1\n")
            return problems.load("p", Path(top))

    def test_every_definition_loads(self):
        self.assertTrue(problems.names())
        for name in problems.names():
            with self.subTest(problem=name):
                self.assertEqual(problems.load(name).name, name)

    def test_records(self):
        p = self.load(GOOD)
        self.assertEqual((p.time_limit, p.memory_limit, p.main.program), (1.5, 64, "m"))
        self.assertTrue(p.solutions[1].is_source)
        self.assertEqual((p.solutions[2].argv, p.solutions[2].is_source), (("m", "--slow", "a b"), False))
        self.assertEqual([(t.number, t.sample, t.source) for t in p.tests],
                         [(1, True, "t.in"), (2, False, "g --n 3 'a b'")])
        self.assertEqual(p.tests[1].gen, ("g", "--n", "3", "a b"))
        self.assertEqual((p.author, p.license), (None, None))
        p = self.load(GOOD + 'author = "A. Setter"\nlicense = "cc by-sa"\nrights_owner = "R"\nsource = "S"\n')
        self.assertEqual((p.author, p.license, p.rights_owner, p.source), ("A. Setter", "cc by-sa", "R", "S"))

    def test_broken_definitions(self):
        cases = [
            ('name = "q"', "'name' must be \"p\""),
            ('time_limit = "1"', "'time_limit' must be a number"),
            ("memory_limit = 0", "the limits must be positive"),
            ("extra = 1", "unknown key 'extra' (known: author, checker, "),
            ("time_limt = 1", "unknown key 'time_limt' (did you mean 'time_limit'?)"),
            ('solutions = [{ program = "m", tag = "main", refrence = true }]',
             "solution 1: unknown key 'refrence' (did you mean 'reference'?)"),
            ('tests = [{ gen = "g", whi = "x" }]', "test 1: unknown key 'whi' (did you mean 'why'?)"),
            ('solutions = [{ program = "m", tag = "main", reference = 1 }]', "solution 1: 'reference' must be bool"),
            ('solutions = [{ program = "m", tag = "main" }, { program = "w", tag = "wrong-answer", reference = true }]',
             "solution 2: a reference must be right"),
            ('solutions = [{ program = "m", tag = "main", reference = true }, '
             '{ program = "b", tag = "accepted", reference = true }]', "at most one solution may be the reference"),
            ('checker = "real_error"', "the checker real_error needs 'real_error'"),
            ('real_error = 1e-6', "'real_error' is the bound of the checker real_error"),
            ('checker = "real_error"\nreal_error = 2', "'real_error' must lie between 0 and 1"),
            ('stress_gen = " "', "'stress_gen' is an empty command line"),
            ("license = 3", "'license' must be str"),
            ('solutions = [{ program = "m", tag = "good" }]', "solution 1: unknown tag 'good'"),
            ('solutions = [{ program = "m", tag = "accepted" }]', "exactly one solution must be tagged main"),
            ('tests = [{ why = "x" }]', "test 1: give exactly one of 'gen'"),
            ('tests = [{ gen = "g", file = "t.in", why = "x" }]', "test 1: give exactly one of 'gen'"),
            ('tests = [{ file = "none.in", why = "x" }]', "test 1: no file"),
            ('tests = [{ gen = "g" }]', "test 1: 'why' must be str"),
            ("tests = []", "the plan has no test"),
            ("title = ", "problem.toml"),
        ]
        for line, message in cases:
            with self.subTest(line=line):
                key = line.split("=")[0].strip()
                text = "\n".join(l for l in GOOD.splitlines() if not l.startswith(key + " ")) + "\n" + line + "\n"
                with self.assertRaises(problems.ProblemError) as caught:
                    self.load(text)
                self.assertIn(message, str(caught.exception))

    def test_checker_reference_and_stress_generator(self):
        p = self.load(GOOD)
        self.assertEqual((p.checker, p.standard_checker, p.real_error, p.reference), ("c", False, None, None))
        # The first generated line, the seed appended.
        self.assertEqual(p.stress_command(7), ("g", "--n", "3", "a b", "7"))
        text = "\n".join(l for l in GOOD.splitlines() if not l.startswith(("checker", "solutions")))
        p = self.load(text + '\nsolutions = [{ program = "m", tag = "main" }, '
                             '{ program = "b.cpp", tag = "time-limit-exceeded", reference = true }]\n')
        self.assertEqual((p.checker, p.standard_checker), ("wcmp", True))   # no checker: tokens
        self.assertEqual(p.reference.program, "b.cpp")
        no_checker = "\n".join(l for l in GOOD.splitlines() if not l.startswith("checker"))
        p = self.load(no_checker + '\nchecker = "real_error"\nreal_error = 1e-6\nstress_gen = "g -n=3 {seed} x{seed}"\n')
        self.assertEqual((p.checker, p.standard_checker, p.real_error), ("real_error", True, 1e-6))
        self.assertEqual(p.stress_command(12), ("g", "-n=3", "12", "x12"))

    def test_where_the_definitions_are(self):
        with tempfile.TemporaryDirectory() as top:
            top = Path(top)
            (top / "problems" / "p").mkdir(parents=True)
            (top / "problems" / "p" / "problem.toml").write_text(GOOD)
            cases = [(top, top / "problems"), (top / "problems", top / "problems"),
                     (top / "problems" / "p", top / "problems")]
            for cwd, found in cases:
                with self.subTest(cwd=cwd):
                    self.assertEqual(problems.default_dir(cwd), found)
            saved = os.environ.get(problems.ENVIRONMENT)
            os.environ[problems.ENVIRONMENT] = "/elsewhere"
            try:
                self.assertEqual(problems.default_dir(top), Path("/elsewhere"))
            finally:
                os.environ.pop(problems.ENVIRONMENT)
                if saved is not None:
                    os.environ[problems.ENVIRONMENT] = saved
            # Nothing around: the source tree's problems/.
            empty = top / "empty"
            empty.mkdir()
            self.assertEqual(problems.default_dir(empty), problems.PROBLEMS_DIR)
        with self.assertRaisesRegex(problems.ProblemError, r"no problem 'p': no folder of definitions \(give "):
            problems.load("p", None)

    def test_unknown_problem_names_the_known_ones(self):
        with self.assertRaisesRegex(problems.ProblemError, r"no problem 'nope' in .*problems \(known: .*closest-pair"):
            problems.load("nope")


if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        print("\n".join(f"ProblemsTest.{n}" for n in unittest.defaultTestLoader.getTestCaseNames(ProblemsTest)))
    else:
        unittest.main()
