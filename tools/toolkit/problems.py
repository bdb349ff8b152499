"""The problems' definitions: `problems/NAME/problem.toml` read into plain records. A
definition names the problem's limits, validator and checker, its solutions with the verdict
each is expected to earn, and its test plan, one line per test (a generator's command line
or a hand-made file, with what the test is for). Verified by tools/tests/problems_test.py."""
import shlex
import tomllib
from dataclasses import dataclass
from pathlib import Path

from .errors import ToolError

ROOT = Path(__file__).resolve().parents[2]
PROBLEMS_DIR = ROOT / "problems"


class ProblemError(ToolError):
    """A definition that cannot be read or breaks its format; the message names the file."""

    def __init__(self, message):
        super().__init__(message, 2)


@dataclass(frozen=True)
class Tag:
    """What a solution's tag promises over all tests of the problem: every verdict it
    earns lies in `allowed`, and (when `needed` is not empty) at least one lies there."""
    allowed: frozenset
    needed: frozenset = frozenset()


_ANY = frozenset({"OK", "WA", "PE", "TL", "ML", "OL", "RE"})

# The solution tags of the Polygon-style packages. Verdicts: OK, WA (wrong answer), PE
# (wrong output format), TL, ML, OL (output limit), RE (run-time error); FAIL is the
# checker's or the jury's fault and never counts for a solution.
TAGS = {
    "main": Tag(frozenset({"OK"})),
    "accepted": Tag(frozenset({"OK"})),
    "wrong-answer": Tag(frozenset({"OK", "WA"}), frozenset({"WA"})),
    "presentation-error": Tag(frozenset({"OK", "PE"}), frozenset({"PE"})),
    "time-limit-exceeded": Tag(frozenset({"OK", "TL"}), frozenset({"TL"})),
    "time-limit-exceeded-or-accepted": Tag(frozenset({"OK", "TL"})),
    "time-limit-exceeded-or-memory-limit-exceeded":
        Tag(frozenset({"OK", "TL", "ML"}), frozenset({"TL", "ML"})),
    "memory-limit-exceeded": Tag(frozenset({"OK", "ML"}), frozenset({"ML"})),
    "rejected": Tag(_ANY, _ANY - {"OK"}),
    "do-not-run": Tag(_ANY),
}


@dataclass(frozen=True)
class Solution:
    """`program` is a built program's name (looked up like every toolkit program) or a
    source file, relative to the problem's folder, possibly followed by arguments (a
    command line: `prog --mode x`); `tag` is a key of TAGS."""
    program: str
    tag: str

    @property
    def argv(self):
        return tuple(shlex.split(self.program))

    @property
    def is_source(self):
        return Path(self.argv[0]).suffix in (".cpp", ".cc", ".cxx", ".c", ".py")


@dataclass(frozen=True)
class PlanLine:
    """One line of the plan: test `number` (from 1, in plan order) is made by the generator
    command line `gen` (argv, no shell; its standard output is the test) or copied from the
    hand-made `file` (a path); `why` says what the test is for."""
    number: int
    why: str
    gen: tuple = ()
    file: Path = None
    sample: bool = False

    @property
    def source(self):
        """The plan line's own text: the command line, or the file's name."""
        return shlex.join(self.gen) if self.gen else self.file.name


@dataclass(frozen=True)
class Problem:
    name: str
    title: str
    folder: Path
    time_limit: float   # seconds of CPU time per test
    memory_limit: int   # MiB
    validator: str
    checker: str
    solutions: tuple
    tests: tuple
    # Who may publish the problem, for the packages that carry it (each optional).
    author: str = None
    source: str = None
    license: str = None
    rights_owner: str = None

    @property
    def main(self):
        return next(s for s in self.solutions if s.tag == "main")

    def path(self, relative):
        return self.folder / relative


def names(directory=PROBLEMS_DIR):
    """The names of every defined problem, sorted."""
    if not directory.is_dir():
        return []
    return sorted(p.name for p in directory.iterdir() if (p / "problem.toml").is_file())


