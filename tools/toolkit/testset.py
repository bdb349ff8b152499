"""Building a problem's test set from its plan: each line's input (a generator's standard
output or a hand-made file), checked by the validator, answered by the main solution, written
as tests/01, tests/01.a, ... with manifest.json. Inputs, verdicts of the validator and answers
are cached by what makes them (the command line, the digests of the programs, the input's
SHA-256), so an unchanged line reruns nothing; a build of the same plan gives the same bytes.
The solutions tagged accepted and the reference run on every test too, and their outputs
are judged by the checker against the main solution's answer: where one is not accepted, the
main solution is the suspect and the build stops. The first failing line (in plan order)
stops the build. Verified by tools/tests/package_test.py."""
import concurrent.futures as futures
import hashlib
import json
import os
import shutil
import tempfile
import threading
from dataclasses import dataclass
from pathlib import Path

from . import fileruns
from .errors import ToolError

FAILED = 1   # the exit status when the plan cannot be built


@dataclass
class Test:
    line: object          # the plan line (problems.PlanLine)
    input_sha: str
    answer_sha: str
    made: bool            # something ran for it (not all from the cache)


def test_names(count):
    """The numbered file names of `count` tests: two digits, three past 99."""
    width = 3 if count > 99 else 2
    return [f"{k:0{width}d}" for k in range(1, count + 1)]


class Cache:
    """Content-addressed files (objects/SHA) and keys naming one object each (keys/KEY)."""

    def __init__(self, folder):
        self.folder = Path(folder)
        for sub in ("objects", "keys", "tmp"):
            (self.folder / sub).mkdir(parents=True, exist_ok=True)

    @staticmethod
    def key(*parts):
        return hashlib.sha256("\0".join(parts).encode()).hexdigest()

    def object(self, sha):
        return self.folder / "objects" / sha

    def get(self, key):
        """The value kept under `key`, or None."""
        try:
            return (self.folder / "keys" / key).read_text()
        except FileNotFoundError:
            return None

    def put(self, key, value):
        partial = self.temp()
        partial.write_text(value)
        partial.replace(self.folder / "keys" / key)

    def temp(self):
        """A fresh file name for a run's output, renamed into objects/ by `store`."""
        fd, path = tempfile.mkstemp(dir=self.folder / "tmp")
        os.close(fd)
        return Path(path)

    def store(self, path):
        """Moves file `path` into objects/ and returns its SHA-256."""
        with open(path, "rb") as f:
            sha = hashlib.file_digest(f, "sha256").hexdigest()
        os.replace(path, self.object(sha))
        return sha


class Failure(Exception):
    """A plan line that cannot be built: the one-line reason, ordered by test number."""

    def __init__(self, line, reason):
        super().__init__(reason)
        self.line = line


