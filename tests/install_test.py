#!/usr/bin/env python3
"""What `cmake --install` puts in a prefix: the programs (and no unit-test program) in
bin/, the tools as contest-stress, contest-compare, contest-invoke, contest-package and
contest-new beside them with their package (and testlib) in lib/contest-toolkit, the README
and docs/ in share/doc/contest-toolkit; and the installed tools, run with no TOOLKIT_BIN
and from elsewhere, finding the installed programs, the definitions of the current folder,
and keeping what they make in the user's cache folder, not in the prefix.

Usage: install_test.py CMAKE BUILD_DIR   (exit status 0 when all holds, 1 otherwise)
"""
import os
import subprocess
import sys
import tempfile
import unittest

CMAKE, BUILD = sys.argv[1:3] if len(sys.argv) == 3 else ("cmake", "BUILD")
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAMS = ["bichrome_brute", "bichrome_check", "bichrome_gen", "bichrome_grid", "bichrome_random1",
            "bichrome_random2", "bichrome_shapes", "bichrome_taxi", "bichrome_validate",
            "horde_brute", "horde_check", "horde_maker", "horde_solver", "horde_validate",
            "letterpair", "letterpair_brute", "letterpair_check", "letterpair_gen", "letterpair_validate",
            "limited_exec",
            "primesplit", "primesplit_brute", "primesplit_check", "primesplit_gen", "primesplit_validate"]


class Install(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.prefix = os.path.join(cls.tmp.name, "prefix")
        subprocess.run([CMAKE, "--install", BUILD, "--prefix", cls.prefix], check=True, capture_output=True)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def installed(self, *parts):
        return os.path.join(self.prefix, *parts)

    def tool(self, name, *args, cwd=None):
        env = {k: v for k, v in os.environ.items() if k not in ("TOOLKIT_BIN", "BICHROME_BIN", "TOOLKIT_PROBLEMS")}
        env["XDG_CACHE_HOME"] = os.path.join(self.tmp.name, "cache")
        return subprocess.run([self.installed("bin", name), *args], capture_output=True, text=True,
                              cwd=cwd or self.tmp.name, env=env, timeout=300)

    def test_layout(self):
        self.assertEqual(sorted(os.listdir(self.installed("bin"))),
                         sorted(PROGRAMS + ["contest-compare", "contest-invoke", "contest-new", "contest-package",
                                            "contest-stress"]))
        for name in ("__init__.py", "programs.py", "stress.py", "compare.py", "invoke.py", "report.html",
                     "package.py", "new.py", "skeleton/problem.toml", "skeleton/tests/sample1.in"):
            self.assertTrue(os.path.isfile(self.installed("lib", "contest-toolkit", "toolkit", name)), name)
        self.assertTrue(os.path.isfile(self.installed("share", "doc", "contest-toolkit", "README.md")))
        # testlib's subset, for the testlib programs the tools compile from sources.
        self.assertTrue(os.path.isfile(self.installed("lib", "contest-toolkit", "testlib", "testlib.h")))
        self.assertTrue(os.path.isfile(self.installed("lib", "contest-toolkit", "testlib", "subset", "checker.h")))
        self.assertEqual(sorted(os.listdir(self.installed("share", "doc", "contest-toolkit", "docs"))),
                         sorted(os.listdir(os.path.join(ROOT, "docs"))))

    def test_tools_find_the_installed_programs(self):
        r = self.tool("contest-stress", "letter-pair", "--solution", "letterpair", "--count", "20")
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        letterpair = self.installed("bin", "letterpair")
        brute = self.installed("bin", "letterpair_brute")
        self.assertIn(f"contest-stress: letter-pair: {letterpair} agrees with {brute} on all 20 tests",
                      r.stdout)
        sample = os.path.join(ROOT, "closest_pair", "examples", "sample.in")
        r = self.tool("contest-compare", sample)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertIn("bichrome_grid and bichrome_brute agree on all 1 instances", r.stdout)
        # The toy problem of tools/invoke's tests: its fixtures from the build, the launcher
        # and the report's page from the prefix.
        toy = os.path.join(ROOT, "tools", "tests", "invoke")
        page = os.path.join(self.tmp.name, "report.html")
        r = self.tool("contest-invoke", "sum", "--problems", toy, "--tests", os.path.join(toy, "sum", "tests"),
                      "--bin", os.path.join(BUILD, "test-fixtures"), "invoke_adversary sum",
                      "--cache", os.path.join(self.tmp.name, "results"), "--html", page)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertRegex(r.stdout, r"invoke_adversary sum +main +2 ")
        self.assertTrue(os.path.isfile(page))

    def test_definitions_from_the_current_folder_and_the_users_cache(self):
        # In the toy problem's folder, with no --problems and no --cache.
        toy = os.path.join(ROOT, "tools", "tests", "invoke")
        r = self.tool("contest-invoke", "sum", "--tests", os.path.join(toy, "sum", "tests"),
                      "--bin", os.path.join(BUILD, "test-fixtures"), "invoke_adversary sum",
                      cwd=os.path.join(toy, "sum"))
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        results = os.path.join(self.tmp.name, "cache", "contest-toolkit", "invoke", "results")
        self.assertTrue(os.listdir(results))
        self.assertEqual(sorted(os.listdir(self.prefix)), ["bin", "lib", "share"])
        # Nowhere to find a definition.
        r = self.tool("contest-package", "build", "nope")
        self.assertEqual(r.returncode, 2, r.stdout + r.stderr)
        self.assertTrue(r.stderr.startswith("contest-package: no problem 'nope': no folder of definitions"), r.stderr)
        # contest-new writes ./problems/NAME, which the tools then find.
        r = self.tool("contest-new", "demo")
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertIn("  contest-package build demo\n", r.stdout)
        self.assertTrue(os.path.isfile(os.path.join(self.tmp.name, "problems", "demo", "problem.toml")))
        r = self.tool("contest-stress", "demo", "--solution", "no_such_program")
        self.assertEqual(r.returncode, 2, r.stdout + r.stderr)
        self.assertIn("--solution no_such_program: no such program", r.stderr)

    def test_tools_name_themselves_in_messages(self):
        r = self.tool("contest-stress", "letter-pair", "--solution", "no_such_program")
        self.assertEqual(r.returncode, 2, r.stdout + r.stderr)
        self.assertEqual(r.stderr, f"contest-stress: --solution no_such_program: no such program (looked in "
                                   f"{self.installed('bin')} and on PATH)\n")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
