"""The first lines where a solution's output and the jury's answer differ, for the
reports: white space at line ends and blank lines at the end are set aside, long lines
cut, and only the first DIFF_SCAN bytes of each read. Verified by
tools/tests/judging_test.py (a table of cases)."""
DIFF_SCAN = 16 << 20


def _lines(path):
    with open(path, "rb") as f:
        read = 0
        for line in f:
            read += len(line)
            if read > DIFF_SCAN:
                return
            yield line.rstrip()


def first_difference(output, answer, lines=3, width=120):
    """{"line": N, "expected": [...], "got": [...]}: up to `lines` lines of each from the
    first that differs (None for a line past the end); None when they do not differ."""
    def shown(line):
        if line is None:
            return None
        text = line.decode("utf-8", "replace")
        return text if len(text) <= width else text[:width] + "..."

    try:
        got_lines, expected_lines = _lines(output), _lines(answer)
        number = 0
        while True:
            number += 1
            got, expected = next(got_lines, None), next(expected_lines, None)
            if got is None and expected is None:
                return None
            if (got or b"") != (expected or b""):
                break
        expected_shown, got_shown = [shown(expected)], [shown(got)]
        for _ in range(lines - 1):
            e, g = next(expected_lines, None), next(got_lines, None)
            if e is None and g is None:
                break
            expected_shown.append(shown(e))
            got_shown.append(shown(g))
        return {"line": number, "expected": expected_shown, "got": got_shown}
    except OSError:
        return None
