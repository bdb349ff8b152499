"""Loading an exported package as the systems of its layout do (verify_kattis.py,
verify_polygon.py share this): compiling a program as the layout states, the junk an input
validator must reject, judging one run, and the report of errors (the package would not
load or judge as filed) and warnings. Verified by tools/tests/export_test.py and
verify_test.py."""
import concurrent.futures as futures
import os
import random
import re
import shutil
import subprocess
import tempfile
from pathlib import Path

from . import compiler, fileruns, judging, sandbox
from .errors import ToolError

COMPILED = (".cpp", ".cc", ".cxx")
MIB = 1 << 20


class Report:
    def __init__(self):
        self.errors, self.warnings = [], []

    def error(self, text):
        self.errors.append(text)

    def warning(self, text):
        self.warnings.append(text)


def compile_program(path, work, include_dirs, report, label):
    """Makes program `path` (a source file or a folder) runnable as the layout states: a
    folder with an executable `build` script is built by it (in a copy, as its working
    directory) and runs as its `run`; a source file, or the sources of a folder (its C++
    files together, else its one Python file), is compiled the way every tool compiles
    (compiler.py) with `include_dirs` on the include path. The argv, or None after an error."""
    path = Path(path)
    work.mkdir(parents=True, exist_ok=True)
    if path.is_file():
        files = [path]
    elif (path / "build").is_file():
        copy = work / "program"
        shutil.copytree(path, copy)
        done = subprocess.run(["./build"], cwd=copy, capture_output=True)
        if done.returncode != 0 or not (copy / "run").is_file():
            report.error(f"{label}: its build script fails: {_first_error(done.stderr)}")
            return None
        return [str(copy / "run")]
    else:
        files = sorted(p for p in path.iterdir() if p.suffix in COMPILED)
        if not files:
            files = sorted(path.glob("*.py"))[:1] if len(list(path.glob("*.py"))) == 1 else []
        if not files:
            report.error(f"{label}: no source file")
            return None
    try:
        return list(compiler.compile_program(files, work, include_dirs, name="program").argv)
    except compiler.CompileError as e:
        report.error(f"{label}: does not compile: {e.first}")
    except ToolError as e:
        report.error(f"{label}: {e}")
    return None


def _first_error(stderr):
    lines = stderr.decode(errors="replace").splitlines()
    return next((line for line in lines if "error" in line), lines[0] if lines else "no message")


def compile_all(items, work, include_dirs, report, jobs):
    """{key: argv or None} for `items`, a list of (key, path, label), compiled `jobs` at once."""
    def one(k):
        _, path, label = items[k]
        return compile_program(path, work / f"program{k}", include_dirs, report, label)

    with futures.ThreadPoolExecutor(jobs) as pool:
        return dict(zip([item[0] for item in items], pool.map(one, range(len(items)))))


def junk(valid, seed=1):
    """Inputs an input validator must reject, made from a valid file: (kind, bytes)."""
    rng = random.Random(seed)
    lines = valid.split(b"\n")
    kinds = [("an empty file", b""),
             ("random bytes", bytes(rng.randrange(256) for _ in range(64))),
             ("a space at the end of the first line", b"\n".join([lines[0] + b" "] + lines[1:])),
             ("an extra empty line at the end", valid + b"\n"),
             ("trailing junk", valid + b"junk\n")]
    number = re.search(rb"(?<![^\s])-?[0-9]+(?![^\s])", valid)
    if number:
        digits = number.start() + (1 if valid[number.start():number.start() + 1] == b"-" else 0)
        kinds.append(("a leading zero", valid[:digits] + b"0" + valid[digits:]))
    return kinds


NUMBERS_WRITTEN_OTHERWISE = {
    "leading zeros added to integers": (re.compile(rb"(?<![0-9.])([0-9]+)"), rb"0\1"),
    "trailing zeros added to decimals": (re.compile(rb"([0-9]\.[0-9]+)"), rb"\g<1>0"),
}
CHUNK = 1 << 20


