"""The reports of tools/invoke, all from one report record: the terminal table (solutions
× verdict counts, largest time and memory, whether the tag holds), then the broken tags
with the tests that show them, the failures of the jury's side and the time-limit
proposal with its warnings; --json (the record itself); --html (one self-contained page,
report.html with the record inside). Whatever bytes a run wrote, no report chokes on
them: the page holds the record with every <, > and & escaped, the terminal gets no
control character. Verified by tools/tests/invoke_test.py."""
import json
import os
import re

from . import judging
from .errors import ToolError

PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "report.html")


def table_lines(header, rows, right=()):
    """The lines of a table with columns two blanks apart; columns in `right` are
    right-aligned."""
    widths = [max(len(str(r[k])) for r in [header] + rows) for k in range(len(header))]
    lines = []
    for r in [header] + rows:
        cells = [str(c).rjust(w) if k in right else str(c).ljust(w) for k, (c, w) in enumerate(zip(r, widths))]
        lines.append("  ".join(cells).rstrip())
    return lines


CONTROL = re.compile(r"[\x00-\x08\x0a-\x1f\x7f-\x9f]")


def printable(text):
    """`text` without control characters (a run's words may hold terminal escapes)."""
    return CONTROL.sub(lambda m: f"\\x{ord(m.group()):02x}", str(text))


def terminal(report):
    limits = report["limits"]
    cached = f" ({report['cached']} from the cache)" if report["cached"] else ""
    lines = [f"{report['problem']}: {len(report['solutions'])} solutions × {len(report['tests'])} tests, "
             f"time limit {limits['cpu']:g} s (wall {limits['wall']:g} s), memory {judging.mib(limits['memory'])}, "
             f"{report['ran'] + report['cached']} runs{cached}"]
    seen = [v for v in judging.VERDICTS if any(v in s["counts"] for s in report["solutions"])]
    header = ["solution", "tag"] + seen + ["max time", "max memory", "tag holds"]
    rows = []
    for s in report["solutions"]:
        holds = "-" if not s["tag"] else "BROKEN" if s["tag_breaks"] else "yes"
        rows.append([s["name"], s["tag"] or "-"] + [s["counts"].get(v, ".") for v in seen]
                    + [judging.seconds(s["max_time"]), judging.mib(s["max_memory"]), holds])
    lines += table_lines(header, rows, right=set(range(2, len(header) - 1)))
    for s in report["solutions"]:
        for why in s["tag_breaks"]:
            lines.append(f"{s['name']} breaks its tag {s['tag']}: {why}")
    fails = [r for r in report["runs"] if r["verdict"] == "FAIL"]
    for r in fails[:10]:
        lines.append(f"FAIL: {r['solution']} on test {r['test']}: {r['reason'] or r['checker_message']}")
    if len(fails) > 10:
        lines.append(f"FAIL: {len(fails) - 10} more runs")
    p = report["proposal"]
    if p:
        sol, test, t = p["slowest"]
        lines.append(f"time limit: {p['limit']:g} s proposed (2 × {judging.seconds(t)}, {sol} on test {test}, "
                     f"on a {p['resolution']:g} s grid; the definition says {report['definition_time_limit']:g} s)")
        lines += [f"warning: {w}" for w in p["warnings"]]
    else:
        lines.append("time limit: no proposal (no solution that must be accepted passed a test)")
    return [printable(line) for line in lines]


def _write(path, text):
    try:
        with open(path, "w") as f:
            f.write(text)
    except OSError as e:
        raise ToolError(f"cannot write {path}: {e.strerror}") from e


def write_json(report, path):
    _write(path, json.dumps(report, indent=1) + "\n")


def write_html(report, path):
    """The page: report.html with the record in place of its data marker, as JSON with
    every non-ASCII character and every <, > and & escaped, so that no text of a run can
    end the script, open a comment or be read as markup."""
    with open(PAGE) as f:
        page = f.read()
    data = json.dumps(report, ensure_ascii=True)
    for c in "<>&":
        data = data.replace(c, f"\\u{ord(c):04x}")
    _write(path, page.replace("/*REPORT*/null", data, 1))
