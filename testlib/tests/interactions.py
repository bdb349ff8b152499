#!/usr/bin/env python3
"""Runs testlib interactors as a judge does and checks each run: standard error, the exit
status, what the solution was sent and the files left (tout, the report file).

Usage: interactions.py --bin-dir DIR [--bin-dir DIR...] [--real-testlib 0|1] TABLE.json NAME
       interactions.py --list TABLE.json      (prints "files" and the name of each pipe run)

TABLE.json: {"files": {NAME: TEXT}, "runs": [RUN, ...], "pipes": [PIPE, ...]} (texts: each
character U+0000..U+00FF stands for one byte). NAME "files" runs every RUN in one go, any
other NAME the PIPE of that name. Every run gets a fresh folder holding the files it names.

RUN (standard input from a file, standard output captured): "name", "program", "args",
"files" ({NAME IN THE FOLDER: NAME IN THE TABLE}), "dirs" (folders to make there), "stdin",
then the expected "stdout", "stderr" (or "stderr_start" and "stderr_end"), "exit", and
"after": {FILE: TEXT, or null for a file that must not exist}; "subset_only": true for a
case that holds only for the project's subset (skipped against a real testlib). An
expected text may also be a list of texts and {"repeat": TEXT, "times": N} pieces, joined.

PIPE (interactor and solution joined by two pipes, the harness keeping no end unless
"keep_write_end"): "name", "program", "args", "files", "solution" (arguments of
interaction_solution.py), "sigpipe_ignored" (the interactor starts with SIGPIPE ignored),
"kill_solution_at" (seconds), "kill_at" (seconds: the harness kills whatever still runs),
expected "stderr", "exit" (a number, "signal 13" or "killed"), "solution_exit" (likewise,
or "any"), "after", "ends" (optional: "interactor first", "solution first" or
"together"; "at least S" for the interactor ending no sooner than S seconds), and
"alternative" (optional: other "stderr" and "exit" that pass too, where the order in which
the system closes a killed solution's pipes decides), and "then" (optional: a checker run
afterwards in the same folder, {"program", "args", "stderr", "exit"}, as a judge runs it on
tout).
Exit status: 0 pass, 1 fail, 77 skipped."""
import argparse
import json
import os
import signal
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOLUTION = os.path.join(HERE, "interaction_solution.py")
SKIP = 77


def text_bytes(s):
    return s.encode("latin-1")


def find(name, bin_dirs):
    for folder in bin_dirs:
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            return os.path.abspath(path)
    raise SystemExit(f"interactions.py: no {name} in {', '.join(bin_dirs)}")


def expected(value):
    if isinstance(value, list):
        return b"".join(text_bytes(p) if isinstance(p, str) else text_bytes(p["repeat"]) * p["times"] for p in value)
    return text_bytes(value)


def prepare(folder, run, files):
    for name, source in run.get("files", {}).items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(text_bytes(files[source]))
    for name in run.get("dirs", []):
        os.mkdir(os.path.join(folder, name))


def status(code):
    if code == -signal.SIGKILL:
        return "killed"
    if code is not None and code < 0:
        return f"signal {-code}"
    return code


def files_problems(folder, run):
    problems = []
    for name, want in run.get("after", {}).items():
        path = os.path.join(folder, name)
        got = open(path, "rb").read() if os.path.isfile(path) else None
        if got != (None if want is None else expected(want)):
            problems.append(f"{name}: expected {'no file' if want is None else repr(expected(want)[:300])}, got "
                            f"{'no file' if got is None else repr(got[:300])}")
    return problems


def check(run, got):
    """Problems of a run's outcome `got` (a dict of the expected fields' values)."""
    problems = []
    for field in ("stdout", "stderr"):
        if field in run and got[field] != expected(run[field]):
            problems.append(f"{field}: expected {expected(run[field])[:300]!r}\n    got {got[field][:300]!r}")
    if "stderr_start" in run and not got["stderr"].startswith(expected(run["stderr_start"])):
        problems.append(f"stderr: expected a start {run['stderr_start']!r}, got {got['stderr'][:300]!r}")
    if "stderr_end" in run and not got["stderr"].endswith(expected(run["stderr_end"])):
        problems.append(f"stderr: expected an end {run['stderr_end']!r}, got ...{got['stderr'][-300:]!r}")
    for field in ("exit", "solution_exit"):
        if field in run and run[field] != "any" and got[field] != run[field]:
            problems.append(f"{field}: expected {run[field]}, got {got[field]}")
    return problems


def file_run(run, files, bin_dirs):
    with tempfile.TemporaryDirectory() as folder:
        prepare(folder, run, files)
        proc = subprocess.run([find(run["program"], bin_dirs)] + run.get("args", []), cwd=folder, timeout=30,
                              input=text_bytes(run.get("stdin", "")), capture_output=True)
        got = {"stdout": proc.stdout, "stderr": proc.stderr, "exit": status(proc.returncode)}
        quiet = {"stdout": ""} if "stderr_start" in run else {"stdout": "", "stderr": ""}
        return check({**quiet, **run}, got) + files_problems(folder, run)


