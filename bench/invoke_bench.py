#!/usr/bin/env python3
"""The overhead of tools/invoke per run (target: at most 5 ms on top of the programs' own
time), against a bare fork/exec/wait loop (spawn_loop), side by side in alternating rounds.

The toy problem of the tool's tests (tools/tests/invoke/sum, solution and checker from
BUILD/test-fixtures) on COUNT tiny tests: the bare loop runs the solution COUNT times and
the checker COUNT times; the tool runs COUNT + 1 tests and 1 test (--no-cache, --jobs 1),
and the difference over COUNT is its time per run, free of its start-up. Once per isolation:
bubblewrap and cgroups (what the machine has), cgroups only, neither. Wall time, and the
CPU time of all the processes (less sensitive to a busy machine). Prints a markdown table
of medians.
"""
import os
import resource
import statistics
import subprocess
import sys
import time

from bench import ROOT, build_dir, data_dir, program, row

INVOKE = os.path.join(ROOT, "tools", "invoke")
PROBLEMS = os.path.join(ROOT, "tools", "tests", "invoke")
COUNT = 100
ROUNDS = 7
ISOLATIONS = [("box + cgroups", []), ("cgroups", ["--no-sandbox"]), ("neither", ["--no-sandbox", "--no-cgroup"])]


def fixture(name):
    path = os.path.join(build_dir(), "test-fixtures", name)
    if not os.path.exists(path):
        sys.exit(f"bench: {name} is not built (the tests' fixtures, BUILD/test-fixtures); build with tests on")
    return path


def tests():
    """COUNT + 1 tests of one number each, and a folder with only the first."""
    folder = os.path.join(data_dir(), "invoke")
    many, one = os.path.join(folder, "many"), os.path.join(folder, "one")
    for sub in (many, one):
        os.makedirs(sub, exist_ok=True)
    for k in range(1, COUNT + 2):
        for sub in (many, one) if k == 1 else (many,):
            with open(os.path.join(sub, f"{k:03d}"), "w") as f:
                f.write(f"1\n{k}\n")
            with open(os.path.join(sub, f"{k:03d}.a"), "w") as f:
                f.write(f"{k}\n")
    return many, one


def seconds_of(argv):
    """(wall seconds, CPU seconds of the process and its children, standard output)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    started = time.perf_counter()
    done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    took = time.perf_counter() - started
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if done.returncode != 0:
        sys.exit(f"bench: {' '.join(argv)} ended with status {done.returncode}:\n{done.stderr}")
    cpu = after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime
    return took, cpu, done.stdout


def main():
    solution, checker = fixture("invoke_adversary"), fixture("invoke_check")
    loop = program("spawn_loop")
    many, one = tests()
    first = os.path.join(many, "001")
    bare = [loop, str(COUNT), first, "--", solution, "sum"]
    bare_checker = [loop, str(COUNT), "/dev/null", "--", checker, first, first + ".a", first + ".a"]

    def tool(folder, isolation):
        return [sys.executable, INVOKE, "sum", "--problems", PROBLEMS, "--bin", os.path.dirname(solution),
                "--tests", folder, "invoke_adversary sum", "--no-cache", "--jobs", "1", *isolation]

    samples = {}
    for k in range(ROUNDS + 1):   # the first round warms up and is not counted
        found = {}
        for name, argv in (("bare", bare), ("checker", bare_checker)):
            wall, cpu, _ = seconds_of(argv)
            found[name] = (wall / COUNT, cpu / COUNT)
        for name, isolation in ISOLATIONS:
            whole, start_up = seconds_of(tool(many, isolation)), seconds_of(tool(one, isolation))
            found[name] = ((whole[0] - start_up[0]) / COUNT, (whole[1] - start_up[1]) / COUNT)
        for key, value in found.items():
            if k:
                samples.setdefault(key, []).append(value)
    median = {key: [statistics.median(v[i] for v in values) for i in (0, 1)] for key, values in samples.items()}
    ms = lambda s: f"{s * 1000:.1f}"   # noqa: E731
    base = [median["bare"][i] + median["checker"][i] for i in (0, 1)]
    print(f"Per run, medians of {ROUNDS} rounds of {COUNT} runs. Bare loop: the solution "
          f"{ms(median['bare'][0])} ms, the checker {ms(median['checker'][0])} ms (wall); "
          f"both {ms(base[1])} ms of CPU.\n")
    print("| isolation | tool ms per run | bare solution + checker ms | overhead ms | ratio | "
          "tool CPU ms per run | overhead CPU ms |")
    print("|---|---|---|---|---|---|---|")
    for name, _ in ISOLATIONS:
        wall, cpu = median[name]
        row(name, ms(wall), ms(base[0]), ms(wall - base[0]), f"{wall / base[0]:.2f}x", ms(cpu), ms(cpu - base[1]))


if __name__ == "__main__":
    main()
