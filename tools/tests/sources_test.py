#!/usr/bin/env python3
"""A program's sources as the packages carry them (tools/toolkit/sources.py): the build's
program-sources.json lists the closest-pair programs with their mode definitions and
libraries; flat files put each definition on top of its source and name headers without their
folders; the amalgamated file inlines each local header once and keeps testlib's; the
includes that cannot be exported are refused.
`sources_test.py --list` prints the test names."""
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
from toolkit import programs, sources  # noqa: E402
from toolkit.errors import ToolError  # noqa: E402

BUILD = Path(programs.bin_dir()).resolve().parent


class SourcesTest(unittest.TestCase):
    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.top = Path(tmp.name)

    def files(self, **texts):
        for name, text in texts.items():
            path = self.top / name.replace("__", "/")
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)

    def test_the_builds_programs(self):
        taxi = sources.SourceMap(BUILD).program("bichrome_taxi")
        # main.cpp first, then the libraries it links: the closest-pair tool's and the shared
        # reading code (the list grows as the libraries do).
        names = [s.path.name for s in taxi.sources]
        self.assertEqual(names[0], "main.cpp")
        self.assertTrue({"reader.cpp", "exhaustive.cpp", "grid_solver.cpp", "driver.cpp", "sampling.cpp",
                         "generators.cpp", "strict_tokens.cpp", "command_line.cpp"} <= set(names[1:]), names)
        self.assertEqual({s.path.parent.name for s in taxi.sources}, {"closest_pair", "common"})
        self.assertEqual(len(set(names)), len(names), names)
        self.assertEqual(taxi.sources[0].defines, ('BICHROME_MODE="slow_manhattan"', 'BICHROME_PROGRAM="bichrome_taxi"'))
        self.assertTrue({"bichrome.h", "command_line.h", "strict_tokens.h", "blank.h"} <= {h.name for h in taxi.headers})
        main = sources.flat_files(taxi)["main.cpp"].decode()
        self.assertTrue(main.startswith('// Compile definitions of the build:\n#define BICHROME_MODE "slow_manhattan"\n'
                                        '#define BICHROME_PROGRAM "bichrome_taxi"\n'), main[:200])
        validator = sources.SourceMap(BUILD).program("bichrome_validate")
        self.assertIn("testlib.h", {h.name for h in validator.headers})
        with self.assertRaisesRegex(ToolError, "no program 'nope' among the build's targets"):
            sources.SourceMap(BUILD).program("nope")

    def test_define_lines(self):
        cases = [("A", "#define A 1\n"), ("A=", "#define A \n"), ('M="fast"', '#define M "fast"\n'),
                 ("X=a=b", "#define X a=b\n")]
        for define, line in cases:
            with self.subTest(define=define):
                self.assertEqual(sources.define_lines([define]).decode(), line)

    def test_amalgamated(self):
        self.files(**{"a.h": '#pragma once\n#include "b.h"\nint a();\n', "b.h": "int b();\n",
                      "main.cpp": '#include "a.h"\n#include "testlib.h"\nint main() { return a() + b() + M; }\n',
                      "a.cpp": '#include "a.h"\n#include "b.h"\nint a() { return 1; }\nint b() { return 2; }',
                      "lib__testlib.h": "// testlib\n"})
        program = sources._program("p", (sources.Source(self.top / "main.cpp", ("M=3",)),
                                         sources.Source(self.top / "a.cpp")), [self.top / "lib"])
        self.assertEqual([h.name for h in program.headers], ["a.h", "b.h", "testlib.h"])
        self.assertEqual(sources.amalgamate(program, keep={(self.top / "lib" / "testlib.h").resolve()}).decode(),
                         "// ---- main.cpp\n#define M 3\n// ---- a.h\n// ---- b.h\nint b();\nint a();\n"
                         '#include "testlib.h"\nint main() { return a() + b() + M; }\n#undef M\n'
                         "// ---- a.cpp\nint a() { return 1; }\nint b() { return 2; }\n")

    def test_includes_of_subfolders_name_the_header_alone(self):
        self.files(**{"main.cpp": '#include "part/a.h"\n#include <vector>\n#include "b.h"\n',
                      "part__a.h": '#include "c.h"\nint a();\n', "part__c.h": "int c();\n", "inc__b.h": ""})
        program = sources._program("p", (sources.Source(self.top / "main.cpp"),), [self.top / "inc"])
        self.assertEqual(sources.flat_files(program),
                         {"main.cpp": b'#include "a.h"\n#include <vector>\n#include "b.h"\n',
                          "a.h": b'#include "c.h"\nint a();\n', "c.h": b"int c();\n", "b.h": b""})
        self.assertEqual({p.name for p in sources.flat_headers(self.top / "part" / "a.h", [])}, {"a.h", "c.h"})

    def test_what_cannot_be_exported(self):
        self.files(**{"missing.cpp": '#include "gone.h"\n',
                      "dup.cpp": '#include "dup.h"\n', "dup.h": "", "other__dup.cpp": ""})
        cases = [
            ([self.top / "missing.cpp"], 'cannot find the header "gone.h"'),
            ([self.top / "dup.cpp", self.top / "other" / "dup.cpp"], "two of its files are named dup.cpp"),
        ]
        for paths, message in cases:
            with self.subTest(paths=[p.name for p in paths]):
                with self.assertRaisesRegex(ToolError, message):
                    sources._program("p", tuple(sources.Source(p) for p in paths), [])


if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        print("\n".join(f"SourcesTest.{n}" for n in unittest.defaultTestLoader.getTestCaseNames(SourcesTest)))
    else:
        unittest.main()
