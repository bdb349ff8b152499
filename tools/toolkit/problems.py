"""The problems' definitions: `problems/NAME/problem.toml` read into plain records. A
definition names the problem's limits, validator and checker, its solutions with the verdict
each is expected to earn, and its test plan, one line per test (a generator's command line
or a hand-made file, with what the test is for). Verified by tools/tests/problems_test.py."""
import difflib
import os
import shlex
import tomllib
from dataclasses import dataclass
from pathlib import Path

from .errors import ToolError

ROOT = Path(__file__).resolve().parents[2]
PROBLEMS_DIR = ROOT / "problems"   # the source tree's definitions
ENVIRONMENT = "TOOLKIT_PROBLEMS"

# The standard checkers, testlib/checkers/NAME.cpp, by what they compare. `real_error`
# takes its bound from the definition's `real_error`.
STANDARD_CHECKERS = {
    "wcmp": "tokens, byte for byte",
    "ncmp": "signed 64-bit integers, in order",
    "icmp": "one signed 32-bit integer",
    "hcmp": "one integer of any length",
    "uncmp": "signed 64-bit integers, in any order",
    "lcmp": "lines, each as a list of words",
    "fcmp": "lines, byte for byte",
    "rcmp4": "reals, absolute or relative error 1e-4",
    "rcmp6": "reals, absolute or relative error 1e-6",
    "rcmp9": "reals, absolute or relative error 1e-9",
    "real_error": "reals, absolute or relative error at most `real_error`",
    "rncmp": "reals, absolute error 1.5e-5",
    "rcmp": "one real, absolute error 1.5e-6",
    "acmp": "one real, absolute error 1.5e-6",
    "dcmp": "one real, absolute or relative error 1e-6",
    "yesno": "one YES or NO, any letter case",
    "nyesno": "YES and NO tokens, any letter case",
}
DEFAULT_CHECKER = "wcmp"
SEED = "{seed}"   # where a stress generator's command line takes each test's seed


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
    command line: `prog --mode x`); `tag` is a key of TAGS; `reference` marks the plain
    solution that the others are checked against (stress, build)."""
    program: str
    tag: str
    reference: bool = False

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
    checker: str        # a standard checker's name, a source file or a built program
    solutions: tuple
    tests: tuple
    real_error: float = None   # the bound of the checker real_error
    stress_gen: tuple = None   # the stress tests' generator command line, with SEED
    # Who may publish the problem, for the packages that carry it (each optional).
    author: str = None
    source: str = None
    license: str = None
    rights_owner: str = None

    @property
    def main(self):
        return next(s for s in self.solutions if s.tag == "main")

    @property
    def reference(self):
        """The solution marked `reference`, or None."""
        return next((s for s in self.solutions if s.reference), None)

    @property
    def standard_checker(self):
        """Whether the checker is one of STANDARD_CHECKERS."""
        return self.checker in STANDARD_CHECKERS

    def stress_command(self, seed):
        """The generator's command line for stress test `seed`: `stress_gen` with SEED
        replaced, else the first generated plan line with the seed appended (a testlib
        generator seeds itself from all its arguments); None when neither exists."""
        if self.stress_gen:
            return tuple(word.replace(SEED, str(seed)) for word in self.stress_gen)
        line = next((t for t in self.tests if t.gen), None)
        return line.gen + (str(seed),) if line else None

    def path(self, relative):
        return self.folder / relative


def default_dir(cwd=None):
    """The folder of the definitions when no --problems says: $TOOLKIT_PROBLEMS, else
    from the current folder (a problem's own folder: its parent; a folder holding
    `problems/`: that; a folder of definitions: itself), else the source tree's
    problems/ (None once installed)."""
    if os.environ.get(ENVIRONMENT):
        return Path(os.environ[ENVIRONMENT])
    cwd = Path(cwd or os.getcwd())
    if (cwd / "problem.toml").is_file():
        return cwd.parent
    if names(cwd / "problems"):
        return cwd / "problems"
    if names(cwd):
        return cwd
    return PROBLEMS_DIR if PROBLEMS_DIR.is_dir() else None


def names(directory=PROBLEMS_DIR):
    """The names of every defined problem, sorted."""
    directory = Path(directory) if directory else None
    if directory is None or not directory.is_dir():
        return []
    return sorted(p.name for p in directory.iterdir() if (p / "problem.toml").is_file())


def load(name, directory=PROBLEMS_DIR):
    """The definition of problem `name`; ProblemError when there is none or it is bad."""
    if directory is None:
        raise ProblemError(f"no problem '{name}': no folder of definitions (give --problems DIR, "
                           f"set ${ENVIRONMENT}, or run in a folder holding problems/NAME/problem.toml)")
    path = Path(directory) / name / "problem.toml"
    if not path.is_file():
        known = ", ".join(names(Path(directory))) or "none"
        raise ProblemError(f"no problem '{name}' in {directory} (known: {known})")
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
_KEYS = {"name", "title", "time_limit", "memory_limit", "validator", "checker", "real_error", "stress_gen",
         "solutions", "tests", *_RIGHTS}
_SOLUTION_KEYS = {"program", "tag", "reference"}
_TEST_KEYS = {"gen", "file", "why", "sample"}


def unknown_key(keys, known, where=""):
    """The message for the first key of `keys` not in `known`, naming the nearest known
    one; None when every key is known."""
    unknown = sorted(set(keys) - set(known))
    if not unknown:
        return None
    near = difflib.get_close_matches(unknown[0], sorted(known), n=1, cutoff=0.6)
    hint = f" (did you mean '{near[0]}'?)" if near else f" (known: {', '.join(sorted(known))})"
    return f"{where}unknown key '{unknown[0]}'{hint}"


def _problem(name, path, data):
    def fail(what):
        raise ProblemError(f"{_shown(path)}: {what}")

    def typed(table, key, kind, where):
        value = table.get(key)
        number = kind == (int, float)
        if not isinstance(value, kind) or (isinstance(value, bool) and kind is not bool):
            fail(f"{where}'{key}' must be {'a number' if number else kind.__name__}")
        return value

    if unknown_key(data, _KEYS):
        fail(unknown_key(data, _KEYS))
    rights = {key: typed(data, key, str, "") for key in _RIGHTS if key in data}
    if data.get("name") != name:
        fail(f"'name' must be \"{name}\", the folder's name")
    limits = (typed(data, "time_limit", (int, float), ""), typed(data, "memory_limit", int, ""))
    if limits[0] <= 0 or limits[1] <= 0:
        fail("the limits must be positive")

    solutions = []
    for k, s in enumerate(data.get("solutions", []), 1):
        where = f"solution {k}: "
        if not isinstance(s, dict):
            fail(f"{where}a table of {sorted(_SOLUTION_KEYS)}")
        if unknown_key(s, _SOLUTION_KEYS, where):
            fail(unknown_key(s, _SOLUTION_KEYS, where))
        reference = typed(s, "reference", bool, where) if "reference" in s else False
        solutions.append(Solution(typed(s, "program", str, where), typed(s, "tag", str, where), reference))
        if s["tag"] not in TAGS:
            fail(f"{where}unknown tag '{s['tag']}' (known: {', '.join(TAGS)})")
        if reference and s["tag"] not in ("main", "accepted", "time-limit-exceeded",
                                          "time-limit-exceeded-or-accepted"):
            fail(f"{where}a reference must be right: tagged main, accepted or time-limit-exceeded"
                 f"(-or-accepted), not {s['tag']}")
    if [s.tag for s in solutions].count("main") != 1:
        fail("exactly one solution must be tagged main")
    if sum(s.reference for s in solutions) > 1:
        fail("at most one solution may be the reference")

    tests = []
    for k, t in enumerate(data.get("tests", []), 1):
        where = f"test {k}: "
        if not isinstance(t, dict):
            fail(f"{where}an inline table of {sorted(_TEST_KEYS)}")
        if unknown_key(t, _TEST_KEYS, where):
            fail(unknown_key(t, _TEST_KEYS, where))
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

    checker = typed(data, "checker", str, "") if "checker" in data else DEFAULT_CHECKER
    real_error = None
    if checker == "real_error":
        if "real_error" not in data:
            fail("the checker real_error needs 'real_error', its error bound (such as 1e-6)")
        real_error = float(typed(data, "real_error", (int, float), ""))
        if not 0 < real_error < 1:
            fail("'real_error' must lie between 0 and 1 (such as 1e-6)")
    elif "real_error" in data:
        fail("'real_error' is the bound of the checker real_error; set checker = \"real_error\"")
    stress_gen = None
    if "stress_gen" in data:
        stress_gen = tuple(shlex.split(typed(data, "stress_gen", str, "")))
        if not stress_gen:
            fail("'stress_gen' is an empty command line")

    return Problem(name=name, title=typed(data, "title", str, ""), folder=path.parent,
                   time_limit=float(limits[0]), memory_limit=limits[1],
                   validator=typed(data, "validator", str, ""), checker=checker,
                   solutions=tuple(solutions), tests=tuple(tests), real_error=real_error,
                   stress_gen=stress_gen, **rights)
