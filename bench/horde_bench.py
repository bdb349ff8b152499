#!/usr/bin/env python3
"""horde_solver and horde_maker beside their baselines, measured side by side in one run.

horde_solver reads each file in turn with parse_only (reads the same numbers, nothing
else) and horde_multiset (the sweep over std::multiset, read by stream extraction):
- 10 tests and 1 test of 200,000 heroes (horde_maker, values up to 10^9, 10^6, 1000);
- 200,000 tests of 1 hero and 200,000 tests of 2 heroes, values near the limits: the cost
  that every test pays whatever its size;
- 1 test of 400,000 heroes near the limits (hp up to 10^9, dmg up to 5,000, the largest
  that keeps the dmg total in 32 bits).
Targets: at most 4x parse_only on 200,000 tests of 2 heroes and on the 400,000-hero test,
never slower than horde_multiset. horde_maker writes the 10-test file beside write_lines
writing the same file with the same per-line flushes (target: at most 2x).
Then the size scan, by CPU time (user + system): files of about 10^6 heroes in tests of n
heroes each, n from 1 to 4,097, with single-digit values or values near the limits, and
horde_maker -mmhp 500 -mhhp 9 -mhdmg 9 -tests 10000 -sum_n 2000000, beside parse_only
(target: at most 4x on every one).
Then the limits, by CPU time beside parse_only (target: at most 8x) with the peak memory
(target: at most 256 MiB, the problem's limit): one test of 10^7 heroes (the file's
limit), hp up to 2^24 - 1 and every dmg 1 but one of 256 (hp and dmg no longer fit 32
bits together) or of 255 (they do); 76 tests of 131,071 heroes and of 131,072, values
near the limits.
Prints markdown tables of medians; ratios are to the baselines' medians in the same run.
"""
import os
import random
import subprocess
import sys

from bench import alternate, alternate_cpu, data_dir, program, row, run_once, write_file

OPTIONS = ["-mmhp", "1000000000", "-mhhp", "1000000", "-mhdmg", "1000"]
TEN_TESTS = OPTIONS + ["-tests", "10", "-sum_n", "200000"]
ONE_TEST = OPTIONS + ["-tests", "1", "-sum_n", "200000"]
LARGE_TEST = ["-mmhp", "1000000000", "-mhhp", "1000000000", "-mhdmg", "5000", "-tests", "1", "-sum_n", "400000"]
RUNS = 11
SCAN_SIZES = (1, 2, 3, 5, 8, 13, 24, 40, 64, 65, 100, 160, 255, 256, 257, 400, 700, 1024, 2048, 4096, 4097)
SCAN_HEROES = 1_000_000
DIGITS = ["-mmhp", "500", "-mhhp", "9", "-mhdmg", "9", "-tests", "10000", "-sum_n", "2000000"]


