#!/usr/bin/env python3
"""The one compile of every tool (toolkit/compiler.py): each language by its suffix, a
compiled program kept and served again while its text and its headers' stay the same,
testlib's folder on the include path, and a compile error with the compiler's words.
`compiler_test.py --list` prints the test names (CTest registers one test per name)."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE)))
from toolkit import compiler  # noqa: E402
from toolkit.errors import ToolError  # noqa: E402

SUM = '#include "half.h"\n#include <cstdio>\nint main() { long long a, b; std::scanf("%lld %lld", &a, &b); ' \
      'std::printf("%lld\\n", a + b + HALF); }\n'


class CompilerTest(unittest.TestCase):
    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.tmp = tmp.name
        self.cache = os.path.join(self.tmp, "compiled")

    def write(self, name, text):
        path = os.path.join(self.tmp, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    def output(self, made, data):
        return subprocess.run(list(made.argv), input=data, capture_output=True, text=True, check=True).stdout

    def test_languages_by_suffix(self):
        self.assertEqual([compiler.language(n) for n in ("a.cpp", "a.cc", "a.cxx", "a.c", "a.py", "a.java", "a")],
                         ["C++", "C++", "C++", "C", "Python", None, None])
        c = self.write("root.c", '#include <math.h>\n#include <stdio.h>\n'
                                 'int main(void) { double x; if (scanf("%lf", &x) == 1) printf("%.0f\\n", sqrt(x)); }\n')
        self.assertEqual(self.output(compiler.compile_program([c], self.cache), "49\n"), "7\n")
        py = self.write("sum.py", "print(sum(map(int, input().split())))\n")
        made = compiler.compile_program([py], self.cache)
        self.assertEqual((made.argv, made.files), ((sys.executable, py), (py,)))
        with self.assertRaises(ToolError):
            compiler.compile_program([self.write("x.java", "")], self.cache)

    def test_kept_while_its_text_and_headers_stay(self):
        header = self.write("half.h", "#define HALF 0\n")
        source = self.write("sum.cpp", SUM)
        first = compiler.compile_program([source], self.cache)
        self.assertEqual(self.output(first, "2 3\n"), "5\n")
        again = compiler.compile_program([source], self.cache)
        self.assertEqual((again.argv, again.digest), (first.argv, first.digest))
        self.assertEqual(len(os.listdir(self.cache)), 1)
        with open(header, "w") as f:
            f.write("#define HALF 100\n")
        changed = compiler.compile_program([source], self.cache)
        self.assertNotEqual(changed.digest, first.digest)
        self.assertEqual(self.output(changed, "2 3\n"), "105\n")

    def test_testlib_programs_find_testlib(self):
        checker = self.write("check.cpp", '#include "testlib.h"\nint main(int argc, char* argv[]) {\n'
                                          '  registerTestlibCmd(argc, argv);\n'
                                          '  int want = ans.readInt(), got = ouf.readInt();\n'
                                          '  if (want != got) quitf(_wa, "expected %d, found %d", want, got);\n'
                                          '  quitf(_ok, "%d", got);\n}\n')
        made = compiler.compile_program([checker], self.cache)
        files = [self.write(name, text) for name, text in (("in", "1 2\n"), ("out", "4\n"), ("ans", "3\n"))]
        done = subprocess.run(list(made.argv) + files, capture_output=True, text=True)
        self.assertEqual((done.returncode, done.stderr.strip()), (1, "wrong answer expected 3, found 4"))

    def test_a_compile_error_says_where(self):
        broken = self.write("broken.cpp", "int main() { return x; }\n")
        with self.assertRaises(compiler.CompileError) as caught:
            compiler.compile_program([broken], self.cache)
        self.assertIn("was not declared", caught.exception.first)
        self.assertTrue(str(caught.exception).startswith(f"cannot compile {broken} (g++ -O2 -std=c++20"),
                        str(caught.exception))
        self.assertEqual(os.listdir(os.path.join(self.cache, os.listdir(self.cache)[0])), [])


if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        for name in unittest.defaultTestLoader.getTestCaseNames(CompilerTest):
            print(f"CompilerTest.{name}")
    else:
        unittest.main()
