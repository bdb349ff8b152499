"""Loads a Kattis legacy package as its verifier does: the folder's name, problem.yaml, the
statement, data/ (sample and secret pairs, the warnings on the files), every program compiled
the way every tool compiles (compiler.py), or built by its `build` script, the input validators
on every test (42) and on junk, and every submission judged test by test in order through
the output validator: accepted ones pass all, the time limit is max(1 s, slowest accepted x
time_multiplier, rounded to the nearest second), and any other earns its folder's verdict on some test (a warning when an
earlier test fails otherwise).
Verified by tools/tests/export_test.py and verify_test.py."""
import concurrent.futures as futures
import json
import math
import re
import tempfile
from pathlib import Path

from . import fileruns
from .verify import Limits, check_junk, compile_all, judge, outcome

LAYOUT = "Kattis"
NAME = re.compile(r"[a-z0-9]+")
PROGRAM_NAME = re.compile(r"[a-zA-Z0-9][a-zA-Z0-9_.-]*[a-zA-Z0-9]")
KEYS = {"problem_format_version", "type", "name", "uuid", "author", "source", "source_url", "license",
        "rights_owner", "limits", "validation", "validator_flags", "keywords"}
VERDICTS = {"accepted": None, "wrong_answer": "WA", "time_limit_exceeded": "TLE", "run_time_error": "RTE"}
SOURCE_SUFFIXES = (".cpp", ".cc", ".cxx", ".py")


def data_faults(raw):
    """What the verifier warns about in a test file's bytes, each as "is not UTF-8"."""
    faults = []
    try:
        raw.decode("utf-8")
    except UnicodeDecodeError:
        faults.append("is not UTF-8")
    if b"\r" in raw:
        faults.append("holds a carriage return")
    if raw and not raw.endswith(b"\n"):
        faults.append("does not end with a line feed")
    return faults


def read_yaml(text):
    """problem.yaml's keys: scalars, and one level of nested keys (limits)."""
    top, nested = {}, None
    for line in text.splitlines():
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        key, _, value = line.strip().partition(":")
        value = value.strip()
        if line.startswith(" ") and nested is not None:
            nested[key] = _scalar(value)
        elif value:
            top[key], nested = _scalar(value), None
        else:
            top[key] = nested = {}
    return top


def _scalar(text):
    if text.startswith('"'):
        return json.loads(text)
    for kind in (int, float):
        try:
            return kind(text)
        except ValueError:
            pass
    return text


def data_files(folder, report):
    """The tests in order of their path: (name shown, .in path, .ans path)."""
    data = folder / "data"
    extra = sorted(p.name for p in data.iterdir() if p.name not in ("sample", "secret")) if data.is_dir() else []
    for name in extra:
        report.error(f"data/{name}: only data/sample and data/secret may lie at the top of data/")
    if not (data / "secret").is_dir():
        report.error("data/secret is missing")
    if not (data / "sample").is_dir():
        report.warning("data/sample is missing")
    tests, seen = [], {}
    for path in sorted(data.glob("s*/**/*.in")):
        shown = str(path.relative_to(folder).with_suffix(""))
        answer = path.with_suffix(".ans")
        if not answer.is_file():
            report.error(f"{shown}.in has no {answer.name}")
            continue
        content = path.read_bytes()
        if content in seen:
            report.warning(f"{shown}.in is identical to {seen[content]}.in")
        seen.setdefault(content, shown)
        for file in (path, answer):
            for fault in data_faults(file.read_bytes()):
                report.warning(f"{file.relative_to(folder)} {fault}")
        tests.append((shown, path, answer))
    for path in sorted(data.glob("s*/**/*.ans")):
        if not path.with_suffix(".in").is_file():
            report.warning(f"{path.relative_to(folder)} has no .in")
    return tests


def programs_in(folder):
    """The programs of a folder of programs: each file or subfolder."""
    return sorted(p for p in folder.iterdir()) if folder.is_dir() else []


