#!/usr/bin/env python3
"""tools/stress with --jobs 2 beside --jobs 1 on the same seeds, measured side by side in
one run (target: --jobs 2 at least 1.8x faster on a machine with two free cores).

Each run stress-tests a right solution, so every test runs to the end: bichrome_grid
against bichrome_brute on closest-pair instances, and primesplit against itself on
prime-split queries (each run sieves only the parts of its prime table that it reaches).
Prints a markdown table of medians; the whole-process time includes Python's start and
the validators.
"""
import os
import sys

from bench import ROOT, alternate, build_dir, row

STRESS = os.path.join(ROOT, "tools", "stress")
CASES = [
    ("closest-pair", "bichrome_grid", 300),
    ("prime-split", "primesplit", 200),
]
RUNS = 5


def main():
    bin_dir = os.path.join(build_dir(), "bin")
    print("| problem, tests | --jobs 1 median s | --jobs 2 median s | speed-up |")
    print("|---|---|---|---|")
    for problem, solution, count in CASES:
        argv = [sys.executable, STRESS, problem, "--solution", solution, "--count", str(count),
                "--seed", "1", "--bin", bin_dir]
        (one, _), (two, _) = alternate([(argv + ["--jobs", "1"], None), (argv + ["--jobs", "2"], None)], RUNS)
        row(f"{problem}, {count} tests", f"{one:.2f}", f"{two:.2f}", f"{one / two:.2f}x")


if __name__ == "__main__":
    main()
