"""Stress-tests a solution against the problem's reference on many small generated tests.

  stress PROBLEM --solution CMD [--reference CMD] [--count K] [--seed S] [--jobs N]
                 [--size N[:V]] [--timeout SEC] [--shrink-time SEC] [--out DIR] [--bin DIR]

Test k (k = 0 .. K-1) comes from seed S+k alone: the problem's generator (bichrome_gen,
horde_maker) or a small built-in one, then its validator. The solution and the reference
run on it; their outputs must match line for line. On the first failure (wrong answer,
crash, non-zero exit, timeout) the test is shrunk while it still fails the same way and
saved as DIR/PROBLEM-SEED.in, with the reference's output in .ans and the solution's in .out.

Exit status: 0 no failure, 1 a failure, 2 bad command line or missing program, 3 a
generated test that its validator rejects (a fault of this tool, or a --size beyond the
problem's limits).
"""
import argparse
import concurrent.futures as futures
import os
import shlex
import sys
import time

from . import programs, runs
from .errors import ArgumentParser, ToolError, tool_name
from .progress import Progress
from .shrink import shrink
from .stress_problems import PROBLEMS, Size, make_test
from .verdicts import judge, lines_of

SHOW_LIMIT = (20, 800)   # a shrunk test this small (lines, bytes) is printed
SHRINK_TIME = 20         # seconds; shrinking usually ends on its own well within


class Stress:
    """One run of the tool: the programs found, the tests made and judged, a failure shrunk."""

    def __init__(self, opts, problem):
        self.opts, self.problem = opts, problem
        self.solution = programs.command(opts.solution, opts.bin, "--solution")
        self.reference = programs.command(opts.reference or problem.reference, opts.bin, "--reference")
        self.generator = programs.require(problem.program, opts.bin) if problem.program else None
        self.validator = programs.find(problem.validator, [opts.bin])
        if self.validator is None:
            print(f"{tool_name()}: warning: {problem.validator} is not in {opts.bin}; the tests are"
                  " used without validation", file=sys.stderr)

    def test_text(self, seed):
        data, argv = make_test(self.problem, seed, self.opts.size, self.generator)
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
        out = runs.run([self.validator], data, self.opts.timeout)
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
        failing one has started; all of them end before the lowest is chosen."""
        opts = self.opts
        progress = Progress()
        done, failures, found = 0, 0, []
        seeds = iter(range(opts.seed, opts.seed + opts.count))
        with futures.ThreadPoolExecutor(opts.jobs) as pool:
            pending = set()
            while True:
                while not found and len(pending) < 2 * opts.jobs:
                    seed = next(seeds, None)
                    if seed is None:
                        break
                    pending.add(pool.submit(self.one_seed, seed))
                if not pending:
                    break
                finished, pending = futures.wait(pending, return_when=futures.FIRST_COMPLETED)
                for f in finished:
                    seed, data, complaint, verdict = f.result()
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
    ap.add_argument("problem", choices=PROBLEMS, metavar="PROBLEM", help="one of " + ", ".join(PROBLEMS))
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
    opts = ap.parse_args(argv)
    for name in ("count", "jobs"):
        if getattr(opts, name) < 1:
            ap.error(f"--{name} must be at least 1")
    if opts.seed < 0:
        ap.error("--seed must not be negative")
    if opts.timeout <= 0 or opts.shrink_time < 0:
        ap.error("--timeout must be positive and --shrink-time not negative")
    default = PROBLEMS[opts.problem].size
    items, values = opts.size or (default.items, None)
    opts.size = Size(items, values if values is not None else default.values)
    return opts


def main(argv):
    opts = parse_args(argv)
    problem = PROBLEMS[opts.problem]
    if not os.path.isdir(opts.bin):
        raise ToolError(f"{opts.bin} is not a directory; build first (cmake --build BUILD) or give --bin")
    stress = Stress(opts, problem)
    failure = stress.run()
    if failure is None:
        print(f"{tool_name()}: {problem.name}: {shlex.join(stress.solution)} agrees with "
              f"{shlex.join(stress.reference)} on all {opts.count} tests (seeds {opts.seed} to "
              f"{opts.seed + opts.count - 1}, size {opts.size}, {stress.seconds:.1f} s)")
        return 0
    seed, data, complaint, verdict = failure
    if complaint:
        os.makedirs(opts.out, exist_ok=True)
        path = os.path.join(opts.out, f"{problem.name}-{seed}.invalid.in")
        with open(path, "wb") as f:
            f.write(data)
        raise ToolError(f"tool fault: the test of seed {seed} fails {problem.validator}: {complaint}\n"
                        f"(a fault of the generator, or --size {opts.size} is beyond the problem's "
                        f"limits); the test is in {path}", 3)
    report_failure(stress, seed, data, verdict)
    return 1
