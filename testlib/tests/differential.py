#!/usr/bin/env python3
"""The testlib programs built against the project's subset and against a real testlib, run
side by side: the four shipped validators and checkers, the standard checkers, the guessing
game's interactor and the probe validator, checker and interactor, on a fixed set of
generated and mutated inputs and argument lists. Every run compares exit status, standard
output, standard error and the files in the run's folder afterwards (the overview log, the
report file, tout); each difference is printed with its command line and input, and makes
the run fail. One difference is documented and expected: `--help` prints a short banner
in the subset, so those runs compare only the banner's first word and the last line.

Usage: differential.py --subset-dir DIR --real-dir DIR [--real-dir DIR...] --gen-dir DIR
       differential.py --skip REASON      (prints the reason, exit status 77)
       differential.py --self-test        (two fake builds that differ on one input)
Exit status: 0 no difference, 1 differences, 77 skipped.
"""
import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))
VALIDATORS = ["bichrome_validate", "horde_validate", "primesplit_validate", "letterpair_validate"]
LOG = "log.txt"  # the overview log's name, relative to the run's folder
REPORT = "report.txt"
# The standard checkers built as twins (testlib/checkers/NAME.cpp as std_NAME).
STD_CHECKERS = ["std_" + name for name in ("acmp", "dcmp", "fcmp", "hcmp", "icmp", "lcmp", "ncmp", "nyesno", "rcmp",
                                           "rcmp4", "rcmp6", "rcmp9", "real_error", "rncmp", "uncmp", "wcmp", "yesno")]
# Bytes that testlib treats specially somewhere: blanks, NUL, the position markers, 0xFF,
# signs and digits, a byte >= 0x80.
SPECIAL = [b"\0", b"\x0b", b"\x11", b"\xff", b"\r", b"\n", b" ", b"\t", b"-", b"+", b"0", b"9", b"a", b"\x80"]


def mutations(data, rng, count):
    """`count` mutated copies of `data`: a byte replaced by, or inserted as, a special byte;
    a byte deleted; a line doubled; the end cut off or extended."""
    out = []
    for _ in range(count):
        d = bytearray(data)
        kind = rng.randrange(6)
        at = rng.randrange(len(d) + 1)
        if kind == 0 and d:
            d[min(at, len(d) - 1)] = rng.choice(SPECIAL)[0]
        elif kind == 1:
            d[at:at] = rng.choice(SPECIAL)
        elif kind == 2 and d:
            del d[min(at, len(d) - 1)]
        elif kind == 3:
            lines = bytes(d).split(b"\n")
            k = rng.randrange(len(lines))
            lines.insert(k, lines[k])
            d = bytearray(b"\n".join(lines))
        elif kind == 4:
            d = d[:at]
        else:
            d += rng.choice(SPECIAL) * rng.randrange(1, 3)
        out.append(bytes(d))
    return out


VALIDATOR_ARGS = [
    [], ["--testset", "x", "--group", "g"], ["--testOverviewLogFileName", LOG], ["test.in"], ["--help"],
    ["--testset", "--group"], ["--group", "--testOverviewLogFileName", LOG], ["--testOverviewLogFileName", "--testCase", "abc"],
    ["--testset", ""], ["--group"], ["--testCase", "0"], ["--testCase", "x1"], ["--testMarkupFileName"],
    ["--testOverviewLogFileName", "stdout"], ["--testOverviewLogFileName", "/nonexistent/log"],
]
# Left out on purpose: a valid --testCase and a --testMarkupFileName with its file, whose
# output the subset does not write (docs/testlib.md).


