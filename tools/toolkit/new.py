"""tools/new: writes a new problem's folder from the skeleton (toolkit/skeleton/): a
definition with every key explained, a statement, a sample, a testlib generator and
validator, a main solution, a plain reference and a wrong one, and a standard checker. It
builds, invokes, stresses and exports as it stands, and is meant to be edited.

  new NAME [--title TITLE] [--problems DIR]

NAME: lower-case letters and digits in words joined by '-' (such as sum-two). The folder is
DIR/NAME (default DIR: $TOOLKIT_PROBLEMS, else problems/ of the current folder, else the
source tree's problems/, else ./problems). Exit status: 0 written, 2 a bad name or a folder
that exists. Verified by tools/tests/new_test.py."""
import argparse
import re
import shutil
from pathlib import Path

from . import problems
from .errors import ArgumentParser, ToolError, tool_name

SKELETON = Path(__file__).resolve().parent / "skeleton"
NAME = re.compile(r"[a-z0-9]+(-[a-z0-9]+)*")
FILLED = ("problem.toml",)   # the files where @NAME@ and @TITLE@ are filled in


def parse_args(argv):
    ap = ArgumentParser(prog=tool_name(), description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("name", metavar="NAME", help="the problem's name, such as sum-two")
    ap.add_argument("--title", help="its title (default: from the name, 'Sum Two')")
    ap.add_argument("--problems", type=Path, metavar="DIR", help="the folder of the definitions")
    return ap.parse_args(argv)


def sibling(tool):
    """How the user calls another tool: contest-TOOL once installed, else tools/TOOL."""
    return f"contest-{tool}" if tool_name().startswith("contest-") else f"tools/{tool}"


def main(argv):
    opts = parse_args(argv)
    if not NAME.fullmatch(opts.name):
        raise ToolError(f"'{opts.name}' cannot name a problem: lower-case letters and digits, in words "
                        f"joined by '-' (such as sum-two)")
    title = opts.title or " ".join(word.capitalize() for word in opts.name.split("-"))
    if any(c in title for c in '"\\') or not title.isprintable():
        raise ToolError("the title may not hold a quote, a backslash or a control character")
    folder = opts.problems or problems.default_dir() or Path("problems")
    target = Path(folder) / opts.name
    if target.exists():
        raise ToolError(f"{target} exists already")
    partial = target.with_name(f".{opts.name}.partial")
    shutil.rmtree(partial, ignore_errors=True)
    shutil.copytree(SKELETON, partial)
    for name in FILLED:
        path = partial / name
        path.write_text(path.read_text().replace("@NAME@", opts.name).replace("@TITLE@", title))
    partial.rename(target)
    files = sorted(str(p.relative_to(target)) for p in target.rglob("*") if p.is_file())
    package = opts.name.replace("-", "")
    where = "" if opts.problems is None else f" --problems {folder}"
    print(f"{tool_name()}: wrote {target}: {', '.join(files)}")
    print("next, from a built toolkit:")
    print(f"  {sibling('package')} build {opts.name}{where}")
    print(f"  {sibling('invoke')} {opts.name}{where}")
    print(f"  {sibling('stress')} {opts.name} --solution wrong.cpp{where}")
    print(f"  {sibling('package')} export {opts.name} --format kattis --out /tmp/{package}{where}")
    return 0
