"""Where the toolkit's built programs are, for the tools, the benchmarks and the case
runner: `--bin DIR`, else $TOOLKIT_BIN (its old name $BICHROME_BIN still counts), else
this layout's own folder: BUILD/bin of the source tree, or the tools' bin/ when
installed (PREFIX/bin beside PREFIX/lib/contest-toolkit/toolkit); and where the tools keep
what they make (BUILD, or the user's cache folder once installed).
Verified by tools/tests/programs_test.py and tests/install_test.py."""
import os
import shlex
import shutil

from . import compiler
from .errors import ToolError

PACKAGE = os.path.dirname(os.path.abspath(__file__))
INSTALLED_HOME = "contest-toolkit"  # the package's parent folder once installed
ENVIRONMENT = ("TOOLKIT_BIN", "BICHROME_BIN")


def installed(package=PACKAGE):
    """Whether this package is an installed one (PREFIX/lib/contest-toolkit/toolkit)."""
    return os.path.basename(os.path.dirname(package)) == INSTALLED_HOME


def layout_bin_dir(package=PACKAGE):
    """The programs' folder of the tree this package lies in."""
    home = os.path.dirname(package)
    if installed(package):
        return os.path.normpath(os.path.join(home, os.pardir, os.pardir, "bin"))
    return os.path.join(os.path.dirname(home), "BUILD", "bin")


def work_dir(bin_dir, package=PACKAGE):
    """Where the tools keep what they make (built test sets, compiled programs, results):
    in the source tree the folder above the bin folder (BUILD); once installed the user's
    cache folder, $XDG_CACHE_HOME/contest-toolkit (default ~/.cache/contest-toolkit),
    never the prefix."""
    if not installed(package):
        return os.path.dirname(os.path.abspath(bin_dir))
    base = os.environ.get("XDG_CACHE_HOME", "")
    if not os.path.isabs(base):
        base = os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(base, "contest-toolkit")


def bin_dir(fallback=None):
    """The programs' folder: $TOOLKIT_BIN, else $BICHROME_BIN, else `fallback`, else the
    layout's own."""
    for name in ENVIRONMENT:
        if os.environ.get(name):
            return os.environ[name]
    return fallback or layout_bin_dir()


def find(name, folders):
    """The path of the executable `name` in the first of `folders` that holds it, or None."""
    for folder in folders:
        path = os.path.join(folder, name)
        if os.path.isfile(path) and os.access(path, os.X_OK):
            return path
    return None


def require(name, folder):
    """The path of program `name` in `folder`; a ToolError when it is not built there."""
    path = find(name, [folder])
    if path is None:
        raise ToolError(f"{name} is not in {folder}; build it first (cmake --build BUILD) or give --bin")
    return path


def command(text, folder, what, compiled_dir=None):
    """The argv of the command line `text` (`what` names it in messages): its first word
    is a source file (compiled by compiler.py into `compiled_dir`, by default the user's
    cache), a path when it holds a slash, else a program of `folder`, else one on PATH."""
    argv = shlex.split(text)
    if not argv:
        raise ToolError(f"{what} is an empty command")
    first = argv[0]
    if compiler.language(first) and os.path.isfile(first):
        made = compiler.compile_program([first], compiled_dir or compiler.user_cache())
        return list(made.argv) + argv[1:]
    if os.sep in first:
        if not (os.path.isfile(first) and os.access(first, os.X_OK)):
            raise ToolError(f"{what} {first}: no such executable file")
        return argv
    found = find(first, [folder]) or shutil.which(first)
    if found is None:
        raise ToolError(f"{what} {first}: no such program (looked in {folder} and on PATH)")
    return [found] + argv[1:]
