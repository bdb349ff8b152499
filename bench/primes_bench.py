#!/usr/bin/env python3
"""primesplit beside its baselines, and letterpair on a long word.

(a) T = 0: the prime table alone, beside odd_bit_sieve (fill and sieve an odd-only bit
    table, nothing else) and the 32-bit table of primesplit_plain.
(b) 250 queries l = r = 2147395599 and 250 with l = r near 2*10^9: a single number has no
    split prime, so every query runs its whole walk and scan.
(c) 10,000 random queries 1 <= l <= r <= 2*10^9.
(b) and (c) run beside primesplit_plain, the method written out with a 32-bit table and
trial division by every integer. Ratios are baseline / primesplit, measured in the same run.
(d) The worst kinds of query, 100,000 of each, r within 10^6 of 2^31 - 1 unless random,
    beside parse_only reading the same file (targets: at most 10x, 30x on random wide
    ranges): l = r; narrow ranges of width 1 to 1,000; l one above the largest prime not
    above r / 2 (that prime has only one multiple in the range, so the walk's second step
    fails after a whole prime search); random wide ranges 1 <= l <= r < 2^31.
"""
import os
import random
import sys

from bench import alternate, data_dir, measure, program, row, write_file

TOP = 2**31 - 1
WORST_KINDS = (("l = r", "equal"), ("width 1 to 1,000", "narrow"),
               ("l just above the largest prime <= r / 2", "above_half_prime"),
               ("random wide ranges", "wide"))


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


def worst_queries(kind, rng, count=100_000):
    queries = []
    for _ in range(count):
        r = TOP - rng.randrange(1_000_000)
        if kind == "equal":
            queries.append((r, r))
        elif kind == "narrow":
            queries.append((r - rng.randint(1, 1000), r))
        elif kind == "above_half_prime":
            p = r // 2
            while not is_prime(p):
                p -= 1
            queries.append((p + 1, r))
        else:
            queries.append(tuple(sorted((rng.randint(1, TOP), rng.randint(1, TOP)))))
    return queries


def print_queries(kind):
    """Writes one input to standard output: "zero", "single", "random" or a worst kind."""
    rng = random.Random(1)
    if kind in [k for _, k in WORST_KINDS]:
        queries = worst_queries(kind, rng)
    elif kind == "single":
        near = [2_000_000_000 - rng.randrange(1_000_000) for _ in range(250)]
        queries = [(2147395599, 2147395599)] * 250 + [(x, x) for x in near]
    elif kind == "random":
        queries = [sorted((rng.randint(1, 2 * 10**9), rng.randint(1, 2 * 10**9))) for _ in range(10_000)]
    else:
        queries = []
    sys.stdout.write(f"{len(queries)}\n" + "".join(f"{l} {r}\n" for l, r in queries))


def print_long_word(size):
    sys.stdout.buffer.write(b"Z" + b"\xe9q" * (size // 2) + b"Q\n")


def make(name, *what):
    # Inputs come from a child process: the harness's own memory shows in the peak of
    # every program it starts, so it stays small.
    return write_file(os.path.join(data_dir(), name), [sys.executable, __file__, "--make", *what])


def main():
    primesplit, plain = program("primesplit"), program("primesplit_plain")
    print("| case | program | median s | peak MiB | ratio |")
    print("|---|---|---|---|---|")

    zero = make("primes_t0.txt", "zero")
    ours, ours_mib = measure([primesplit], zero, runs=9)
    base, base_mib = measure([program("odd_bit_sieve")], zero, runs=9)
    wide, wide_mib = measure([plain], zero, runs=9)
    row("(a) T = 0", "odd_bit_sieve (baseline)", f"{base:.4f}", f"{base_mib:.1f}", "")
    row("(a) T = 0", "primesplit", f"{ours:.4f}", f"{ours_mib:.1f}", f"{ours / base:.2f}x the baseline")
    row("(a) T = 0", "primesplit_plain (32-bit table)", f"{wide:.4f}", f"{wide_mib:.1f}", f"{wide / base:.2f}x the baseline")

    for label, name, kind, runs in (
        ("(b) 500 single numbers", "primes_single.txt", "single", 5),
        ("(c) 10,000 random ranges", "primes_random_10000.txt", "random", 3),
    ):
        path = make(name, kind)
        base, base_mib = measure([plain], path, runs=runs)
        ours, ours_mib = measure([primesplit], path, runs=runs)
        row(label, "primesplit_plain (baseline)", f"{base:.3f}", f"{base_mib:.1f}", "")
        row(label, "primesplit", f"{ours:.3f}", f"{ours_mib:.1f}", f"{base / ours:.1f}x faster")

    print()
    print("| (d) 100,000 queries | primesplit median s | peak MiB | parse_only median s | ratio |")
    print("|---|---|---|---|---|")
    for label, kind in WORST_KINDS:
        path = make(f"primes_worst_{kind}.txt", kind)
        (ours, ours_mib), (base, _) = alternate([([primesplit], path), ([program("parse_only")], path)], 9)
        row(label, f"{ours:.4f}", f"{ours_mib:.1f}", f"{base:.4f}", f"{ours / base:.1f}")

    print()
    word = make("letterpair_8mib.txt", "word", str(8 << 20))
    t, mib = measure([program("letterpair")], word)
    row("letterpair, one 8 MiB word", "letterpair", f"{t:.4f}", f"{mib:.1f}", "")


if __name__ == "__main__":
    if sys.argv[1:2] == ["--make"]:
        if sys.argv[2] == "word":
            print_long_word(int(sys.argv[3]))
        else:
            print_queries(sys.argv[2])
    else:
        main()
