"""How tools/invoke judges: the verdict of one run from its measurements and its
checker's exit status; of a (solution, test) pair over repeated runs (median time,
spread); whether each solution keeps the promise of its tag (problems.TAGS); and the time
limit to propose, the smallest on a grid at least twice the slowest accepted test, with
the places where a verdict is sensitive to the limit. Verified by
tools/tests/judging_test.py (tables of cases)."""
import math
import statistics

from . import problems

VERDICTS = ("OK", "WA", "PE", "TL", "ML", "OL", "RE", "FAIL")
CHECKER_STATUS = {0: "OK", 1: "WA", 2: "PE", 3: "FAIL"}
MIB = 1 << 20


def seconds(x):
    return f"{x:.2f} s" if x < 10 else f"{x:.1f} s"


def mib(n):
    return f"{n / MIB:.1f} MiB" if n < 10 * MIB else f"{n / MIB:.0f} MiB"


def before_check(run, limits):
    """(verdict, reason) of a run (a runs.Run) from its measurements alone; (None, "") when
    it ended with exit status 0 within every limit, and the checker decides. A limit is
    broken only past it: a run that uses exactly its CPU time or memory is within. A run
    over two limits gets the first of OL, ML, TL: the memory it held is certain, its time
    less so (a run stopped at the wall limit of a busy machine)."""
    if run.launch_error:
        return "FAIL", run.launch_error
    if run.killed == "output" or run.signal == "SIGXFSZ":
        return "OL", f"output over {mib(limits.output)}"
    if run.oom:
        return "ML", f"out of memory at {mib(limits.memory)} (killed by the kernel)"
    if run.killed == "memory" or run.memory > limits.memory:
        used, limit = mib(run.memory), mib(limits.memory)
        if used == limit:   # past the limit by less than the rounding shows
            used, limit = f"{run.memory // 1024} KiB", f"{limits.memory // 1024} KiB"
        return "ML", f"memory {used} over {limit}"
    if run.killed == "cpu" or run.cpu > limits.cpu or run.signal == "SIGXCPU":
        return "TL", f"CPU time over {seconds(limits.cpu)}"
    if run.killed == "wall":
        return "TL", (f"wall time over {seconds(limits.wall)} with {seconds(run.cpu)} of CPU, within the "
                      f"{seconds(limits.cpu)} limit (it waited, or the machine was busy)")
    if run.signal:
        return "RE", f"killed by {run.signal}"
    if run.exit:
        return "RE", f"exit status {run.exit}"
    return None, ""


def from_checker(check):
    """(verdict, reason) from the checker's run (a runs.Run): its exit status, or FAIL when
    it did not end by itself with a status it may give."""
    if check.launch_error:
        return "FAIL", f"the checker did not start: {check.launch_error}"
    if check.killed:
        return "FAIL", f"the checker was stopped ({check.killed} limit)"
    if check.signal:
        return "FAIL", f"the checker was killed by {check.signal}"
    verdict = CHECKER_STATUS.get(check.exit)
    if verdict is None:
        return "FAIL", f"the checker ended with exit status {check.exit}"
    return verdict, ""


