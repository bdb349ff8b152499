"""Runs the closest-pair programs side by side and shows where they differ.

  compare [options]                 generated instances (bichrome_gen's three kinds and a
                                    few small uniform ones)
  compare [options] FILE...         the given instance files

Each instance's rows are printed as soon as its programs have run; --json prints one JSON
document instead. Stress tests of one program against bichrome_brute on many small
instances: tools/stress closest-pair --solution PROGRAM.

Exit status: 0 when the exact solvers (bichrome_grid, bichrome_brute) agree wherever both
ran, 1 when they disagree (or one of them fails alone), 2 on a bad command line or when no
program is built.
"""
# Verified by tools/tests/compare_test.py (planted wrong programs, files, generated instances).
import argparse
import dataclasses
import json
import os
import random

from . import programs
from .errors import ArgumentParser, ToolError, tool_name
from .progress import Progress
from .runs import run

# (program, exact?) in the order of the table.
PROGRAMS = [
    ("bichrome_grid", True),
    ("bichrome_brute", True),
    ("bichrome_taxi", False),
    ("bichrome_random1", False),
    ("bichrome_random2", False),
]
# The exact program that tries every pair, and the most pairs it gets by default: about a
# second. bichrome_taxi tries every pair too (about 10 s on a generated 10^5 + 10^5
# instance), but it always runs: its misses on the anti-Manhattan instances are what the
# comparison is for.
EXHAUSTIVE = ("bichrome_brute",)
DEFAULT_EXHAUSTIVE_LIMIT = 10**9
# bichrome_grid answers exactly when some pair is closer than 10^9; beyond, it says so.
GRID_RANGE = 10**18
GRID_OUT_OF_RANGE = "no cross pair is closer than 10^18"
GENERATED_KINDS = ["uniform", "antimanhattan", "antimanhattan2"]
# (name, n, m, coordinate bound): small uniform instances written here; the second has
# enough pairs for bichrome_random1 to sample, the third is crowded with duplicates.
SMALL_INSTANCES = [
    ("small-spread", 1000, 1000, 10**6),
    ("small-sampled", 4000, 3000, 10**9),
    ("small-crowded", 500, 2000, 30),
]
HEADER = ("instance", "n", "m", "program", "answer", "vs exact", "time")
RIGHT = {1, 2, 4, 6}


def short(x):
    """A count or ratio in a few characters: 1.8e5 rather than 180000.0."""
    if x < 10**4:
        return f"{x:.4g}"
    return f"{x:.1e}".replace("e+0", "e").replace("e+", "e")


@dataclasses.dataclass
class Result:
    """One program on one instance: its answer, or why there is none (`note`: "not built",
    "skipped: ...", or a failed run's short reason, with the full text in `message`)."""
    answer: int | None = None
    seconds: float | None = None
    note: str = ""
    message: str = ""
    failed: bool = False

    def without_program(self):
        """The message without its leading "PROGRAM: ", to compare two programs' texts."""
        head, sep, rest = self.message.partition(": ")
        return rest if sep and head.startswith("bichrome_") else self.message


def run_solver(path, data, timeout):
    out = run([path], data, timeout)
    if not out.ok:
        message = out.message()
        first = message.splitlines()[0] if message else ""
        note = "no answer" if out.kind == "exit" and ": no answer" in first else out.reason()
        return Result(None, out.seconds, note, first or out.reason(), failed=True)
    text = out.stdout.decode("ascii", "replace").strip()
    try:
        return Result(int(text), out.seconds)
    except ValueError:
        return Result(None, out.seconds, "bad output", f"printed {text[:60]!r}", failed=True)


def judge(results):
    """The exact solvers' verdict on one instance: "agree", "both no answer" (the same
    failure in both, e.g. an empty set), "beyond grid range" (only bichrome_grid has no
    answer, the pair being 10^9 or more apart), "one ran" / "none ran", or "disagree"
    with its reason."""
    grid, brute = results["bichrome_grid"], results["bichrome_brute"]
    if grid.failed and GRID_OUT_OF_RANGE in grid.message and not brute.failed \
            and (brute.answer is None or brute.answer >= GRID_RANGE):
        return "beyond grid range", ""
    for name, r in (("bichrome_grid", grid), ("bichrome_brute", brute)):
        other = brute if r is grid else grid
        if r.failed and not other.failed:
            return "disagree", f"{name} failed: {r.message}"
    if grid.failed and brute.failed:
        if grid.without_program() == brute.without_program():
            return "both no answer", grid.without_program()
        return "disagree", f"bichrome_grid failed: {grid.message}; bichrome_brute failed: {brute.message}"
    if grid.answer is None or brute.answer is None:
        return ("one ran" if grid.answer is not None or brute.answer is not None else "none ran"), ""
    if grid.answer == brute.answer:
        return "agree", ""
    return "disagree", f"bichrome_grid printed {grid.answer}, bichrome_brute printed {brute.answer}"


