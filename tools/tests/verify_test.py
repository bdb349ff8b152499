#!/usr/bin/env python3
"""The pieces of `tools/package verify` that need no compiler: the junk an input validator
must reject, the reading of problem.yaml, and the verdict of a run from its exit and
resources. `verify_test.py --list` prints the test names."""
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
from toolkit import verify, verify_kattis  # noqa: E402
from toolkit.runs import Run  # noqa: E402


class VerifyTest(unittest.TestCase):
    def test_junk(self):
        cases = [
            (b"2 3\n4 5\n", {"a space at the end of the first line": b"2 3 \n4 5\n",
                             "an extra empty line at the end": b"2 3\n4 5\n\n",
                             "trailing junk": b"2 3\n4 5\njunk\n",
                             "a leading zero": b"02 3\n4 5\n"}),
            (b"1\n-7 12\n", {"a leading zero": b"01\n-7 12\n"}),
            (b"-7\n", {"a leading zero": b"-07\n"}),
            (b"Zebra\n", {"a space at the end of the first line": b"Zebra \n"}),
        ]
        for valid, expected in cases:
            with self.subTest(valid=valid):
                made = dict(verify.junk(valid))
                self.assertEqual(made["an empty file"], b"")
                self.assertEqual(len(made["random bytes"]), 64)
                for kind, data in expected.items():
                    self.assertEqual(made[kind], data)
                self.assertEqual("a leading zero" in made, valid != b"Zebra\n")
        self.assertEqual(verify.junk(b"1 2\n"), verify.junk(b"1 2\n"))

    def test_numbers_written_otherwise(self):
        cases = [
            (b"2 -30\n", [("leading zeros added to integers", b"02 -030\n")]),
            (b"1.5 -0.25 7\n", [("leading zeros added to integers", b"01.5 -00.25 07\n"),
                                ("trailing zeros added to decimals", b"1.50 -0.250 7\n")]),
            # Numbers inside a word count too (a letter-pair word holding digits).
            (b"ab12c3.5\n", [("leading zeros added to integers", b"ab012c03.5\n"),
                             ("trailing zeros added to decimals", b"ab12c3.50\n")]),
            (b"Zebra\n", []),
        ]
        for valid, expected in cases:
            with self.subTest(valid=valid):
                self.assertEqual(verify.number_junk(valid), expected)
        # Piece by piece from a file, numbers across the pieces' ends included.
        valid = b"word12 3.25 x" * 100000 + b"\n"   # over a piece of 1 MiB
        with tempfile.TemporaryDirectory() as scratch:
            source, target = Path(scratch, "t.in"), Path(scratch, "junk.in")
            source.write_bytes(valid)
            for kind, data in verify.number_junk(valid):
                with self.subTest(kind=kind):
                    self.assertTrue(verify.write_numbers_otherwise(source, target, kind))
                    self.assertEqual(target.read_bytes(), data)

    def test_problem_yaml(self):
        text = 'name: "A \\"B\\""\n# a comment\nlicense: cc by-sa\nvalidation: custom\nlimits:\n  memory: 64\n' \
               "  time_multiplier: 2.5\nsource: S\n"
        self.assertEqual(verify_kattis.read_yaml(text),
                         {"name": 'A "B"', "license": "cc by-sa", "validation": "custom",
                          "limits": {"memory": 64, "time_multiplier": 2.5}, "source": "S"})

    def test_outcome(self):
        limits = verify.Limits(1.0, 64 << 20)
        cases = [
            (Run(exit=0, cpu=0.5, memory=1 << 20, wall=0.6), None),
            (Run(exit=1, cpu=0.5, memory=1 << 20, wall=0.6), "RE"),
            (Run(signal="SIGSEGV", cpu=0.5, memory=1 << 20, wall=0.6), "RE"),
            (Run(exit=0, cpu=1.2, memory=1 << 20, wall=1.3), "TL"),
            (Run(signal="SIGXCPU", cpu=0.99, memory=1 << 20, wall=1.0), "TL"),
            (Run(signal="SIGKILL", cpu=0.1, memory=1 << 20, wall=9.0, killed="wall"), "TL"),
            (Run(exit=0, cpu=0.5, memory=65 << 20, wall=0.6), "ML"),
            (Run(exit=1, cpu=0.5, memory=65 << 20, wall=0.6), "ML"),
            (Run(signal="SIGKILL", cpu=0.1, memory=1 << 20, wall=0.6, killed="output"), "RE"),
            (Run(launch_error="limited_exec: cannot run x"), "FAIL"),
        ]
        for run, verdict in cases:
            with self.subTest(run=run):
                self.assertEqual(verify.outcome(run, limits), verdict)


if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        print("\n".join(f"VerifyTest.{n}" for n in unittest.defaultTestLoader.getTestCaseNames(VerifyTest)))
    else:
        unittest.main()
