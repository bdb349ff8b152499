"""One run of a jury program between files, as tools/package makes it (a generator, a
validator, a checker, the main solution answering a test): standard input from a file,
standard output into a file (or nowhere), a wall-clock timeout, through the run layer
(runner.py) like every run, each in a session of its own that a timeout or an interrupt
ends whole. A runs.Run. Verified through tools/tests/package_test.py and export_test.py."""
import os

from . import runner


def run(argv, stdin_path, stdout_path, timeout):
    """Runs `argv` (stdin from `stdin_path`, or nothing when None; stdout into
    `stdout_path`, or discarded when None); a runs.Run."""
    return runner.shared().run_trusted(list(argv), stdin_path=stdin_path, output_path=stdout_path or os.devnull,
                                       timeout=timeout)
