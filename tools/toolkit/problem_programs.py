"""The programs a problem's definition names (validator, checker, solutions, generators):
a name with a source suffix (`gen.cpp`, `brute.py`) is a file of the problem's folder, which
is compiled the way every tool compiles (compiler.py: testlib's folder on the include path;
cached by the contents of its files) or run by python3; the checker may be a standard one
(`wcmp`: the source testlib/checkers/wcmp.cpp, compiled the same way, `real_error` with its
bound defined first); any other name is a program of the build's bin folder. Each comes
with a digest of what it runs, the key of the test set's cache, and its sources for an
export. Verified by tools/tests/package_test.py."""
import dataclasses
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

    @property
    def testlib_dir(self):
        """The folder of testlib.h: the build's (which may name a real testlib), else the
        toolkit's own."""
        if (self.build_dir / "program-sources.json").is_file():
            return self.source_map.testlib_dir
        if compiler.testlib_dir() is None:
            raise ToolError("testlib is missing: no testlib/testlib.h beside the toolkit")
        return Path(compiler.testlib_dir())

    def stem(self, name):
        """The name a program goes by in a package: a source file's stem, or its own name."""
        return Path(name).stem if is_source(name) else name

    def is_standard(self, name):
        return name == self.problem.checker and self.problem.standard_checker

    def sources(self, name):
        """The program's sources (a sources.Program)."""
        if self.is_standard(name):
            path = self.testlib_dir / "checkers" / f"{name}.cpp"
            if not path.is_file():
                raise ToolError(f"the standard checker {name} is missing: no file {path}")
            program = sources.of_file(path, [self.testlib_dir])
            if self.problem.real_error is not None:
                define = f"REAL_ERROR={self.problem.real_error!r}"
                program = dataclasses.replace(program, sources=(sources.Source(path, (define,)),))
            return program
        if is_source(name):
            return sources.of_file(self._own(name), [self.testlib_dir])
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
        if not is_source(name) and not self.is_standard(name):
            path = programs.find(name, [self.bin_dir])
            if path is None:
                raise ToolError(f"{name} is not in {self.bin_dir}; build it first "
                                f"(cmake --build BUILD) or give --bin")
            return Runnable(name, (path,), file_digest(path))
        program = self.sources(name)
        path = program.sources[0].path
        if program.sources[0].defines:
            path = self._defined(program.sources[0])
        dirs = [] if compiler.language(path) == "Python" else [self.testlib_dir]
        try:
            made = compiler.compile_program([path], self.cache_dir, dirs, name=Path(name).stem)
        except compiler.CompileError as e:
            raise ToolError(f"{name} does not compile: {e.first}")
        return Runnable(name, made.argv, made.digest)

    def _defined(self, source):
        """A source with compile definitions as one to compile alone: its `#define` lines,
        then an include of it (as the packages write them at its top)."""
        text = sources.define_lines(source.defines) + f'#include "{source.path.resolve()}"\n'.encode()
        folder = self.cache_dir / "defined" / hashlib.sha256(text).hexdigest()[:24]
        folder.mkdir(parents=True, exist_ok=True)
        path = folder / source.path.name
        if not path.is_file() or path.read_bytes() != text:
            path.write_bytes(text)
        return path
