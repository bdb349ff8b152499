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
import subprocess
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
    case = {"stdout_file": "stdout", "exit": "abort" if exit_text == "abort" else int(exit_text)}
    case["stderr_contains" if exit_text == "abort" else "stderr"] = stderr

    def no_core():
        import resource
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))

    argv = [os.path.join(opts.bin_dir, opts.program)] + args
    proc = subprocess.run(argv, stdin=subprocess.DEVNULL, capture_output=True, timeout=60, preexec_fn=no_core)
    problems = run_case.check(case, opts.case_dir, proc.stdout, proc.stderr, proc.returncode)
    name = os.path.basename(os.path.normpath(opts.case_dir))
    if problems:
        print(f"FAIL {name}: {opts.program} {b' '.join(args)!r}")
        for p in problems:
            print("  " + p)
        return 1
    print(f"ok {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