class Builder:
    """Builds one problem's set. `programs` resolves the definition's program names
    (problem_programs.Programs); `timeout` bounds every run, in seconds."""

    def __init__(self, problem, programs, cache, timeout, fresh=False):
        self.problem, self.cache, self.timeout, self.fresh = problem, cache, timeout, fresh
        self.first_failure = None   # the number of the earliest line seen failing
        self.lock = threading.Lock()

        def resolved(name, role):
            try:
                return programs.runnable(name)
            except ToolError as e:
                raise ToolError(f"{problem.name}: {role}: {e}", e.status)

        self.validator = resolved(problem.validator, "the validator")
        self.main = resolved(problem.main.program, "the main solution")
        # The solutions that vouch for the main one's answers, each given the time of a
        # judged run with room for a loaded machine; one that does not end in it has no say.
        vouching = [s for s in problem.solutions if s.tag == "accepted" or (s.reference and s.tag != "main")]
        self.checks = [(s, resolved(s.program, f"solution {s.program}")) for s in vouching]
        self.check_timeout = min(timeout, 2 * problem.time_limit + 1)
        self.checker = resolved(problem.checker, "the checker") if self.checks else None
        self.generators = {}
        for line in problem.tests:
            if line.gen and line.gen[0] not in self.generators:
                self.generators[line.gen[0]] = resolved(line.gen[0], f"test {line.number} ({line.source})")

    def build(self, jobs):
        """All tests, in plan order; a ToolError naming the first line that fails."""
        with futures.ThreadPoolExecutor(jobs) as pool:
            done = list(pool.map(self._attempt, self.problem.tests))
        failure = next((d for d in done if isinstance(d, Failure)), None)
        if failure:
            line = failure.line
            raise ToolError(f"{self.problem.name}: test {line.number} ({line.source}): {failure}", FAILED)
        seen = {}
        for test in done:
            first = seen.setdefault(test.input_sha, test.line)
            if first is not test.line:
                raise ToolError(f"{self.problem.name}: test {test.line.number} ({test.line.source}) has the "
                                f"same input as test {first.number} ({first.source})", FAILED)
        return done

    def _attempt(self, line):
        """The line's Test or Failure; None when a line before it has failed already."""
        with self.lock:
            if self.first_failure is not None and self.first_failure < line.number:
                return None
        try:
            return self._test(line)
        except Failure as failure:
            with self.lock:
                if self.first_failure is None or line.number < self.first_failure:
                    self.first_failure = line.number
            return failure

    def _cached(self, key):
        return None if self.fresh else self.cache.get(key)

    def _test(self, line):
        made = False
        if line.gen:
            generator = self.generators[line.gen[0]]
            key = Cache.key("input", generator.digest, *line.gen[1:])
            input_sha = self._cached(key)
            if input_sha is None or not self.cache.object(input_sha).is_file():
                input_sha = self._output_of(line, generator.argv + line.gen[1:], None, "the generator")
                self.cache.put(key, input_sha)
                made = True
        else:
            partial = self.cache.temp()
            shutil.copyfile(line.file, partial)
            input_sha = self.cache.store(partial)
        test_input = self.cache.object(input_sha)

        key = Cache.key("valid", self.validator.digest, input_sha)
        if self._cached(key) is None:
            run = self._run(line, self.validator.argv, test_input, None, self.problem.validator)
            if not run.ok:
                raise Failure(line, f"{self.problem.validator} rejects it: {run.first_line() or run.reason()}")
            self.cache.put(key, "valid")
            made = True

        key = Cache.key("answer", self.main.digest, input_sha)
        answer_sha = self._cached(key)
        if answer_sha is None or not self.cache.object(answer_sha).is_file():
            answer_sha = self._output_of(line, self.main.argv, test_input,
                                         f"the main solution {self.problem.main.program}")
            self.cache.put(key, answer_sha)
            made = True
        for solution, program in self.checks:
            made |= self._vouch(line, solution, program, test_input, input_sha, answer_sha)
        return Test(line, input_sha, answer_sha, made)

    def _vouch(self, line, solution, program, test_input, input_sha, answer_sha):
        """Runs `solution` on the test and judges its output against the main solution's
        answer; a Failure naming the main solution when the checker does not accept it.
        Whether anything ran (the verdict is cached)."""
        key = Cache.key("vouch", program.digest, self.checker.digest, input_sha, answer_sha,
                        str(self.check_timeout))
        if self._cached(key) is not None:
            return False
        out = self.cache.temp()
        try:
            run = self._run(line, program.argv, test_input, out, solution.program, self.check_timeout)
            if run.ok:
                answer = self.cache.object(answer_sha)
                check = self._run(line, self.checker.argv + (str(test_input), str(out), str(answer)), None, None,
                                  self.problem.checker)
                if check.code in (1, 2):
                    raise Failure(line, f"the main solution {self.problem.main.program} disagrees with "
                                        f"{solution.program} ({solution.tag}): the checker, given its output "
                                        f"against the main answer, says: {check.message()}")
                if not check.ok:
                    raise Failure(line, f"the checker fails on the main solution {self.problem.main.program}'s "
                                        f"answer ({check.reason()}): {check.message()}")
        finally:
            out.unlink(missing_ok=True)
        self.cache.put(key, "agrees" if run.ok else "no say")
        return True

    def _run(self, line, argv, stdin, stdout, what, timeout=None):
        try:
            return fileruns.run(list(argv), stdin, stdout, timeout or self.timeout)
        except OSError as e:
            raise Failure(line, f"{what} cannot run: {e.strerror}")

    def _output_of(self, line, argv, stdin, what):
        out = self.cache.temp()
        try:
            run = self._run(line, argv, stdin, out, what)
        except Failure:
            out.unlink()
            raise
        if not run.ok:
            out.unlink()
            detail = run.first_line()
            raise Failure(line, f"{what} fails ({run.reason()})" + (f": {detail}" if detail else ""))
        return self.cache.store(out)


def write(problem, tests, cache, folder):
    """Writes tests/NN, tests/NN.a and manifest.json into `folder`, replacing what was there."""
    folder = Path(folder)
    partial = folder.with_name(folder.name + ".partial")
    shutil.rmtree(partial, ignore_errors=True)
    (partial / "tests").mkdir(parents=True)
    entries = []
    for name, test in zip(test_names(len(tests)), tests):
        shutil.copyfile(cache.object(test.input_sha), partial / "tests" / name)
        shutil.copyfile(cache.object(test.answer_sha), partial / "tests" / f"{name}.a")
        entries.append({"number": test.line.number, "source": test.line.source, "why": test.line.why,
                        "sample": test.line.sample, "input_sha256": test.input_sha,
                        "answer_sha256": test.answer_sha})
    (partial / "manifest.json").write_text(json.dumps(entries, indent=2) + "\n")
    shutil.rmtree(folder, ignore_errors=True)
    partial.rename(folder)


def read_manifest(folder):
    """The manifest of a built set, a list of dicts."""
    return json.loads((Path(folder) / "manifest.json").read_text())
