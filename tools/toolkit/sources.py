"""The source files of a program, for exporting it where CMake does not build: a built
program's sources come from the build's program-sources.json (its own and its libraries',
each with its compile definitions), a problem's own program is one source file; the local
headers are found by following `#include "..."`. Two forms: flat files for one folder (each
definition written at the top of its source, an include naming its header alone) and one
amalgamated file. Verified by
tools/tests/sources_test.py and by compiling exported packages (tools/tests/export_test.py)."""
import json
import re
from dataclasses import dataclass
from pathlib import Path

from .errors import ToolError

INCLUDE = re.compile(rb'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
COMPILED = (".cpp", ".cc", ".cxx")


@dataclass(frozen=True)
class Source:
    path: Path
    defines: tuple = ()   # "NAME" or "NAME=VALUE", as on a compiler's command line


@dataclass(frozen=True)
class Program:
    """A program as source files: `sources` compiled together, `headers` the local headers
    they include (found in `include_dirs`), `language` "cpp" or "py"."""
    name: str
    sources: tuple
    headers: tuple
    language: str
    include_dirs: tuple = ()


class SourceMap:
    """The build's program-sources.json: which files make each built program."""

    def __init__(self, build_dir):
        path = Path(build_dir) / "program-sources.json"
        try:
            data = json.loads(path.read_text())
        except OSError:
            raise ToolError(f"{path} is missing: configure the build with CMake first", 2)
        self.testlib_dir = Path(data["testlib_include_dir"])
        self.programs = data["programs"]

    def program(self, name):
        entry = self.programs.get(name)
        if entry is None:
            raise ToolError(f"no program '{name}' among the build's targets", 2)
        if entry["foreign_links"]:
            raise ToolError(f"{name} links {entry['foreign_links'][0]}, which is not part of this project", 2)
        sources = tuple(Source(Path(s["path"]), tuple(s["defines"])) for s in entry["sources"])
        dirs = [Path(d) for d in entry["include_dirs"]]
        return _program(name, sources, dirs)


def of_file(path, include_dirs=()):
    """A program that is one source file (C++ or Python), with the local headers it includes."""
    path = Path(path)
    if path.suffix == ".py":
        return Program(path.stem, (Source(path),), (), "py")
    if path.suffix not in COMPILED:
        raise ToolError(f"{path}: not a C++ or Python source", 2)
    return _program(path.stem, (Source(path),), [path.parent, *include_dirs])


def local_headers(paths, include_dirs):
    """The local headers that the files `paths` include, directly or not, in the order met."""
    headers, seen = [], set()

    def follow(path):
        for included in INCLUDE.findall(path.read_bytes()):
            header = _resolve(included.decode(), path, include_dirs)
            if header not in seen:
                seen.add(header)
                headers.append(header)
                follow(header)

    for path in paths:
        follow(path)
    return headers


def _program(name, sources, include_dirs):
    headers = local_headers([s.path for s in sources], include_dirs)
    _check_flat(name, [s.path for s in sources] + headers)
    return Program(name, sources, tuple(headers), "cpp", tuple(include_dirs))


def _check_flat(name, paths):
    names = [p.name for p in paths]
    clash = next((n for n in names if names.count(n) > 1), None)
    if clash:
        raise ToolError(f"{name}: two of its files are named {clash}; they cannot lie in one folder", 2)


def _resolve(included, by, include_dirs):
    """The header that `#include "included"` in file `by` names (a path relative to the
    including file's folder or to an include folder)."""
    for folder in [by.parent, *include_dirs]:
        if (folder / included).is_file():
            return (folder / included).resolve()
    raise ToolError(f"{by}: cannot find the header \"{included}\"", 2)


def define_lines(defines):
    """The `#define` lines equivalent to compiler options -DNAME or -DNAME=VALUE."""
    lines = []
    for d in defines:
        name, eq, value = d.partition("=")
        lines.append(f"#define {name} {value if eq else '1'}\n")
    return "".join(lines).encode()


def flat_text(path, include_dirs):
    """The file's bytes for a flat folder: a local include with a folder in its name
    ("subset/run.h") names the header alone ("run.h")."""
    def flat(m):
        included = m.group(1).decode()
        header = _resolve(included, path, include_dirs)
        return m.group(0) if included == header.name else m.group(0).replace(m.group(1), header.name.encode())
    return INCLUDE.sub(flat, path.read_bytes())


def flat_files(program):
    """{file name: bytes}: the sources with their definitions on top, and the headers."""
    files = {}
    for s in program.sources:
        text = flat_text(s.path, program.include_dirs)
        if s.defines:
            text = b"// Compile definitions of the build:\n" + define_lines(s.defines) + text
        files[s.path.name] = text
    for h in program.headers:
        files[h.name] = flat_text(h, program.include_dirs)
    return files


def flat_headers(header, include_dirs):
    """{path: bytes}: a header and the local headers it includes, for one flat folder."""
    paths = [header.resolve()] + local_headers([header], include_dirs)
    _check_flat(header.name, paths)
    return {p: flat_text(p, include_dirs) for p in paths}


def amalgamate(program, keep=()):
    """The program as one C++ source: each header inlined at its first #include (later ones
    dropped), the headers in `keep` (paths: testlib's) left as #include lines of their flat
    names, each source's definitions around it. Sound as long as no two sources define
    file-local names alike, which compiling the result shows."""
    done, out = set(), []

    def inline(path):
        for line in path.read_bytes().splitlines(keepends=True):
            m = INCLUDE.match(line)
            if re.match(rb"\s*#\s*pragma\s+once\b", line):
                continue
            if not m:
                out.append(line)
                continue
            header = _resolve(m.group(1).decode(), path, program.include_dirs)
            if header in keep:
                out.append(f'#include "{header.name}"\n'.encode())
            elif header not in done:
                done.add(header)
                out.append(f"// ---- {header.name}\n".encode())
                inline(header)
        if out and not out[-1].endswith(b"\n"):
            out.append(b"\n")

    for s in program.sources:
        out.append(f"// ---- {s.path.name}\n".encode())
        out.append(define_lines(s.defines))
        inline(s.path)
        out.extend(f"#undef {d.partition('=')[0]}\n".encode() for d in s.defines)
    return b"".join(out)
