#!/usr/bin/env python3
"""Where the tools, benchmarks and case runner find the built programs
(toolkit/programs.py): the folder from $TOOLKIT_BIN, its old name $BICHROME_BIN, or the
layout (the source tree's BUILD/bin, an installed prefix's bin/); an executable in the
first folder that holds it; a solution's command line, with the errors of each kind.
`programs_test.py --list` prints the test names (CTest registers one test per name).
"""
import os
import sys
import tempfile
import unittest
from unittest import mock

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from toolkit import programs  # noqa: E402
from toolkit.errors import ToolError  # noqa: E402


class Programs(unittest.TestCase):
    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.tmp = tmp.name

    def file(self, folder, name, executable=True):
        os.makedirs(os.path.join(self.tmp, folder), exist_ok=True)
        path = os.path.join(self.tmp, folder, name)
        with open(path, "w") as f:
            f.write("#!/bin/sh\n")
        os.chmod(path, 0o755 if executable else 0o644)
        return path

    def test_the_folder_of_the_programs(self):
        rows = [
            ({"TOOLKIT_BIN": "/new", "BICHROME_BIN": "/old"}, None, "/new"),
            ({"BICHROME_BIN": "/old"}, None, "/old"),
            ({"TOOLKIT_BIN": "", "BICHROME_BIN": "/old"}, "/given", "/old"),
            ({}, "/given", "/given"),
            ({}, None, os.path.join(ROOT, "BUILD", "bin")),
        ]
        for env, fallback, folder in rows:
            with self.subTest(env=env, fallback=fallback), mock.patch.dict(os.environ, env):
                for name in set(programs.ENVIRONMENT) - set(env):
                    os.environ.pop(name, None)
                self.assertEqual(programs.bin_dir(fallback), folder)

    def test_the_layout_of_a_source_tree_and_of_an_install(self):
        self.assertEqual(programs.layout_bin_dir("/src/tools/toolkit"), "/src/BUILD/bin")
        self.assertEqual(programs.layout_bin_dir("/opt/x/lib/contest-toolkit/toolkit"), "/opt/x/bin")

    def test_find_takes_the_first_folder_holding_an_executable(self):
        first = self.file("a", "p", executable=False)
        second = self.file("b", "p")
        folders = [os.path.dirname(first), os.path.join(self.tmp, "none"), os.path.dirname(second)]
        self.assertEqual(programs.find("p", folders), second)
        self.assertIsNone(programs.find("q", folders))
        self.assertEqual(programs.require("p", os.path.dirname(second)), second)
        with self.assertRaisesRegex(ToolError, r"^q is not in .*/b; build it first"):
            programs.require("q", os.path.dirname(second))

    def test_a_command_line(self):
        mine = self.file("bin", "mine")
        folder = os.path.dirname(mine)
        self.assertEqual(programs.command("mine --fast 'a b'", folder, "--solution"), [mine, "--fast", "a b"])
        self.assertEqual(programs.command(f"{mine} 1", "/nowhere", "--solution"), [mine, "1"])
        self.assertEqual(programs.command("sh -c x", folder, "--reference")[1:], ["-c", "x"])
        errors = [
            ("", "--solution is an empty command"),
            ("nothing_of_that_name", f"--solution nothing_of_that_name: no such program (looked in {folder}"
                                     " and on PATH)"),
            (f"{folder}/absent", f"--solution {folder}/absent: no such executable file"),
        ]
        for text, message in errors:
            with self.subTest(text=text), self.assertRaises(ToolError) as caught:
                programs.command(text, folder, "--solution")
            self.assertEqual((str(caught.exception), caught.exception.status), (message, 2))


if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        print("\n".join(f"Programs.{name}" for name in unittest.defaultTestLoader.getTestCaseNames(Programs)))
    else:
        unittest.main()
