"""Stress-tests a solution against the problem's reference on many small generated tests.

  stress PROBLEM --solution CMD [--reference CMD] [--count K] [--seed S] [--jobs N]
                 [--size N[:V]] [--timeout SEC] [--shrink-time SEC] [--out DIR] [--bin DIR]
                 [--problems DIR]

Test k (k = 0 .. K-1) comes from seed S+k alone: for the problems it knows (below), the
problem's generator (bichrome_gen, horde_maker) or a small built-in one; for any other,
its definition's (problems/PROBLEM/problem.toml: `stress_gen` with {seed} replaced, else
the first generated plan line with the seed appended), then the validator. The solution
and the reference (the definition's reference solution, else its main one) run on it;
their outputs must match line for line. On the first failure (wrong answer, crash,
non-zero exit, timeout) the test is shrunk while it still fails the same way and saved as
DIR/PROBLEM-SEED.in, with the reference's output in .ans and the solution's in .out.

Exit status: 0 no failure, 1 a failure, 2 bad command line or missing program, 3 a
generated test that its validator rejects (a fault of this tool, or a --size beyond the
problem's limits).
"""
import argparse
import concurrent.futures as futures
import concurrent.futures.process
import multiprocessing
import os
import shlex
import signal
import sys
import time
from pathlib import Path

from . import problem_programs, problems, programs, runs
from .errors import ArgumentParser, ToolError, tool_name
from .progress import Progress
from .shrink import shrink
from .stress_problems import PROBLEMS, Size, make_test, of_definition
from .verdicts import judge, lines_of

SHOW_LIMIT = (20, 800)   # a shrunk test this small (lines, bytes) is printed
SHRINK_TIME = 20         # seconds; shrinking usually ends on its own well within


class Stress:
    """One run of the tool: the programs found, the tests made and judged, a failure shrunk.
    `definition` (a problems.Problem) is given for a problem that the tool knows only
    from its definition; its programs are resolved as tools/package resolves them."""

    def __init__(self, opts, problem, definition=None):
        self.opts, self.problem, self.definition = opts, problem, definition
        if definition is None:
            self.solution = programs.command(opts.solution, opts.bin, "--solution")
            self.reference = programs.command(opts.reference or problem.reference, opts.bin, "--reference")
            self.generator = programs.require(problem.program, opts.bin) if problem.program else None
            path = programs.find(problem.validator, [opts.bin])
            self.validator = [path] if path else None
            if self.validator is None:
                print(f"{tool_name()}: warning: {problem.validator} is not in {opts.bin}; the tests are"
                      " used without validation", file=sys.stderr)
            self.names = (shlex.join(self.solution), shlex.join(self.reference))
            return
        self.programs = problem_programs.Programs(definition, opts.bin, Path(opts.bin).parent,
                                                  Path(programs.work_dir(opts.bin)) / "packages" / ".cache")
        if definition.stress_command(0) is None:
            raise ToolError(f"{definition.name}: no generator for stress tests: the plan has no generated "
                            f"line; set stress_gen in problem.toml")
        self.solution = self.command(opts.solution, "--solution")
        self.generator = self.own(definition.stress_command(0)[0], "the generator")
        self.validator = self.own(definition.validator, "the validator")
        reference = definition.reference or definition.main
        self.reference = (self.command(opts.reference, "--reference") if opts.reference
                          else self.own(reference.program, "the reference"))
        # Compiled programs go by their sources' names in messages.
        self.names = (opts.solution, opts.reference or reference.program)

    def own(self, name, what):
        """The argv of a program of the definition (a source is compiled, as tools/package does)."""
        words = shlex.split(name)
        try:
            return list(self.programs.runnable(words[0]).argv) + words[1:]
        except ToolError as e:
            raise ToolError(f"{self.definition.name}: {what}: {e}", e.status)

    def command(self, text, what):
        """A command line given on the command line: a source file (here or in the problem's
        folder) is compiled; anything else as for the problems the tool knows."""
        words = shlex.split(text)
        if words and problem_programs.is_source(words[0]):
            here = Path(words[0]).resolve()
            return self.own(shlex.join([str(here) if here.is_file() else words[0]] + words[1:]), what)
        return programs.command(text, self.opts.bin, what)

    def test_text(self, seed):
        if self.definition is None:
            data, argv = make_test(self.problem, seed, self.opts.size, self.generator)
        else:
            data, argv = None, self.generator + list(self.definition.stress_command(seed)[1:])
        if data is None:
            out = runs.run(argv, b"", self.opts.timeout)
            if not out.ok:
                raise ToolError(f"tool fault: {' '.join(argv)} failed ({out.reason()}): {out.message()}", 3)
            data = out.stdout
        return data

    def invalid(self, data):
        """The validator's complaint about `data`, or None when it passes (or is missing)."""
        if self.validator is None:
            return None
        out = runs.run(self.validator, data, self.opts.timeout)
        return None if out.ok else (out.message() or out.reason())

    def try_test(self, data):
        solution = runs.run(self.solution, data, self.opts.timeout)
        reference = runs.run(self.reference, data, self.opts.timeout)
        return judge(solution, reference)

    def one_seed(self, seed):
        data = self.test_text(seed)
        complaint = self.invalid(data)
        if complaint:
            return seed, data, complaint, None
        return seed, data, None, self.try_test(data)

    def run(self):
        """Tests seeds S, S+1, ... in parallel; the failure of the lowest seed, or None.
        Seeds start in order and none starts after a failure, so every seed below a
        failing one has started; all of them end before the lowest is chosen. The jobs are
        processes (forked with this object), so that no job waits for another's turn at
        the interpreter between its runs."""
        opts = self.opts
        progress = Progress()
        done, failures, found = 0, 0, []
        seeds = iter(range(opts.seed, opts.seed + opts.count))
        with _pool(self, opts.jobs) as pool:
            pending = set()
            while True:
                while not found and len(pending) < 2 * opts.jobs:
                    seed = next(seeds, None)
                    if seed is None:
                        break
                    pending.add(pool.submit(_one_seed, seed))
                if not pending:
                    break
                finished, pending = futures.wait(pending, return_when=futures.FIRST_COMPLETED)
                for f in finished:
                    try:
                        seed, data, complaint, verdict = f.result()
                    except futures.process.BrokenProcessPool:
                        raise ToolError("a job ended abruptly (killed from outside?); run the tool again", 2)
                    done += 1
                    if complaint or verdict.kind:
                        failures += 1
                        found.append((seed, data, complaint, verdict))
                status = (f"{tool_name()}: {done}/{opts.count} tests, {failures} failing, "
                          f"{done / max(progress.elapsed(), 1e-9):.0f} tests/s, {progress.elapsed():.1f} s")
                progress.update(status)
        if not progress.tty:
            progress.update(status, force=True)
        progress.clear()
        self.seconds = progress.elapsed()
        self.done = done
        return min(found, key=lambda f: f[0]) if found else None

    def kept(self, kind):
        """Whether a shrink candidate is kept: its verdict when it fails as `kind` and its
        validator passes it (asked only then: most candidates pass), else None."""
        def keep(data):
            verdict = self.try_test(data)
            return verdict if verdict.kind == kind and not self.invalid(data) else None
        return keep


