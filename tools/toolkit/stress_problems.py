"""The problems that tools/stress knows itself: how a small test is made from a seed (by a
generator program or here), read back, written in the generators' exact layout,
described, and shrunk (shrinkers.py). A test is plain data: lists and integers, or a
string for the letter pair. Any other problem comes from its definition (`of_definition`):
its tests are lines of text. Verified by tools/tests/stress_test.py."""
import dataclasses
import random
from typing import Callable

from . import shrinkers

INT32_MAX = 2**31 - 1


@dataclasses.dataclass(frozen=True)
class Size:
    """--size N[:V]: at most N items per test (points per set, heroes in all, queries,
    letters) and values up to V (coordinates' magnitude, H / hp / dmg bounds, r, the count
    of letters besides Q, Z, q, z)."""
    items: int
    values: int

    def __str__(self):
        return f"{self.items}:{self.values}"


@dataclasses.dataclass(frozen=True, kw_only=True)
class Problem:
    """A problem's parts. `generate(rng, size[, generator argv])` returns the test itself, or
    when `program` names a generator program, the command line whose output is the test."""
    name: str
    summary: str
    reference: str
    validator: str
    program: str | None
    size: Size
    generate: Callable
    parse: Callable
    format: Callable
    describe: Callable
    steps: Callable   # smaller candidates, larger cuts first
    order: Callable   # a tuple; smaller is simpler


def plural(count, one, many):
    return f"{count} {one if count == 1 else many}"


# ---- closest pair: (first set, second set), lists of (x, y) ----

def closest_pair_generate(rng, size, gen):
    """Arguments of bichrome_gen for a small uniform instance: few points in a small span
    so that ties and duplicates are common, around the origin, a random spot or the ends
    of the coordinate range. The span is at most 10^8, so some pair is always closer than
    10^9 (below that bichrome_grid is exact; beyond it it reports no answer)."""
    n = rng.randint(1, rng.choice([3, size.items]))
    m = rng.randint(1, rng.choice([3, size.items]))
    span = min(rng.choice([0, 1, 2, 3, 10, 1000, 10**8]), size.values)
    spot = rng.choice([0, rng.randint(-size.values + span, size.values - span),
                       -size.values + span, size.values - span])
    return gen + ["uniform", "--n", str(n), "--m", str(m), "--low", str(spot - span),
                  "--high", str(spot + span), "--seed", str(rng.getrandbits(63))]


def closest_pair_parse(text):
    t = [int(v) for v in text.split()]
    n, m = t[0], t[1]
    points = [(t[2 + 2 * k], t[3 + 2 * k]) for k in range(n + m)]
    return (points[:n], points[n:])


def closest_pair_format(test):
    first, second = test
    lines = [f"{len(first)} {len(second)}"] + [f"{x} {y}" for x, y in first + second]
    return ("\n".join(lines) + "\n").encode()


def closest_pair_describe(test):
    return f"{len(test[0])} + {len(test[1])} points"


# ---- monster fight: list of tests (H, [(hp, dmg), ...]) ----

