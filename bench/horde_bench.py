#!/usr/bin/env python3
"""horde_solver and horde_maker beside their baselines, measured side by side in one run.

horde_solver reads a file of 10 tests and a file of one test of 200,000 heroes, each beside
parse_only reading the same file (target on the one big test: at most 4x). horde_maker
writes the 10-test file beside write_lines writing the same file with the same per-line
flushes (target: at most 2x). Prints a markdown table of medians.
"""
import os
import subprocess

from bench import alternate, data_dir, program, row, write_file

OPTIONS = ["-mmhp", "1000000000", "-mhhp", "1000000", "-mhdmg", "1000"]
TEN_TESTS = OPTIONS + ["-tests", "10", "-sum_n", "200000"]
ONE_TEST = OPTIONS + ["-tests", "1", "-sum_n", "200000"]
RUNS = 15


def side_by_side(argv, baseline_argv, stdin_path=None):
    """The program and its baseline in turn: (median s, peak MiB, baseline median s)."""
    (seconds, peak), (base_seconds, _) = alternate([(argv, stdin_path), (baseline_argv, stdin_path)], RUNS)
    return seconds, peak, base_seconds


def main():
    maker, solver = program("horde_maker"), program("horde_solver")
    parse_only, write_lines = program("parse_only"), program("write_lines")
    ten = write_file(os.path.join(data_dir(), "horde_10_tests_200000.txt"), [maker] + TEN_TESTS)
    one = write_file(os.path.join(data_dir(), "horde_1_test_200000.txt"), [maker] + ONE_TEST)

    print("| run | median s | peak MiB | baseline | baseline median s | ratio |")
    print("|---|---|---|---|---|---|")
    for label, path in (("horde_solver, 10 tests, 200,000 heroes", ten),
                        ("horde_solver, 1 test of 200,000 heroes", one)):
        t, mib, base = side_by_side([solver], [parse_only], path)
        row(label, f"{t:.4f}", f"{mib:.1f}", "parse_only", f"{base:.4f}", f"{t / base:.2f}")
    t, mib, base = side_by_side([maker] + TEN_TESTS, [write_lines, ten])
    row("horde_maker " + " ".join(TEN_TESTS), f"{t:.4f}", f"{mib:.1f}", "write_lines", f"{base:.4f}",
        f"{t / base:.2f}")


if __name__ == "__main__":
    main()
