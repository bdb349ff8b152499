#!/usr/bin/env python3
"""Runs one golden case of a program and checks it with the end-to-end runner's rules.

Usage: run_golden.py --bin-dir DIR PROGRAM CASE_DIR

CASE_DIR holds `args` (one argument per line; an empty line is an empty argument),
`stdout` (exact bytes), `exit` (a status, or `abort` for an end by SIGABRT) and `stderr`
(exact bytes; for an `abort` case a text that must appear in the error output).
The program runs with no standard input. Exit status: 0 pass, 1 fail.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests"))
import run_case  # noqa: E402


def read(case_dir, name):
    with open(os.path.join(case_dir, name), "rb") as f:
        return f.read()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin-dir", required=True)
    ap.add_argument("program")
    ap.add_argument("case_dir")
    opts = ap.parse_args()

    raw_args = read(opts.case_dir, "args")
    args = raw_args.split(b"\n")
    if args and args[-1] == b"":
        args.pop()
    exit_text = read(opts.case_dir, "exit").decode().strip()
    stderr = read(opts.case_dir, "stderr").decode("latin-1")
    case = {
        "name": os.path.basename(os.path.normpath(opts.case_dir)),
        "program": opts.program,
        "args": [a.decode("latin-1") for a in args],
        "stdout_file": "stdout",
        "exit": "abort" if exit_text == "abort" else int(exit_text),
        "timeout": 60,
    }
    case["stderr_contains" if exit_text == "abort" else "stderr"] = stderr
    return run_case.run_and_check(case, opts.case_dir, opts.bin_dir)


if __name__ == "__main__":
    sys.exit(main())
