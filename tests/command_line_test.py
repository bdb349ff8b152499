#!/usr/bin/env python3
"""The solvers' command line where a case table cannot reach it.

  help      -h and --help print the same usage on standard output, exit 0, and the example
            it shows is true: its printf input, fed to the program, gives the output shown.
  terminal  with a terminal (a pseudo-terminal) on standard input and no file, a program says
            in one line on standard error that it reads standard input, then answers the
            example typed there, ended by one end-of-file key; with a file, it says nothing.

Usage: command_line_test.py --bin-dir DIR help|terminal
Exit status: 0 pass, 1 fail, 77 skipped (no pseudo-terminal to be had).
"""
import argparse
import os
import pty
import re
import select
import subprocess
import sys
import tempfile
import time

PROGRAMS = ["bichrome_grid", "bichrome_brute", "bichrome_taxi", "bichrome_random1",
            "bichrome_random2", "horde_solver", "horde_brute", "primesplit", "primesplit_brute",
            "letterpair", "letterpair_brute"]
SKIP = 77
READS = {"horde_solver": "the tests", "horde_brute": "the tests", "primesplit": "the queries",
         "primesplit_brute": "the queries", "letterpair": "the word", "letterpair_brute": "the word"}
EXAMPLE = re.compile(r"\nExample:\n  \$ printf '([^']*)' \| (\S+)\n((?:  .*\n)+)$")


def example_of(usage):
    """(input bytes, expected output bytes) of the usage text's example."""
    match = EXAMPLE.search(usage)
    if not match:
        raise AssertionError(f"no example at the end of:\n{usage}")
    text = match.group(1).replace("\\n", "\n").replace("%%", "%").replace("\\\\", "\\")
    output = "".join(line[2:] for line in match.group(3).splitlines(keepends=True))
    return text.encode(), output.encode(), match.group(2)


def check_help(bin_dir, program):
    problems = []
    path = os.path.join(bin_dir, program)
    long_form = subprocess.run([path, "--help"], capture_output=True, stdin=subprocess.DEVNULL, timeout=30)
    short_form = subprocess.run([path, "-h"], capture_output=True, stdin=subprocess.DEVNULL, timeout=30)
    if (long_form.returncode, long_form.stderr) != (0, b""):
        problems.append(f"--help: exit {long_form.returncode}, stderr {long_form.stderr!r}")
    if short_form.stdout != long_form.stdout or short_form.returncode != 0:
        problems.append("-h does not print what --help prints")
    usage = long_form.stdout.decode()
    if not usage.startswith(f"usage: {program} [FILE]\n"):
        problems.append(f"usage starts {usage[:60]!r}")
    given, shown, name = example_of(usage)
    if name != program:
        problems.append(f"the example runs {name}")
    run = subprocess.run([path], input=given, capture_output=True, timeout=30)
    if (run.stdout, run.returncode) != (shown, 0):
        problems.append(f"example {given!r}: shown {shown!r}, got {run.stdout!r} (exit {run.returncode})")
    return problems


def run_on_terminal(argv, typed, timeout=30):
    """Runs argv with a pseudo-terminal as standard input, types `typed` and one end-of-file
    key (Ctrl-D at the start of a line); returns (stdout, stderr, exit status)."""
    master, slave = pty.openpty()
    try:
        proc = subprocess.Popen(argv, stdin=slave, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        os.close(slave)
        slave = None
        os.write(master, typed + b"\x04")
        deadline = time.monotonic() + timeout
        draining = True
        while proc.poll() is None and time.monotonic() < deadline:
            # Drain the terminal's echo so that it never fills up.
            if draining and select.select([master], [], [], 0.05)[0]:
                try:
                    os.read(master, 4096)
                except OSError:  # the terminal is closed on the program's side
                    draining = False
            elif not draining:
                time.sleep(0.05)
        if proc.poll() is None:
            proc.kill()
            proc.communicate()
            return None, None, "no end: the end-of-file key did not end the input"
        out, err = proc.communicate()
        return out, err, proc.returncode
    finally:
        os.close(master)
        if slave is not None:
            os.close(slave)


def check_terminal(bin_dir, program):
    problems = []
    path = os.path.join(bin_dir, program)
    usage = subprocess.run([path, "--help"], capture_output=True, timeout=30).stdout.decode()
    given, shown, _ = example_of(usage)
    reads = READS.get(program, "the instance")
    hint = f"{program}: reading {reads} from standard input (end with Ctrl-D; '{program} --help' tells more)\n"
    out, err, code = run_on_terminal([path], given)
    if (out, err, code) != (shown, hint.encode(), 0):
        problems.append(f"no file: got stdout {out!r}, stderr {err!r}, exit {code}")
    with tempfile.NamedTemporaryFile(suffix=".in") as f:
        f.write(given)
        f.flush()
        out, err, code = run_on_terminal([path, f.name], b"")
    if (out, err, code) != (shown, b"", 0):
        problems.append(f"with a file: got stdout {out!r}, stderr {err!r}, exit {code}")
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin-dir", required=True)
    ap.add_argument("what", choices=["help", "terminal"])
    opts = ap.parse_args()
    check = check_help if opts.what == "help" else check_terminal
    if opts.what == "terminal":
        try:
            for fd in os.openpty():
                os.close(fd)
        except OSError as e:
            print(f"skipped: no pseudo-terminal here ({e})")
            return SKIP
    failed = False
    for program in PROGRAMS:
        problems = check(os.path.abspath(opts.bin_dir), program)
        for p in problems:
            print(f"FAIL {program}: {p}")
        failed |= bool(problems)
        if not problems:
            print(f"ok {program}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
