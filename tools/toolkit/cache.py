"""The results of tools/invoke kept between runs: one small JSON file per run, named by a
hash of everything the result depends on (the bytes of all the solution and the checker
read: their programs, the files their command lines name, a script's whole folder; their
arguments, the test's input and answer, the limits, the isolation, the repeat's index), so
a rerun after one change runs only what changed. A result is written whole or not at all
(a file of its own, renamed into place), by the tool, outside every box. Verified by
tools/tests/invoke_test.py."""
import hashlib
import json
import os
import tempfile


def key(*parts):
    return hashlib.sha256(json.dumps(parts, sort_keys=True).encode()).hexdigest()


class Cache:
    def __init__(self, folder, enabled=True):
        self.folder, self.enabled = folder, enabled

    def _path(self, k):
        return os.path.join(self.folder, k[:2], k[2:] + ".json")

    def get(self, k):
        if not self.enabled:
            return None
        try:
            with open(self._path(k)) as f:
                return json.load(f)
        except (OSError, ValueError):
            return None

    def put(self, k, value):
        """Stores a result (always, so that --no-cache refreshes what it ran)."""
        path = self._path(k)
        try:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            fd, partial = tempfile.mkstemp(dir=os.path.dirname(path), suffix=".part")
            try:
                with os.fdopen(fd, "w") as f:
                    json.dump(value, f)
                os.replace(partial, path)
            except BaseException:
                os.unlink(partial)
                raise
        except OSError:
            pass   # a cache that cannot be written only costs time
