#!/usr/bin/env python3
"""bichrome_random1 on 100,000 + 100,000 uniform points (bichrome_gen uniform, seed 5489:
10^7 sampled pairs) beside draw_sum, which makes the same 2·10^7 bounded draws on MT19937
and sums them; 11 runs each, alternating, so that both see the same machine load. Also
bichrome_random2 on the same file. Run: bench/run sampling"""
import os

import bench

RUNS = 11


def main():
    gen = bench.program("bichrome_gen")
    random1 = bench.program("bichrome_random1")
    random2 = bench.program("bichrome_random2")
    draws = bench.program("draw_sum")
    data = bench.write_file(os.path.join(bench.data_dir(), "gen_uniform_5489.in"), [gen, "uniform"])

    (t1, mib1), (t0, mib0) = bench.alternate([([random1], data), ([draws, "100000", "100000"], None)], RUNS)
    t2, mib2 = bench.measure([random2], data)

    print("| program | input | median s | peak MiB | ratio |")
    print("|---|---|---|---|---|")
    bench.row("draw_sum (baseline)", "2·10^7 draws on [0, 99999]", f"{t0:.3f}", f"{mib0:.1f}", "1")
    bench.row("bichrome_random1", "uniform 100k + 100k", f"{t1:.3f}", f"{mib1:.1f}", f"{t1 / t0:.2f}")
    bench.row("bichrome_random2", "uniform 100k + 100k", f"{t2:.3f}", f"{mib2:.1f}", "")


if __name__ == "__main__":
    main()
