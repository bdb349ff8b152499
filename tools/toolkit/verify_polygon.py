"""Loads a Polygon-style package as such a system does: problem.xml's tests and limits,
tests/NN and tests/NN.a, every source compiled alone with files/ (testlib.h) on the include
path, the validator (with --testset and --group) on every test and on junk, each generated
test made again from its command line and the script, the main solution's answers, the
checker on the jury's answers, and every solution's verdicts over all tests against its tag.
Verified by tools/tests/export_test.py."""
import concurrent.futures as futures
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

from . import fileruns
from .problems import TAGS
from .verify import Limits, check_junk, compile_all, judge, outcome

LAYOUT = "Polygon"
CHECKER_VERDICTS = {0: "OK", 1: "WA", 2: "PE"}


def _tests(folder, root, report):
    testset = root.find("judging/testset")
    pattern_in = testset.findtext("input-path-pattern")
    pattern_ans = testset.findtext("answer-path-pattern")
    listed = testset.findall("tests/test")
    if int(testset.findtext("test-count")) != len(listed):
        report.error("test-count differs from the tests listed")
    tests = []
    for k, element in enumerate(listed, 1):
        test_input, answer = folder / (pattern_in % k), folder / (pattern_ans % k)
        if not test_input.is_file() or not answer.is_file():
            report.error(f"test {k}: {pattern_in % k} or {pattern_ans % k} is missing")
            continue
        tests.append((k, element, test_input, answer))
    unlisted = {p.name for p in (folder / "tests").iterdir()} - {
        p.name for _, _, i, a in tests for p in (i, a)}
    for name in sorted(unlisted):
        report.warning(f"tests/{name} is not a test of problem.xml")
    return tests, testset


def _script(folder, tests, report):
    """script.txt against problem.xml: the same command line for every generated test."""
    lines = (folder / "script.txt").read_text().splitlines() if (folder / "script.txt").is_file() else None
    if lines is None:
        report.error("script.txt is missing")
        return
    listed = {f"{e.get('cmd')} > {k}" for k, e, _, _ in tests if e.get("method") == "generated"}
    if set(lines) != listed:
        report.error("script.txt and the generated tests of problem.xml differ")


def verify(folder, work, report, jobs):
    lines = []
    root = ET.parse(folder / "problem.xml").getroot()
    tests, testset = _tests(folder, root, report)
    _script(folder, tests, report)
    time_limit = int(testset.findtext("time-limit")) / 1000
    memory = int(testset.findtext("memory-limit"))
    files = folder / "files"
    for resource in root.findall("files/resources/file"):
        if not (folder / resource.get("path")).is_file():
            report.error(f"the resource {resource.get('path')} is missing")
    generators = {Path(e.get("path")).stem: folder / e.get("path")
                  for e in root.findall("files/executables/executable/source")}
    checker = folder / root.find("assets/checker/source").get("path")
    validator = folder / root.find("assets/validators/validator/source").get("path")
    solutions = [(e.get("tag"), folder / e.find("source").get("path")) for e in root.findall("assets/solutions/solution")]
    if [tag for tag, _ in solutions].count("main") != 1:
        report.error("exactly one solution must be tagged main")
    items = [(("generator", stem), path, f"generator {path.relative_to(folder)}") for stem, path in generators.items()]
    items += [(("checker",), checker, str(checker.relative_to(folder))),
              (("validator",), validator, str(validator.relative_to(folder)))]
    items += [(("solution", str(p)), p, str(p.relative_to(folder))) for _, p in solutions]
    argv = compile_all(items, work / "programs", [str(files.resolve())], report, jobs)
    if argv[("checker",)] is None or argv[("validator",)] is None:
        return lines   # nothing can be checked

    with tempfile.TemporaryDirectory(dir=work) as scratch:
        scratch = Path(scratch)
        for k, element, test_input, answer in tests:
            run = fileruns.run(argv[("validator",)] + ["--testset", "tests", "--group", ""], test_input, None, 60)
            if run.code != 0:
                report.error(f"test {k}: the validator rejects it: {run.first_line()}")
            if element.get("method") == "generated":
                words = element.get("cmd").split()
                program = argv.get(("generator", words[0]))
                if program is None:
                    report.error(f"test {k}: no generator {words[0]} among the executables")
                    continue
                made = scratch / "generated"
                run = fileruns.run(program + words[1:], None, made, 60)
                if not run.ok or made.read_bytes() != test_input.read_bytes():
                    report.error(f"test {k}: '{element.get('cmd')}' does not make tests/{test_input.name} "
                                 f"({run.reason() or 'other bytes'})")
            run = fileruns.run(argv[("checker",)] + [str(test_input), str(answer), str(answer)], None, None, 60)
            if run.code != 0:
                report.error(f"test {k}: the checker does not accept the jury's answer: {run.first_line()}")
        if tests:
            check_junk(lambda path: argv[("validator",)] + ["--testset", "tests", "--group", ""],
                       tests[-1][2].read_bytes(), lambda run: run.code == 0, report, "the validator",
                       [t[2] for t in tests])

    def verdicts_of(solution):
        tag, path = solution
        found = []
        with tempfile.TemporaryDirectory(dir=work) as scratch:
            output = Path(scratch) / "output"
            for k, _, test_input, answer in tests:
                run = judge(argv[("solution", str(path))], test_input, output, Limits(time_limit, memory))
                verdict = outcome(run, Limits(time_limit, memory))
                if verdict is None:
                    check = fileruns.run(argv[("checker",)] + [str(test_input), str(output), str(answer)],
                                         None, None, 60)
                    verdict = CHECKER_VERDICTS.get(check.code, "FAIL")
                    if verdict == "FAIL":
                        report.error(f"{path.relative_to(folder)} on test {k}: the checker fails: {check.first_line()}")
                    if tag == "main" and output.read_bytes() != answer.read_bytes():
                        report.error(f"test {k}: the main solution's output differs from tests/{answer.name}")
                found.append((k, verdict, run.cpu))
        return found

    solutions = [(tag, path) for tag, path in solutions if argv[("solution", str(path))]]
    with futures.ThreadPoolExecutor(jobs) as pool:
        results = list(pool.map(verdicts_of, solutions))
    for (tag, path), found in zip(solutions, results):
        kinds = {v for _, v, _ in found}
        rule = TAGS.get(tag)
        shown = ", ".join(f"{v} {sum(1 for _, w, _ in found if w == v)}" for v in sorted(kinds))
        lines.append(f"{path.relative_to(folder)} ({tag}): {shown}; slowest "
                     f"{max([0] + [c for _, _, c in found]):.2f} s")
        if rule is None:
            report.error(f"{path.relative_to(folder)}: unknown tag '{tag}'")
        elif not kinds <= rule.allowed or (rule.needed and not kinds & rule.needed):
            first = next((f"{v} on test {k}" for k, v, _ in found if v not in rule.allowed), None)
            report.error(f"{path.relative_to(folder)} is tagged {tag} but gets "
                         f"{first or 'no ' + ' or '.join(sorted(rule.needed))}")
    return lines
