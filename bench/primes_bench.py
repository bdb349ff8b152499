#!/usr/bin/env python3
"""primesplit and letterpair beside their baselines, by each process's own CPU time
(user + system), the programs alternating, medians; ratios in the same run.

(a) The prime table: a run whose queries reach every part of the table (l = 0 and r at
    every 10^5 up to 10^7) beside primesieve_fill (the sieve library filling a vector
    with every prime up to 10^7; target: at most 1.5x); a run of one tiny query (1 4) and
    a run with T = 0 beside parse_only on the same file (target: under 1 ms).
(b) 500 single numbers and (c) 10,000 random ranges, beside primesplit_plain (the method
    written out with a 32-bit table and trial division by every integer).
(d) 100,000 queries of each kind, beside parse_only reading the same file (target: at most
    10x), r within 10^6 of 2^31 - 1 unless said otherwise: the kinds in KINDS.
(e) letterpair on one 64 MiB word holding Q and q but no Z or z, beside parse_only
    (target: at most 1.5x); and on a word of 10^7 bytes through a pipe from cat, beside
    parse_only through the same pipe (target: at most 2x).
"""
import os
import random
from math import isqrt
import sys

from bench import alternate_cpu, data_dir, program, row, write_file

TOP = 2**31 - 1
TABLE = 10_000_000
KINDS = (
    ("l = r", "equal"),
    ("width 1 to 1,000", "narrow"),
    ("width 2⌊√r⌋ − d, d ≤ 2,000 (below the narrow limit)", "below_narrow"),
    ("width 2⌊√r⌋ + d, d ≤ 20 (just past it)", "past_narrow"),
    ("width 2⌊√r⌋ + d, d ≤ 2,000", "past_narrow_2000"),
    ("width c·√r, c from 2 to 12 (across the walk's start)", "crossover"),
    ("l just above the largest prime ≤ r / 2", "above_half_prime"),
    ("r at the end of a prime gap ≥ 200, l ≤ 0", "gap_end"),
    ("r = 2·(q − 1), l = p + 1 for a gap p … q ≥ 200", "gap_reject"),
    ("l ≤ 0, random r", "zero_random"),
    ("random wide ranges", "wide"),
)


def is_prime(n):
    """Deterministic Miller-Rabin for n < 4,759,123,141 (bases 2, 7, 61)."""
    if n < 2:
        return False
    for p in (2, 3, 5, 7, 11, 13, 61):
        if n % p == 0:
            return n == p
    d, s = n - 1, 0
    while d % 2 == 0:
        d, s = d // 2, s + 1
    for a in (2, 7, 61):
        x = pow(a, d, n)
        if x in (1, n - 1):
            continue
        for _ in range(s - 1):
            x = x * x % n
            if x == n - 1:
                break
        else:
            return False
    return True


def gaps():
    """Consecutive primes p < q above the table with q - p >= 200 (from prime_gaps)."""
    path = write_file(os.path.join(data_dir(), "prime_gaps_200.txt"),
                      [program("prime_gaps"), str(TABLE), str(TOP), "200"])
    with open(path) as f:
        return [tuple(map(int, line.split())) for line in f]


def width_query(rng, width):
    r = TOP - rng.randrange(1_000_000)
    return (r - width(r), r)


def kind_queries(kind, rng, count=100_000):
    if kind in ("gap_end", "gap_reject"):
        pairs = gaps()
        if kind == "gap_reject":
            pairs = [(p, q) for p, q in pairs if 2 * (q - 1) <= TOP]
        out = []
        for _ in range(count):
            p, q = rng.choice(pairs)
            out.append((-rng.randrange(1000), q - 1) if kind == "gap_end" else (p + 1, 2 * (q - 1)))
        return out
    if kind == "zero_random":
        return [(-rng.randrange(1000), rng.randint(2, TOP)) for _ in range(count)]
    if kind == "wide":
        return [tuple(sorted((rng.randint(1, TOP), rng.randint(1, TOP)))) for _ in range(count)]
    widths = {
        "equal": lambda r: 0,
        "narrow": lambda r: rng.randint(1, 1000),
        "below_narrow": lambda r: 2 * isqrt(r) - rng.randint(0, 2000),
        "past_narrow": lambda r: 2 * isqrt(r) + rng.randint(1, 20),
        "past_narrow_2000": lambda r: 2 * isqrt(r) + rng.randint(1, 2000),
        "crossover": lambda r: int(isqrt(r) * rng.uniform(2, 12)),
    }
    if kind in widths:
        return [width_query(rng, widths[kind]) for _ in range(count)]
    out = []  # above_half_prime
    for _ in range(count):
        r = TOP - rng.randrange(1_000_000)
        p = r // 2
        while not is_prime(p):
            p -= 1
        out.append((p + 1, r))
    return out