def ratio(answer, exact):
    if exact == 0:
        return "×1" if answer == 0 else "×inf"
    return "×" + short(answer / exact)


class Table:
    """Rows written as they come, in columns of fixed width (a longer cell shifts its row);
    failure messages become numbered notes for the end, one per instance and text."""

    def __init__(self, name_width):
        self.widths = [max(len(HEADER[0]), name_width), 6, 6, 7, 19, 12, 8]
        self.footnotes = {}  # (instance, message without the program's name) -> [programs]
        self.write(HEADER)

    def write(self, row):
        cells = [str(c).rjust(w) if k in RIGHT else str(c).ljust(w)
                 for k, (c, w) in enumerate(zip(row, self.widths))]
        print("  ".join(cells).rstrip(), flush=True)

    def shown(self, inst_name, name, r):
        if r.answer is not None:
            return str(r.answer)
        if r.message:
            key = (inst_name, r.without_program())
            self.footnotes.setdefault(key, []).append(name.removeprefix("bichrome_"))
            return f"{r.note} [{list(self.footnotes).index(key) + 1}]"
        return r.note

    def footnote_lines(self):
        return [f"[{k}] {inst} ({', '.join(names)}): {text}"
                for k, ((inst, text), names) in enumerate(self.footnotes.items(), 1)]


def compare_instances(instances, bin_dir, exhaustive_limit, timeout, as_json):
    """Runs every program on every (name, text) instance, prints the table (or JSON) and
    returns True when the exact solvers agree wherever both ran."""
    paths = {name: programs.find(name, [bin_dir]) for name, _ in PROGRAMS}
    if not any(paths.values()):
        raise ToolError(f"no closest-pair program is built in {bin_dir}; build first (cmake --build BUILD)"
                        " or give --bin")
    progress = Progress()
    table = None if as_json else Table(max(len(name) for name, _ in instances))
    notes, troubles, verdicts, records = set(), [], {}, []
    for inst_name, data in instances:
        n, m = instance_sizes(data)
        results = {}
        for name, _ in PROGRAMS:
            if paths[name] is None:
                results[name] = Result(note="not built")
                notes.add(f"'not built': the program is missing from {bin_dir}")
            elif name in EXHAUSTIVE and n * m > exhaustive_limit:
                results[name] = Result(note=f"skipped: {short(n * m)} pairs")
                notes.add(f"bichrome_brute tries every pair and is skipped above "
                          f"{short(exhaustive_limit)} pairs (about a second per 10^9 pairs); "
                          "--exhaustive-limit raises the bound")
            else:
                progress.update(f"{tool_name()}: {inst_name}: running {name}")
                results[name] = run_solver(paths[name], data, timeout)
        progress.clear()
        verdict, why = judge(results)
        verdicts[verdict] = verdicts.get(verdict, 0) + 1
        if verdict == "disagree":
            troubles.append(f"{inst_name}: {why}")
        elif verdict == "both no answer":
            notes.add("both none: neither exact solver answers, with the same reason: not a disagreement")
        elif verdict == "beyond grid range":
            notes.add("beyond 10^18: no pair is closer than 10^9, where bichrome_grid stops being exact"
                      " and says so; bichrome_brute's answer stands")
        exact = results["bichrome_grid"].answer
        if exact is None:
            exact = results["bichrome_brute"].answer
        records.append({"instance": inst_name, "n": n, "m": m, "verdict": verdict,
                        "results": {name.removeprefix("bichrome_"): dataclasses.asdict(r) for name, r in results.items()}})
        if table is None:
            continue
        for k, (name, is_exact) in enumerate(PROGRAMS):
            r = results[name]
            if is_exact:
                mark = {"disagree": "DISAGREE", "both no answer": "both none",
                        "beyond grid range": "beyond 10^18" if r.failed else ""}.get(verdict, "")
            else:
                mark = ratio(r.answer, exact) if r.answer is not None and exact is not None else ""
            seconds = f"{r.seconds:.2f} s" if r.seconds is not None else ""
            table.write([inst_name if k == 0 else "", n if k == 0 else "", m if k == 0 else "",
                         name.removeprefix("bichrome_"), table.shown(inst_name, name, r), mark, seconds])
    if as_json:
        print(json.dumps({"instances": records, "disagreements": troubles, "agree": not troubles}, indent=1))
        return not troubles
    print()
    for line in table.footnote_lines():
        print(line)
    for note in sorted(notes):
        print(f"note: {note}")
    print("vs exact: the squared distance printed over the exact one (bichrome_grid's, else bichrome_brute's)")
    for t in troubles:
        print(f"DISAGREEMENT {t}")
    both = verdicts.get("agree", 0)
    others = [f"{verdicts[v]} {text}" for v, text in (("both no answer", "answered by neither"),
                                                       ("beyond grid range", "beyond bichrome_grid's range"))
              if v in verdicts]
    if not troubles and both == 0:
        print("no instance was answered by both bichrome_grid and bichrome_brute"
              + (f" ({'; '.join(others)})" if others else ""))
    elif not troubles:
        print(f"bichrome_grid and bichrome_brute agree on all {both} instances where both ran"
              f" (of {len(instances)}{''.join('; ' + o for o in others)})")
    return not troubles