def validator_runs(gen, rng):
    """(program, args, stdin) of the shipped validators."""
    def made(argv):
        return subprocess.run(argv, stdout=subprocess.PIPE, check=True).stdout
    bases = {
        "bichrome_validate": [made([gen("bichrome_gen"), "uniform", "--seed", str(s), "--n", "3", "--m", "2",
                                     "--low", "-1000000000", "--high", "1000000000"]) for s in range(3)],
        "horde_validate": [made([gen("horde_maker"), "-mmhp=20", "-mhhp=9", "-mhdmg=9", "-tests=3", f"-sum_n={n}", str(n)])
                           for n in (3, 6)] + [b"0\n", b"1\n2147483647\n1\n1\n2147483647\n"],
        "primesplit_validate": [b"2\n1 10\n-2147483648 2147483647\n", b"0\n"],
        "letterpair_validate": [b"QzqZ\n", b"x\n"],
    }
    runs = []
    for program in VALIDATORS:
        for base in bases[program]:
            for data in [base] + mutations(base, rng, 60):
                runs.append((program, rng.choice(VALIDATOR_ARGS[:3]), data))
        for args in VALIDATOR_ARGS:
            runs.append((program, args, bases[program][0]))
    # A token one byte over testlib's limit, its last byte different.
    runs.append(("letterpair_validate", [], b"a" * 33554432 + b"b\n"))
    return runs


PROBE_INPUTS = [b"5\n", b"3\n1 10 5\n", b"05\n", b"5", b"5\r\n", b"", b"\n", b" 5\n", b"11\n", b"5\n\xffx", b"5\n\n",
                b"3\n1  2 3\n", b"3\n1 2\n", b"\0", b"\x0b\x11", b"2147483648\n", b"-0\n", b"5\x0b\n"]
PROBE_MODES = ["n", "n_and_array", "no_readEof", "case_2", "case_3_no_readEof", "space", "arguments"]


def probe_runs(rng):
    runs = []
    for mode in PROBE_MODES:
        for data in PROBE_INPUTS + mutations(b"3\n1 10 5\n", rng, 20):
            runs.append(("validator_probe", [mode] + rng.choice(VALIDATOR_ARGS[:3]), data))
        for args in VALIDATOR_ARGS:
            runs.append(("validator_probe", [mode] + args, b"5\n"))
    runs.append(("validator_probe", ["without_arguments"], b""))
    return runs


def checker_runs(rng):
    """(program, args, stdin, files): the probe checker on the reference files and mutated
    outputs, with and without a report file; a directory (None) in place of each file."""
    folder = os.path.join(HERE, "reference_runs")
    files = {name: open(os.path.join(folder, name), "rb").read()
             for name in sorted(os.listdir(folder)) if name != "cases.json"}
    outputs = [n for n in files if n.startswith("o")] + ["missing"]
    answers = ["a5", "ax", "oe", "o56", "missing"]
    inputs = ["in", "missing"] + [n for n in files if n.startswith("m_")]
    mutated = {f"mut{k}": d for k, d in enumerate(mutations(b"5\n", rng, 20) + mutations(b" 7 \r\n", rng, 10))}
    files.update(mutated)
    tails = [[], [REPORT], [REPORT, "-appes"], [REPORT, "-APPES"], [REPORT, "-x"], ["--testset", "t"], ["--group"]]
    runs = []
    for inp in inputs:
        for out in outputs + sorted(mutated):
            for ans in answers:
                if inp == "in" or rng.randrange(8) == 0:
                    runs.append(("checker_probe", [inp, out, ans] + rng.choice(tails), b"", files))
    files["d"] = None
    for args in (["--help"], ["in", "o5"], ["in", "o5", "a5", "--testset"], ["in", "o5", "a5", "/nonexistent/r"],
                 ["in", "o5", "a5", "--testset", ""], ["d", "o5", "a5"], ["in", "d", "a5"], ["in", "o5", "d"],
                 ["in", "d", "a5", REPORT, "-appes"], ["d", "d", "d"]):
        runs.append(("checker_probe", args, b"", files))
    return runs


