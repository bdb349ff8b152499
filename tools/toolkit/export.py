"""Exporting a built problem as a package another system loads: what both layouts take from
the definition and the built set (tests with what each is for, samples, the statement), the
output folder (written whole, then put in place; a previous export there is replaced), and
the choice of layout (kattis.py, polygon.py). Each layout returns notes on what it cannot
express. Verified by tools/tests/export_test.py."""
import shutil
from pathlib import Path

from . import kattis, polygon
from .errors import ToolError
from .package_files import BuiltTest, Export
from .testset import read_manifest, test_names

LAYOUTS = {"kattis": kattis, "polygon": polygon}


def check_out(layout, out):
    """The output folder, once its name and contents allow writing a package there."""
    module = LAYOUTS[layout]
    out = Path(out).resolve()
    module.check_name(out.name)
    if out.exists() and not (out.is_dir() and (not any(out.iterdir()) or module.is_package(out))):
        raise ToolError(f"{out} exists and holds something else than a {layout} package; "
                        f"give an empty or new folder")
    return out


def write(layout, problem, built_folder, programs, out):
    """Writes the package of `problem` (built into `built_folder`) into folder `out`; the
    layout's notes."""
    module = LAYOUTS[layout]
    out = check_out(layout, out)
    manifest = read_manifest(built_folder)
    names = test_names(len(manifest))
    lines = {t.number: t for t in problem.tests}
    tests = [BuiltTest(e["number"], e["source"], e["why"], e["sample"], built_folder / "tests" / name,
                       built_folder / "tests" / f"{name}.a", lines[e["number"]].gen)
             for name, e in zip(names, manifest)]
    path = problem.folder / "statement.md"
    markdown = path.read_text() if path.is_file() else None
    notes = [] if markdown else [f"no statement: write {path} (the package has a placeholder)"]
    partial = out.with_name(out.name + ".partial")
    shutil.rmtree(partial, ignore_errors=True)
    partial.mkdir(parents=True)
    try:
        notes += module.write(Export(out.name, problem, tests, programs, markdown), partial)
    except ToolError as e:
        shutil.rmtree(partial, ignore_errors=True)
        raise ToolError(f"{problem.name}: {e}", e.status)
    except BaseException:
        shutil.rmtree(partial, ignore_errors=True)
        raise
    shutil.rmtree(out, ignore_errors=True)
    partial.rename(out)
    return notes