def print_queries(kind):
    """Writes one input to standard output."""
    rng = random.Random(1)
    if kind == "zero":
        queries = []
    elif kind == "tiny":
        queries = [(1, 4)]
    elif kind == "table":
        queries = [(0, r) for r in range(100_000, TABLE + 1, 100_000)]
    elif kind == "single":
        near = [2_000_000_000 - rng.randrange(1_000_000) for _ in range(250)]
        queries = [(2147395599, 2147395599)] * 250 + [(x, x) for x in near]
    elif kind == "random":
        queries = [sorted((rng.randint(1, 2 * 10**9), rng.randint(1, 2 * 10**9))) for _ in range(10_000)]
    else:
        queries = kind_queries(kind, rng)
    sys.stdout.write(f"{len(queries)}\n" + "".join(f"{l} {r}\n" for l, r in queries))


def print_long_word(size):
    """One word with Q and q but no Z or z: every scan runs to its end."""
    chunk = (b"Quiet-quality-\xe9" * 4096)[:65536]
    sys.stdout.buffer.write((chunk * (size // len(chunk) + 1))[:size] + b"\n")


def make(name, *what):
    # Inputs come from a child process: the harness's own memory shows in the peak of
    # every program it starts, so it stays small.
    return write_file(os.path.join(data_dir(), name), [sys.executable, __file__, "--make", *what])


def ms(seconds):
    return f"{seconds * 1000:.2f}"


def main():
    primesplit, parse_only = program("primesplit"), program("parse_only")
    print("| (a) run | primesplit ms | baseline | baseline ms | ratio |")
    print("|---|---|---|---|---|")
    table = make("primes_table.txt", "table")
    ours, base = alternate_cpu([([primesplit], table), ([program("primesieve_fill")], None)], 11)
    row("every part of the table (100 queries 0 r)", ms(ours), "primesieve_fill", ms(base), f"{ours / base:.2f}")
    for label, kind in (("one tiny query (1 4)", "tiny"), ("T = 0", "zero")):
        path = make(f"primes_{kind}.txt", kind)
        ours, base = alternate_cpu([([primesplit], path), ([parse_only], path)], 11)
        row(label, ms(ours), "parse_only", ms(base), f"{ours / base:.2f}")

    print()
    print("| case | primesplit_plain ms | primesplit ms | primesplit faster by |")
    print("|---|---|---|---|")
    plain = program("primesplit_plain")
    for label, name, kind in (("(b) 500 single numbers", "primes_single.txt", "single"),
                              ("(c) 10,000 random ranges", "primes_random_10000.txt", "random")):
        path = make(name, kind)
        base, ours = alternate_cpu([([plain], path), ([primesplit], path)], 3)
        row(label, ms(base), ms(ours), f"{base / ours:.0f}x")

    print()
    print("| (d) 100,000 queries | primesplit ms | parse_only ms | ratio | per query µs |")
    print("|---|---|---|---|---|")
    for label, kind in KINDS:
        path = make(f"primes_kind_{kind}.txt", kind)
        ours, base = alternate_cpu([([primesplit], path), ([parse_only], path)], 9)
        row(label, ms(ours), ms(base), f"{ours / base:.1f}", f"{(ours - base) / 100_000 * 1e6:.2f}")

    print()
    print("| (e) run | letterpair ms | parse_only ms | ratio |")
    print("|---|---|---|---|")
    word = make("letterpair_64mib.txt", "word", str(64 << 20))
    ours, base = alternate_cpu([([program("letterpair")], word), ([parse_only], word)], 9)
    row("one 64 MiB word, Q and q but no Z or z", ms(ours), ms(base), f"{ours / base:.2f}")
    word = make("letterpair_10e7.txt", "word", str(10**7))
    ours, base = alternate_cpu([([program("letterpair")], word), ([parse_only], word)], 9, piped=True)
    row("one word of 10^7 bytes through a pipe", ms(ours), ms(base), f"{ours / base:.2f}")


if __name__ == "__main__":
    if sys.argv[1:2] == ["--make"]:
        if sys.argv[2] == "word":
            print_long_word(int(sys.argv[3]))
        else:
            print_queries(sys.argv[2])
    else:
        main()
