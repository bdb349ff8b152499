#!/usr/bin/env python3
"""Closest pair: bichrome_grid beside the parse-only baseline and, when it is built
(needs libnanoflann-dev), the KD-tree baseline (tree on the first set, second-set queries
in Z-order bounded by the best so far), side by side on generated instances (kept in
BUILD/bench-data), at 100k + 100k and 1M + 1M points: uniform and crowded shapes, the
generator's gadgets, and the attack families of oracles/families.h (written by
family_gen). Prints a markdown table: median wall seconds over 7 rounds in which the
programs run in turn, the grid's ratios to both baselines on the same file, and both
solvers' peak resident MiB; then, on every instance where the plain grid ends in
reasonable time, whether the grid returns exactly its pair (grid_check).
bench/closest_pair_bench.py NAME... times only the named instances.
bench/closest_pair_bench.py --growth counts the grid's instructions (callgrind) on the
ring families at 50k, 200k and 800k points per set, beside parse_only's, and prints the
growth exponent between sizes."""
import math
import os
import random
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench  # noqa: E402

SPAN = 10**8


def uniform(rng, n, span=SPAN):
    return [(rng.randint(-span, span), rng.randint(-span, span)) for _ in range(n)]


def two_lines(rng, n):
    # x interleaved along both lines: first set on even, second on odd multiples of 1000.
    xs = range(-1000 * n, 1000 * n, 2000)
    return [(x, 0) for x in xs], [(x + 1000, 10**6) for x in xs]


def box(rng, n, x0, y0):
    return [(x0 + rng.randint(0, 999), y0 + rng.randint(0, 999)) for _ in range(n)]


def crowded_near(rng, n):
    first = uniform(rng, n)
    x, y = first[0]
    return first, box(rng, n, x + 1, y + 1)


def crowded_far(rng, n):
    return uniform(rng, n), box(rng, n, 5 * SPAN, 5 * SPAN)


SIZES = [("100k", 100_000), ("1M", 1_000_000)]
FAMILIES = ["every_round_improves", "flood", "line_and_outlier", "lines_at_an_angle", "rings", "spiral", "parabolas",
            "tied_minimum", "caterpillar", "caterpillar_late_tie", "lines_10_apart", "power_of_two_lattice",
            "lattice_centres", "late_wide", "ring", "ring_late_trio"]



def python_shapes(n):
    """The shapes written by this script, n points per set: (label, name, make)."""
    return [
        ("uniform", "uniform", lambda r: (uniform(r, n), uniform(r, n))),
        ("two lines", "two_lines", lambda r: two_lines(r, n)),
        ("crowded-near", "crowded_near", lambda r: crowded_near(r, n)),
        ("crowded-far", "crowded_far", lambda r: crowded_far(r, n)),
    ]


INSTANCES = [
    (f"{label} {tag} + {tag}", f"{name}_{tag.lower()}", make)
    for tag, n in SIZES for label, name, make in python_shapes(n)
] + [
    ("[0, 1000]² 200k + 200k", "small_square_200k", lambda r: (box(r, 200_000, 0, 0), box(r, 200_000, 0, 0))),
    ("[0, 1000]² 1M + 1M", "small_square_1m", lambda r: (box(r, 1_000_000, 0, 0), box(r, 1_000_000, 0, 0))),
    # The two gadget kinds of bichrome_gen (seed 5489), written by the program itself.
    ("bichrome_gen antimanhattan", "gen_antimanhattan_5489", "antimanhattan"),
    ("bichrome_gen antimanhattan2", "gen_antimanhattan2_5489", "antimanhattan2"),
] + [
    (f"{name.replace('_', ' ')} {tag} + {tag}", f"family_{name}_{tag.lower()}", ("family", name, n))
    for name in FAMILIES for tag, n in SIZES
] + [
    ("ring late trio 50k + 50k", "family_ring_late_trio_50k", ("family", "ring_late_trio", 50_000)),
]

# The plain grid re-files every point in every round of the first family, and searches the
# whole ring from every crowd point in the ring families: hours at these sizes (the unit
# tests compare the pair on them at small sizes).
UNCHECKED = {f"family_{name}_{tag}" for name in ("every_round_improves", "ring", "ring_late_trio")
             for tag in ("50k", "100k", "1m")}
# Every KD-tree query from the crowd searches nearly the whole ring (or, in rings 1M, a
# crowded cell of copies): minutes to hours a run at these sizes.
NO_KDTREE = {"family_ring_100k", "family_ring_1m", "family_rings_1m"}
GROWTH_SIZES = (50_000, 200_000, 800_000)


