"""The programs that tools/invoke runs: a solution or checker given as a built program's
name, a path, a command line with arguments, or a source file, which is compiled the way
every tool compiles it (compiler.py), once per text, into a folder of compiled programs.
Verified by tools/tests/invoke_test.py."""
import hashlib
import os
import shlex
import shutil
from dataclasses import dataclass

from . import compiler, programs
from .errors import ToolError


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
    if compiler.language(first) or "/" in first:
        path = _existing(first, base_dir)
        if compiler.language(first):
            argv = list(compiler.compile_program([path], compiled_dir).argv)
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
