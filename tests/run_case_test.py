#!/usr/bin/env python3
"""The case runner's reading of tables: expansion of matrices, shared texts, and the
errors of a table (unknown fields, duplicate names, conflicting fields)."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_case import TableError, edited, expand  # noqa: E402


class Expand(unittest.TestCase):
    def test_list_is_taken_as_it_is(self):
        cases = [{"name": "a", "program": "p", "stdin": "1"}]
        self.assertEqual(expand(cases), cases)

    def test_programs_and_shared_input_and_texts(self):
        table = {
            "inputs": {"empty": {"stdin": ""}},
            "texts": {"usage": "usage: {program} X\n"},
            "cases": [
                {"input": "empty", "programs": ["p", "q"], "stderr": "{program}: bad\n{usage}", "exit": 2},
                {"name": "named", "programs": ["p", "q"], "args": ["--{program}"]},
                {"name": "alone", "program": "p", "stdout": "{usage}"},
            ],
        }
        self.assertEqual(expand(table), [
            {"name": "p/empty", "program": "p", "stdin": "", "stderr": "p: bad\nusage: p X\n", "exit": 2},
            {"name": "q/empty", "program": "q", "stdin": "", "stderr": "q: bad\nusage: q X\n", "exit": 2},
            {"name": "p/named", "program": "p", "args": ["--p"]},
            {"name": "q/named", "program": "q", "args": ["--q"]},
            {"name": "alone", "program": "p", "stdout": "usage: p X\n"},
        ])

    def test_errors_of_a_table(self):
        bad = {
            "unknown field": [{"name": "a", "program": "p", "stdot": "1"}],
            "matrix field in a list": [{"name": "a", "programs": ["p"]}],
            "unknown field of an input": {"inputs": {"i": {"stdn": ""}}, "cases": [{"input": "i", "program": "p"}]},
            "unknown part of a matrix": {"case": []},
            "no such input": {"cases": [{"input": "i", "program": "p"}]},
            "duplicate names": [{"name": "a", "program": "p"}, {"name": "a", "program": "q"}],
            "duplicate after expansion": {"cases": [{"name": "a", "programs": ["p", "p"]}]},
            "expanded name meets a plain one": {"cases": [{"name": "a", "programs": ["p"]},
                                                           {"name": "p/a", "program": "p"}]},
            "program and programs": {"cases": [{"name": "a", "program": "p", "programs": ["q"]}]},
            "no program": [{"name": "a"}],
            "no name": [{"program": "p"}],
            "two inputs": [{"name": "a", "program": "p", "stdin": "", "stdin_file": "f"}],
            "input and a program's output": [{"name": "a", "program": "p", "stdin": "", "stdin_from": {"program": "q"}}],
            "two expected outputs": [{"name": "a", "program": "p", "stdout": "", "stdout_lines": 1}],
        }
        for what, table in bad.items():
            with self.subTest(what), self.assertRaises(TableError):
                expand(table)


class Edit(unittest.TestCase):
    def test_one_line_is_edited_line_end_included(self):
        data = b"1 2\n3 4\n5 6\n"
        for line, replace, expected in [
            (2, ["\n", "\r\n"], b"1 2\n3 4\r\n5 6\n"),
            (3, ["\n", ""], b"1 2\n3 4\n5 6"),
            (1, [" ", "\t"], b"1\t2\n3 4\n5 6\n"),
            (3, ["6", "7"], b"1 2\n3 4\n5 7\n"),
        ]:
            with self.subTest(line=line, replace=replace):
                self.assertEqual(edited(data, {"line": line, "replace": replace}), expected)

    def test_text_missing_from_the_line_is_an_error(self):
        with self.assertRaises(ValueError):
            edited(b"1 2\n3 4\n", {"line": 1, "replace": ["3", "5"]})


if __name__ == "__main__":
    unittest.main()
