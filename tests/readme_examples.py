#!/usr/bin/env python3
"""Runs the examples of README.md and checks their output.

Usage: readme_examples.py --bin-dir DIR README.md

An example is an indented line `$ COMMAND` that runs a program from `BUILD/bin/`,
followed by the lines it prints (standard output and standard error together), at the
same indentation, up to a blank line or the next `$` line. Commands run under bash in a
scratch directory where `BUILD/bin` is DIR; other `$` lines (tools/compare, whose table
holds times) are not run. Exit status: 0 when every example prints what the README
shows, 1 otherwise.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

PROMPT = re.compile(r"^( +)\$ (.*)$")


def examples(lines):
    """(line number, command, expected output) for every runnable example."""
    found = []
    i = 0
    while i < len(lines):
        m = PROMPT.match(lines[i])
        if not m:
            i += 1
            continue
        indent, command, start = m.group(1), m.group(2), i + 1
        expected = []
        i += 1
        while (i < len(lines) and lines[i].startswith(indent) and lines[i].strip()
               and not PROMPT.match(lines[i])):
            expected.append(lines[i][len(indent):])
            i += 1
        if "BUILD/bin/" in command:
            found.append((start, command, expected))
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin-dir", required=True)
    ap.add_argument("readme")
    opts = ap.parse_args()
    with open(opts.readme, encoding="utf-8") as f:
        lines = f.read().split("\n")
    found = examples(lines)
    if not found:
        print(f"no examples found in {opts.readme}")
        return 1
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        os.mkdir(os.path.join(scratch, "BUILD"))
        os.symlink(os.path.abspath(opts.bin_dir), os.path.join(scratch, "BUILD", "bin"))
        for line, command, expected in found:
            proc = subprocess.run(["bash", "-c", "{ " + command + "; } 2>&1"], cwd=scratch,
                                  capture_output=True, timeout=120)
            got = proc.stdout.decode("utf-8", "replace").split("\n")
            if got and got[-1] == "":
                got.pop()
            if got != expected:
                failures += 1
                print(f"FAIL README.md:{line}: $ {command}")
                print("  expected: " + "\n            ".join(expected))
                print("  got:      " + "\n            ".join(got))
            else:
                print(f"ok README.md:{line}: $ {command}")
    print(f"{len(found) - failures} of {len(found)} examples print what the README shows")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
