"""A status line on standard error for a tool at work: rewritten in place on a terminal,
otherwise written every few seconds. Safe to call from several threads."""
import sys
import threading
import time


class Progress:
    def __init__(self, every=5.0, stream=None):
        self.stream = stream or sys.stderr
        self.tty = self.stream.isatty()
        self.every = every
        self.started = time.monotonic()
        self.last = self.started
        self.lock = threading.Lock()
        self.shown = False

    def elapsed(self):
        return time.monotonic() - self.started

    def update(self, text, force=False):
        """Shows `text`: at once on a terminal, else when `every` seconds have passed
        since the last line (or `force`)."""
        with self.lock:
            now = time.monotonic()
            if self.tty:
                print(f"\r\033[K{text}", end="", file=self.stream, flush=True)
                self.shown = True
            elif force or now - self.last >= self.every:
                print(text, file=self.stream, flush=True)
                self.last = now

    def clear(self):
        """Removes the terminal status line before other output."""
        with self.lock:
            if self.tty and self.shown:
                print("\r\033[K", end="", file=self.stream, flush=True)
                self.shown = False
