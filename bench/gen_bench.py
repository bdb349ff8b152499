#!/usr/bin/env python3
"""bichrome_gen per kind, and bichrome_grid on the instances it makes (seed 5489), beside
the parse-only baseline on the same files. Run: bench/run gen"""
import os

import bench

KINDS = ["uniform", "antimanhattan", "antimanhattan2"]


def main():
    gen = bench.program("bichrome_gen")
    grid = bench.program("bichrome_grid")
    parse = bench.program("parse_only")
    print("| program | instance | median s | peak MiB |")
    print("|---|---|---|---|")
    files = {}
    for kind in KINDS:
        t, mib = bench.measure([gen, kind])
        bench.row("bichrome_gen", f"writes {kind}", f"{t:.3f}", f"{mib:.1f}")
        files[kind] = bench.write_file(os.path.join(bench.data_dir(), f"gen_{kind}_5489.in"), [gen, kind])
    for kind in KINDS:
        t_grid, mib = bench.measure([grid], files[kind])
        t_parse, _ = bench.measure([parse], files[kind])
        bench.row("bichrome_grid", f"{kind} (parse_only {t_parse:.3f} s)", f"{t_grid:.3f}", f"{mib:.1f}")


if __name__ == "__main__":
    main()