_stress = None   # the Stress of a job process


def _start_job(stress, process=False):
    global _stress
    _stress = stress
    if process and signal.getsignal(signal.SIGINT) is not signal.SIG_IGN:
        # Ctrl-C reaches every job with the tool: a job ends its run and itself at once
        # (the tool reports the interrupt).
        signal.signal(signal.SIGINT, _end_job)


def _end_job(signum, frame):
    runs.end_all()
    os._exit(130)


def _one_seed(seed):
    return _stress.one_seed(seed)


def _pool(stress, jobs):
    """The jobs: processes forked from the tool when the system allows, else threads."""
    if jobs > 1 and "fork" in multiprocessing.get_all_start_methods():
        return futures.ProcessPoolExecutor(jobs, mp_context=multiprocessing.get_context("fork"),
                                           initializer=_start_job, initargs=(stress, True))
    _start_job(stress)
    return futures.ThreadPoolExecutor(jobs)


def report_failure(stress, seed, data, verdict):
    opts, problem = stress.opts, stress.problem
    print(f"{tool_name()}: {problem.name}: {verdict.label} on seed {seed} "
          f"(after {stress.done} tests, {stress.seconds:.1f} s)", flush=True)
    started = time.monotonic()
    shrunk = shrink(problem, data, verdict, stress.kept(verdict.kind), opts.jobs, opts.shrink_time)
    small, verdict = shrunk.text, shrunk.verdict
    print(f"shrunk from {problem.describe(problem.parse(data))} ({len(data)} bytes) to "
          f"{problem.describe(shrunk.test)} ({len(small)} bytes) in {time.monotonic() - started:.1f} s: "
          f"{shrunk.steps} steps, {shrunk.tried} candidates"
          + ("" if shrunk.minimal else f" (stopped by --shrink-time {opts.shrink_time:g})"))
    os.makedirs(opts.out, exist_ok=True)
    base = os.path.join(opts.out, f"{problem.name}-{seed}")
    for suffix, content in ((".in", small), (".ans", verdict.reference.stdout), (".out", verdict.solution.stdout)):
        with open(base + suffix, "wb") as f:
            f.write(content)
    if small.count(b"\n") <= SHOW_LIMIT[0] and len(small) <= SHOW_LIMIT[1]:
        print("test:")
        for line in lines_of(small):
            print("  " + line.decode("latin-1"))
    for who, out in (("reference", verdict.reference), ("solution", verdict.solution)):
        lines = [line.decode("latin-1") for line in lines_of(out.stdout)]
        shown = " / ".join(lines[:5]) + (" / ..." if len(lines) > 5 else "") if lines else "(nothing)"
        print(f"{who + ':':10} {shown}" + ("" if out.ok else f"  [{out.reason()}]"))
    if verdict.detail:
        print(("first difference: " if verdict.kind == "wrong answer" else "message: ") + verdict.detail)
    print(f"saved {base}.in, with the reference's output in {os.path.basename(base)}.ans "
          f"and the solution's in {os.path.basename(base)}.out")