def monster_generate(rng, size, maker):
    """Arguments of horde_maker: small random bounds, and a last argument that only seeds
    its generator."""
    tests = rng.randint(1, min(3, size.items))
    sum_n = rng.randint(tests, max(tests, size.items))
    mhhp = min(rng.choice([1, 2, 3, size.values]), size.values)
    mhdmg = min(rng.choice([1, 2, 3, size.values]), size.values, INT32_MAX // sum_n)
    mmhp = rng.randint(1, min(mhhp * mhdmg * sum_n, INT32_MAX - mhhp + 1))
    return maker + [f"-mmhp={mmhp}", f"-mhhp={mhhp}", f"-mhdmg={mhdmg}", f"-tests={tests}",
                    f"-sum_n={sum_n}", str(rng.getrandbits(63))]


def monster_parse(text):
    t = [int(v) for v in text.split()]
    tests, k = [], 1
    for _ in range(t[0]):
        h, n = t[k], t[k + 1]
        hp, dmg = t[k + 2:k + 2 + n], t[k + 2 + n:k + 2 + 2 * n]
        tests.append((h, list(zip(hp, dmg))))
        k += 2 + 2 * n
    return tests


def monster_format(tests):
    lines = [str(len(tests))]
    for h, heroes in tests:
        lines += [str(h), str(len(heroes)), " ".join(str(hp) for hp, _ in heroes),
                  " ".join(str(d) for _, d in heroes)]
    return ("\n".join(lines) + "\n").encode()


def monster_describe(tests):
    return f"{plural(len(tests), 'test', 'tests')}, {plural(sum(len(h) for _, h in tests), 'hero', 'heroes')}"


# ---- prime split: list of queries (l, r) ----

SMALL_PRIMES = [p for p in range(2, 46341) if all(p % d for d in range(2, int(p**0.5) + 1))]


def prime_split_generate(rng, size):
    """Queries near the edge cases: l <= 0, l = r, r <= 3, ranges around squares of primes
    and multiples of primes, ranges near 2^31, and plain random ones."""
    top = size.values
    queries = []
    for _ in range(rng.randint(1, size.items)):
        kind = rng.randrange(7)
        if kind == 0:
            r = rng.randint(-3, min(top, rng.choice([10, 1000, top])))
            q = (rng.randint(-min(top, 10**9), 0), r)
        elif kind == 1:
            r = rng.randint(-3, min(top, rng.choice([30, 10**4, top])))
            q = (r, r)
        elif kind == 2:
            r = rng.randint(-5, min(3, top))
            q = (rng.randint(-5, r + 2), r)
        elif kind in (3, 4):
            primes = [p for p in SMALL_PRIMES if p * p <= top] or [2]
            p = rng.choice(primes[:rng.choice([5, 50, len(primes)])])
            centre = p * p if kind == 3 else p * rng.randint(1, max(1, top // p))
            r = min(top, centre + rng.randint(-2, p + 1))
            q = (r - rng.randint(0, 2 * p + 2), r)
        elif kind == 5:
            r = top - rng.randint(0, min(top, rng.choice([3, 1000])))
            q = (r - rng.randint(0, rng.choice([0, 2, 100, 10**5])), r)
        else:
            a, b = rng.randint(-3, top), rng.randint(-3, top)
            q = (min(a, b), max(a, b)) if rng.random() < 0.9 else (max(a, b), min(a, b))
        queries.append(q)
    return queries


def prime_split_parse(text):
    t = [int(v) for v in text.split()]
    return [(t[1 + 2 * k], t[2 + 2 * k]) for k in range(t[0])]


def prime_split_format(queries):
    return ("\n".join([str(len(queries))] + [f"{l} {r}" for l, r in queries]) + "\n").encode()


def prime_split_describe(queries):
    return plural(len(queries), "query", "queries")


# ---- letter pair: one word ----

OTHER_LETTERS = "abAB019-_."


def letter_pair_generate(rng, size):
    """A short word over Q, Z, q, z and a few other letters."""
    alphabet = "QZqz" + OTHER_LETTERS[:min(size.values, len(OTHER_LETTERS))]
    weights = [rng.random() for _ in alphabet]
    length = rng.randint(1, size.items)
    return "".join(rng.choices(alphabet, weights, k=length))


def letter_pair_parse(text):
    return text.decode("latin-1").split()[0]


def letter_pair_format(word):
    return (word + "\n").encode("latin-1")


def letter_pair_describe(word):
    return plural(len(word), "letter", "letters")


# ---- any problem of a definition: the test as lines of text ----

def lines_parse(text):
    return text.decode("latin-1").split("\n")[:-1] if text.endswith(b"\n") else text.decode("latin-1").split("\n")


def lines_format(lines):
    return "".join(line + "\n" for line in lines).encode("latin-1")


def lines_describe(lines):
    return plural(len(lines), "line", "lines")


def of_definition(definition):
    """A problem known by its definition alone: its generator makes the tests; shrinking
    cuts lines and moves integers toward 0, and the validator keeps what stays valid."""
    return Problem(name=definition.name, summary=definition.title, reference=None,
                   validator=definition.validator, program=None, size=None, generate=None,
                   parse=lines_parse, format=lines_format, describe=lines_describe,
                   steps=shrinkers.lines_steps, order=shrinkers.lines_order)


PROBLEMS = {
    p.name: p for p in [
        Problem(name="closest-pair", summary="two point sets, the least squared distance (bichrome_*)",
                reference="bichrome_brute", validator="bichrome_validate", program="bichrome_gen",
                size=Size(10, 10**9), generate=closest_pair_generate, parse=closest_pair_parse,
                format=closest_pair_format, describe=closest_pair_describe,
                steps=shrinkers.closest_pair_steps, order=shrinkers.closest_pair_order),
        Problem(name="monster-fight", summary="tests of heroes against a monster (horde_solver)",
                reference="horde_brute", validator="horde_validate", program="horde_maker",
                size=Size(10, 10), generate=monster_generate, parse=monster_parse,
                format=monster_format, describe=monster_describe,
                steps=shrinkers.monster_steps, order=shrinkers.monster_order),
        Problem(name="prime-split", summary="range queries, the largest prime with two multiples (primesplit)",
                reference="primesplit_brute", validator="primesplit_validate", program=None,
                size=Size(5, INT32_MAX), generate=prime_split_generate, parse=prime_split_parse,
                format=prime_split_format, describe=prime_split_describe,
                steps=shrinkers.prime_split_steps, order=shrinkers.prime_split_order),
        Problem(name="letter-pair", summary="one word, QZ / qz / :( (letterpair)",
                reference="letterpair_brute", validator="letterpair_validate", program=None,
                size=Size(12, 2), generate=letter_pair_generate, parse=letter_pair_parse,
                format=letter_pair_format, describe=letter_pair_describe,
                steps=shrinkers.letter_pair_steps, order=shrinkers.letter_pair_order),
    ]
}


def make_test(problem, seed, size, program_path):
    """The test of `seed`: (bytes, None) when built here, or (None, argv) when a generator
    program writes it."""
    rng = random.Random(f"{problem.name}/{seed}")
    if problem.program is None:
        return problem.format(problem.generate(rng, size)), None
    return None, problem.generate(rng, size, [program_path])
