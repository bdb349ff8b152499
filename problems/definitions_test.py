#!/usr/bin/env python3
"""The definitions of problems/ hold together, whatever problems lie there: every program
they name is built (or is a source of the problem's folder, or a standard checker), every
hand-made test passes the problem's validator and the main solution answers it, the sample
comes first and no test is listed twice. The generated tests are made and checked by
`tools/package build`. `definitions_test.py --list` prints the test names."""
import subprocess
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tools"))
from toolkit import problem_programs, problems, programs  # noqa: E402

BIN = Path(programs.bin_dir())
NAMES = problems.names()


def built(program):
    return not problem_programs.is_source(program)


class DefinitionsTest(unittest.TestCase):
    def test_problems_are_defined(self):
        self.assertTrue(NAMES)

    def test_every_named_program_is_built(self):
        for name in NAMES:
            p = problems.load(name)
            named = [p.validator] + ([] if p.standard_checker else [p.checker])
            named += [s.argv[0] for s in p.solutions] + [t.gen[0] for t in p.tests if t.gen]
            for program in sorted(set(named)):
                with self.subTest(problem=name, program=program):
                    where = BIN if built(program) else p.folder
                    self.assertTrue((where / program).is_file(), f"{program} is not in {where}")

    def test_hand_made_tests_are_valid_and_answered(self):
        # Those whose validator and main solution are built programs; a problem's own
        # sources are compiled and run by tools/package build.
        for name in NAMES:
            p = problems.load(name)
            if not (built(p.validator) and built(p.main.program)):
                continue
            for t in (t for t in p.tests if t.file):
                with self.subTest(problem=name, test=t.number, file=t.file.name):
                    data = t.file.read_bytes()
                    valid = subprocess.run([BIN / p.validator], input=data, capture_output=True)
                    self.assertEqual((valid.returncode, valid.stderr), (0, b""))
                    main = subprocess.run([BIN / p.main.program, t.file], capture_output=True)
                    self.assertEqual(main.returncode, 0, main.stderr)

    def test_each_plan_has_one_sample_first_and_distinct_tests(self):
        for name in NAMES:
            p = problems.load(name)
            with self.subTest(problem=name):
                self.assertEqual([t.number for t in p.tests if t.sample], [1])
                sources = [t.source for t in p.tests]
                self.assertEqual(len(sources), len(set(sources)))
                self.assertTrue(all(t.why for t in p.tests))


if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        print("\n".join(f"DefinitionsTest.{n}" for n in unittest.defaultTestLoader.getTestCaseNames(DefinitionsTest)))
    else:
        unittest.main()