# The product checkers: for each, its input, answer and output files; the runs mutate the
# output most, the answer and the input less.
PRODUCT_CHECKERS = {
    "bichrome_check": (b"", b"25\n", [b"25\n", b" 25 \r\n", b"26\n", b"8000000000000000000\n"]),
    "horde_check": (b"2\n5\n", b"3\n-1\n", [b"3\n-1\n", b"3 -1", b"3\n", b"3\n-1\n0\n"]),
    "primesplit_check": (b"2\n1 10\n5 5\n", b"2\n-1\n", [b"2\n-1\n", b"2 -1\n", b"3\n-1\n"]),
    "letterpair_check": (b"", b"QZ\n", [b"QZ\n", b"qz\n", b":(\n", b"QZ QZ\n"]),
}


def product_checker_runs(rng):
    runs = []
    tails = [[], [], [REPORT], [REPORT, "-appes"], ["--testset", "t"], ["--group", "g"]]
    for program, (inp, answer, outputs) in PRODUCT_CHECKERS.items():
        def run(i, o, a, tail=None):
            files = {"in": i, "out": o, "ans": a}
            runs.append((program, ["in", "out", "ans"] + (rng.choice(tails) if tail is None else tail), b"", files))
        for output in outputs + mutations(outputs[0], rng, 40) + [None]:
            run(inp, output, answer)
        for ans in mutations(answer, rng, 15) + [None, b""]:
            run(inp, outputs[0], ans)
        for i in mutations(inp, rng, 10) + [None]:
            run(i, outputs[0], answer)
        for args in (["--help"], ["in", "out"], ["in", "out", "ans", "--testset", ""]):
            runs.append((program, args, b"", {"in": inp, "out": outputs[0], "ans": answer}))
    return runs


def std_checker_runs(rng):
    """The standard checkers on the answers and outputs of their table, and mutated outputs."""
    with open(os.path.join(HERE, "std_checkers.json"), encoding="utf-8") as f:
        table = json.load(f)
    runs = []
    for program, checkers in table["programs"].items():
        if program not in STD_CHECKERS:
            continue
        for row in (r for r in table["rows"] if r["checker"] in checkers):
            answer, output = row["answer"].encode("latin-1"), row["output"].encode("latin-1")
            for out in [output] + mutations(output, rng, 2):
                tail = rng.choice([[], [], [REPORT], [REPORT, "-appes"]])
                runs.append((program, ["in", "out", "ans"] + tail, b"", {"in": b"", "out": out, "ans": answer}))
    return runs


def interactor_runs():
    """The interactors' runs from files (standard input given): the probe's and the guessing
    game's, as their tables hold them, without the runs that hold for the subset only."""
    runs = []
    for path in (os.path.join(HERE, "interactor_cases.json"),
                 os.path.join(HERE, "..", "..", "problems", "guess-number", "interactor_runs.json")):
        with open(path, encoding="utf-8") as f:
            table = json.load(f)
        for run in table["runs"]:
            if run.get("subset_only"):
                continue
            files = {name: table["files"][source].encode("latin-1") for name, source in run["files"].items()}
            files.update({name: None for name in run.get("dirs", [])})
            runs.append((run["program"], run["args"], run["stdin"].encode("latin-1"), files))
    return runs


def run_once(program, args, data, files):
    """Exit status, stdout, stderr and the files afterwards, in a fresh folder holding
    `files` (None: a directory)."""
    with tempfile.TemporaryDirectory() as folder:
        for name, content in files.items():
            if content is None:
                os.mkdir(os.path.join(folder, name))
                continue
            with open(os.path.join(folder, name), "wb") as f:
                f.write(content)
        try:
            proc = subprocess.run([program] + args, input=data, capture_output=True, cwd=folder, timeout=60)
            outcome = [proc.returncode, proc.stdout, proc.stderr]
        except subprocess.TimeoutExpired:
            outcome = ["timeout", b"", b""]
        after = {}
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if os.path.isfile(path):
                with open(path, "rb") as f:
                    after[name] = f.read()
        return outcome + [after]


