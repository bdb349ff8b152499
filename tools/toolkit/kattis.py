"""The ICPC/Kattis problem package, legacy layout: problem.yaml, the LaTeX statement,
data/sample and data/secret (.in, .ans, .desc), the testlib validator and checker behind
build scripts whose `run` speaks the layout's exit codes (42/43, the checker's message in
judgemessage.txt), and submissions/<verdict>/ from the solutions' tags, each one source file
or a folder of sources compiled together. Verified by tools/tests/export_test.py."""
import re

from . import sources
from .errors import ToolError
from .package_files import write_files
from .verify_kattis import data_faults

NAME = re.compile(r"[a-z0-9]+")
FILE_NAME = re.compile(r"[a-zA-Z0-9][a-zA-Z0-9_.-]*[a-zA-Z0-9]")
COMPILE = "g++ -g -O2 -std=gnu++23 -static"

# Where each tag's solutions go; the tags missing here have no folder in the layout.
FOLDERS = {"main": "accepted", "accepted": "accepted", "wrong-answer": "wrong_answer",
           "presentation-error": "wrong_answer", "time-limit-exceeded": "time_limit_exceeded"}

INPUT_RUN = """#!/bin/sh
# Runs the testlib validator on standard input: exit status 42 when it accepts, 43 when not.
{program}
if [ $? -eq 0 ]; then exit 42; else exit 43; fi
"""

OUTPUT_RUN = """#!/bin/sh
# run INPUT ANSWER FEEDBACK_DIR < TEAM_OUTPUT: the testlib checker judges the output; exit
# status 42 when it is accepted, 43 for a wrong answer or a wrong output format, 1 when the
# checker fails. Its message goes to FEEDBACK_DIR/judgemessage.txt.
cat > "$3/team_output"
{program} "$1" "$3/team_output" "$2" 2> "$3/judgemessage.txt"
case $? in
  0) exit 42 ;;
  1|2) exit 43 ;;
  *) exit 1 ;;
esac
"""


def check_name(name):
    if not NAME.fullmatch(name):
        raise ToolError(f"'{name}' cannot name a Kattis package: lower-case letters and digits only "
                        f"(such as closestpair)")


def is_package(folder):
    return (folder / "problem.yaml").is_file()


def _quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def problem_yaml(problem):
    lines = [f"name: {_quoted(problem.title)}"]
    for key in ("author", "source", "license", "rights_owner"):
        value = getattr(problem, key)
        if value:
            lines.append(f"{key}: {_quoted(value)}")
    lines += ["validation: custom", "limits:", f"  memory: {problem.memory_limit}", ""]
    return "\n".join(lines)


def _wrapped(program, run):
    """The files of a folder whose `build` script compiles `program` (sources.Program), then
    writes `run` (a template naming the program as {program}), which maps its exit status."""
    if program.language == "py":
        make, command = "", f'python3 "$(dirname "$0")/{program.sources[0].path.name}"'
    else:
        make = f"{COMPILE} -o program " + " ".join(s.path.name for s in program.sources) + "\n"
        command = '"$(dirname "$0")/program"'
    files = sources.flat_files(program)
    files["build"] = (f"#!/bin/sh\n# Builds the program, then `run`, which maps its exit status for the "
                      f"judge.\nset -e\n{make}cat > run <<'RUN'\n{run.format(program=command)}RUN\n"
                      f"chmod +x run\n")
    return files


def _program_name(name, label):
    if not FILE_NAME.fullmatch(name):
        raise ToolError(f"{label}: '{name}' is not a valid program name in the layout ({FILE_NAME.pattern})")
    return name


def _write_submission(program, target, label):
    """One source file when the program is one source without definitions, else a folder
    of its files."""
    if len(program.sources) == 1 and not program.headers and not program.sources[0].defines:
        path = program.sources[0].path
        write_files(target, {_program_name(program.name + path.suffix, label): path.read_bytes()})
    else:
        write_files(target / _program_name(program.name, label), sources.flat_files(program))


def data_notes(tests):
    """What the verifier warns about in the test files."""
    notes = []
    for t in tests:
        for path in (t.input, t.answer):
            notes += [f"test {t.number} ({path.name}) {fault}: the verifier warns"
                      for fault in data_faults(path.read_bytes())]
    return notes


def write(export, folder):
    problem, progs = export.problem, export.programs
    notes = [f"time limit {problem.time_limit:g} s: the layout has none; a judge sets it from the "
             f"slowest accepted submission times time_multiplier (5)"]
    if not problem.license:
        notes.append("problem.yaml has no license (set 'license' and 'author' or 'source' in "
                     "problem.toml): the verifier warns")
    write_files(folder, {"problem.yaml": problem_yaml(problem)})
    write_files(folder / "problem_statement", {"problem.en.tex": export.latex(with_samples=False)})

    for t in export.tests:
        group = "sample" if t.sample else "secret"
        name = t.input.name
        write_files(folder / "data" / group, {f"{name}.in": t.input.read_bytes(),
                                              f"{name}.ans": t.answer.read_bytes(),
                                              f"{name}.desc": f"{t.why}\nmade by: {t.source}\n"})
    if not any(t.sample for t in export.tests):
        notes.append("no sample test: the verifier warns")
    notes += data_notes(export.tests)

    for role, name, run in (("input_validators", problem.validator, INPUT_RUN),
                            ("output_validators", problem.checker, OUTPUT_RUN)):
        write_files(folder / role / _program_name(progs.stem(name), name), _wrapped(progs.sources(name), run),
                    executable={"build"})

    for solution in problem.solutions:
        where = FOLDERS.get(solution.tag)
        if where is None:
            notes.append(f"{solution.program} ({solution.tag}): the layout has no folder for this tag; "
                         f"left out")
            continue
        if solution.tag == "presentation-error":
            notes.append(f"{solution.program} (presentation-error): filed under wrong_answer, as the "
                         f"layout judges a wrong output format")
        _write_submission(progs.sources(solution.program), folder / "submissions" / where, solution.program)
    return notes
