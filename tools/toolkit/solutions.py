"""The programs that tools/invoke runs: a solution or checker given as a built program's
name, a path, a command line with arguments, or a source file, which is compiled the way
a judge compiles it (C++: g++ -O2 -std=c++20, with testlib's folder on the include path;
C: gcc -O2 -std=c17; Python: python3 FILE),
once per source text, into a folder of compiled programs. Verified by
tools/tests/invoke_test.py."""
import hashlib
import os
import shlex
import shutil
import subprocess
import sys
from dataclasses import dataclass

from . import programs
from .errors import ToolError

# C++ with testlib's folder on the include path, so that a testlib checker compiles too.
COMPILERS = {
    ".cpp": ["g++", "-O2", "-std=c++20", "-pipe", "-I", "{testlib}", "-o", "{out}", "{src}"],
    ".cc": ["g++", "-O2", "-std=c++20", "-pipe", "-I", "{testlib}", "-o", "{out}", "{src}"],
    ".cxx": ["g++", "-O2", "-std=c++20", "-pipe", "-I", "{testlib}", "-o", "{out}", "{src}"],
    ".c": ["gcc", "-O2", "-std=c17", "-pipe", "-o", "{out}", "{src}", "-lm"],
}
INTERPRETERS = {".py": [sys.executable]}


class ProgramError(ToolError):
    """A program that cannot be found or compiled; the message says which and why."""


@dataclass
class Program:
    """`name` as the user wrote it, `argv` ready to run, `tag` (None when the problem's
    definition does not list it) and `identity`: what its results depend on, for the cache."""
    name: str
    argv: list
    tag: str = None
    identity: list = None


_hashes = {}


def file_hash(path):
    """SHA-256 of a file's bytes, computed once per (path, size, modification time)."""
    st = os.stat(path)
    key = (os.path.realpath(path), st.st_size, st.st_mtime_ns)
    if key not in _hashes:
        h = hashlib.sha256()
        with open(path, "rb") as f:
            for block in iter(lambda: f.read(1 << 20), b""):
                h.update(block)
        _hashes[key] = h.hexdigest()
    return _hashes[key]


def identity(argv):
    """Each word of a command line, with the bytes of the files it names."""
    return [[word, file_hash(word)] if os.path.isfile(word) else word for word in argv]


def resolve(text, bin_dir, base_dir, compiled_dir, tag=None):
    """The Program that `text` (a command line) stands for. Its first word: a source file
    (by its suffix), a path (with a '/'), else a program of `bin_dir`, else of PATH.
    Relative paths are taken from `base_dir`, then from the current folder."""
    words = shlex.split(text)
    if not words:
        raise ProgramError("an empty command line")
    first, rest = words[0], words[1:]
    suffix = os.path.splitext(first)[1]
    if suffix in COMPILERS or suffix in INTERPRETERS or "/" in first:
        path = _existing(first, base_dir)
        if suffix in INTERPRETERS:
            argv = INTERPRETERS[suffix] + [path]
        elif suffix in COMPILERS:
            argv = [compile_source(path, compiled_dir)]
        elif not os.access(path, os.X_OK):
            raise ProgramError(f"{first} is not an executable program")
        else:
            argv = [path]
    else:
        found = programs.find(first, [bin_dir]) or shutil.which(first)
        if not found:
            raise ProgramError(f"{first} is not in {bin_dir} nor on PATH; build it first (cmake --build BUILD) "
                               "or give --bin")
        argv = [os.path.abspath(found)]
    argv += rest
    return Program(name=text, argv=argv, tag=tag, identity=identity(argv))


def _existing(path, base_dir):
    for folder in (base_dir, os.getcwd()):
        candidate = os.path.join(folder, path) if folder else path
        if os.path.isfile(candidate):
            return os.path.abspath(candidate)
    raise ProgramError(f"no file {path}")


def compile_source(source, compiled_dir):
    """The compiled program of a source file, compiled when this text of it was not yet."""
    suffix = os.path.splitext(source)[1]
    command = COMPILERS[suffix]
    key = hashlib.sha256((file_hash(source) + " ".join(command)).encode()).hexdigest()[:24]
    out = os.path.join(compiled_dir, key, os.path.splitext(os.path.basename(source))[0])
    if os.path.isfile(out):
        return out
    os.makedirs(os.path.dirname(out), exist_ok=True)
    argv = [w.format(out=out + ".part", src=source, testlib=programs.testlib_dir()) for w in command]
    try:
        done = subprocess.run(argv, stdin=subprocess.DEVNULL, capture_output=True, text=True)
    except OSError as e:
        raise ProgramError(f"cannot compile {source}: {argv[0]}: {e.strerror}") from e
    if done.returncode != 0:
        lines = (done.stderr or done.stdout).strip().splitlines()[:8]
        shown = shlex.join(w.format(src=source, testlib=programs.testlib_dir()) for w in command
                           if w not in ("-o", "{out}"))
        raise ProgramError(f"cannot compile {source} ({shown}):\n  " + "\n  ".join(lines))
    os.replace(out + ".part", out)
    return out
