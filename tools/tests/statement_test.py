#!/usr/bin/env python3
"""The statements (tools/toolkit/statement.py): a table of Markdown turned into LaTeX, the
Markdown that is refused, and every problems/NAME/statement.md: it converts, and the limits
it states are the ones its validator enforces (a changed limit in a validator fails here
until the statement follows). `statement_test.py --list` prints the test names."""
import sys
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
from toolkit import statement  # noqa: E402
from toolkit.errors import ToolError  # noqa: E402

# Per problem whose validator keeps its limits as named constants: the validator's source,
# and each limit constant with its value and how the statement writes it. A problem not
# listed here has its statement converted only.
LIMITS = {
    "closest-pair": ("closest_pair/bichrome_validate.cpp",
                     [("max_points", "500000", r"1 \le n \le 500\,000"),
                      ("max_points", "500000", r"1 \le m \le 500\,000"),
                      ("max_coordinate", "1000000000", r"-10^9 \le x, y \le 10^9")]),
    "monster-fight": ("monster_gen/horde_validate.cpp",
                      [("max_tests", "1000000", r"0 \le T \le 10^6"),
                       ("max_heroes", "10000000", r"at most $10^7$ heroes in all")]),
    "prime-split": ("prime_split/primesplit_validate.cpp",
                    [("max_queries", "10000", r"0 \le T \le 10\,000")]),
    "letter-pair": ("letter_pair/letterpair_validate.cpp",
                    [("max_length", "10000000", r"from 1 to $10^7$ bytes")]),
}


class StatementTest(unittest.TestCase):
    def test_latex(self):
        cases = [
            ("One *word* and **two**.", r"One \emph{word} and \textbf{two}."),
            ("Print `QZ` or `:(`.", r"Print \texttt{QZ} or \texttt{:(}."),
            ("Math $a_i \\le 10^9$ stays.", r"Math $a_i \le 10^9$ stays."),
            ("50% & #1 under_score {x} ~ ^", r"50\% \& \#1 under\_score \{x\} \textasciitilde{} \textasciicircum{}"),
            ("`a_b{}`", r"\texttt{a\_b\{\}}"),
            ("## Input", r"\section*{Input}"),
            ("- one\n- two\n  more", "\\begin{itemize}\n\\item one\n\\item two more\n\\end{itemize}"),
            ("two\nlines", "two lines"),
        ]
        for markdown, latex in cases:
            with self.subTest(markdown=markdown):
                self.assertEqual(statement.to_latex(markdown, "T", "s.md"), f"\\problemname{{T}}\n\n{latex}\n")

    def test_samples(self):
        latex = statement.to_latex("Text.", "T", "s.md", [(b"1 2\n", b"3\n")])
        self.assertTrue(latex.endswith("\\section*{Examples}\n\\paragraph{Input 1}\n\\begin{verbatim}\n1 2\n"
                                       "\\end{verbatim}\n\\paragraph{Output 1}\n\\begin{verbatim}\n3\n"
                                       "\\end{verbatim}\n"), latex)
        self.assertEqual(statement.to_markdown("Text.", "T", [(b"1 2\n", b"3\n")]),
                         "# T\n\nText.\n\n## Examples\n\nInput 1:\n\n```\n1 2\n```\n\nOutput 1:\n\n```\n3\n```\n")

    def test_refused(self):
        cases = [
            ("caf\u00e9", "the character"),
            ("tab\there", "the character"),
            ("# Title", "unsupported Markdown"),
            ("| a | b |", "unsupported Markdown"),
            ("1. first", "unsupported Markdown"),
            ("```\ncode\n```", "unsupported Markdown"),
            ("an $odd dollar", "an unpaired"),
            ("a `tick", "an unpaired"),
        ]
        for markdown, message in cases:
            with self.subTest(markdown=markdown):
                with self.assertRaisesRegex(ToolError, f"s.md: {message}"):
                    statement.to_latex(markdown, "T", "s.md")

    def test_every_statement_converts_and_states_the_validators_limits(self):
        skeleton = ROOT / "tools" / "toolkit" / "skeleton" / "statement.md"   # what tools/new writes
        for path in sorted((ROOT / "problems").glob("*/statement.md")) + [skeleton]:
            name = path.parent.name
            with self.subTest(problem=name):
                text = path.read_text()
                statement.to_latex(text, name, name)
                validator, limits = LIMITS.get(name, (None, []))
                source = (ROOT / validator).read_text() if validator else ""
                for constant, value, shown in limits:
                    self.assertRegex(source, rf"\b{constant} = {value};")
                    self.assertIn(shown, text)


if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        print("\n".join(f"StatementTest.{n}" for n in unittest.defaultTestLoader.getTestCaseNames(StatementTest)))
    else:
        unittest.main()