def print_tiny_tests(n, tests=200_000):
    """`tests` tests of n heroes each, values near the limits: H and hp up to 2^30 (so
    H + hp - 1 stays in 32 bits), dmg up to 2^30 / n; dmg log-uniform, so that answers
    1, 2 and -1 all occur."""
    rng = random.Random(n)
    out = [f"{tests}\n"]
    top = 1 << 30
    for _ in range(tests):
        H = rng.randint(top // 2, top)
        hp = [rng.randint(1, top) for _ in range(n)]
        dmg = [max(1, int(2 ** rng.uniform(0, 30)) // n) for _ in range(n)]
        out.append(f"{H} {n}\n{' '.join(map(str, hp))}\n{' '.join(map(str, dmg))}\n")
    sys.stdout.write("".join(out))


def print_scan_tests(n, values):
    """About SCAN_HEROES heroes in tests of n each. "digits": hp and dmg from 1 to 9, H up
    to 9 * 9 * n (answers from 1 to -1); "limits": H and hp up to 2^30, dmg log-uniform up
    to 2^30 / n, as in print_tiny_tests."""
    rng = random.Random(n * 7 + len(values))
    tests = max(1, SCAN_HEROES // n)
    out = [f"{tests}\n"]
    top = 1 << 30
    for _ in range(tests):
        if values == "digits":
            H = rng.randint(1, 81 * n)
            hp = rng.choices("123456789", k=n)
            dmg = rng.choices("123456789", k=n)
        else:
            H = rng.randint(top // 2, top)
            hp = [str(rng.randint(1, top)) for _ in range(n)]
            dmg = [str(max(1, int(2 ** rng.uniform(0, 30)) // n)) for _ in range(n)]
        out.append(f"{H} {n}\n{' '.join(hp)}\n{' '.join(dmg)}\n")
    sys.stdout.write("".join(out))


def make_scan(n, values):
    name = os.path.join(data_dir(), f"horde_scan_{values}_{n}.txt")
    return write_file(name, [sys.executable, __file__, "--make-scan", str(n), values])


def size_scan(solver, parse_only):
    print()
    print("| heroes a test | values | horde_solver ms | parse_only ms | ratio |")
    print("|---|---|---|---|---|")
    worst = (0.0, "")
    for values in ("digits", "limits"):
        for n in SCAN_SIZES:
            path = make_scan(n, values)
            ours, base = alternate_cpu([([solver], path), ([parse_only], path)], 7)
            row(n, values, f"{ours * 1000:.1f}", f"{base * 1000:.1f}", f"{ours / base:.2f}")
            worst = max(worst, (ours / base, f"{n} heroes, {values}"))
    digits = write_file(os.path.join(data_dir(), "horde_digits_10000_tests.txt"), [program("horde_maker")] + DIGITS)
    ours, base = alternate_cpu([([solver], digits), ([parse_only], digits)], 7)
    row("horde_maker " + " ".join(DIGITS), "", f"{ours * 1000:.1f}", f"{base * 1000:.1f}", f"{ours / base:.2f}")
    worst = max(worst, (ours / base, "horde_maker, single digits"))
    print(f"\nWorst ratio of the scan: {worst[0]:.2f} ({worst[1]}).")


def print_hero_limit_test(big_dmg):
    """One test of 10^7 heroes: H = 10^9, hp up to 2^24 - 1, every dmg 1 but one."""
    rng = random.Random(10)
    n = 10**7
    hp = [str(rng.randint(1, (1 << 24) - 1)) for _ in range(n)]
    dmg = ["1"] * n
    dmg[rng.randrange(n)] = str(big_dmg)
    sys.stdout.write(f"1\n1000000000 {n}\n{' '.join(hp)}\n{' '.join(dmg)}\n")


def limits(solver, parse_only):
    print()
    print("| input | horde_solver ms | parse_only ms | ratio | peak MiB |")
    print("|---|---|---|---|---|")
    files = [(f"1 test of 10^7 heroes, one dmg of {d}",
              write_file(os.path.join(data_dir(), f"horde_10e7_heroes_dmg_{d}.txt"),
                         [sys.executable, __file__, "--make-limit", str(d)])) for d in (256, 255)]
    files += [(f"76 tests of {n:,} heroes", write_file(os.path.join(data_dir(), f"horde_76_tests_of_{n}.txt"),
                                                       [sys.executable, __file__, "--make-tests", str(n), "76"]))
              for n in (131071, 131072)]
    for label, path in files:
        ours, base = alternate_cpu([([solver], path), ([parse_only], path)], 7)
        _, peak = run_once([solver], path)
        row(label, f"{ours * 1000:.1f}", f"{base * 1000:.1f}", f"{ours / base:.2f}", f"{peak:.1f}")


def make_tiny(n):
    name = os.path.join(data_dir(), f"horde_200000_tests_of_{n}.txt")
    return write_file(name, [sys.executable, __file__, "--make", str(n)])


def main():
    maker, solver = program("horde_maker"), program("horde_solver")
    parse_only, multiset, write_lines = program("parse_only"), program("horde_multiset"), program("write_lines")
    ten = write_file(os.path.join(data_dir(), "horde_10_tests_200000.txt"), [maker] + TEN_TESTS)
    one = write_file(os.path.join(data_dir(), "horde_1_test_200000.txt"), [maker] + ONE_TEST)
    large = write_file(os.path.join(data_dir(), "horde_1_test_400000.txt"), [maker] + LARGE_TEST)

    print("| input | horde_solver median s | peak MiB | parse_only median s | ratio | "
          "horde_multiset median s | ratio |")
    print("|---|---|---|---|---|---|---|")
    for label, path in (("10 tests, 200,000 heroes", ten),
                        ("1 test of 200,000 heroes", one),
                        ("200,000 tests of 1 hero", make_tiny(1)),
                        ("200,000 tests of 2 heroes", make_tiny(2)),
                        ("1 test of 400,000 heroes", large)):
        (t, mib), (base, _), (plain, _) = alternate([([solver], path), ([parse_only], path),
                                                     ([multiset], path)], RUNS)
        row(label, f"{t:.4f}", f"{mib:.1f}", f"{base:.4f}", f"{t / base:.2f}", f"{plain:.4f}",
            f"{t / plain:.2f}")

    print()
    print("| run | median s | peak MiB | baseline | baseline median s | ratio |")
    print("|---|---|---|---|---|---|")
    (t, mib), (base, _) = alternate([([maker] + TEN_TESTS, None), ([write_lines, ten], None)], RUNS)
    row("horde_maker " + " ".join(TEN_TESTS), f"{t:.4f}", f"{mib:.1f}", "write_lines", f"{base:.4f}",
        f"{t / base:.2f}")
    size_scan(solver, parse_only)
    limits(solver, parse_only)


if __name__ == "__main__":
    if sys.argv[1:2] == ["--make"]:
        print_tiny_tests(int(sys.argv[2]))
    elif sys.argv[1:2] == ["--make-limit"]:
        print_hero_limit_test(int(sys.argv[2]))
    elif sys.argv[1:2] == ["--make-tests"]:
        print_tiny_tests(int(sys.argv[2]), int(sys.argv[3]))
    elif sys.argv[1:2] == ["--make-scan"]:
        print_scan_tests(int(sys.argv[2]), sys.argv[3])
    else:
        main()
