#!/usr/bin/env python3
"""Runs one end-to-end case from a JSON table of cases and checks it.

Usage: run_case.py --bin-dir DIR [--bin-dir DIR...] [--sanitized 0|1] [--real-testlib 0|1]
                   CASES.json NAME
       run_case.py --list CASES.json      (prints "NAME TIMEOUT" per case, for CMake)

CASES.json is either a list of cases or a matrix: an object {"inputs": {INPUT: fields},
"texts": {TEXT: text}, "cases": [...]} (each part optional but "cases"). A case of a
matrix may name a shared input ("input": INPUT, its fields merged under the case's own)
and may list several programs ("programs": [...]) to expand into one case per program,
named PROGRAM/NAME (NAME being the case's "name", else its input's name), with
"{program}" in texts replaced by the program's name; "{TEXT}" in a text is replaced by
the shared text of that name, so a long message is written once.
Unknown fields, and two cases of one name, are errors of the table.

A case is an object with these fields (text fields are byte strings written as JSON
strings: each character U+0000..U+00FF stands for one byte, so NUL and bytes >= 0x80
can be given exactly):
  name             the case's name (unique in its file)
  program          program name, looked up in the bin dirs in order
  args             list of arguments (default none); the program runs in the JSON
                   file's folder, so file arguments are relative to it
  stdin            the exact input; or
  stdin_file       a file with it, relative to the JSON file; or
  stdin_parts      a list of texts and {"repeat": TEXT, "times": N} pieces, joined; or
  stdin_from       {"program": P, "args": [...]}: what program P of the bin dir writes
                   (it must end with status 0)
                   (none of these: empty input)
  stdin_edit       {"line": N, "replace": [OLD, NEW]}: a hand edit of that input, the first
                   OLD in line N (1-based, its line feed included) becoming NEW
  stdout           the exact expected output; or stdout_file (relative path); or
  stdout_sha256    hex digest of the expected output; or
  stdout_lines     the expected number of lines (content unchecked)
                   (none of these: stdout must be empty)
  stderr           the exact expected error output; or
  stderr_contains  a text that must appear in it (default: stderr must be empty)
  exit             the expected exit status, or "abort" for an end by SIGABRT (default 0)
  timeout          seconds the run may take (default 30)
  limit_as_mib     run under this address-space limit (ulimit -v); such a case is
                   skipped in a sanitizer build, whose shadow memory needs more
  stderr_terminal  true: standard error is a pseudo-terminal (raw mode, so bytes pass
                   unchanged) instead of a pipe; "stderr" then checks what reached it
  subset_only      true: the case holds only for the project's own testlib subset (it
                   needs the subset's speed or memory thrift); skipped in a build against a
                   real testlib (--real-testlib 1)
Exit status: 0 pass, 1 fail, 77 skipped.
"""
import argparse
import hashlib
import json
import os
import pty
import resource
import signal
import subprocess
import sys
import threading
import time
import tty

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tools"))
from toolkit import programs  # noqa: E402
from toolkit.errors import ToolError, run_tool  # noqa: E402

SKIP = 77


def text_bytes(s):
    return s.encode("latin-1")


def show(data, limit=400):
    if len(data) > limit:
        return repr(data[:limit]) + f"... ({len(data)} bytes)"
    return repr(data)


def edited(data, edit):
    lines = data.split(b"\n")
    k = edit["line"] - 1
    old, new = (text_bytes(t) for t in edit["replace"])
    line = lines[k] + b"\n" if k + 1 < len(lines) else lines[k]
    if old not in line:
        raise ValueError(f"line {edit['line']} holds no {old!r}: {line[:200]!r}")
    head = b"\n".join(lines[:k]) + (b"\n" if k > 0 else b"")
    tail = b"\n".join(lines[k + 1:])
    return head + line.replace(old, new, 1) + tail


def case_input(case, base, bin_dirs=None):
    data = plain_input(case, base, bin_dirs)
    if "stdin_edit" in case:
        data = edited(data, case["stdin_edit"])
    return data


def plain_input(case, base, bin_dirs):
    if "stdin_from" in case:
        source = case["stdin_from"]
        made = subprocess.run([find_program(source["program"], bin_dirs)] + source.get("args", []),
                              stdout=subprocess.PIPE, check=True)
        return made.stdout
    if "stdin" in case:
        return text_bytes(case["stdin"])
    if "stdin_file" in case:
        with open(os.path.join(base, case["stdin_file"]), "rb") as f:
            return f.read()
    if "stdin_parts" in case:
        out = []
        for part in case["stdin_parts"]:
            if isinstance(part, str):
                out.append(text_bytes(part))
            else:
                out.append(text_bytes(part["repeat"]) * part["times"])
        return b"".join(out)
    return b""


