"""The programs a problem's definition names (validator, checker, solutions, generators):
a name with a source suffix (`gen.cpp`, `brute.py`) is a file of the problem's folder, which
is compiled the way every tool compiles (compiler.py: testlib's folder on the include path;
cached by the contents of its files) or run by python3; any other name is a program of the
build's bin folder.
Each comes with a digest of what it runs, the key of the test set's cache, and its sources
for an export. Verified by tools/tests/package_test.py."""
import hashlib
from dataclasses import dataclass
from pathlib import Path

from . import compiler, programs, sources
from .errors import ToolError

SOURCE_SUFFIXES = (".cpp", ".cc", ".cxx", ".py")


def is_source(name):
    return Path(name).suffix in SOURCE_SUFFIXES


def file_digest(path):
    with open(path, "rb") as f:
        return hashlib.file_digest(f, "sha256").hexdigest()


@dataclass(frozen=True)
class Runnable:
    name: str      # as the definition writes it
    argv: tuple    # what runs it
    digest: str    # changes whenever what runs changes


class Programs:
    """Resolves a problem's program names: to something to run (`runnable`), once per name,
    and to its sources (`sources`)."""

    def __init__(self, problem, bin_dir, build_dir, cache_dir):
        self.problem, self.bin_dir, self.build_dir = problem, bin_dir, Path(build_dir)
        self.cache_dir = Path(cache_dir) / "programs"
        self._map = None
        self._runnables = {}

    @property
    def source_map(self):
        if self._map is None:
            self._map = sources.SourceMap(self.build_dir)
        return self._map

    def stem(self, name):
        """The name a program goes by in a package: a source file's stem, or its own name."""
        return Path(name).stem if is_source(name) else name

    def sources(self, name):
        """The program's sources (a sources.Program)."""
        if is_source(name):
            return sources.of_file(self._own(name), [self.source_map.testlib_dir])
        return self.source_map.program(name)

    def runnable(self, name):
        if name not in self._runnables:
            self._runnables[name] = self._resolve(name)
        return self._runnables[name]

    def _own(self, name):
        path = self.problem.folder / name
        if not path.is_file():
            raise ToolError(f"no file {name} in {self.problem.folder}")
        return path

    def _resolve(self, name):
        if not is_source(name):
            path = programs.find(name, [self.bin_dir])
            if path is None:
                raise ToolError(f"{name} is not in {self.bin_dir}; build it first "
                                f"(cmake --build BUILD) or give --bin")
            return Runnable(name, (path,), file_digest(path))
        path = self._own(name)
        dirs = [] if compiler.language(path) == "Python" else [self.source_map.testlib_dir]
        try:
            made = compiler.compile_program([path], self.cache_dir, dirs)
        except compiler.CompileError as e:
            raise ToolError(f"{name} does not compile: {e.first}")
        return Runnable(name, made.argv, made.digest)
