"""The programs that tools/invoke runs: a solution or checker given as a built program's
name, a path, a command line with arguments, or a source file, which is compiled the way
every tool compiles it (compiler.py), once per text, into a folder of compiled programs;
what the box shows of each (the files its command line names, a script's whole folder),
and its identity for the cache: the bytes of all it shows. Verified by
tools/tests/invoke_test.py."""
import hashlib
import os
import shlex
import shutil
from dataclasses import dataclass

from . import compiler, programs
from .errors import ToolError


class ProgramError(ToolError):
    """A program that cannot be found or compiled; the message says which and why."""


FOLDER_FILES = 2000         # a script's folder larger than this (files, bytes) is not shown whole
FOLDER_BYTES = 64 << 20


@dataclass
class Program:
    """`name` as the user wrote it, `argv` ready to run, `tag` (None when the problem's
    definition does not list it), `shown`: the files and folders the box shows it, and
    `identity`: what its results depend on, for the cache."""
    name: str
    argv: list
    tag: str = None
    identity: list = None
    shown: list = None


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


def identity(argv, folders=()):
    """Each word of a command line, with the bytes of the files it names, and the bytes of
    every file of `folders`."""
    words = [[word, file_hash(word)] if os.path.isfile(word) else word for word in argv]
    return words + [[folder, folder_digest(folder)] for folder in folders]


def folder_digest(folder, max_files=None, max_bytes=None):
    """SHA-256 of a folder's names and bytes, all the way down (a link counts by its
    target's name); None when it holds more than `max_files` files or `max_bytes` bytes."""
    h = hashlib.sha256()
    files = size = 0
    for top, dirs, names in os.walk(folder):
        dirs.sort()
        for name in sorted(names) + [d for d in dirs if os.path.islink(os.path.join(top, d))]:
            path = os.path.join(top, name)
            h.update(os.path.relpath(path, folder).encode() + b"\0")
            if os.path.islink(path):
                h.update(b"link " + os.readlink(path).encode() + b"\0")
                continue
            files += 1
            try:
                size += os.path.getsize(path)
                h.update(file_hash(path).encode() + b"\0")
            except OSError:
                h.update(b"unreadable\0")
            if (max_files is not None and files > max_files) or (max_bytes is not None and size > max_bytes):
                return None
    return h.hexdigest()


def show(program, avoid=()):
    """Sets what the box shows `program` and its identity: each file its command line
    names, and for a script (a .py word) its whole folder, unless that folder holds one
    of the folders `avoid` (tests, answers, builds, caches) or is too large, when the
    script alone is shown. Returns the scripts shown alone."""
    files = [os.path.abspath(w) for w in program.argv if os.path.isfile(w)]
    folders, alone = [], []
    for path in files:
        if compiler.language(path) != "Python":
            continue
        folder = os.path.dirname(path)
        real = os.path.realpath(folder)
        holds = any(os.path.realpath(a) == real or os.path.realpath(a).startswith(real + os.sep) for a in avoid)
        if holds or folder_digest(folder, FOLDER_FILES, FOLDER_BYTES) is None:
            alone.append(path)
        elif folder not in folders:
            folders.append(folder)
    program.shown = sorted(set(folders + [f for f in files if not any(f.startswith(d + os.sep) for d in folders)]))
    program.identity = identity(program.argv, folders)
    return alone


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
    program = Program(name=text, argv=argv, tag=tag)
    show(program)
    return program


def _existing(path, base_dir):
    for folder in (base_dir, os.getcwd()):
        candidate = os.path.join(folder, path) if folder else path
        if os.path.isfile(candidate):
            return os.path.abspath(candidate)
    raise ProgramError(f"no file {path}")