def pipe_run(run, files, bin_dirs):
    with tempfile.TemporaryDirectory() as folder:
        prepare(folder, run, files)
        to_solution, from_interactor = os.pipe()  # read end, write end
        to_interactor, from_solution = os.pipe()

        def interactor_signals():
            if run.get("sigpipe_ignored"):
                signal.signal(signal.SIGPIPE, signal.SIG_IGN)

        interactor = subprocess.Popen([find(run["program"], bin_dirs)] + run.get("args", []), cwd=folder,
                                      stdin=to_interactor, stdout=from_interactor, stderr=subprocess.PIPE,
                                      preexec_fn=interactor_signals)
        solution = subprocess.Popen([sys.executable, SOLUTION] + run["solution"], cwd=folder, stdin=to_solution,
                                    stdout=from_solution, stderr=subprocess.DEVNULL)
        started = time.monotonic()
        for fd in (to_solution, from_interactor, to_interactor) + (() if run.get("keep_write_end") else (from_solution,)):
            os.close(fd)
        errors = []
        reader = threading.Thread(target=lambda: errors.append(interactor.stderr.read()))
        reader.start()
        ends = {}
        kill_solution_at, kill_at = run.get("kill_solution_at"), run.get("kill_at", 10)
        while len(ends) < 2:
            now = time.monotonic() - started
            for name, proc in (("interactor", interactor), ("solution", solution)):
                if name not in ends and proc.poll() is not None:
                    ends[name] = now
            if kill_solution_at is not None and now >= kill_solution_at and "solution" not in ends:
                solution.kill()
            if now >= kill_at:
                for name, proc in (("interactor", interactor), ("solution", solution)):
                    if name not in ends:
                        proc.kill()
            time.sleep(0.005)
        if run.get("keep_write_end"):
            os.close(from_solution)
        reader.join()
        interactor.stderr.close()
        got = {"stderr": errors[0], "exit": status(interactor.returncode), "solution_exit": status(solution.returncode)}
        problems = check({"stderr": "", **run}, got)
        if problems and "alternative" in run and not check({**run, **run["alternative"]}, got):
            problems = []
        problems += files_problems(folder, run)
        problems += order_problems(run.get("ends"), ends)
        if "then" in run:
            after = run["then"]
            proc = subprocess.run([find(after["program"], bin_dirs)] + after["args"], cwd=folder, timeout=30,
                                  capture_output=True)
            problems += [f"then {p}" for p in check(after, {"stderr": proc.stderr, "exit": proc.returncode})]
        return problems


def order_problems(ends_rule, ends):
    """Whether the two programs ended in the order the run expects (a margin of 0.2 s)."""
    if ends_rule is None:
        return []
    first, second = ends["interactor"], ends["solution"]
    timed = f"(interactor {first:.2f} s, solution {second:.2f} s)"
    if ends_rule == "interactor first" and not first + 0.2 < second:
        return [f"ends: expected the interactor well before the solution {timed}"]
    if ends_rule == "solution first" and not second + 0.2 < first:
        return [f"ends: expected the solution well before the interactor {timed}"]
    if ends_rule == "together" and abs(first - second) > 0.2:
        return [f"ends: expected both together {timed}"]
    if ends_rule.startswith("at least ") and first < float(ends_rule.split()[2]):
        return [f"ends: expected the interactor to end no sooner than {ends_rule.split()[2]} s {timed}"]
    return []


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin-dir", action="append", default=[])
    ap.add_argument("--real-testlib", default="0")
    ap.add_argument("--list", action="store_true")
    ap.add_argument("table")
    ap.add_argument("name", nargs="?")
    opts = ap.parse_args(argv)
    with open(opts.table, encoding="utf-8") as f:
        table = json.load(f)
    if opts.list:
        print("\n".join(["files"] + [p["name"] for p in table.get("pipes", [])]))
        return 0
    real = opts.real_testlib not in ("0", "", "false", "OFF")
    if opts.name == "files":
        runs = [r for r in table["runs"] if not (real and r.get("subset_only"))]
        failed = 0
        for run in runs:
            problems = file_run(run, table["files"], opts.bin_dir)
            if problems:
                failed += 1
                print(f"FAIL {run['name']}: {run['program']} {' '.join(run.get('args', []))} "
                      f"< {text_bytes(run.get('stdin', ''))[:200]!r}")
                for p in problems:
                    print("  " + p)
        print(f"{len(runs) - failed} of {len(runs)} runs pass")
        return 1 if failed else 0
    run = next(p for p in table["pipes"] if p["name"] == opts.name)
    if real and run.get("subset_only"):
        print("skipped: the run holds for the project's testlib subset only")
        return SKIP
    problems = pipe_run(run, table["files"], opts.bin_dir)
    for p in problems:
        print("  " + p)
    print(f"{'FAIL' if problems else 'ok'} {run['name']}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