def parse_size(text):
    try:
        items, _, values = text.partition(":")
        size = (int(items), int(values) if values else None)
    except ValueError:
        raise argparse.ArgumentTypeError(f"expected N or N:V, got {text!r}")
    if size[0] < 1 or (size[1] is not None and size[1] < 1):
        raise argparse.ArgumentTypeError("N and V must be at least 1")
    return size


def parse_args(argv):
    names = "\n".join(f"  {p.name:15}{p.summary}\n  {'':15}reference {p.reference}, default size {p.size}"
                      for p in PROBLEMS.values())
    ap = ArgumentParser(prog=tool_name(), description=__doc__ + "\nproblems:\n" + names,
                        formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("problem", metavar="PROBLEM",
                    help="one of " + ", ".join(PROBLEMS) + ", or any problem with a definition")
    ap.add_argument("--solution", required=True, metavar="CMD",
                    help="the program under test, a command line (a bare name is looked up in --bin, then PATH)")
    ap.add_argument("--reference", metavar="CMD", help="the program it must agree with (default: the problem's own)")
    ap.add_argument("--count", type=int, default=1000, metavar="K", help="tests to run (default 1000)")
    ap.add_argument("--seed", type=int, default=1, metavar="S", help="seed of the first test (default 1)")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1, metavar="N",
                    help="tests run at once (default: the number of cores)")
    ap.add_argument("--size", type=parse_size, metavar="N[:V]",
                    help="at most N points per set / heroes / queries / letters, values up to V"
                         " (defaults under problems)")
    ap.add_argument("--timeout", type=float, default=10, metavar="SEC", help="time allowed for one run (default 10)")
    ap.add_argument("--shrink-time", type=float, default=SHRINK_TIME, metavar="SEC",
                    help=f"time allowed for shrinking a failing test (default {SHRINK_TIME})")
    ap.add_argument("--out", default=".", metavar="DIR", help="where a failing test is saved (default .)")
    ap.add_argument("--bin", default=programs.bin_dir(), metavar="DIR",
                    help="where the programs are (default: $TOOLKIT_BIN, else the build's bin folder)")
    ap.add_argument("--problems", type=Path, metavar="DIR",
                    help=f"the folder of the definitions (default: ${problems.ENVIRONMENT}, else problems/ "
                         f"of the current folder, else the source tree's)")
    opts = ap.parse_args(argv)
    for name in ("count", "jobs"):
        if getattr(opts, name) < 1:
            ap.error(f"--{name} must be at least 1")
    if opts.seed < 0:
        ap.error("--seed must not be negative")
    if opts.timeout <= 0 or opts.shrink_time < 0:
        ap.error("--timeout must be positive and --shrink-time not negative")
    if opts.problem not in PROBLEMS:
        if opts.size:
            ap.error(f"--size is for the problems the tool makes tests for itself ({', '.join(PROBLEMS)}); "
                     f"{opts.problem}'s generator sets its own sizes")
        return opts
    default = PROBLEMS[opts.problem].size
    items, values = opts.size or (default.items, None)
    opts.size = Size(items, values if values is not None else default.values)
    return opts


def main(argv):
    opts = parse_args(argv)
    if not os.path.isdir(opts.bin):
        raise ToolError(f"{opts.bin} is not a directory; build first (cmake --build BUILD) or give --bin")
    if opts.problem in PROBLEMS:
        problem = PROBLEMS[opts.problem]
        stress = Stress(opts, problem)
    else:
        folder = opts.problems or problems.default_dir()
        if not (folder and (Path(folder) / opts.problem / "problem.toml").is_file()):
            defined = ", ".join(problems.names(folder)) or "none"
            raise ToolError(f"unknown problem '{opts.problem}': neither one the tool knows "
                            f"({', '.join(PROBLEMS)}) nor a definition in {folder or 'any folder'} "
                            f"(defined: {defined})")
        definition = problems.load(opts.problem, folder)
        problem = of_definition(definition)
        stress = Stress(opts, problem, definition)
    failure = stress.run()
    if failure is None:
        size = f", size {opts.size}" if opts.size else ""
        print(f"{tool_name()}: {problem.name}: {stress.names[0]} agrees with "
              f"{stress.names[1]} on all {opts.count} tests (seeds {opts.seed} to "
              f"{opts.seed + opts.count - 1}{size}, {stress.seconds:.1f} s)")
        return 0
    seed, data, complaint, verdict = failure
    if complaint:
        os.makedirs(opts.out, exist_ok=True)
        path = os.path.join(opts.out, f"{problem.name}-{seed}.invalid.in")
        with open(path, "wb") as f:
            f.write(data)
        beyond = f", or --size {opts.size} is beyond the problem's limits" if opts.size else ""
        raise ToolError(f"tool fault: the test of seed {seed} fails {problem.validator}: {complaint}\n"
                        f"(a fault of the generator{beyond}); the test is in {path}", 3)
    report_failure(stress, seed, data, verdict)
    return 1
