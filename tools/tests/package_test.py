#!/usr/bin/env python3
"""End-to-end tests of `tools/package build` on a small problem made in a scratch folder,
whose generator, validator and main solution are shell scripts (nothing to compile): the
numbered files and manifest, identical bytes from a fresh build, what the cache reruns when
a line or a program changes, and a table of plans that cannot be built, each with its
one-line message and exit status. `package_test.py --list` prints the test names."""
import hashlib
import json
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
PACKAGE = ROOT / "tools" / "package"

# The programs are shell scripts of the bin folder, quick to start. The generator prints
# its arguments; "fail" makes it fail, "silent" print nothing, "hang" never end.
GEN = """#!/bin/sh
[ "$1" = fail ] && { echo "generator gave up" >&2; exit 1; }
[ "$1" = silent ] && exit 0
[ "$1" = hang ] && exec sleep 60
echo "$@"
"""
# Valid: some words, none of them "bad".
VALIDATE = """#!/bin/sh
data=$(cat)
case " $data " in *" bad "*|"  ") echo "FAIL a bad word (stdin, line 1)" >&2; exit 3 ;; esac
"""
# The answer: the number of words; "crash" ends it with a failure.
SOLVE = """#!/bin/sh
data=$(cat)
case " $data " in *" crash "*) echo "sol: cannot answer" >&2; exit 1 ;; esac
set -- $data
echo $#
"""

DEFINITION = """name = "p"
title = "P"
time_limit = 1.0
memory_limit = 64
validator = "val"
checker = "check"
solutions = [{{ program = "sol", tag = "main" }}]
tests = [
  {{ file = "hand.in", sample = true, why = "by hand" }},
{lines}
]
"""


def plan(*gens):
    return "\n".join(f'  {{ gen = "gen {g}", why = "case {k}" }},' for k, g in enumerate(gens, 2))


