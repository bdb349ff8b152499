"""The results of tools/invoke kept between runs: one small JSON file per run, named by a
hash of everything the result depends on (the solution's and the checker's bytes and
arguments, the test's input and answer, the limits, the isolation, the repeat's index), so
a rerun after one change runs only what changed. Verified by tools/tests/invoke_test.py."""
import hashlib
import json
import os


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
            with open(path + ".part", "w") as f:
                json.dump(value, f)
            os.replace(path + ".part", path)
        except OSError:
            pass   # a cache that cannot be written only costs time
