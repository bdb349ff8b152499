#!/usr/bin/env python3
"""Writes a harness's seed inputs, taken from the end-to-end test fixtures, into a corpus
folder: the standard input of every case of the harness's program (or, for the option
parser, its command line, one argument per line).

Usage: seed_corpus.py HARNESS CORPUS_DIR"""
import hashlib
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests"))
from run_case import expand  # noqa: E402  (the case tables' own reading)

# harness -> (case tables, programs whose cases seed it, what a seed is)
SOURCES = {
    "closest_pair": (["closest_pair/tests/cases.json"],
                     {"bichrome_grid", "bichrome_brute", "bichrome_taxi", "bichrome_random1",
                      "bichrome_random2"}, "stdin"),
    "letterpair": (["letter_pair/tests/cases.json"], {"letterpair"}, "stdin"),
    "horde_solver": (["monster_solver/tests/cases.json"], {"horde_solver"}, "stdin"),
    "primesplit": (["prime_split/tests/cases.json"], {"primesplit"}, "stdin"),
    "testlib_options": (["monster_gen/tests/cases.json"], {"horde_maker"}, "args"),
}
MAX_SEED = 4096


def case_input(case, base):
    if "stdin" in case:
        return case["stdin"].encode("latin-1")
    if "stdin_file" in case:
        with open(os.path.join(base, case["stdin_file"]), "rb") as f:
            return f.read()
    if "stdin_parts" in case:
        out = b""
        for part in case["stdin_parts"]:
            if isinstance(part, str):
                out += part.encode("latin-1")
            else:
                out += part["repeat"].encode("latin-1") * min(part["times"], MAX_SEED)
        return out
    return b""


def seeds(harness):
    tables, programs, kind = SOURCES[harness]
    for table in tables:
        path = os.path.join(ROOT, table)
        if not os.path.exists(path):
            continue
        with open(path) as f:
            cases = expand(json.load(f))
        for case in cases:
            if case.get("program") not in programs:
                continue
            if kind == "args":
                yield "\n".join(case.get("args", [])).encode("latin-1")
            else:
                yield case_input(case, os.path.dirname(path))[:MAX_SEED]


def golden_args():
    """The command lines of the generator's golden cases (one argument per line already)."""
    folder = os.path.join(ROOT, "monster_gen/tests/testdata/horde_maker")
    for case in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        path = os.path.join(folder, case, "args")
        if os.path.exists(path):
            with open(path, "rb") as f:
                yield f.read()


def main():
    harness, corpus = sys.argv[1], sys.argv[2]
    if harness not in SOURCES:
        sys.exit(f"seed_corpus: no seeds known for harness {harness}")
    os.makedirs(corpus, exist_ok=True)
    extra = golden_args() if harness == "testlib_options" else ()
    for data in [*seeds(harness), *extra]:
        name = hashlib.sha1(data).hexdigest()
        with open(os.path.join(corpus, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
