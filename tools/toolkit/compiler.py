"""The one way every tool turns a source file into a program, by its language: C++ (.cpp,
.cc, .cxx) with `g++ -O2 -std=c++20`, C (.c) with `gcc -O2 -std=c17 ... -lm`, Python (.py)
run by this interpreter. testlib's folder (the source tree's `testlib/`, or the copy
installed beside the toolkit) is on every C and C++ include path, after the folders a
caller gives. A compiled program is kept in a cache folder under a digest of the command
and of the bytes of its sources and of every local header they include, so an unchanged
program is not compiled again and a changed header is. Cost: one compiler run per new
text. Verified by tools/tests/compiler_test.py."""
import hashlib
import os
import re
import shlex
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field

from .errors import ToolError

LANGUAGES = {".cpp": "C++", ".cc": "C++", ".cxx": "C++", ".c": "C", ".py": "Python"}
COMMANDS = {"C++": ["g++", "-O2", "-std=c++20", "-pipe"], "C": ["gcc", "-O2", "-std=c17", "-pipe"]}
LIBRARIES = {"C++": [], "C": ["-lm"]}
ERROR_LINES = 8   # of the compiler's output, in the message of a failed compile

PACKAGE = os.path.dirname(os.path.abspath(__file__))
INCLUDE = re.compile(rb'^[ \t]*#[ \t]*include[ \t]*(?:"([^"]+)"|<([^>]+)>)', re.M)


class CompileError(ToolError):
    """A source that does not compile: `first` is the compiler's first error line, the
    message its first lines."""

    def __init__(self, message, first):
        super().__init__(message)
        self.first = first


@dataclass(frozen=True)
class Compiled:
    """`argv` runs the program; `digest` changes whenever what runs changes; `files` are
    the files it needs at run time (the script of an interpreted program)."""
    argv: tuple
    digest: str
    language: str
    files: tuple = field(default=())


def language(path):
    """The language of a source file by its suffix, or None."""
    return LANGUAGES.get(os.path.splitext(str(path))[1])


def testlib_dir():
    """testlib's folder: the source tree's (tools/../testlib), else the installed copy
    (lib/contest-toolkit/testlib beside the toolkit package); None when neither is there."""
    for folder in (os.path.join(os.path.dirname(os.path.dirname(PACKAGE)), "testlib"),
                   os.path.join(os.path.dirname(PACKAGE), "testlib")):
        if os.path.isfile(os.path.join(folder, "testlib.h")):
            return folder
    return None


def user_cache():
    """The folder of compiled programs of the tools that keep no build folder of their
    own: $XDG_CACHE_HOME/contest-toolkit/compiled, else ~/.cache/contest-toolkit/compiled."""
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(base, "contest-toolkit", "compiled")


def include_dirs(extra=()):
    """The include path of a compile: the caller's folders, then testlib's."""
    dirs = [str(d) for d in extra]
    testlib = testlib_dir()
    if testlib and testlib not in dirs:
        dirs.append(testlib)
    return dirs


def local_headers(paths, dirs):
    """The headers that `paths` include, directly or not, found beside the including file
    or in `dirs` (system headers, found in neither, are left out): resolved paths, in
    the order met."""
    found, seen = [], set()

    def follow(path):
        try:
            with open(path, "rb") as f:
                text = f.read()
        except OSError:
            return
        for quoted, angled in INCLUDE.findall(text):
            name = (quoted or angled).decode("utf-8", "replace")
            folders = ([os.path.dirname(path)] if quoted else []) + list(dirs)
            for folder in folders:
                candidate = os.path.realpath(os.path.join(folder, name))
                if os.path.isfile(candidate):
                    if candidate not in seen:
                        seen.add(candidate)
                        found.append(candidate)
                        follow(candidate)
                    break

    for path in paths:
        follow(path)
    return found


def _digest(parts, files):
    h = hashlib.sha256("\0".join(parts).encode())
    for path in files:
        h.update(b"\0" + os.path.basename(path).encode() + b"\0")
        with open(path, "rb") as f:
            for block in iter(lambda: f.read(1 << 20), b""):
                h.update(block)
    return h.hexdigest()


def command(lang, sources, out, dirs):
    """The compiler's command line for `sources` into `out`."""
    includes = [w for d in dirs for w in ("-I", d)]
    return COMMANDS[lang] + includes + ["-o", out] + [str(s) for s in sources] + LIBRARIES[lang]


def compile_program(sources, cache_dir, extra_include_dirs=(), name=None):
    """The program made of `sources` (paths of one language; one for Python), compiled
    into `cache_dir` unless this text of it is there already. A CompileError when it
    does not compile; a ToolError for a language this module does not know."""
    sources = [os.path.abspath(str(s)) for s in sources]
    langs = {language(s) for s in sources}
    if len(langs) != 1 or None in langs:
        raise ToolError(f"{', '.join(sources)}: not sources of one language among {', '.join(sorted(LANGUAGES))}")
    lang = langs.pop()
    if lang == "Python":
        if len(sources) != 1:
            raise ToolError(f"a Python program is one file, not {len(sources)}")
        return Compiled((sys.executable, sources[0]), _digest(["python"], sources), lang, tuple(sources))
    dirs = include_dirs(extra_include_dirs)
    shown = command(lang, sources, "PROGRAM", dirs)
    digest = _digest(shown, sources + local_headers(sources, dirs))
    stem = name or os.path.splitext(os.path.basename(sources[0]))[0]
    out = os.path.join(str(cache_dir), digest[:24], stem)
    if os.path.isfile(out):
        return Compiled((out,), digest, lang)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    fd, partial = tempfile.mkstemp(dir=os.path.dirname(out), prefix=f".{stem}.")
    os.close(fd)
    argv = command(lang, sources, partial, dirs)
    try:
        done = subprocess.run(argv, stdin=subprocess.DEVNULL, capture_output=True)
    except OSError as e:
        os.unlink(partial)
        raise CompileError(f"cannot compile {sources[0]}: {argv[0]}: {e.strerror}", e.strerror) from e
    if done.returncode != 0:
        os.unlink(partial)
        lines = (done.stderr or done.stdout).decode("utf-8", "replace").strip().splitlines()
        first = next((line for line in lines if "error" in line), lines[0] if lines else "the compiler fails")
        plain = shlex.join(w for w in COMMANDS[lang] + [str(s) for s in sources] + LIBRARIES[lang])
        raise CompileError(f"cannot compile {' '.join(sources)} ({plain}):\n  "
                           + "\n  ".join(lines[:ERROR_LINES]), first)
    os.chmod(partial, 0o755)
    os.replace(partial, out)
    return Compiled((out,), digest, lang)
