#!/usr/bin/env python3
"""The problems' definitions: every definition in problems/ loads, and a table of broken
definitions each gives its one-line reason. `problems_test.py --list` prints the test names."""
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
solutions = [{ program = "m", tag = "main" }, { program = "w.cpp", tag = "wrong-answer" }]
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
        self.assertEqual([(t.number, t.sample, t.source) for t in p.tests],
                         [(1, True, "t.in"), (2, False, "g --n 3 'a b'")])
        self.assertEqual(p.tests[1].gen, ("g", "--n", "3", "a b"))

    def test_broken_definitions(self):
        cases = [
            ('name = "q"', "'name' must be \"p\""),
            ('time_limit = "1"', "'time_limit' must be a number"),
            ("memory_limit = 0", "the limits must be positive"),
            ("extra = 1", "unknown key 'extra'"),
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

    def test_unknown_problem_names_the_known_ones(self):
        with self.assertRaisesRegex(problems.ProblemError, r"no problem 'nope' \(known: .*closest-pair"):
            problems.load("nope")


if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        print("\n".join(f"ProblemsTest.{n}" for n in unittest.defaultTestLoader.getTestCaseNames(ProblemsTest)))
    else:
        unittest.main()
