#!/usr/bin/env python3
"""End to end: `tools/package export` writes the fixture problem tools/tests/fixtures/addition
in both layouts, and `tools/package verify` loads each as its systems do (compiles every
program as the layout states, runs the validator on the tests and on junk, judges every
solution against its folder or tag). The fixture stands for a built program made of several
files with a compile definition (`fixture_add`, `fixture_add_off`, compiled here into a
scratch build with its program-sources.json) and for a problem's own sources (C++, Python).
Packages with planted faults show that verify reports them. `export_test.py --list` prints
the test names."""
import json
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
from toolkit import programs  # noqa: E402

PACKAGE = ROOT / "tools" / "package"
FIXTURES = Path(__file__).resolve().parent / "fixtures"
ADD = FIXTURES / "addition" / "add"
BIN = Path(programs.bin_dir()).resolve()
OFFSETS = {"fixture_add": 0, "fixture_add_off": 1}


def tool(*args):
    return subprocess.run([sys.executable, str(PACKAGE), *args], capture_output=True, text=True, timeout=600)


class ExportTest(unittest.TestCase):
    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.top = Path(tmp.name)

    def scratch_build(self):
        """A build folder holding the two fixture programs and their program-sources.json."""
        build = self.top / "BUILD"
        (build / "bin").mkdir(parents=True)
        testlib = json.loads((BIN.parent / "program-sources.json").read_text())["testlib_include_dir"]
        programs = {}
        for name, offset in OFFSETS.items():
            subprocess.run(["g++", "-O2", f"-DADD_OFFSET={offset}", "-o", str(build / "bin" / name),
                            str(ADD / "main.cpp"), str(ADD / "add.cpp")], check=True)
            programs[name] = {"sources": [{"path": str(ADD / "main.cpp"), "defines": []},
                                          {"path": str(ADD / "add.cpp"), "defines": [f"ADD_OFFSET={offset}"]}],
                              "include_dirs": [str(ADD)], "foreign_links": []}
        (build / "program-sources.json").write_text(json.dumps({"testlib_include_dir": testlib,
                                                                "programs": programs}))
        return build / "bin"

    def export(self, layout, name):
        out = self.top / name
        done = tool("export", "addition", "--format", layout, "--out", str(out), "--problems", str(FIXTURES),
                    "--bin", str(self.scratch_build()), "--jobs", "2")
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        return out, done.stdout

    def verify(self, out):
        return tool("verify", str(out), "--jobs", "2")

    def test_kattis_package(self):
        out, said = self.export("kattis", "addition")
        self.assertIn("note: late.py (time-limit-exceeded-or-accepted): the layout has no folder for this tag; "
                      "left out", said)
        self.assertIn("note: pe.cpp (presentation-error): filed under wrong_answer", said)
        self.assertEqual((out / "problem.yaml").read_text(),
                         'name: "Addition"\nlicense: "public domain"\nvalidation: custom\nlimits:\n  memory: 64\n')
        self.assertEqual((out / "data" / "secret" / "03.desc").read_text(),
                         "large values: the slow solution loops\nmade by: gen.cpp 2 1000000000\n")
        self.assertEqual(sorted(str(p.relative_to(out)) for p in (out / "submissions").rglob("*") if p.is_file()),
                         ["submissions/accepted/fixture_add/add.cpp", "submissions/accepted/fixture_add/add.h",
                          "submissions/accepted/fixture_add/main.cpp", "submissions/time_limit_exceeded/slow.cpp",
                          "submissions/wrong_answer/fixture_add_off/add.cpp",
                          "submissions/wrong_answer/fixture_add_off/add.h",
                          "submissions/wrong_answer/fixture_add_off/main.cpp", "submissions/wrong_answer/pe.cpp"])
        self.assertTrue((out / "submissions/wrong_answer/fixture_add_off/add.cpp").read_text().startswith(
            "// Compile definitions of the build:\n#define ADD_OFFSET 1\n"))
        done = self.verify(out)
        self.assertEqual(done.returncode, 0, done.stdout)
        for line in ["submissions/accepted/fixture_add: AC on 3 tests",
                     "submissions/time_limit_exceeded/slow.cpp: TLE on data/secret/03",
                     "submissions/wrong_answer/fixture_add_off: WA on data/sample/01",
                     "submissions/wrong_answer/pe.cpp: WA on data/sample/01",
                     "addition: loads as a Kattis package (0 errors, 0 warnings)"]:
            self.assertIn(line, done.stdout)
        self.faulty_kattis_package(out)

    def test_polygon_package(self):
        out, said = self.export("polygon", "addition")
        self.assertEqual(said.count("note:"), 0, said)
        self.assertEqual((out / "script.txt").read_text(), "gen 1 10 > 2\ngen 2 1000000000 > 3\n")
        self.assertEqual(sorted(p.name for p in (out / "files").glob("*.cpp")), ["check.cpp", "gen.cpp", "validator.cpp"])
        headers = [p.name for p in (out / "files").glob("*.h")]
        self.assertIn("testlib.h", headers)
        xml = (out / "problem.xml").read_text()
        for name in headers:
            self.assertIn(f'<file path="files/{name}" type="h.g++" />', xml)
        for part in ['<test method="manual" sample="true" />', '<test cmd="gen 1 10" method="generated" />',
                     "<time-limit>1000</time-limit>", "<memory-limit>67108864</memory-limit>",
                     '<solution tag="time-limit-exceeded-or-accepted">']:
            self.assertIn(part, xml)
        done = self.verify(out)
        self.assertEqual(done.returncode, 0, done.stdout)
        for line in ["solutions/fixture_add.cpp (main): OK 3",
                     "solutions/fixture_add_off.cpp (wrong-answer): WA 3",
                     "solutions/pe.cpp (presentation-error): PE 3",
                     "solutions/slow.cpp (time-limit-exceeded): OK 2, TL 1",
                     "solutions/late.py (time-limit-exceeded-or-accepted): OK 3",
                     "addition: loads as a Polygon package (0 errors, 0 warnings)"]:
            self.assertIn(line, done.stdout)
        self.faulty_polygon_package(out)

    def faulty_kattis_package(self, out):
        """Planted faults in the package, each reported."""
        faulty = self.top / "Add_1"
        out.rename(faulty)
        subs = faulty / "submissions"
        shutil.rmtree(subs / "time_limit_exceeded")
        shutil.rmtree(subs / "wrong_answer" / "fixture_add_off")
        (subs / "wrong_answer" / "pe.cpp").rename(subs / "accepted" / "pe.cpp")
        (faulty / "input_validators" / "validate" / "validate.cpp").write_text("int main() {}\n")
        (faulty / "data" / "secret" / "02.ans").unlink()
        done = self.verify(faulty)
        self.assertEqual(done.returncode, 1, done.stdout)
        for line in ["error: the folder's name 'Add_1' does not match [a-z0-9]+",
                     "error: data/secret/02.in has no 02.ans",
                     "error: submissions/accepted/pe.cpp is filed as accepted but gets WA on data/sample/01",
                     "warning: the input validator accepts junk: an empty file",
                     "warning: the input validator accepts junk: trailing junk"]:
            self.assertIn(line, done.stdout)

    def faulty_polygon_package(self, out):
        """Planted faults in the package, each reported."""
        for name in ("fixture_add_off.cpp", "slow.cpp", "late.py"):
            (out / "solutions" / name).unlink()
        xml = (out / "problem.xml").read_text()
        for name in ("fixture_add_off.cpp", "slow.cpp", "late.py"):
            start = xml.index(f'path="solutions/{name}"')
            xml = xml[:xml.rindex("<solution ", 0, start)] + xml[xml.index("</solution>", start) + 11:]
        (out / "problem.xml").write_text(xml.replace('tag="presentation-error"', 'tag="accepted"'))
        (out / "tests" / "02").write_text("7 8\n")
        (out / "script.txt").write_text("gen 1 10 > 2\n")
        done = self.verify(out)
        self.assertEqual(done.returncode, 1, done.stdout)
        for line in ["error: script.txt and the generated tests of problem.xml differ",
                     "error: test 2: 'gen 1 10' does not make tests/02 (other bytes)",
                     "error: test 2: the main solution's output differs from tests/02.a",
                     "error: solutions/pe.cpp is tagged accepted but gets PE on test 1"]:
            self.assertIn(line, done.stdout)

    def test_output_folder_rules(self):
        (self.top / "notes").mkdir()
        (self.top / "notes" / "todo.txt").write_text("x\n")
        cases = [
            ("kattis", "Add_1", f"package: 'Add_1' cannot name a Kattis package: lower-case letters and digits "
                                f"only (such as closestpair)"),
            ("polygon", "notes", f"package: {self.top / 'notes'} exists and holds something else than a polygon "
                                 f"package; give an empty or new folder"),
        ]
        for layout, name, message in cases:
            with self.subTest(layout=layout, name=name):
                done = tool("export", "addition", "--format", layout, "--out", str(self.top / name),
                            "--problems", str(FIXTURES), "--bin", str(self.top))
                self.assertEqual((done.returncode, done.stderr.strip()), (2, message))


if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        print("\n".join(f"ExportTest.{n}" for n in unittest.defaultTestLoader.getTestCaseNames(ExportTest)))
    else:
        unittest.main()
