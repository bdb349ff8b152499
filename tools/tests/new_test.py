#!/usr/bin/env python3
"""End to end: `tools/new` writes a problem into a scratch folder of definitions, and it
goes through every tool with no edit: `tools/package build`, `tools/invoke` (every tag
holds), `tools/stress` (its wrong solution is caught and shrunk, its main one passes),
both exports, and `tools/package verify` of the Kattis one. Also the names and folders
that `tools/new` refuses. `new_test.py --list` prints the test names."""
import os
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
from toolkit import programs  # noqa: E402

BIN = Path(programs.bin_dir()).resolve()


def tool(name, *args, cwd=None):
    env = {k: v for k, v in os.environ.items() if k not in ("TOOLKIT_BIN", "BICHROME_BIN", "TOOLKIT_PROBLEMS")}
    return subprocess.run([sys.executable, str(ROOT / "tools" / name), *args], capture_output=True, text=True,
                          timeout=600, cwd=cwd, env=env)


class NewTest(unittest.TestCase):
    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.top = Path(tmp.name)
        self.defs = self.top / "defs"
        # A bin folder of its own (the launcher of tools/invoke only): what the tools make
        # lands beside it, not in the build.
        self.bin = self.top / "BUILD" / "bin"
        self.bin.mkdir(parents=True)
        (self.bin / "limited_exec").symlink_to(BIN / "limited_exec")

    def run_ok(self, name, *args):
        done = tool(name, *args, "--problems", str(self.defs), "--bin", str(self.bin), cwd=self.top)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        return done

    def test_a_new_problem_goes_through_every_tool(self):
        done = tool("new", "max-run", "--problems", str(self.defs))
        self.assertEqual(done.returncode, 0, done.stderr)
        folder = self.defs / "max-run"
        self.assertIn(f"new: wrote {folder}: brute.cpp, gen.cpp, main.cpp, problem.toml, statement.md, "
                      f"tests/sample1.in, validator.cpp, wrong.cpp\n", done.stdout)
        text = (folder / "problem.toml").read_text()
        self.assertIn('\nname = "max-run"\n', text)
        self.assertIn('\ntitle = "Max Run"\n', text)

        done = self.run_ok("package", "build", "max-run")
        self.assertRegex(done.stdout, r"^max-run: 4 tests in .*BUILD/packages/max-run \(4 made, 0 unchanged\)")

        done = tool("invoke", "max-run", "--problems", str(self.defs), "--bin", str(self.bin), cwd=self.top)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertRegex(done.stdout, r"main\.cpp +main +4 +\. ")
        self.assertRegex(done.stdout, r"wrong\.cpp +wrong-answer +3 +1 .* yes\n")

        # Stress: the wrong solution (empty runs allowed) fails on all-negative numbers.
        out = self.top / "found"
        done = tool("stress", "max-run", "--solution", "wrong.cpp", "--count", "300", "--jobs", "2",
                    "--out", str(out), "--problems", str(self.defs), "--bin", str(self.bin), cwd=self.top)
        self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
        seed = re.search(r"^stress: max-run: wrong answer on seed (\d+) ", done.stdout, re.M).group(1)
        self.assertIn("shrunk from 2 lines", done.stdout)
        shrunk = (out / f"max-run-{seed}.in").read_text()
        self.assertRegex(shrunk, r"^1\n-\d\n$")   # one negative number
        self.assertEqual(((out / f"max-run-{seed}.ans").read_text(), (out / f"max-run-{seed}.out").read_text()),
                         (shrunk.split()[1] + "\n", "0\n"))
        done = self.run_ok("stress", "max-run", "--solution", "main.cpp", "--count", "50")
        self.assertIn("stress: max-run: main.cpp agrees with brute.cpp on all 50 tests", done.stdout)

        kattis = self.top / "maxrun"
        done = self.run_ok("package", "export", "max-run", "--format", "kattis", "--out", str(kattis))
        self.assertIn("note: brute.cpp (time-limit-exceeded-or-accepted): the layout has no folder", done.stdout)
        self.assertTrue((kattis / "output_validators" / "ncmp" / "ncmp.cpp").is_file())
        done = tool("package", "verify", str(kattis), "--jobs", "2")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertIn("maxrun: loads as a Kattis package (0 errors, 0 warnings)", done.stdout)

        polygon = self.top / "polygon" / "max-run"
        self.run_ok("package", "export", "max-run", "--format", "polygon", "--out", str(polygon))
        self.assertTrue((polygon / "files" / "check.cpp").is_file())
        self.assertIn('<test cmd="gen -n=10 -lo=-10 -hi=-1 2" method="generated" />',
                      (polygon / "problem.xml").read_text())

    def test_a_real_valued_problem_with_the_real_checker(self):
        # a / b to 1e-6: one solution within the error, one just outside, judged by the
        # standard checker real_error (its bound compiled in).
        folder = self.defs / "ratio"
        (folder / "tests").mkdir(parents=True)
        programs = {
            "validate.py": "import sys\na, b = map(int, sys.stdin.read().split())\nsys.exit(0 if b > 0 else 3)\n",
            "main.py": "a, b = map(int, input().split())\nprint(f'{a / b:.10f}')\n",
            "near.py": "a, b = map(int, input().split())\nprint(f'{a / b * (1 + 9e-7):.10f}')\n",
            "far.py": "a, b = map(int, input().split())\nprint(f'{a / b * (1 + 2e-6) + 2e-6:.10f}')\n",
        }
        for name, text in programs.items():
            (folder / name).write_text(text)
        (folder / "tests" / "1.in").write_text("1 3\n")
        (folder / "tests" / "2.in").write_text("2000000 7\n")
        (folder / "problem.toml").write_text(
            'name = "ratio"\ntitle = "Ratio"\ntime_limit = 1.0\nmemory_limit = 64\nvalidator = "validate.py"\n'
            'checker = "real_error"\nreal_error = 1e-6\nsolutions = [\n'
            '  { program = "main.py", tag = "main" },\n  { program = "near.py", tag = "accepted" },\n'
            '  { program = "far.py", tag = "wrong-answer" },\n]\ntests = [\n'
            '  { file = "tests/1.in", sample = true, why = "a third" },\n'
            '  { file = "tests/2.in", why = "a large quotient: the relative error counts" },\n]\n')
        self.run_ok("package", "build", "ratio")   # near.py vouches for main.py through the checker
        done = tool("invoke", "ratio", "--problems", str(self.defs), "--bin", str(self.bin), cwd=self.top)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertRegex(done.stdout, r"near\.py +accepted +2 ")
        self.assertRegex(done.stdout, r"far\.py +wrong-answer +\. +2 ")
        kattis = self.top / "ratio"
        self.run_ok("package", "export", "ratio", "--format", "kattis", "--out", str(kattis))
        source = (kattis / "output_validators" / "real_error" / "real_error.cpp").read_text()
        self.assertIn("#define REAL_ERROR 1e-06\n", source)
        self.assertIn("validation: custom\n", (kattis / "problem.yaml").read_text())

    def test_refused(self):
        (self.defs / "taken").mkdir(parents=True)
        cases = [
            ("Max_Run", "new: 'Max_Run' cannot name a problem: lower-case letters and digits"),
            ("-x", "new: '-x' cannot name a problem"),
            ("taken", f"new: {self.defs / 'taken'} exists already"),
        ]
        for name, message in cases:
            with self.subTest(name=name):
                done = tool("new", "--problems", str(self.defs), "--", name)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertTrue(done.stderr.startswith(message), done.stderr)


if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        print("\n".join(f"NewTest.{n}" for n in unittest.defaultTestLoader.getTestCaseNames(NewTest)))
    else:
        unittest.main()
