#!/usr/bin/env python3
"""primesplit beside its baselines, and letterpair on a long word.

(a) T = 0: the prime table alone, beside odd_bit_sieve (fill and sieve an odd-only bit
    table, nothing else) and the 32-bit table of primesplit_plain.
(b) 250 queries l = r = 2147395599 and 250 with l = r near 2*10^9: a single number has no
    split prime, so every query runs its whole walk and scan.
(c) 100,000 random queries 1 <= l <= r <= 2*10^9.
(b) and (c) run beside primesplit_plain, the method written out with a 32-bit table and
trial division by every integer. Ratios are baseline / primesplit, measured in the same run.
"""
import os
import random
import sys

from bench import data_dir, measure, program, row, write_file


def print_queries(kind):
    """Writes one input to standard output: "zero", "single" or "random"."""
    rng = random.Random(1)
    if kind == "single":
        near = [2_000_000_000 - rng.randrange(1_000_000) for _ in range(250)]
        queries = [(2147395599, 2147395599)] * 250 + [(x, x) for x in near]
    elif kind == "random":
        queries = [sorted((rng.randint(1, 2 * 10**9), rng.randint(1, 2 * 10**9))) for _ in range(100_000)]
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
        ("(c) 100,000 random ranges", "primes_random.txt", "random", 3),
    ):
        path = make(name, kind)
        base, base_mib = measure([plain], path, runs=runs)
        ours, ours_mib = measure([primesplit], path, runs=runs)
        row(label, "primesplit_plain (baseline)", f"{base:.3f}", f"{base_mib:.1f}", "")
        row(label, "primesplit", f"{ours:.3f}", f"{ours_mib:.1f}", f"{base / ours:.1f}x faster")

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
