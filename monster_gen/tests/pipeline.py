#!/usr/bin/env python3
"""horde_maker ... | horde_solver: the solver answers exactly T lines, and the answer of
every test with at most 12 heroes matches an exhaustive search over all groups.

Usage: pipeline.py --bin-dir DIR. Exit status: 0 pass, 1 fail.
"""
import argparse
import os
import subprocess
import sys

# Command lines; the first four make small tests, checked answer by answer.
RUNS = [
    ["-mmhp=100", "-mhhp=10", "-mhdmg=10", "-tests=200", "-sum_n=1000"],
    ["-mmhp=1000", "-mhhp=20", "-mhdmg=5", "-tests=300", "-sum_n=1500"],
    ["-mmhp=50", "-mhhp=3", "-mhdmg=3", "-tests=400", "-sum_n=1200"],
    ["-mmhp=1", "-mhhp=1", "-mhdmg=1", "-tests=50", "-sum_n=50"],
    ["-mmhp=1000000000", "-mhhp=1000000", "-mhdmg=1000", "-tests=10", "-sum_n=20000"],
    ["-mmhp=10", "-mhhp=10", "-mhdmg=10", "-tests=0", "-sum_n=0"],
]


def brute_force(H, hp, dmg):
    n = len(hp)
    best = -1
    for mask in range(1, 1 << n):
        members = [i for i in range(n) if mask >> i & 1]
        if min(hp[i] for i in members) * sum(dmg[i] for i in members) >= H:
            if best < 0 or len(members) < best:
                best = len(members)
    return best


def tests_of(text):
    tokens = iter(int(t) for t in text.split())
    count = next(tokens)
    for _ in range(count):
        H, n = next(tokens), next(tokens)
        hp = [next(tokens) for _ in range(n)]
        dmg = [next(tokens) for _ in range(n)]
        yield H, hp, dmg


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin-dir", required=True)
    opts = ap.parse_args()
    failed = False
    for args in RUNS:
        made = subprocess.run([os.path.join(opts.bin_dir, "horde_maker")] + args, capture_output=True, check=True)
        solved = subprocess.run([os.path.join(opts.bin_dir, "horde_solver")], input=made.stdout,
                                capture_output=True, check=True)
        tests = list(tests_of(made.stdout.decode()))
        answers = solved.stdout.decode().split("\n")
        if answers[-1] != "" or len(answers) - 1 != len(tests):
            print(f"FAIL {' '.join(args)}: {len(tests)} tests but output {solved.stdout[:200]!r}")
            failed = True
            continue
        checked = 0
        for k, ((H, hp, dmg), got) in enumerate(zip(tests, answers)):
            if len(hp) > 12:
                continue
            checked += 1
            want = brute_force(H, hp, dmg)
            if int(got) != want:
                print(f"FAIL {' '.join(args)}: test {k + 1} (H = {H}, hp = {hp}, dmg = {dmg}):"
                      f" solver {got}, every-group search {want}")
                failed = True
                break
        print(f"ok {' '.join(args)}: {len(tests)} answers, {checked} checked by exhaustive search")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