def check(case, base, out, err, code):
    problems = []
    if "stdout" in case or "stdout_file" in case:
        if "stdout" in case:
            want = text_bytes(case["stdout"])
        else:
            with open(os.path.join(base, case["stdout_file"]), "rb") as f:
                want = f.read()
        if out != want:
            problems.append(f"stdout: expected {show(want)}\n        got      {show(out)}")
    elif "stdout_sha256" in case:
        got = hashlib.sha256(out).hexdigest()
        if got != case["stdout_sha256"]:
            problems.append(f"stdout sha256: expected {case['stdout_sha256']}, got {got}"
                            f" ({len(out)} bytes, starting {show(out, 120)})")
    elif "stdout_lines" in case:
        lines = out.count(b"\n")
        if lines != case["stdout_lines"] or (out and not out.endswith(b"\n")):
            problems.append(f"stdout: expected {case['stdout_lines']} whole lines, got {show(out, 200)}")
    elif out:
        problems.append(f"stdout: expected nothing, got {show(out)}")

    if "stderr" in case:
        want = text_bytes(case["stderr"])
        if err != want:
            problems.append(f"stderr: expected {show(want)}\n        got      {show(err)}")
    elif "stderr_contains" in case:
        if text_bytes(case["stderr_contains"]) not in err:
            problems.append(f"stderr: expected to contain {case['stderr_contains']!r}, got {show(err)}")
    elif err:
        problems.append(f"stderr: expected nothing, got {show(err)}")

    want_exit = case.get("exit", 0)
    if want_exit == "abort":
        if code != -signal.SIGABRT:
            problems.append(f"exit: expected an end by SIGABRT, got status {code}")
    elif code != want_exit:
        problems.append(f"exit: expected {want_exit}, got {code}")
    return problems


CASE_FIELDS = {"name", "program", "args", "stdin", "stdin_file", "stdin_parts", "stdout",
               "stdout_file", "stdout_sha256", "stdout_lines", "stderr", "stderr_contains",
               "exit", "timeout", "limit_as_mib", "stderr_terminal", "subset_only", "stdin_from",
               "stdin_edit"}
MATRIX_FIELDS = {"programs", "input"}
# Fields of which a case may hold at most one.
EXCLUSIVE = [("stdin", "stdin_file", "stdin_parts", "stdin_from"),
             ("stdout", "stdout_file", "stdout_sha256", "stdout_lines"),
             ("stderr", "stderr_contains")]


class TableError(ToolError):
    """A fault of a table of cases (exit status 2)."""


def check_fields(what, fields, allowed):
    unknown = sorted(set(fields) - allowed)
    if unknown:
        raise TableError(f"{what}: unknown field(s) {', '.join(unknown)}")


def substitute(value, replacements):
    if isinstance(value, str):
        for key, text in replacements.items():
            value = value.replace("{" + key + "}", text)
    elif isinstance(value, list):
        value = [substitute(v, replacements) for v in value]
    elif isinstance(value, dict):
        value = {k: substitute(v, replacements) for k, v in value.items()}
    return value


def expand(table):
    """The cases of a file, matrices expanded, in file order; raises TableError on unknown
    fields, missing names and programs, conflicting fields and duplicate names."""
    if isinstance(table, list):
        entries, inputs, texts, allowed = table, {}, {}, CASE_FIELDS
    else:
        check_fields("the table", table, {"inputs", "texts", "cases"})
        entries, inputs, texts = table["cases"], table.get("inputs", {}), table.get("texts", {})
        allowed = CASE_FIELDS | MATRIX_FIELDS
        if "program" in texts:
            raise TableError("a shared text cannot be named program")
        for name, fields in inputs.items():
            check_fields(f"input {name}", fields, CASE_FIELDS - {"name", "program"})
    cases = []
    for number, entry in enumerate(entries, 1):
        label = entry.get("name", entry.get("input", f"case {number}"))
        check_fields(label, entry, allowed)
        if "input" in entry and entry["input"] not in inputs:
            raise TableError(f"{label}: no input named {entry['input']}")
        if "programs" in entry and "program" in entry:
            raise TableError(f"{label}: both program and programs")
        programs = entry.get("programs", [entry.get("program")])
        if not programs or None in programs:
            raise TableError(f"{label}: no program")
        base = entry.get("name", entry.get("input"))
        if base is None:
            raise TableError(f"{label}: no name and no input")
        for program in programs:
            case = dict(inputs[entry["input"]]) if "input" in entry else {}
            case.update({k: v for k, v in entry.items() if k not in MATRIX_FIELDS})
            case = substitute(case, {**texts, "program": program})  # texts may name the program
            case["program"] = program
            case["name"] = f"{program}/{base}" if "programs" in entry or "name" not in entry else base
            for group in EXCLUSIVE:
                given = [f for f in group if f in case]
                if len(given) > 1:
                    raise TableError(f"{case['name']}: {' and '.join(given)} exclude each other")
            cases.append(case)
    seen = set()
    for case in cases:
        if case["name"] in seen:
            raise TableError(f"two cases named {case['name']}")
        seen.add(case["name"])
    return cases


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin-dir", action="append", default=[])
    ap.add_argument("--sanitized", default="0")
    ap.add_argument("--real-testlib", default="0")
    ap.add_argument("--list", action="store_true")
    ap.add_argument("cases")
    ap.add_argument("name", nargs="?")
    opts = ap.parse_args(argv)

    with open(opts.cases, encoding="utf-8") as f:
        try:
            table = expand(json.load(f))
        except TableError as e:
            raise TableError(f"{opts.cases}: {e}") from e
    if opts.list:
        for c in table:
            print(c["name"], c.get("timeout", 30))
        return 0
    cases = {c["name"]: c for c in table}
    def flag(text):
        return text not in ("0", "", "false", "OFF")

    return run_and_check(cases[opts.name], os.path.dirname(os.path.abspath(opts.cases)),
                         opts.bin_dir, flag(opts.sanitized), flag(opts.real_testlib))


