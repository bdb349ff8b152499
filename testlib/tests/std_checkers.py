#!/usr/bin/env python3
"""Runs the standard checkers (std_NAME, built from testlib/checkers/NAME.cpp) on the rows of
their table and compares standard error, the exit status and the report file byte for byte.

Usage: std_checkers.py --bin-dir DIR [--bin-dir DIR...] TABLE.json PROGRAM
       std_checkers.py --list TABLE.json      (prints the programs the table checks)

TABLE.json: {"programs": {PROGRAM: [CHECKER, ...]}, "rows": [ROW, ...]}. PROGRAM (std_wcmp,
std_real_error_2.5e-3, ...) must pass every row of each CHECKER named for it. A row: "checker",
"answer" and "output" (the files' bytes; each character U+0000..U+00FF stands for one byte),
"stderr", "exit", optionally "args" (more arguments, the report file named "rep") with
"report" (the report file's bytes), and "source": "measured" (testlib 0.9.41's own checker
printed this) or "derived" (follows from measured rules of the same checker or reader).
Every row runs as `PROGRAM in o a [ARGS]` in a fresh folder, `in` empty.
Exit status: 0 every row passes, 1 some row fails (each printed with its files)."""
import argparse
import json
import os
import subprocess
import sys
import tempfile


def text_bytes(s):
    return s.encode("latin-1")


def run_row(program, row):
    """The problems of one row (empty when it passes)."""
    with tempfile.TemporaryDirectory() as folder:
        for name, data in (("in", ""), ("o", row["output"]), ("a", row["answer"])):
            with open(os.path.join(folder, name), "wb") as f:
                f.write(text_bytes(data))
        proc = subprocess.run([program, "in", "o", "a"] + row.get("args", []), capture_output=True, cwd=folder,
                              timeout=30)
        problems = []
        if proc.stderr != text_bytes(row["stderr"]):
            problems.append(f"stderr: expected {text_bytes(row['stderr'])!r}\n          got {proc.stderr!r}")
        if proc.returncode != row["exit"]:
            problems.append(f"exit: expected {row['exit']}, got {proc.returncode}")
        if proc.stdout:
            problems.append(f"stdout: expected nothing, got {proc.stdout[:200]!r}")
        if "report" in row:
            path = os.path.join(folder, "rep")
            got = open(path, "rb").read() if os.path.exists(path) else None
            if got != text_bytes(row["report"]):
                problems.append(f"report: expected {text_bytes(row['report'])!r}\n          got {got!r}")
        return problems


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin-dir", action="append", default=[])
    ap.add_argument("--list", action="store_true")
    ap.add_argument("table")
    ap.add_argument("program", nargs="?")
    opts = ap.parse_args(argv)
    with open(opts.table, encoding="utf-8") as f:
        table = json.load(f)
    if opts.list:
        print("\n".join(table["programs"]))
        return 0
    checkers = table["programs"][opts.program]
    rows = [r for r in table["rows"] if r["checker"] in checkers]
    program = next((os.path.abspath(os.path.join(d, opts.program)) for d in opts.bin_dir
                    if os.path.isfile(os.path.join(d, opts.program))), None)
    if program is None:
        print(f"std_checkers.py: no {opts.program} in {', '.join(opts.bin_dir)}")
        return 1
    failed = 0
    for row in rows:
        problems = run_row(program, row)
        if problems:
            failed += 1
            print(f"FAIL {opts.program} ({row['checker']} row): answer {text_bytes(row['answer'])[:200]!r}, "
                  f"output {text_bytes(row['output'])[:200]!r}, args {row.get('args', [])}")
            for p in problems:
                print("  " + p)
    print(f"{opts.program}: {len(rows) - failed} of {len(rows)} rows pass")
    return 1 if failed or not rows else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
