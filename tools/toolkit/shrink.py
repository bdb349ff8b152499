"""Shrinking a failing stress test to a locally minimal one: candidates from the problem's
steps (shrinkers.py) that are smaller in its order are tried, `jobs` at a time, and the
first that still fails the same way (and passes the validator: the `keep` callback says)
replaces the test. After a cut (fewer parts: the order's first item) the scan starts over;
after a smaller number it goes on from the first step of that number's group (its boldest).
It ends when a whole round keeps none, so that no single step from the result still fails.
Deterministic programs give the same result for any `jobs`. Verified by
tools/tests/shrink_test.py and tools/tests/stress_test.py."""
import concurrent.futures as futures
import dataclasses
import time

from .errors import tool_name
from .progress import Progress
from .verdicts import Verdict


@dataclasses.dataclass
class Shrunk:
    """Where shrinking ended: the test, its text and verdict, and what it took."""
    test: object
    text: bytes
    verdict: Verdict
    steps: int          # candidates kept
    tried: int          # candidates run
    minimal: bool       # False when the time ran out first


def candidates(problem, test, text, seen):
    """The step candidates of `test` smaller than it and not yet tried, as (test, text,
    group number)."""
    bound = (problem.order(test), len(text))
    found, texts = [], set()
    for group, steps in enumerate(problem.steps(test)):
        for c in steps:
            t = problem.format(c)
            if t not in seen and t not in texts and (problem.order(c), len(t)) < bound:
                texts.add(t)
                found.append((c, t, group))
    return found


def shrink(problem, text, verdict, keep, jobs, seconds):
    """The smallest test reached from `text` (which fails as `verdict` says): `keep(text)`
    returns the candidate's verdict when it fails the same way and is valid, else None."""
    test = problem.parse(text)
    seen = {text}   # texts that need no further try: this one and those that were not kept
    steps = tried = group = 0
    deadline = time.monotonic() + seconds
    progress = Progress()
    with futures.ThreadPoolExecutor(jobs) as pool:
        while True:
            found = candidates(problem, test, text, seen)
            at = next((k for k, c in enumerate(found) if c[2] >= group), 0)
            order = found[at:] + found[:at]
            kept = None
            for first in range(0, len(order), jobs):
                if time.monotonic() >= deadline:
                    progress.clear()
                    return Shrunk(test, text, verdict, steps, tried, False)
                batch = order[first:first + jobs]
                tried += len(batch)
                for (c, t, g), v in zip(batch, pool.map(lambda c: keep(c[1]), batch)):
                    if v is None:
                        seen.add(t)
                    elif kept is None:
                        kept = (c, t, v, g)
                if kept:
                    break
                progress.update(f"{tool_name()}: shrinking: {problem.describe(test)} after {steps} steps, "
                                f"{tried} candidates tried")
            if kept is None:
                progress.clear()
                return Shrunk(test, text, verdict, steps, tried, True)
            fewer_parts = problem.order(kept[0])[0] < problem.order(test)[0]
            test, text, verdict, group = kept
            group = 0 if fewer_parts else group
            steps += 1
