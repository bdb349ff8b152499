"""The four problems as tools/stress sees them: how a small test is made from a seed, read
back, written in the generators' exact layout, described, and made smaller.

A test is plain data (lists and integers, or a string for the letter pair). `shrink(test)`
yields smaller candidates, larger cuts first: parts removed (points, heroes, tests,
queries, letters), then values lowered towards the smallest the problem allows. Whether a
candidate is kept (it passes the validator and still fails) is tools/stress's business.
Verified by tools/tests/stress_test.py (planted faults shrink to tests of a few lines)."""
import random

INT32_MAX = 2**31 - 1


class Size:
    """--size N[:V]: at most N items per test (points per set, heroes in all, queries,
    letters) and values up to V (coordinates' magnitude, H / hp / dmg bounds, r, the count
    of letters besides Q, Z, q, z)."""

    def __init__(self, items, values):
        self.items, self.values = items, values

    def __str__(self):
        return f"{self.items}:{self.values}"


def _chunks_removed(items, least):
    """Copies of `items` with one run of elements cut, longest runs first, keeping at
    least `least` elements."""
    size = len(items) // 2
    while size >= 1:
        for start in range(0, len(items) - size + 1, size):
            if len(items) - size >= least:
                yield items[:start] + items[start + size:]
        size //= 2


def _lowered(value, floor):
    """Smaller values for `value`, the boldest first: the floor, then steps down of half
    the distance, a quarter, ... one (so a threshold is found in few accepted steps)."""
    if value <= floor:
        return
    yield floor
    step = (value - floor) // 2
    while step >= 1:
        yield value - step
        step //= 2


def _toward_zero(value):
    """Values closer to 0 than `value`, the boldest first, the sign kept."""
    if value < 0:
        return (-v for v in _lowered(-value, 0))
    return _lowered(value, 0)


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


def closest_pair_shrink(test):
    first, second = test
    for smaller in _chunks_removed(first, 1):
        yield (smaller, second)
    for smaller in _chunks_removed(second, 1):
        yield (first, smaller)
    points = first + second
    # Move everything towards the origin: distances stay, values shrink.
    for axis in (0, 1):
        low = min(p[axis] for p in points)
        high = max(p[axis] for p in points)
        shift = low if low > 0 else high if high < 0 else 0
        if shift:
            move = lambda s: [tuple(v - shift if a == axis else v for a, v in enumerate(p)) for p in s]
            yield (move(first), move(second))
    for k, p in enumerate(points):
        for axis in (0, 1):
            for v in _toward_zero(p[axis]):
                q = (v, p[1]) if axis == 0 else (p[0], v)
                changed = points[:k] + [q] + points[k + 1:]
                yield (changed[:len(first)], changed[len(first):])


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
    heroes = sum(len(h) for _, h in tests)
    return f"{len(tests)} test{'s' * (len(tests) != 1)}, {heroes} hero{'es' * (heroes != 1)}"


def monster_shrink(tests):
    yield from _chunks_removed(tests, 1)
    for k, (h, heroes) in enumerate(tests):
        for smaller in _chunks_removed(heroes, 1):
            yield tests[:k] + [(h, smaller)] + tests[k + 1:]
    for k, (h, heroes) in enumerate(tests):
        for v in _lowered(h, 1):
            yield tests[:k] + [(v, heroes)] + tests[k + 1:]
        for j, (hp, dmg) in enumerate(heroes):
            for hero in [(v, dmg) for v in _lowered(hp, 1)] + [(hp, v) for v in _lowered(dmg, 1)]:
                yield tests[:k] + [(h, heroes[:j] + [hero] + heroes[j + 1:])] + tests[k + 1:]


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
    return f"{len(queries)} quer{'ies' if len(queries) != 1 else 'y'}"


def prime_split_shrink(queries):
    yield from _chunks_removed(queries, 1)
    for k, (l, r) in enumerate(queries):
        candidates = [(l, v) for v in _toward_zero(r)] + [(v, r) for v in _toward_zero(l)]
        if l > 0:  # the same width, lower down
            candidates += [(v, r - (l - v)) for v in _lowered(l, 0)]
        for q in candidates:
            yield queries[:k] + [q] + queries[k + 1:]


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
    return f"{len(word)} letter{'s' * (len(word) != 1)}"


def letter_pair_shrink(word):
    yield from ("".join(w) for w in _chunks_removed(list(word), 1))
    for k, c in enumerate(word):
        if c not in "QZqza":
            yield word[:k] + "a" + word[k + 1:]


class Problem:
    """A problem's parts; `generate` returns either the test itself or the command line of
    a generator program (`program` names it) whose output is the test."""

    def __init__(self, name, summary, reference, validator, program, size, generate, parse,
                 format, describe, shrink):
        self.name, self.summary, self.reference, self.validator = name, summary, reference, validator
        self.program, self.size, self.generate = program, size, generate
        self.parse, self.format, self.describe, self.shrink = parse, format, describe, shrink


PROBLEMS = {
    p.name: p for p in [
        Problem("closest-pair", "two point sets, the least squared distance (bichrome_*)",
                "bichrome_brute", "bichrome_validate", "bichrome_gen", Size(10, 10**9),
                closest_pair_generate, closest_pair_parse, closest_pair_format,
                closest_pair_describe, closest_pair_shrink),
        Problem("monster-fight", "tests of heroes against a monster (horde_solver)",
                "horde_solver", "horde_validate", "horde_maker", Size(10, 10),
                monster_generate, monster_parse, monster_format, monster_describe, monster_shrink),
        Problem("prime-split", "range queries, the largest prime with two multiples (primesplit)",
                "primesplit", "primesplit_validate", None, Size(5, INT32_MAX),
                prime_split_generate, prime_split_parse, prime_split_format,
                prime_split_describe, prime_split_shrink),
        Problem("letter-pair", "one word, QZ / qz / :( (letterpair)",
                "letterpair", "letterpair_validate", None, Size(12, 2),
                letter_pair_generate, letter_pair_parse, letter_pair_format,
                letter_pair_describe, letter_pair_shrink),
    ]
}


def make_test(problem, seed, size, program_path):
    """The test of `seed`: (bytes, None) when built here, or (None, argv) when a generator
    program writes it."""
    rng = random.Random(f"{problem.name}/{seed}")
    if problem.program is None:
        return problem.format(problem.generate(rng, size)), None
    return None, problem.generate(rng, size, [program_path])