def find_program(name, bin_dirs):
    """The program of the first bin dir that holds it (else the path it would have in the
    first, so that the failure names it)."""
    return programs.find(name, bin_dirs) or os.path.join(bin_dirs[0], name)


def run_with_terminal_stderr(argv, data, timeout, preexec_fn, cwd=None):
    """Runs argv with standard error on a pseudo-terminal; returns (stdout, stderr, status)."""
    master, slave = pty.openpty()
    tty.setraw(slave)  # no line-end translation: the bytes written are the bytes read
    chunks = []

    def drain():
        while True:
            try:
                chunk = os.read(master, 4096)
            except OSError:  # the terminal is closed once the program has ended
                return
            if not chunk:
                return
            chunks.append(chunk)

    reader = threading.Thread(target=drain)
    reader.start()
    try:
        with subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=slave,
                              preexec_fn=preexec_fn, cwd=cwd) as proc:
            os.close(slave)
            slave = None
            try:
                out, _ = proc.communicate(data, timeout=timeout)
            except subprocess.TimeoutExpired:
                proc.kill()
                raise
    finally:
        if slave is not None:
            os.close(slave)
        reader.join()
        os.close(master)
    return out, b"".join(chunks), proc.returncode


def run_and_check(case, base, bin_dirs, sanitized=False, real_testlib=False):
    """Runs one case (files relative to `base`, the program from the first of `bin_dirs`
    that holds it) and prints its verdict: 0 pass, 1 fail, SKIP when it cannot run in
    this build."""
    if isinstance(bin_dirs, str):
        bin_dirs = [bin_dirs]
    if case.get("subset_only") and real_testlib:
        print("skipped: the case holds for the project's testlib subset only")
        return SKIP
    limit = case.get("limit_as_mib")
    if limit is not None and sanitized:
        print("skipped: an address-space limit does not fit a sanitizer build")
        return SKIP

    def limit_memory():
        if limit is not None:
            size = limit * 1024 * 1024
            resource.setrlimit(resource.RLIMIT_AS, (size, size))
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))

    data = case_input(case, base, bin_dirs)
    program = os.path.abspath(find_program(case["program"], bin_dirs))
    argv = [program] + [a.encode("latin-1") for a in case.get("args", [])]
    timeout = case.get("timeout", 30)
    started = time.monotonic()
    try:
        if case.get("stderr_terminal"):
            out, err, code = run_with_terminal_stderr(argv, data, timeout, limit_memory, base)
        else:
            proc = subprocess.run(argv, input=data, capture_output=True, timeout=timeout,
                                  preexec_fn=limit_memory, cwd=base)
            out, err, code = proc.stdout, proc.stderr, proc.returncode
    except subprocess.TimeoutExpired:
        print(f"FAIL {case['name']}: no end within {timeout} s; input {show(data, 200)}")
        return 1
    elapsed = time.monotonic() - started

    problems = check(case, base, out, err, code)
    if problems:
        print(f"FAIL {case['name']}: {case['program']} {' '.join(case.get('args', []))}")
        print(f"input: {show(data)}")
        for p in problems:
            print("  " + p)
        return 1
    print(f"ok {case['name']} ({elapsed:.2f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(run_tool(main, sys.argv[1:]))
