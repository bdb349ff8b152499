"""Each problem's shrinking steps for tools/stress: from a failing test, groups of smaller
tests to try (one group per part or number, its boldest step first), larger cuts first;
and the order in which "smaller" is meant (`order(test)`: the count of parts, then
magnitudes; tools/stress keeps a candidate only when its order, then its length in bytes,
is lower, so shrinking always ends). Parts are removed first (points, tests, heroes,
queries, letters), then numbers move toward small values and ranges toward short ones.
Verified by tools/tests/shrink_test.py."""
import re


def cuts(items, least):
    """Copies of `items` with one run of elements cut, longest runs first, keeping at
    least `least` elements."""
    found = []
    size = len(items) // 2
    while size >= 1:
        for start in range(0, len(items) - size + 1, size):
            if len(items) - size >= least:
                found.append(items[:start] + items[start + size:])
        size //= 2
    return found


def toward(value, target):
    """Values strictly between `target` and `value` or equal to `target`, the boldest first:
    the target itself, then `value` moved half the distance, a quarter, ... one (so that a
    threshold is found in few accepted steps)."""
    distance = abs(value - target)
    if distance == 0:
        return []
    sign = 1 if value > target else -1
    found = [target]
    step = distance // 2
    while step >= 1:
        found.append(value - sign * step)
        step //= 2
    return found


