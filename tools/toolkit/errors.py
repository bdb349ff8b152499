"""The one error of the toolkit's tools: what is wrong, and the exit status it ends the tool
with. A tool raises it anywhere and catches it once, in `run_tool`, which prints
`TOOL: what is wrong` on standard error. Verified by the tools' tests (tools/tests/)."""
import argparse
import os
import sys

from . import runs


class ToolError(Exception):
    """Ends a tool: `str(error)` is what is wrong, `status` the exit status (2 by default:
    a bad command line or a missing program)."""

    def __init__(self, message, status=2):
        super().__init__(message)
        self.status = status

    def __reduce__(self):
        # Whole across processes (a stress job's error reaches the tool), status included.
        return (_rebuilt, (type(self), str(self), self.status))


def _rebuilt(kind, message, status):
    error = Exception.__new__(kind)
    Exception.__init__(error, message)
    error.status = status
    return error


class ArgumentParser(argparse.ArgumentParser):
    """argparse whose command-line errors are ToolErrors: `TOOL: what is wrong`, then the
    usage, exit status 2."""

    def error(self, message):
        raise ToolError(f"{message}\n{self.format_usage().rstrip()}", 2)


def tool_name():
    """The tool's name as called, bare (`stress`, or `contest-stress` once installed)."""
    return os.path.basename(sys.argv[0])


def run_tool(main, argv):
    """Runs main(argv) and returns its exit status; on a ToolError, `NAME: message` on
    standard error and the error's status (NAME: the command as called, bare). Ctrl-C ends
    every run in progress, then the tool, with `NAME: interrupted` and status 130."""
    try:
        return main(argv)
    except ToolError as e:
        sys.stdout.flush()
        print(f"{tool_name()}: {e}", file=sys.stderr)
        return e.status
    except KeyboardInterrupt:
        runs.end_all()
        sys.stdout.flush()
        print(f"\n{tool_name()}: interrupted", file=sys.stderr, flush=True)
        os._exit(130)  # without waiting for the worker threads' queued runs