def same_outcome(args, subset, real):
    """Whether two outcomes agree; for `--help`, whose banner differs on purpose, the
    banner's first word and the last line of standard error stand for the whole."""
    if subset == real or args != ["--help"]:
        return subset == real
    if [subset[0], subset[1], subset[3]] != [real[0], real[1], real[3]]:
        return False
    return all(err.startswith(b"TESTLIB 0.9.41") for err in (subset[2], real[2])) and \
        subset[2].rstrip(b"\n").rsplit(b"\n", 1)[-1] == real[2].rstrip(b"\n").rsplit(b"\n", 1)[-1]


def find(dirs, name):
    for folder in dirs:
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            return os.path.abspath(path)
    raise SystemExit(f"differential.py: no {name} in {', '.join(dirs)}")


def compare(runs, subset_dirs, real_dirs, out=sys.stdout):
    """Runs every case in both builds; prints each difference; returns their number."""
    differences = 0
    for program, args, data, files in runs:
        subset = run_once(find(subset_dirs, program), args, data, files)
        real = run_once(find(real_dirs, program), args, data, files)
        if not same_outcome(args, subset, real):
            differences += 1
            print(f"DIFFERENT: {program} {' '.join(repr(a) for a in args)} < {data[:200]!r}", file=out)
            for what, s, r in zip(("exit", "stdout", "stderr", "files"), subset, real):
                if s != r:
                    show = (lambda v: repr(v)[:400])
                    print(f"  {what}: subset {show(s)}\n  {' ' * len(what)}  real   {show(r)}", file=out)
    return differences


def all_runs(gen_dir):
    rng = random.Random(20230)

    def gen(name):
        return find([gen_dir], name)
    runs = [(p, a, d, {}) for p, a, d in validator_runs(gen, rng) + probe_runs(rng)]
    return runs + checker_runs(rng) + product_checker_runs(rng) + std_checker_runs(rng) + interactor_runs()


def self_test():
    """Two fake builds, equal but on one input of validator_probe and in the middle of
    checker_probe's banner: exactly the differing inputs must be reported, and the banner
    only where the run is not plain `--help`."""
    with tempfile.TemporaryDirectory() as top:
        dirs = []
        for name, odd in (("subset", b"x"), ("real", b"y")):
            folder = os.path.join(top, name)
            os.mkdir(folder)
            path = os.path.join(folder, "validator_probe")
            with open(path, "w") as f:
                f.write(f"#!/bin/sh\ninput=$(cat)\n[ \"$input\" = {odd.decode()} ] && echo odd >&2 && exit 3\n"
                        f"echo written > {LOG}\nexit 0\n")
            os.chmod(path, 0o755)
            path = os.path.join(folder, "checker_probe")
            with open(path, "w") as f:
                f.write(f"#!/bin/sh\nprintf 'TESTLIB 0.9.41 {name}\\nlast line\\n' >&2\nexit 3\n")
            os.chmod(path, 0o755)
            dirs.append(folder)
        runs = [("validator_probe", [], data, {}) for data in (b"x", b"5", b"y")]
        runs += [("checker_probe", ["--help"], b"", {}), ("checker_probe", ["--help", "more"], b"", {})]
        lines = []

        class Sink:
            def write(self, text):
                lines.append(text)
        found = compare(runs, [dirs[0]], [dirs[1]], out=Sink())
        text = "".join(lines)
        if found != 3 or "b'x'" not in text or "b'y'" not in text or "b'5'" in text or "'more'" not in text:
            print(f"self-test: expected the inputs x and y and the banner of --help more reported, got {found}:\n{text}")
            return 1
    print("self-test: every difference found, the equal runs and the banner of --help passed")
    return 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--subset-dir", action="append", default=[])
    ap.add_argument("--real-dir", action="append", default=[])
    ap.add_argument("--gen-dir")
    ap.add_argument("--skip")
    ap.add_argument("--self-test", action="store_true")
    opts = ap.parse_args()
    if opts.skip:
        print(f"skipped: {opts.skip}")
        return SKIP
    if opts.self_test:
        return self_test()
    runs = all_runs(opts.gen_dir)
    differences = compare(runs, opts.subset_dir, opts.real_dir)
    print(f"{len(runs)} runs in both builds, {differences} with different outcomes")
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