def load(name, directory=PROBLEMS_DIR):
    """The definition of problem `name`; ProblemError when there is none or it is bad."""
    path = Path(directory) / name / "problem.toml"
    if not path.is_file():
        known = ", ".join(names(Path(directory))) or "none"
        raise ProblemError(f"no problem '{name}' (known: {known})")
    try:
        with open(path, "rb") as f:
            data = tomllib.load(f)
    except (OSError, tomllib.TOMLDecodeError) as e:
        raise ProblemError(f"{_shown(path)}: {e}") from e
    return _problem(name, path, data)


def _shown(path):
    """A path as messages show it: from the repository's top when it lies inside."""
    try:
        return str(Path(path).resolve().relative_to(ROOT))
    except ValueError:
        return str(path)


_RIGHTS = ("author", "source", "license", "rights_owner")
_KEYS = {"name", "title", "time_limit", "memory_limit", "validator", "checker", "solutions", "tests", *_RIGHTS}
_SOLUTION_KEYS = {"program", "tag"}
_TEST_KEYS = {"gen", "file", "why", "sample"}


def _problem(name, path, data):
    def fail(what):
        raise ProblemError(f"{_shown(path)}: {what}")

    def typed(table, key, kind, where):
        value = table.get(key)
        number = kind == (int, float)
        if not isinstance(value, kind) or isinstance(value, bool):
            fail(f"{where}'{key}' must be {'a number' if number else kind.__name__}")
        return value

    if set(data) - _KEYS:
        fail(f"unknown key '{sorted(set(data) - _KEYS)[0]}'")
    rights = {key: typed(data, key, str, "") for key in _RIGHTS if key in data}
    if data.get("name") != name:
        fail(f"'name' must be \"{name}\", the folder's name")
    limits = (typed(data, "time_limit", (int, float), ""), typed(data, "memory_limit", int, ""))
    if limits[0] <= 0 or limits[1] <= 0:
        fail("the limits must be positive")

    solutions = []
    for k, s in enumerate(data.get("solutions", []), 1):
        where = f"solution {k}: "
        if not isinstance(s, dict) or set(s) - _SOLUTION_KEYS:
            fail(f"{where}a table of {sorted(_SOLUTION_KEYS)}")
        solutions.append(Solution(typed(s, "program", str, where), typed(s, "tag", str, where)))
        if s["tag"] not in TAGS:
            fail(f"{where}unknown tag '{s['tag']}' (known: {', '.join(TAGS)})")
    if [s.tag for s in solutions].count("main") != 1:
        fail("exactly one solution must be tagged main")

    tests = []
    for k, t in enumerate(data.get("tests", []), 1):
        where = f"test {k}: "
        if not isinstance(t, dict) or set(t) - _TEST_KEYS:
            fail(f"{where}an inline table of {sorted(_TEST_KEYS)}")
        why = typed(t, "why", str, where)
        if ("gen" in t) == ("file" in t):
            fail(f"{where}give exactly one of 'gen' (a command line) and 'file'")
        if "gen" in t:
            gen = tuple(shlex.split(typed(t, "gen", str, where)))
            if not gen:
                fail(f"{where}an empty command line")
            tests.append(PlanLine(k, why, gen=gen, sample=bool(t.get("sample", False))))
        else:
            file = path.parent / typed(t, "file", str, where)
            if not file.is_file():
                fail(f"{where}no file {_shown(file)}")
            tests.append(PlanLine(k, why, file=file, sample=bool(t.get("sample", False))))
    if not tests:
        fail("the plan has no test")

    return Problem(name=name, title=typed(data, "title", str, ""), folder=path.parent,
                   time_limit=float(limits[0]), memory_limit=limits[1],
                   validator=typed(data, "validator", str, ""), checker=typed(data, "checker", str, ""),
                   solutions=tuple(solutions), tests=tuple(tests), **rights)
