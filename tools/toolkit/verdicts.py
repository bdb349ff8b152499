"""How one stress test went: the solution's run judged against the reference's. Outputs
are compared line by line, exactly (a missing final line feed does not count); a run that
crashes, fails or times out is a failure of its own kind. Verified by
tools/tests/stress_test.py."""
import dataclasses

from .runs import Run

SOLUTION_FAILURES = {"crash": "solution crashed", "exit": "solution failed", "timeout": "solution timed out"}


@dataclasses.dataclass
class Verdict:
    """`kind` is None when the solution passed, else the kind of failure ("wrong answer",
    "solution crash", "solution exit", "solution timeout", "reference failed"); `label`
    says it in words, `detail` shows where or why."""
    kind: str | None
    solution: Run
    reference: Run
    label: str = ""
    detail: str = ""


def lines_of(output):
    """Output as a list of lines; a missing final line feed does not count."""
    lines = output.split(b"\n")
    return lines[:-1] if lines and lines[-1] == b"" else lines


def judge(solution, reference):
    """The verdict of one test from the two runs' outcomes."""
    if not reference.ok:
        return Verdict("reference failed", solution, reference,
                       f"reference failed ({reference.reason()})", reference.message())
    if not solution.ok:
        return Verdict(f"solution {solution.kind}", solution, reference,
                       f"{SOLUTION_FAILURES[solution.kind]} ({solution.reason()})", solution.message())
    want, got = lines_of(reference.stdout), lines_of(solution.stdout)
    if want == got:
        return Verdict(None, solution, reference)
    k = next(k for k in range(max(len(want), len(got)))
             if k >= len(want) or k >= len(got) or want[k] != got[k])

    def show(lines):
        return repr(lines[k].decode("latin-1")) if k < len(lines) else "nothing"
    return Verdict("wrong answer", solution, reference, "wrong answer",
                   f"line {k + 1}: expected {show(want)}, got {show(got)}")
