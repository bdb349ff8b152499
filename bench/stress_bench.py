#!/usr/bin/env python3
"""tools/stress: --jobs 2 beside --jobs 1 on the same seeds, measured side by side in one
run (target: --jobs 2 at least 1.8x faster on a machine with two free cores); and the time
each planted fault of the stress tests (tools/tests/*.cpp, bichrome_taxi) takes to be found
and shrunk (target: shrinking within 5 s).

Each --jobs run stress-tests a right solution, so every test runs to the end: bichrome_grid
against bichrome_brute on closest-pair instances, horde_solver against horde_brute on
monster fights, and primesplit against itself on prime-split queries (each run sieves only
the parts of its prime table that it reaches).
Prints markdown tables of medians; the whole-process time includes Python's start and the
validators.
"""
import os
import re
import statistics
import subprocess
import sys

from bench import ROOT, alternate, bin_dir, build_dir, row

STRESS = os.path.join(ROOT, "tools", "stress")
CASES = [
    ("closest-pair", "bichrome_grid", 300),
    ("monster-fight", "horde_solver", 300),
    ("prime-split", "primesplit", 200),
]
RUNS = 5
# (problem, planted solution: a program of bin/ or of the stress tests' build folder)
PLANTED = [
    ("closest-pair", "bichrome_taxi"),
    ("monster-fight", "horde_greedy"),
    ("prime-split", "primesplit_trial --off-by-one"),
    ("prime-split", "primesplit_trial --reversed"),
    ("letter-pair", "letterpair_plain --ignore-case"),
]
SHRINK_RUNS = 3


def jobs_table():
    print("| problem, tests | --jobs 1 median s | --jobs 2 median s | speed-up | load average (1 min) |")
    print("|---|---|---|---|---|")
    for problem, solution, count in CASES:
        argv = [sys.executable, STRESS, problem, "--solution", solution, "--count", str(count),
                "--seed", "1", "--bin", bin_dir()]
        before = os.getloadavg()[0]
        (one, _), (two, _) = alternate([(argv + ["--jobs", "1"], None), (argv + ["--jobs", "2"], None)], RUNS)
        row(f"{problem}, {count} tests", f"{one:.2f}", f"{two:.2f}", f"{one / two:.2f}x",
            f"{before:.1f} to {os.getloadavg()[0]:.1f}")


def shrink_table():
    planted_dir = os.path.join(build_dir(), "tools", "tests")
    print()
    print("| planted fault | found on seed, s | shrunk from | to | candidates | shrinking median s (max) |")
    print("|---|---|---|---|---|---|")
    for problem, solution in PLANTED:
        name, *args = solution.split()
        path = os.path.join(bin_dir(), name)
        if not os.path.exists(path):
            path = os.path.join(planted_dir, name)
        times = []
        for _ in range(SHRINK_RUNS):
            out = subprocess.run([sys.executable, STRESS, problem, "--solution", " ".join([path] + args),
                                  "--count", "300", "--jobs", "2", "--bin", bin_dir(), "--out", build_dir()],
                                 capture_output=True, text=True).stdout
            found = re.search(r"on seed (\d+) \(after \d+ tests, ([\d.]+) s\)", out)
            shrunk = re.search(r"shrunk from (.*?) \(\d+ bytes\) to (.*?) \(\d+ bytes\) in ([\d.]+) s: "
                               r"\d+ steps, (\d+) candidates", out)
            if not found or not shrunk:
                sys.exit(f"bench: {problem} {solution}: no failure found and shrunk:\n{out}")
            times.append(float(shrunk.group(3)))
        row(f"{problem}: `{solution}`", f"{found.group(1)}, {found.group(2)}", shrunk.group(1), shrunk.group(2),
            shrunk.group(4), f"{statistics.median(times):.1f} ({max(times):.1f})")


def main():
    jobs_table()
    shrink_table()


if __name__ == "__main__":
    main()