def write_instance(name):
    """The instance file, generated once by a child process: a benchmark process that had
    held the points would pass its own resident size on to every measured child."""
    path = os.path.join(bench.data_dir(), name + ".in")
    make = next(make for _, n, make in INSTANCES if n == name)
    if isinstance(make, str):
        return bench.write_file(path, [bench.program("bichrome_gen"), make])
    if isinstance(make, tuple):
        return bench.write_file(path, [bench.program("family_gen"), make[1], str(make[2])])
    if not os.path.exists(path):
        subprocess.run([sys.executable, os.path.abspath(__file__), "--generate", name, path], check=True)
    return path


def generate(name, path):
    make = next(make for _, n, make in INSTANCES if n == name)
    first, second = make(random.Random(name))
    with open(path + ".tmp", "w") as out:
        out.write(f"{len(first)} {len(second)}\n")
        out.write("".join(f"{x} {y}\n" for x, y in first))
        out.write("".join(f"{x} {y}\n" for x, y in second))
    os.replace(path + ".tmp", path)


def main():
    grid = bench.program("bichrome_grid")
    parse = bench.program("parse_only")
    kdtree_path = os.path.join(bench.build_dir(), "bench", "kdtree_nearest")
    kdtree = kdtree_path if os.path.exists(kdtree_path) else None
    chosen = [i for i in INSTANCES if len(sys.argv) == 1 or i[1] in sys.argv[1:]]
    print("| instance | parse-only s | KD-tree s | bichrome_grid s | ÷ parse-only | ÷ KD-tree | peak MiB | KD-tree MiB |")
    print("|---|---|---|---|---|---|---|---|")
    for label, name, _ in chosen:
        path = write_instance(name)
        with_kdtree = kdtree and name not in NO_KDTREE
        programs = [[parse], [grid]] + ([[kdtree]] if with_kdtree else [])
        results = bench.alternate([(argv, path) for argv in programs])
        (parse_s, _), (grid_s, peak) = results[0], results[1]
        kd_s, kd_peak = results[2] if with_kdtree else (None, None)
        kd_label = f"{kd_s:.4f}" if kd_s else "not run" if kdtree else "not built"
        bench.row(label, f"{parse_s:.4f}", kd_label, f"{grid_s:.4f}",
                  f"{grid_s / parse_s:.1f}x", f"{grid_s / kd_s:.2f}x" if kd_s else "-", f"{peak:.1f}",
                  f"{kd_peak:.1f}" if kd_peak else "-")
    # Every timed instance: the grid's pair must be the plain grid's, indices included.
    paths = [os.path.join(bench.data_dir(), name + ".in") for _, name, _ in chosen if name not in UNCHECKED]
    check = subprocess.run([bench.program("grid_check")] + paths, capture_output=True, text=True)
    print()
    print(check.stdout, end="")
    if check.returncode != 0:
        sys.exit("bench: bichrome_grid's pair differs from the plain grid's")


def instructions(argv, path):
    """The instructions that one run executes, counted by callgrind."""
    out = os.path.join(bench.data_dir(), "callgrind.out")
    with open(path, "rb") as stdin:
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"] + argv, stdin=stdin,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    with open(out) as counts:
        total = next(int(line.split()[1]) for line in counts if line.startswith("summary:"))
    os.remove(out)
    return total


def growth():
    grid, parse = bench.program("bichrome_grid"), bench.program("parse_only")
    print("| family | points per set | bichrome_grid instructions | parse_only instructions | ratio | growth |")
    print("|---|---|---|---|---|---|")
    for family in ("ring", "ring_late_trio"):
        before = None
        for n in GROWTH_SIZES:
            path = bench.write_file(os.path.join(bench.data_dir(), f"family_{family}_{n}.in"),
                                    [bench.program("family_gen"), family, str(n)])
            ours, base = instructions([grid], path), instructions([parse], path)
            exponent = f"n^{math.log(ours / before[1]) / math.log(n / before[0]):.2f}" if before else ""
            bench.row(family.replace("_", " "), f"{n:,}", f"{ours:,}", f"{base:,}", f"{ours / base:.1f}x", exponent)
            before = (n, ours)


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--generate":
        generate(sys.argv[2], sys.argv[3])
    elif sys.argv[1:] == ["--growth"]:
        growth()
    else:
        main()