def pair_summary(replies):
    """The verdict of a (solution, test) pair over its repeated runs: that of the run of
    median CPU time, with the median, the spread (least, most) and the largest memory."""
    ordered = sorted(replies, key=lambda r: r["run"].get("cpu", 0.0))
    middle = ordered[(len(ordered) - 1) // 2]
    times = [r["run"].get("cpu", 0.0) for r in ordered]
    return {"verdict": middle["verdict"], "time": statistics.median(times), "spread": [times[0], times[-1]],
            "wall": statistics.median(r["run"].get("wall", 0.0) for r in ordered),
            "wall_killed": middle["run"].get("killed") == "wall",
            "memory": max(r["run"].get("memory") or 0 for r in ordered),
            "verdicts": sorted({r["verdict"] for r in ordered}, key=VERDICTS.index)}


def tag_breaks(tag, verdict_of_test):
    """How the verdicts (test -> verdict) break the promise of `tag`, in words; empty when
    it holds. FAIL is the jury's fault and counts for no solution."""
    rule = problems.TAGS[tag]
    counted = {t: v for t, v in verdict_of_test.items() if v != "FAIL"}
    breaks = []
    for verdict in sorted(set(counted.values()) - rule.allowed, key=VERDICTS.index):
        tests = [t for t, v in counted.items() if v == verdict]
        breaks.append(f"{verdict} on {tests_text(tests)}")
    if rule.needed and counted and not set(counted.values()) & rule.needed:
        breaks.append(f"no {' or '.join(sorted(rule.needed, key=VERDICTS.index))} on any test")
    return breaks


def tests_text(tests):
    tests = sorted(tests)
    return ("test " if len(tests) == 1 else "tests ") + ", ".join(str(t) for t in tests)


def grid(x, resolution):
    """The smallest multiple of `resolution` at least x (and at least one step)."""
    return max(resolution, math.ceil(x / resolution - 1e-9) * resolution)


ACCEPTED_TAGS = {t for t, rule in problems.TAGS.items() if rule.allowed == {"OK"}}
TIME_TAGS = {"time-limit-exceeded", "time-limit-exceeded-or-memory-limit-exceeded"}


def propose(pairs, tags, limit_used, resolution=0.5):
    """The time limit to propose and its warnings. `pairs`: {(solution, test): summary};
    `tags`: solution -> tag (or None); `limit_used`: the CPU limit of the runs.
    {"limit", "slowest": [solution, test, seconds], "warnings": [text...]} or None when no
    solution that must be accepted passed a test."""
    accepted = [(s["time"], sol, test) for (sol, test), s in pairs.items()
                if tags.get(sol) in ACCEPTED_TAGS and s["verdict"] == "OK"]
    if not accepted:
        return None
    slowest = max(accepted)
    limit = grid(2 * slowest[0], resolution)
    warnings = []
    for sol in dict.fromkeys(sol for sol, _ in pairs):
        if tags.get(sol) not in TIME_TAGS:
            continue
        mine = {test: s for (other, test), s in pairs.items() if other == sol}
        if any(s["wall_killed"] and s["time"] < 0.1 * s["wall"] for s in mine.values()):
            continue   # it waits, using next to no CPU: out of time under any limit
        worst_test, worst = max(mine.items(), key=lambda kv: kv[1]["time"])
        if worst["time"] >= 1.5 * limit:
            continue
        if worst["verdict"] == "TL" and limit_used < 1.5 * limit:
            warnings.append(f"{sol}: stopped at the {seconds(limit_used)} limit, below 1.5 × {seconds(limit)}: "
                            f"run with --time-limit {1.5 * limit:g} to see whether it fails clearly")
        else:
            near = [t for t, s in mine.items() if s["time"] >= limit]
            warnings.append(f"sensitive to the time limit: {sol} ({tags[sol]}) would pass under 1.5 × "
                            f"{seconds(limit)}: slowest test {worst_test} at {seconds(worst['time'])}"
                            + (f" (failing only on {tests_text(near)})" if near else " (it passes every test)"))
    for line_limit, what in ((limit, "the proposed limit"), (limit_used, "the limit used")):
        crossing = {}
        for (sol, test), s in pairs.items():
            low, high = s["spread"]
            if low <= line_limit < high:
                crossing.setdefault(sol, []).append(test)
        for sol, tests in crossing.items():
            warnings.append(f"sensitive to the time limit: {sol} on {tests_text(tests)}: repeated runs fall "
                            f"on both sides of {what} ({seconds(line_limit)})")
        if limit == limit_used:
            break
    return {"limit": limit, "resolution": resolution, "slowest": [slowest[1], slowest[2], slowest[0]],
            "warnings": warnings}
