"""Whole-process timing for the benchmarks: run a command several times on one input
file, report the median wall time and the program's peak resident memory. Every benchmark
script imports this and prints markdown table rows."""
import os
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from toolkit import programs  # noqa: E402


def build_dir():
    return os.environ.get("BUILD", os.path.join(ROOT, "BUILD"))


def bin_dir():
    """The toolkit's programs: $TOOLKIT_BIN, else the build's bin/."""
    return programs.bin_dir(os.path.join(build_dir(), "bin"))


def program(name):
    """A toolkit program (bin_dir()) or a benchmark baseline (BUILD/bench)."""
    path = programs.find(name, [bin_dir(), os.path.join(build_dir(), "bench")])
    if path is None:
        sys.exit(f"bench: {name} is not built; run cmake --build {build_dir()} first")
    return path


def data_dir():
    path = os.environ.get("BENCH_DATA", os.path.join(build_dir(), "bench-data"))
    os.makedirs(path, exist_ok=True)
    return path


def run_once(argv, stdin_path=None):
    """One run: (seconds, peak MiB of the program itself, through the peak_rss launcher).
    The output is discarded; a failure stops the benchmark."""
    stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
    try:
        started = time.perf_counter()
        proc = subprocess.run([program("peak_rss")] + list(argv), stdin=stdin,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        elapsed = time.perf_counter() - started
    finally:
        if stdin_path:
            stdin.close()
    if proc.returncode != 0:
        sys.exit(f"bench: {' '.join(argv)} ended with status {proc.returncode}")
    return elapsed, peak_mib(proc.stderr)


def peak_mib(stderr):
    """The launcher's report, the last line of the standard error."""
    last = stderr.decode("latin-1").strip().splitlines()[-1]
    return int(last.split()[-1]) / 1024.0


def measure(argv, stdin_path=None, runs=5):
    """Median seconds and largest peak MiB over `runs` runs (after one warm-up run)."""
    run_once(argv, stdin_path)
    times, peaks = [], []
    for _ in range(runs):
        t, m = run_once(argv, stdin_path)
        times.append(t)
        peaks.append(m)
    return statistics.median(times), max(peaks)


def alternate(commands, runs=7):
    """Median seconds and largest peak MiB of each (argv, stdin path or None) command, the
    commands run in turn in every round (after one warm-up round), so that a change of
    machine load hits all of them alike."""
    for argv, stdin_path in commands:
        run_once(argv, stdin_path)
    times = [[] for _ in commands]
    peaks = [0.0 for _ in commands]
    for _ in range(runs):
        for i, (argv, stdin_path) in enumerate(commands):
            seconds, peak = run_once(argv, stdin_path)
            times[i].append(seconds)
            peaks[i] = max(peaks[i], peak)
    return [(statistics.median(t), peak) for t, peak in zip(times, peaks)]


def alternate_cpu(commands, runs=7, piped=False):
    """Like alternate, but the median of each command's own CPU time (user + system, as
    the launcher reports it): on a machine shared with other work, wall time also counts
    the waits for a processor. `piped`: each input comes through a pipe from cat."""
    for argv, stdin_path in commands:
        run_cpu(argv, stdin_path, piped)
    times = [[] for _ in commands]
    for _ in range(runs):
        for i, (argv, stdin_path) in enumerate(commands):
            times[i].append(run_cpu(argv, stdin_path, piped))
    return [statistics.median(t) for t in times]


def run_cpu(argv, stdin_path=None, piped=False):
    """One run: the program's CPU seconds, from the launcher's report."""
    with open(stdin_path or os.devnull, "rb") as stdin:
        feeder = subprocess.Popen(["cat"], stdin=stdin, stdout=subprocess.PIPE) if piped else None
        proc = subprocess.run([program("peak_rss")] + list(argv), stdin=feeder.stdout if piped else stdin,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if feeder:
            feeder.stdout.close()
            feeder.wait()
    if proc.returncode != 0:
        sys.exit(f"bench: {' '.join(argv)} ended with status {proc.returncode}")
    line = [l for l in proc.stderr.decode("latin-1").splitlines() if l.startswith("cpu_seconds ")][-1]
    return float(line.split()[1])


def write_file(path, argv):
    """Makes an input file once with a generator command (kept between runs)."""
    if not os.path.exists(path):
        with open(path + ".tmp", "wb") as out:
            subprocess.run(argv, stdout=out, check=True)
        os.replace(path + ".tmp", path)
    return path


def row(*cells):
    print("| " + " | ".join(str(c) for c in cells) + " |", flush=True)