class PackageBuildTest(unittest.TestCase):
    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.top = Path(tmp.name)
        self.folder = self.top / "problems" / "p"
        self.folder.mkdir(parents=True)
        (self.top / "BUILD" / "bin").mkdir(parents=True)
        (self.folder / "hand.in").write_text("x y z\n")
        for name, text in {"gen": GEN, "val": VALIDATE, "sol": SOLVE}.items():
            self.program(name, text)
        self.built = self.top / "BUILD" / "packages" / "p"

    def program(self, name, text):
        path = self.top / "BUILD" / "bin" / name
        path.write_text(text)
        path.chmod(0o755)

    def define(self, *gens):
        (self.folder / "problem.toml").write_text(DEFINITION.format(lines=plan(*gens)))

    def build(self, *args):
        return subprocess.run([sys.executable, str(PACKAGE), "build", "p", "--jobs", "2", "--problems",
                               str(self.top / "problems"), "--bin", str(self.top / "BUILD" / "bin"), *args],
                              capture_output=True, text=True, timeout=300)

    def snapshot(self):
        return {str(p.relative_to(self.built)): p.read_bytes() for p in sorted(self.built.rglob("*")) if p.is_file()}

    def test_numbered_files_and_manifest(self):
        self.define("a b", "c")
        done = self.build()
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        self.assertIn("p: 3 tests in", done.stdout)
        files = self.snapshot()
        self.assertEqual(sorted(files), ["manifest.json", "tests/01", "tests/01.a", "tests/02", "tests/02.a",
                                         "tests/03", "tests/03.a"])
        self.assertEqual((files["tests/02"], files["tests/02.a"]), (b"a b\n", b"2\n"))
        manifest = json.loads(files["manifest.json"])
        self.assertEqual([(m["number"], m["source"], m["why"], m["sample"]) for m in manifest],
                         [(1, "hand.in", "by hand", True), (2, "gen a b", "case 2", False),
                          (3, "gen c", "case 3", False)])
        self.assertEqual((manifest[0]["input_sha256"], manifest[2]["answer_sha256"]),
                         (hashlib.sha256(b"x y z\n").hexdigest(), hashlib.sha256(b"1\n").hexdigest()))

    def test_fresh_build_gives_the_same_bytes(self):
        self.define("a b", "c d e")
        self.assertEqual(self.build().returncode, 0)
        first = self.snapshot()
        again = self.build("--fresh")
        self.assertIn("(3 made, 0 unchanged)", again.stdout)
        self.assertEqual(self.snapshot(), first)

    def test_cache_reruns_only_what_changed(self):
        self.define("a b", "c")
        self.assertIn("(3 made, 0 unchanged)", self.build().stdout)
        self.assertIn("(0 made, 3 unchanged)", self.build().stdout)
        self.define("a b", "c d")
        self.assertIn("(1 made, 2 unchanged)", self.build().stdout)
        self.assertEqual((self.built / "tests" / "03.a").read_text(), "2\n")
        # A generator whose contents change makes its tests again.
        self.program("gen", GEN + "# changed\n")
        self.assertIn("(2 made, 1 unchanged)", self.build().stdout)
        # So does a validator: every test is checked again.
        self.program("val", VALIDATE + "# changed\n")
        self.assertIn("(3 made, 0 unchanged)", self.build().stdout)
        # And a main solution: every answer is made again.
        self.program("sol", SOLVE + "# changed\n")
        self.assertIn("(3 made, 0 unchanged)", self.build().stdout)
        # A hand-made file that changes is checked and answered again.
        (self.folder / "hand.in").write_text("x y\n")
        self.assertIn("(1 made, 2 unchanged)", self.build().stdout)
        self.assertEqual((self.built / "tests" / "01.a").read_text(), "2\n")

    def test_plans_that_cannot_be_built(self):
        cases = [
            (["fail"], 1, "package: p: test 2 (gen fail): the generator fails (exit status 1): generator gave up"),
            (["a bad c"], 1, "package: p: test 2 (gen 'a bad c'): val rejects it: FAIL a bad word (stdin, line 1)"),
            (["silent"], 1, "package: p: test 2 (gen silent): val rejects it: FAIL a bad word (stdin, line 1)"),
            (["crash"], 1, "package: p: test 2 (gen crash): the main solution sol fails (exit status 1): "
                           "sol: cannot answer"),
            (["a", "b", "a"], 1, "package: p: test 4 (gen a) has the same input as test 2 (gen a)"),
            (["x y z"], 1, "package: p: test 2 (gen 'x y z') has the same input as test 1 (hand.in)"),
            (["fail", "crash"], 1, "package: p: test 2 (gen fail): the generator fails"),
            (["a", "hang"], 1, "package: p: test 3 (gen hang): the generator fails (no end within 1 s)"),
        ]
        # A set built before stays as it was after every failed build.
        self.define("a b")
        self.assertEqual(self.build().returncode, 0)
        before = self.snapshot()
        for gens, status, message in cases:
            with self.subTest(plan=gens):
                self.define(*[f"'{g}'" if " " in g else g for g in gens])
                done = self.build("--timeout", "1")
                self.assertEqual(done.returncode, status)
                self.assertTrue(done.stderr.startswith(message), done.stderr)
                self.assertEqual(len(done.stderr.splitlines()), 1, done.stderr)
                self.assertEqual(self.snapshot(), before)

    def test_missing_programs_and_bad_definitions(self):
        self.define("a")
        (self.top / "BUILD" / "bin" / "val").unlink()
        done = self.build()
        self.assertEqual((done.returncode, done.stderr.strip()),
                         (2, f"package: p: the validator: val is not in {self.top / 'BUILD' / 'bin'}; "
                             f"build it first (cmake --build BUILD) or give --bin"))
        text = DEFINITION.format(lines=plan("a")).replace('"gen a"', '"nope.cpp a"').replace('"val"', '"sol"')
        (self.folder / "problem.toml").write_text(text)
        done = self.build()
        self.assertEqual((done.returncode, done.stderr.strip()),
                         (2, f"package: p: test 2 (nope.cpp a): no file nope.cpp in {self.folder}"))
        # A generator of the problem's folder that does not compile (testlib's folder, on its
        # include path, comes from the build's list of program sources).
        (self.folder / "nope.cpp").write_text("int main() { return x; }\n")
        (self.top / "BUILD" / "program-sources.json").write_text(
            json.dumps({"testlib_include_dir": str(ROOT / "testlib"), "programs": {}}))
        done = self.build()
        self.assertEqual(done.returncode, 2)
        self.assertRegex(done.stderr.strip(), r"^package: p: test 2 \(nope.cpp a\): nope.cpp does not compile: "
                                              r".*nope.cpp:1:.*error: .x. was not declared")
        (self.folder / "problem.toml").write_text(text.replace("time_limit = 1.0", "time_limit = 0"))
        done = self.build()
        self.assertEqual(done.returncode, 2)
        self.assertIn("the limits must be positive", done.stderr)
        done = subprocess.run(
            [sys.executable, str(PACKAGE), "build", "q", "--problems", str(self.top / "problems")],
            capture_output=True, text=True)
        self.assertEqual((done.returncode, done.stderr.strip()),
                         (2, f"package: no problem 'q' in {self.top / 'problems'} (known: p)"))

    def test_a_wrong_main_solution_stops_the_build(self):
        # The solutions tagged accepted and the reference vouch for every main answer,
        # judged by the checker (here: the answers must be equal).
        self.program("check", "#!/bin/sh\n[ \"$(cat \"$2\")\" = \"$(cat \"$3\")\" ] && exit 0\n"
                              "echo \"wrong answer expected $(cat \"$3\"), found $(cat \"$2\")\" >&2\nexit 1\n")
        self.program("same", SOLVE)
        self.program("other", SOLVE.replace("echo $#", '[ $# -eq 2 ] && echo 7 || echo $#'))
        self.program("slow", "#!/bin/sh\nexec sleep 60\n")
        cases = [
            # (solutions besides main, exit status, message)
            ('{ program = "same", tag = "accepted" }, { program = "slow", tag = "time-limit-exceeded", '
             'reference = true }', 0, ""),
            ('{ program = "same", tag = "accepted" }, { program = "other", tag = "accepted" }', 1,
             "package: p: test 2 (gen 'a b'): the main solution sol disagrees with other (accepted): the checker, "
             "given its output against the main answer, says: wrong answer expected 2, found 7\n"),
            ('{ program = "other", tag = "time-limit-exceeded-or-accepted", reference = true }', 1,
             "package: p: test 2 (gen 'a b'): the main solution sol disagrees with other"),
            # Not vouching: a wrong answer is what the tag says.
            ('{ program = "other", tag = "wrong-answer" }', 0, ""),
        ]
        for solutions, status, message in cases:
            with self.subTest(solutions=solutions):
                shutil.rmtree(self.top / "BUILD" / "packages", ignore_errors=True)
                text = DEFINITION.format(lines=plan("'a b'", "d")).replace(
                    '{{ program = "sol", tag = "main" }}'.format(), '{ program = "sol", tag = "main" }, ' + solutions)
                (self.folder / "problem.toml").write_text(text)
                done = self.build("--timeout", "1")   # the slow reference has no say after 1 s
                self.assertEqual(done.returncode, status, done.stderr)
                self.assertTrue(done.stderr.startswith(message), done.stderr)
                # Nothing is written when main is the suspect.
                self.assertEqual(self.built.is_dir(), status == 0)


if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        print("\n".join(f"PackageBuildTest.{n}" for n in
                        unittest.defaultTestLoader.getTestCaseNames(PackageBuildTest)))
    else:
        unittest.main()