def instance_sizes(data):
    """The two counts at the head of an instance text (0 where missing or not a number)."""
    tokens = data[:200].split()
    sizes = []
    for k in range(2):
        try:
            sizes.append(max(0, int(tokens[k])))
        except (IndexError, ValueError):
            sizes.append(0)
    return sizes


def instance_text(first, second):
    lines = [f"{len(first)} {len(second)}"]
    lines += [f"{x} {y}" for x, y in first + second]
    return ("\n".join(lines) + "\n").encode()


def small_uniform(n, m, bound, seed):
    rng = random.Random(seed)
    point = lambda: (rng.randint(-bound, bound), rng.randint(-bound, bound))
    return instance_text([point() for _ in range(n)], [point() for _ in range(m)])


def generated_instances(bin_dir, seed, timeout):
    gen = programs.require("bichrome_gen", bin_dir)
    instances = []
    for kind in GENERATED_KINDS:
        out = run([gen, kind, "--seed", str(seed)], b"", timeout)
        if not out.ok:
            raise ToolError(f"bichrome_gen {kind} --seed {seed} failed ({out.reason()}): {out.message()}")
        instances.append((f"{kind}-{seed}", out.stdout))
    for k, (name, n, m, bound) in enumerate(SMALL_INSTANCES):
        instances.append((f"{name}-{seed}", small_uniform(n, m, bound, seed + k)))
    return instances


def file_instances(paths):
    instances = []
    for path in paths:
        try:
            with open(path, "rb") as f:
                instances.append((path, f.read()))
        except OSError as e:
            raise ToolError(f"cannot read {path}: {e.strerror}")
    return instances


def main(argv):
    ap = ArgumentParser(prog=tool_name(), description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("files", nargs="*", metavar="FILE", help="instance files (default: generated instances)")
    ap.add_argument("--bin", metavar="DIR", default=programs.bin_dir(),
                    help="where the programs are (default: $TOOLKIT_BIN, else the build's bin folder)")
    ap.add_argument("--seed", type=int, metavar="S", help="seed of the generated instances (default 5489)")
    ap.add_argument("--exhaustive-limit", type=float, default=DEFAULT_EXHAUSTIVE_LIMIT, metavar="PAIRS",
                    help="largest |A|·|B| that bichrome_brute runs on (default 1e9)")
    ap.add_argument("--timeout", type=float, default=600, metavar="SECONDS",
                    help="time allowed for one program run (default 600)")
    ap.add_argument("--json", action="store_true", help="one JSON document instead of the table")
    ap.add_argument("--stress", action="store_true", help=argparse.SUPPRESS)
    opts = ap.parse_args(argv)
    if opts.stress:
        ap.error("--stress has moved to tools/stress: tools/stress closest-pair --solution bichrome_grid")
    if opts.seed is not None and opts.seed < 0:
        ap.error("--seed must not be negative")
    if not os.path.isdir(opts.bin):
        raise ToolError(f"{opts.bin} is not a directory; build first (cmake --build BUILD) or give --bin")
    if opts.files:
        instances = file_instances(opts.files)
    else:
        instances = generated_instances(opts.bin, 5489 if opts.seed is None else opts.seed, opts.timeout)
    ok = compare_instances(instances, opts.bin, opts.exhaustive_limit, opts.timeout, opts.json)
    return 0 if ok else 1

