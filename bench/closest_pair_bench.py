#!/usr/bin/env python3
"""Closest pair: bichrome_grid against the parse-only baseline, side by side in one run,
on generated instances (kept in BUILD/bench-data). Prints a markdown table: median wall
seconds over 5 runs, the ratio to parse-only on the same file, and peak resident MiB.

The crowded instances make the grid scan whole cells, so they run once each and are
skipped with a note when a run passes CROWDED_CAP seconds."""
import os
import random
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench  # noqa: E402

SPAN = 10**8
CROWDED_CAP = 30.0


def write_instance(name):
    """The instance file, generated once by a child process: a benchmark process that had
    held the points would pass its own resident size on to every measured child."""
    path = os.path.join(bench.data_dir(), name + ".in")
    if not os.path.exists(path):
        subprocess.run([sys.executable, os.path.abspath(__file__), "--generate", name, path], check=True)
    return path


def generate(name, path):
    make = next(make for _, n, make, _ in INSTANCES if n == name)
    first, second = make(random.Random(name))
    with open(path + ".tmp", "w") as out:
        out.write(f"{len(first)} {len(second)}\n")
        out.write("".join(f"{x} {y}\n" for x, y in first))
        out.write("".join(f"{x} {y}\n" for x, y in second))
    os.replace(path + ".tmp", path)


def uniform(rng, n):
    return [(rng.randint(-SPAN, SPAN), rng.randint(-SPAN, SPAN)) for _ in range(n)]


def two_lines(rng, n):
    # x interleaved along both lines: first set on even, second on odd multiples of 1000.
    xs = range(-SPAN, -SPAN + 2000 * n, 2000)
    return [(x, 0) for x in xs], [(x + 1000, 10**6) for x in xs]


def box(rng, n, x0, y0):
    return [(x0 + rng.randint(0, 999), y0 + rng.randint(0, 999)) for _ in range(n)]


def crowded_near(rng, n):
    first = uniform(rng, n)
    x, y = first[0]
    return first, box(rng, n, x + 1, y + 1)


def crowded_far(rng, n):
    return uniform(rng, n), box(rng, n, 5 * SPAN, 5 * SPAN)


INSTANCES = [
    # name, generator, crowded
    ("uniform 100k + 100k", "uniform_100k", lambda r: (uniform(r, 100_000), uniform(r, 100_000)), False),
    ("uniform 1M + 1M", "uniform_1m", lambda r: (uniform(r, 1_000_000), uniform(r, 1_000_000)), False),
    ("two lines 100k + 100k", "two_lines_100k", lambda r: two_lines(r, 100_000), False),
    ("crowded-near 100k + 100k", "crowded_near_100k", lambda r: crowded_near(r, 100_000), True),
    ("crowded-far 100k + 100k", "crowded_far_100k", lambda r: crowded_far(r, 100_000), True),
]


def timed_once(argv, path, cap):
    """One run under a wall-clock cap: (seconds, peak MiB), or None when the cap was reached."""
    with open(path, "rb") as stdin:
        started = time.perf_counter()
        proc = subprocess.Popen(argv, stdin=stdin, stdout=subprocess.DEVNULL)
        while True:
            pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
            elapsed = time.perf_counter() - started
            if pid:
                break
            if elapsed > cap:
                proc.kill()
                os.wait4(proc.pid, 0)
                return None
            time.sleep(0.005)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"bench: {' '.join(argv)} failed on {path}")
    return elapsed, usage.ru_maxrss / 1024.0


def main():
    grid = bench.program("bichrome_grid")
    parse = bench.program("parse_only")
    print("| instance | parse-only s | bichrome_grid s | ratio | peak MiB |")
    print("|---|---|---|---|---|")
    for label, name, _, crowded in INSTANCES:
        path = write_instance(name)
        parse_s, _ = bench.measure([parse], path)
        if crowded:
            once = timed_once([grid], path, CROWDED_CAP)
            if once is None:
                bench.row(label, f"{parse_s:.4f}", f"> {CROWDED_CAP:.0f} (skipped)", "-", "-")
                continue
            seconds, peak = once
            bench.row(label, f"{parse_s:.4f}", f"{seconds:.3f} (1 run)", f"{seconds / parse_s:.0f}x", f"{peak:.0f}")
            continue
        grid_s, peak = bench.measure([grid], path)
        bench.row(label, f"{parse_s:.4f}", f"{grid_s:.4f}", f"{grid_s / parse_s:.1f}x", f"{peak:.0f}")


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--generate":
        generate(sys.argv[2], sys.argv[3])
    else:
        main()
