"""The tests that tools/invoke runs on: a problem's built test set (BUILD/packages/NAME:
tests/01, tests/01.a, ..., manifest.json), a part of it by numbers ("1-3,7"), another
folder of tests, or a glob of input files. A test's jury answer lies beside its input
(NAME.a, or NAME.ans, or with .in replaced by .ans, .a or .out); a test without one gets
the main solution's output. Verified by tools/tests/invoke_test.py and judging_test.py."""
import glob
import json
import os
import re
from dataclasses import dataclass

from . import solutions
from .errors import ToolError

ANSWER_SUFFIXES = (".a", ".ans", ".out")


class TestsError(ToolError):
    """Tests that cannot be found; the message says where they were looked for."""


@dataclass
class Test:
    number: int
    name: str
    input: str
    answer: str = None      # None: the main solution's output is the answer
    why: str = ""
    sample: bool = False

    def as_dict(self):
        return {"number": self.number, "name": self.name, "input": self.input, "answer": self.answer,
                "why": self.why, "sample": self.sample}


def built_folder(build_dir, problem):
    return os.path.join(build_dir, "packages", problem)


def built_set(folder):
    """The tests of a built package folder, in the order of its manifest."""
    manifest = os.path.join(folder, "manifest.json")
    try:
        with open(manifest) as f:
            entries = json.load(f)
    except OSError:
        raise TestsError(f"no built tests in {folder}")
    except ValueError as e:
        raise TestsError(f"{manifest}: {e}")
    width = 3 if len(entries) > 99 else 2
    tests = []
    for entry in entries:
        name = f"{entry['number']:0{width}d}"
        path = os.path.join(folder, "tests", name)
        if not os.path.isfile(path):
            raise TestsError(f"{manifest} lists test {entry['number']}, but there is no {path}")
        answer = path + ".a"
        for file, key in ((path, "input_sha256"), (answer, "answer_sha256")):
            if entry.get(key) and os.path.isfile(file) and solutions.file_hash(file) != entry[key]:
                raise TestsError(f"{file} does not match {manifest} (changed since it was built): build the "
                                 f"set again with tools/package build")
        tests.append(Test(entry["number"], name, path, answer if os.path.isfile(answer) else None,
                          entry.get("why", ""), bool(entry.get("sample", False))))
    return tests


def _is_answer(path):
    return path.endswith(ANSWER_SUFFIXES) or os.path.basename(path) == "manifest.json"


def answer_of(path):
    stem = path[:-3] if path.endswith(".in") else path
    for candidate in [path + s for s in ANSWER_SUFFIXES] + [stem + s for s in ANSWER_SUFFIXES]:
        if os.path.isfile(candidate) and candidate != path:
            return candidate
    return None


def _natural(path):
    return [int(p) if p.isdigit() else p for p in re.split(r"(\d+)", os.path.basename(path))]


def of_files(paths):
    inputs = sorted((p for p in paths if os.path.isfile(p) and not _is_answer(p)), key=_natural)
    return [Test(k, os.path.basename(p), os.path.abspath(p), answer_of(os.path.abspath(p)))
            for k, p in enumerate(inputs, 1)]


RANGE = re.compile(r"^\d+(-\d+)?(,\d+(-\d+)?)*$")


def select(which, default_folder):
    """The tests that `which` names (None: all of the built set in `default_folder`)."""
    if which is None or RANGE.match(which):
        tests = built_set(default_folder) if os.path.isdir(default_folder) else None
        if tests is None:
            raise TestsError(f"no built tests in {default_folder}")
        if which is None:
            return tests
        wanted = set()
        for part in which.split(","):
            low, _, high = part.partition("-")
            wanted.update(range(int(low), int(high or low) + 1))
        chosen = [t for t in tests if t.number in wanted]
        missing = sorted(wanted - {t.number for t in tests})
        if missing:
            raise TestsError(f"no test {missing[0]} in {default_folder} (it has {len(tests)})")
        return chosen
    if os.path.isdir(which):
        if os.path.isfile(os.path.join(which, "manifest.json")):
            return built_set(which)
        tests = of_files(os.path.join(which, name) for name in os.listdir(which))
    else:
        tests = of_files(glob.glob(which))
    if not tests:
        raise TestsError(f"no tests in {which}")
    return tests