def halved(value):
    """Half of `value`, rounded toward 0."""
    return -(-value // 2) if value < 0 else value // 2


def half_up(value):
    """Half of a positive `value`, rounded up (so at least 1)."""
    return (value + 1) // 2


def replaced(items, k, item):
    return items[:k] + [item] + items[k + 1:]


# ---- closest pair: (first set, second set), lists of (x, y) ----

def closest_pair_order(test):
    points = test[0] + test[1]
    return (len(points), sum(max(abs(x), abs(y)) for x, y in points), sum(abs(x) + abs(y) for x, y in points))


def closest_pair_steps(test):
    first, second = test
    yield [(smaller, second) for smaller in cuts(first, 1)]
    yield [(first, smaller) for smaller in cuts(second, 1)]
    points = first + second

    def rebuilt(changed):
        return (changed[:len(first)], changed[len(first):])
    # Every point moved toward the origin along one axis (distances stay), then the whole
    # picture halved (roughly the same shape, smaller numbers).
    moved = []
    for axis in (0, 1):
        low = min(p[axis] for p in points)
        high = max(p[axis] for p in points)
        shift = low if low > 0 else high if high < 0 else 0
        if shift:
            moved.append(rebuilt([tuple(v - shift if a == axis else v for a, v in enumerate(p)) for p in points]))
    yield moved + [rebuilt([(halved(x), halved(y)) for x, y in points])]
    for k, (x, y) in enumerate(points):
        yield [rebuilt(replaced(points, k, (v, y))) for v in toward(x, 0)]
        yield [rebuilt(replaced(points, k, (x, v))) for v in toward(y, 0)]


# ---- monster fight: list of tests (H, [(hp, dmg), ...]); every value is at least 1 ----

def monster_order(tests):
    heroes = [hero for _, hs in tests for hero in hs]
    return (len(tests) + len(heroes), sum(h for h, _ in tests) + sum(hp + dmg for hp, dmg in heroes))


def monster_steps(tests):
    yield cuts(tests, 1)
    for k, (h, heroes) in enumerate(tests):
        yield [replaced(tests, k, (h, smaller)) for smaller in cuts(heroes, 1)]
    for k, (h, heroes) in enumerate(tests):
        yield [replaced(tests, k, (v, heroes)) for v in toward(h, 1)]
        for j, (hp, dmg) in enumerate(heroes):
            yield [replaced(tests, k, (h, replaced(heroes, j, (v, dmg)))) for v in toward(hp, 1)]
            yield [replaced(tests, k, (h, replaced(heroes, j, (hp, v)))) for v in toward(dmg, 1)]
    for k, (h, heroes) in enumerate(tests):
        # H with every hit point, or with every damage, halved: the fight keeps its shape.
        yield [replaced(tests, k, (half_up(h), scaled))
               for scaled in ([(half_up(hp), dmg) for hp, dmg in heroes], [(hp, half_up(dmg)) for hp, dmg in heroes])]


# ---- prime split: list of queries (l, r) ----

# Every query with -1 <= r <= SMALL and -1 <= l <= r + 3: the paths of the problem in
# small numbers (l <= 0, l = r, r <= 1, two multiples or one, and empty ranges l > r of
# each width that [r, l] would answer otherwise: none, 2 or 3). A failure that shows
# there, however it was found, ends as one of them.
SMALL = 10


def query_order(query):
    l, r = query
    return (max(abs(l), abs(r)), abs(r - l), abs(l) + abs(r))


SMALL_QUERIES = sorted(((l, r) for r in range(-1, SMALL + 1) for l in range(-1, r + 4)), key=query_order)


def prime_split_order(queries):
    return (len(queries),) + tuple(sum(k) for k in zip(*map(query_order, queries)))


def query_steps(l, r):
    """Groups of smaller queries for (l, r): the small ones, each number toward 0, the
    range shortened from either end (an empty one, l > r, kept empty: its gap l - r
    toward 1, the short gaps first), and the range moved toward 0 with its width kept."""
    yield SMALL_QUERIES
    yield [(v, r) for v in toward(l, 0)]
    yield [(l, v) for v in toward(r, 0)]
    if r > l:
        yield [(l, l + width) for width in toward(r - l, 0)]
        yield [(r - width, r) for width in toward(r - l, 0)]
    elif l > r:
        gaps = [g for g in (1, 2, 3) if g < l - r] + toward(l - r, 1)
        yield [(r + gap, r) for gap in dict.fromkeys(gaps)]
        yield [(l, l - gap) for gap in dict.fromkeys(gaps)]
    low = min(l, r)
    yield [(l + v - low, r + v - low) for v in toward(low, 0)]


def prime_split_steps(queries):
    yield cuts(queries, 1)
    for k, (l, r) in enumerate(queries):
        for group in query_steps(l, r):
            yield [replaced(queries, k, q) for q in group]


# ---- letter pair: one word ----

def letter_rank(c):
    """0 for the plain letter 'a', 1 for Q, Z, q, z, 2 for any other."""
    return 0 if c == "a" else 1 if c in "QZqz" else 2


def letter_pair_order(word):
    return (len(word), sum(map(letter_rank, word)))


def letter_pair_steps(word):
    yield ["".join(w) for w in cuts(list(word), 1)]
    for k, c in enumerate(word):
        if c != "a":
            yield [word[:k] + "a" + word[k + 1:]]


# ---- any problem: lines of text ----

NUMBER = re.compile(r"(?<![\w.+-])-?\d+(?![\w.])")


def lines_order(lines):
    numbers = [abs(int(m.group())) for line in lines for m in NUMBER.finditer(line)]
    return (len(lines), sum(numbers), sum(map(len, lines)))


def lines_steps(lines):
    """Runs of lines cut; a count cut with what it counts (an integer equal to the number
    of lines after its own, or of the tokens of a later line, lowered as they are cut:
    `n` above its `n` values); then each integer (a token of digits) toward 0. A cut
    that breaks the format is turned down by the validator."""
    yield cuts(lines, 1)
    for k, line in enumerate(lines):
        for m in NUMBER.finditer(line):
            count = int(m.group())

            def counted(lowered, k=k, m=m, line=line):
                return line[:m.start()] + str(lowered) + line[m.end():]
            if count == len(lines) - k - 1:
                yield [lines[:k] + [counted(len(rest))] + rest for rest in cuts(lines[k + 1:], 0)]
            for j in range(k + 1, len(lines)):
                words = lines[j].split(" ")
                if count == len(words) and lines[j]:
                    yield [replaced(replaced(lines, k, counted(len(rest))), j, " ".join(rest))
                           for rest in cuts(words, 0)]
    for k, line in enumerate(lines):
        for m in NUMBER.finditer(line):
            yield [replaced(lines, k, line[:m.start()] + str(v) + line[m.end():]) for v in toward(int(m.group()), 0)]