def _chunks(read):
    """Pieces of a file (read(size) gives its next bytes), each cut after a byte that is
    neither a digit nor a '.', so that no number lies across two."""
    rest = b""
    while True:
        block = read(CHUNK)
        data = rest + block
        if not block:
            if data:
                yield data
            return
        cut = len(data.rstrip(b"0123456789."))
        data, rest = (data[:cut], data[cut:]) if cut else (b"", data)
        if data:
            yield data


def write_numbers_otherwise(source, target, kind):
    """Writes file `source` into `target` with its numbers written otherwise (a kind of
    NUMBERS_WRITTEN_OTHERWISE); whether anything changed. Piece by piece, so that a large
    test does not swell this process (every program it starts later would count the peak)."""
    pattern, replacement = NUMBERS_WRITTEN_OTHERWISE[kind]
    changed = False
    with open(source, "rb") as fin, open(target, "wb") as fout:
        for data in _chunks(fin.read):
            written = pattern.sub(replacement, data)
            changed |= written != data
            fout.write(written)
    return changed


def number_junk(valid):
    """The same file with every number written otherwise, where it holds any: leading
    zeros added to each run of digits (not a decimal's fraction), and a trailing zero to
    each decimal. Made from every test, so that numbers inside words count too."""
    found = []
    for kind, (pattern, replacement) in NUMBERS_WRITTEN_OTHERWISE.items():
        data = pattern.sub(replacement, valid)
        if data != valid:
            found.append((kind, data))
    return found


def check_junk(argv_of, valid, accepts, report, label, tests=()):
    """Warns for each junk input that the validator accepts; accepts(run) says whether a
    run of the validator accepted its input. The junk of `junk` comes from `valid`, that of
    `number_junk` from each of `tests` (paths) until one is accepted."""
    with tempfile.TemporaryDirectory() as scratch:
        path = Path(scratch) / "junk.in"

        def accepted(data):
            path.write_bytes(data)
            return accepts(fileruns.run(argv_of(path), path, None, 30))

        for kind, data in junk(valid):
            if accepted(data):
                report.warning(f"{label} accepts junk: {kind}")
        for kind in NUMBERS_WRITTEN_OTHERWISE:
            for test in tests:
                if write_numbers_otherwise(test, path, kind) and \
                        accepts(fileruns.run(argv_of(path), path, None, 30)):
                    report.warning(f"{label} accepts junk: {kind} ({Path(test).name})")
                    break


class Limits:
    """CPU seconds and bytes of memory for a judged run (memory None: not judged)."""

    def __init__(self, cpu, memory=None):
        self.cpu, self.memory = cpu, memory

    def of_run(self):
        """The run layer's limits: the wall clock only ends a run that waits without
        computing, and is generous, since a loaded machine gives a run a small share of a
        core; without a memory limit, memory counts up to the machine's."""
        memory_mib = self.memory / MIB if self.memory is not None else 1 << 20
        return sandbox.Limits.of(cpu=self.cpu, memory_mib=memory_mib, wall=10 * self.cpu + 30,
                                 address_space_mib=0 if self.memory is None else None)


def outcome(run, limits):
    """The verdict of a run before its output is checked, as the run layer judges every
    run (judging.before_check): "TL", "ML", "RE", "FAIL" (it did not start) or None; past
    the output limit is a run-time error for these layouts."""
    verdict = judging.before_check(run, limits.of_run())[0]
    return "RE" if verdict == "OL" else verdict


_judge = {"runner": None}   # the run layer solutions are judged in (package.verify_package sets it)


def use_runner(runner):
    _judge["runner"] = runner


def judge(argv, test_input, output, limits):
    """Runs a solution on one test in the run layer, in a box where the machine allows,
    its output into `output`; the Run."""
    runner = _judge["runner"]
    if runner is None:
        raise ToolError("no run layer to judge in (package.verify_package sets one)")
    return runner.run(argv, str(test_input), limits.of_run(), str(output),
                      read_only=[w for w in argv if os.path.isfile(w)])
