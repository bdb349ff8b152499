"""tools/package: builds a problem's test set from its definition, exports it as a package
another judging system loads, and checks an exported package the way those systems load it.

  package build [PROBLEM...] [--jobs N] [--fresh] [--timeout SEC] [--bin DIR] [--problems DIR]
  package export PROBLEM --format kattis|polygon --out DIR [--jobs N] [--bin DIR] [--problems DIR]
  package verify DIR [--jobs N]

build: every plan line of problems/PROBLEM/problem.toml (all problems by default) makes one
test: its input (a generator's output or a hand-made file) must pass the validator, and the
main solution makes its answer. The set lands in BUILD/packages/PROBLEM/ (BUILD: the folder
above the bin folder): tests/01, tests/01.a, ... and manifest.json. Unchanged lines are
served from BUILD/packages/.cache (--fresh runs everything again).

export: builds, then writes DIR (its name becomes the package's) in the ICPC/Kattis legacy
layout or the Polygon-style one, and says what the layout cannot express.

verify: compiles every program of an exported package as its layout states, runs the input
validator on every test and on junk, judges every solution on every test (in the same box
and under the same rules as tools/invoke) and checks the verdicts it was filed under.

Exit status: 0 done; 1 the plan cannot be built (a generator, the validator or the main
solution fails, two tests have the same input) or the package fails verification; 2 a bad
command line, definition or package, or a missing program. Verified by
tools/tests/package_test.py and export_test.py.
"""
import argparse
import os
import sys
import tempfile
import time
from pathlib import Path

from . import export, problems, programs, runner, sandbox, verify, verify_kattis, verify_polygon
from .errors import ArgumentParser, ToolError, tool_name
from .problem_programs import Programs
from .testset import Builder, Cache, write


def parse_args(argv):
    ap = ArgumentParser(prog=tool_name(), description=__doc__,
                        formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = ap.add_subparsers(dest="command", required=True, metavar="build|export|verify")

    def common(p):
        p.add_argument("--jobs", type=int, default=os.cpu_count() or 1, metavar="N",
                       help="runs at once (default: the number of cores)")
        p.add_argument("--bin", metavar="DIR", help="where the built programs are "
                       "(default: $TOOLKIT_BIN, else BUILD/bin)")
        p.add_argument("--timeout", type=float, default=60, metavar="SEC",
                       help="time allowed for one run while building (default 60)")
        p.add_argument("--problems", type=Path, metavar="DIR",
                       help=f"where the definitions are (default: ${problems.ENVIRONMENT}, else problems/ "
                            f"of the current folder, else the source tree's)")

    b = sub.add_parser("build", help="build test sets")
    b.add_argument("names", nargs="*", metavar="PROBLEM", help="default: every problem")
    b.add_argument("--fresh", action="store_true", help="run every line again, ignoring the cache")
    common(b)
    e = sub.add_parser("export", help="write a package")
    e.add_argument("problem", metavar="PROBLEM")
    e.add_argument("--format", required=True, choices=("kattis", "polygon"))
    e.add_argument("--out", required=True, metavar="DIR")
    common(e)
    v = sub.add_parser("verify", help="load and judge an exported package")
    v.add_argument("package", metavar="DIR")
    v.add_argument("--jobs", type=int, default=os.cpu_count() or 1, metavar="N")
    opts = ap.parse_args(argv)
    if opts.command != "verify" and opts.problems is None:
        opts.problems = problems.default_dir()
    if opts.jobs < 1:
        ap.error("--jobs must be at least 1")
    if getattr(opts, "timeout", 1) <= 0:
        ap.error("--timeout must be positive")
    return opts


def build(problem, opts):
    """Builds one problem's set; its folder, its tests and its programs."""
    bin_dir = Path(opts.bin or programs.bin_dir())
    if not bin_dir.is_dir():
        raise ToolError(f"{bin_dir} is not a directory; build first (cmake --build BUILD) or give --bin")
    packages = Path(programs.work_dir(bin_dir)) / "packages"
    cache = Cache(packages / ".cache")
    started = time.monotonic()
    progs = Programs(problem, bin_dir, bin_dir.parent, packages / ".cache")
    tests = Builder(problem, progs, cache, opts.timeout, getattr(opts, "fresh", False)).build(opts.jobs)
    folder = packages / problem.name
    write(problem, tests, cache, folder)
    made = sum(t.made for t in tests)
    print(f"{problem.name}: {len(tests)} tests in {_shown(folder)} ({made} made, {len(tests) - made} unchanged), "
          f"{time.monotonic() - started:.1f} s")
    return folder, tests, progs


def _shown(path):
    """A folder as the summary names it: from the working folder when it lies inside."""
    path = Path(path).resolve()
    try:
        return str(path.relative_to(Path.cwd().resolve()))
    except ValueError:
        return str(path)


def verify_package(folder, jobs):
    """Verifies the package in `folder`; prints the findings and returns the exit status."""
    folder = Path(folder)
    if (folder / "problem.yaml").is_file():
        layout = verify_kattis
    elif (folder / "problem.xml").is_file():
        layout = verify_polygon
    else:
        raise ToolError(f"{folder} holds neither problem.yaml (Kattis) nor problem.xml (Polygon)")
    report = verify.Report()
    launcher = programs.require("limited_exec", programs.bin_dir())
    isolation = sandbox.probe(os.path.abspath(launcher))
    print(f"package: {isolation.describe()}", file=sys.stderr)
    try:
        with tempfile.TemporaryDirectory(prefix="package-verify-") as work:
            judge = runner.Runner(os.path.abspath(launcher), [r.as_dict() for r in isolation.cgroups],
                                  box=bool(isolation.box), folder=os.path.join(work, "runs"),
                                  nproc_base=sandbox.user_processes())
            verify.use_runner(judge)
            try:
                for line in layout.verify(folder, Path(work), report, jobs):
                    print(line)
            finally:
                judge.close()
    finally:
        isolation.remove()
    for w in report.warnings:
        print(f"warning: {w}")
    for e in report.errors:
        print(f"error: {e}")
    print(f"{folder.name}: {'fails' if report.errors else 'loads'} as a {layout.LAYOUT} package "
          f"({len(report.errors)} errors, {len(report.warnings)} warnings)")
    return 1 if report.errors else 0


def main(argv):
    return run(parse_args(argv))


def run(opts):
    if opts.command == "build":
        names = opts.names or problems.names(opts.problems)
        if not names:
            raise ToolError(f"no problem is defined in {opts.problems or 'any folder'} (problems/NAME/problem.toml; "
                            f"tools/new NAME writes one)")
        for problem in [problems.load(n, opts.problems) for n in names]:
            build(problem, opts)
        return 0
    if opts.command == "export":
        problem = problems.load(opts.problem, opts.problems)
        export.check_out(opts.format, opts.out)
        folder, tests, progs = build(problem, opts)
        for note in export.write(opts.format, problem, folder, progs, Path(opts.out)):
            print(f"note: {note}")
        print(f"{problem.name}: {opts.format} package in {opts.out}")
        return 0
    return verify_package(Path(opts.package), opts.jobs)