def verify(folder, work, report, jobs):
    lines = []
    if not NAME.fullmatch(folder.resolve().name):
        report.error(f"the folder's name '{folder.resolve().name}' does not match [a-z0-9]+")
    config = read_yaml((folder / "problem.yaml").read_text())
    for key in sorted(set(config) - KEYS):
        report.warning(f"problem.yaml: unknown key '{key}'")
    statements = [p for p in (folder / "problem_statement").glob("problem*.tex")]
    if not statements:
        report.error("problem_statement/ holds no problem.tex or problem.LANG.tex")
    if "name" not in config and not any(b"\\problemname" in p.read_bytes() for p in statements):
        report.error("no name: neither problem.yaml nor the statement gives one")
    if config.get("license", "unknown") == "unknown":
        report.warning("license unknown")
    custom = config.get("validation", "default") == "custom"
    limits = config.get("limits", {})
    memory = limits.get("memory", 1024) * 1024 * 1024

    tests = data_files(folder, report)
    items = [(("input", p.name), p, f"input_validators/{p.name}") for p in programs_in(folder / "input_validators")]
    if not items:
        report.error("input_validators/ holds no program")
    checkers = programs_in(folder / "output_validators")
    if custom and len(checkers) != 1:
        report.error("validation: custom needs one program in output_validators/")
    items += [(("output", p.name), p, f"output_validators/{p.name}") for p in checkers[:1]]
    submissions = []
    for verdict_folder in programs_in(folder / "submissions"):
        if verdict_folder.name not in VERDICTS:
            report.warning(f"submissions/{verdict_folder.name}: not a folder the verifier judges")
            continue
        for p in programs_in(verdict_folder):
            label = f"submissions/{verdict_folder.name}/{p.name}"
            if not PROGRAM_NAME.fullmatch(p.name):
                report.error(f"{label}: the name does not match {PROGRAM_NAME.pattern}")
            if p.is_file() and p.suffix not in SOURCE_SUFFIXES:
                report.warning(f"{label}: not a source file the verifier compiles")
                continue
            submissions.append((verdict_folder.name, label))
            items.append((("submission", label), p, label))
    if not any(v == "accepted" for v, _ in submissions):
        report.error("submissions/accepted holds no submission")
    for _, p, label in items:
        if not PROGRAM_NAME.fullmatch(p.name) and not label.startswith("submissions/"):
            report.error(f"{label}: the name does not match {PROGRAM_NAME.pattern}")

    argv = compile_all(items, work / "programs", [], report, jobs)
    validators = [argv[key] for key, _, _ in items if key[0] == "input" and argv[key]]
    for v in validators:
        for shown, test_input, _ in tests:
            run = fileruns.run(v, test_input, None, 60)
            if run.code != 42:
                report.error(f"the input validator {v[0]} rejects {shown}.in (exit status {run.code}): "
                             f"{run.first_line()}")
        secret = [t for t in tests if "/secret/" in f"/{t[0]}/"] or tests
        if secret:
            check_junk(lambda path: v, secret[0][1].read_bytes(), lambda run: run.code == 42, report,
                       "the input validator", [t[1] for t in tests])
    checker = argv.get(("output", checkers[0].name)) if custom and checkers else None
    if custom and checker is None:
        return lines   # nothing can be judged

    def judged(program, time_limit, cap, wanted, label):
        """Verdicts at `time_limit` test by test, [(shown, verdict, cpu)], up to the first
        `wanted` one (all tests when None); runs go on up to `cap` seconds to see whether a
        verdict changes with the limit doubled (the verifier's "sensitive to time limit")."""
        verdicts = []
        with tempfile.TemporaryDirectory(dir=work) as scratch:
            output, feedback = Path(scratch) / "output", Path(scratch) / "feedback"
            for shown, test_input, answer in tests:
                run = judge(program, test_input, output, Limits(cap, memory))
                verdict = {"TL": "TLE", "ML": "RTE", "RE": "RTE"}.get(outcome(run, Limits(cap, memory)))
                if verdict is None:
                    verdict = _check(checker, test_input, answer, output, feedback, report, shown)
                if run.cpu > time_limit and verdict != "TLE":
                    report.warning(f"{label} is sensitive to the time limit on {shown}: {verdict} in "
                                   f"{run.cpu:.2f} s")
                    verdict = "TLE"
                verdicts.append((shown, verdict, run.cpu))
                if verdict == wanted:
                    break
        return verdicts

    accepted = [label for v, label in submissions if v == "accepted" and argv[("submission", label)]]
    with futures.ThreadPoolExecutor(jobs) as pool:
        results = list(pool.map(lambda label: judged(argv[("submission", label)], 60, 60, None, label),
                                accepted))
    slowest = 0.0
    for label, verdicts in zip(accepted, results):
        failed = [(shown, v) for shown, v, _ in verdicts if v != "AC"]
        if failed:
            report.error(f"{label} is filed as accepted but gets {failed[0][1]} on {failed[0][0]}")
        most = max(cpu for _, _, cpu in verdicts)
        slowest = max(slowest, most)
        lines.append(f"{label}: {'AC' if not failed else failed[0][1]} on {len(verdicts)} tests, "
                     f"slowest {most:.2f} s")
    multiplier = limits.get("time_multiplier", 5)
    margin = limits.get("time_safety_margin", 2)
    time_limit = max(1, math.floor(slowest * multiplier + 0.5))   # rounded to the nearest second
    lines.append(f"time limit {time_limit} s (slowest accepted {slowest:.2f} s x {multiplier}), "
                 f"runs watched up to {time_limit * margin} s")

    others = [(v, label) for v, label in submissions if v != "accepted" and argv[("submission", label)]]
    with futures.ThreadPoolExecutor(jobs) as pool:
        results = list(pool.map(lambda o: judged(argv[("submission", o[1])], time_limit, time_limit * margin,
                                                 VERDICTS[o[0]], o[1]), others))
    for (verdict_folder, label), verdicts in zip(others, results):
        expected = VERDICTS[verdict_folder]
        failures = [(shown, v) for shown, v, _ in verdicts if v != "AC"]
        shown, verdict, cpu = verdicts[-1]
        if verdict != expected:
            got = ", ".join(sorted({v for _, v in failures})) or "AC on every test"
            report.error(f"{label} is filed as {verdict_folder} but never gets {expected} ({got})")
        elif failures[0][1] != expected:
            report.warning(f"{label} first fails with {failures[0][1]} on {failures[0][0]}, before its "
                           f"{expected} on {shown}: a judge that stops at the first failure files it "
                           f"elsewhere")
        earlier = f", after {failures[0][1]} on {failures[0][0]}" if failures and failures[0][1] != verdict else ""
        lines.append(f"{label}: {verdict} on {shown} ({cpu:.2f} s){earlier}")
    return lines


def _check(checker, test_input, answer, output, feedback, report, shown):
    """AC or WA from the output validator (42, 43); any other exit status is a judge error."""
    feedback.mkdir(exist_ok=True)
    run = fileruns.run(checker + [str(test_input), str(answer), str(feedback)], output, None, 60)
    if run.code == 42:
        return "AC"
    if run.code == 43:
        return "WA"
    message = (feedback / "judgemessage.txt").read_text(errors="replace").strip() \
        if (feedback / "judgemessage.txt").is_file() else run.first_line()
    report.error(f"the output validator fails on {shown} (exit status {run.code}): {message}")
    return "JE"
