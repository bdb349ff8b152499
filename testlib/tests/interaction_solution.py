#!/usr/bin/env python3
"""A scripted solution of the guessing game for the interactor's pipe runs (interactions.py):
it reads the first line (a number n, maybe more), then plays the mode given as its argument
(or, in the modes sum and difference, adds or subtracts pairs).
Every line it writes is flushed unless the mode says otherwise.

Usage: interaction_solution.py MODE [SECONDS]
Modes: binary_search, guess_7, count_up (? 1, ? 2, ... until its input ends: exit 5),
exit_at_once, one_query, close_input_then_query (sleeps SECONDS), garbage, bad_number,
extra_after_answer, flood_after_answer, never_answers (sleeps SECONDS), no_delimiter,
no_flush, answer_then_sleep (writes 5, sleeps SECONDS); sum and difference (of each line
"a b" it reads, with no first line)."""
import os
import sys
import time


pending = []


def say(text, flush=True):
    """Writes `text`, at once when `flush` (the solution's own buffer: the environment's
    PYTHONUNBUFFERED cannot flush it)."""
    pending.append(text)
    if flush:
        data = "".join(pending).encode()
        pending.clear()
        while data:
            data = data[os.write(1, data):]


def reply():
    line = sys.stdin.readline()
    if not line:
        sys.exit(5)  # the interactor has ended
    return line.strip()


def main(mode, seconds):
    if mode == "exit_at_once":
        return 0
    if mode == "close_input_then_query":
        os.close(0)
        say("? 50\n")
        time.sleep(seconds)
        return 0
    if mode == "answer_then_sleep":
        say("5\n")
        time.sleep(seconds)
        return 0
    if mode in ("sum", "difference"):  # a line "a b" at a time, until the input ends
        for line in sys.stdin:
            a, b = map(int, line.split())
            say(f"{a + b if mode == 'sum' else a - b}\n")
        return 0
    n = int(reply().split()[0])
    if mode == "binary_search":
        low, high = 1, n
        while True:
            middle = (low + high) // 2
            say(f"? {middle}\n")
            answer = reply()
            if answer == "=":
                say(f"! {middle}\n")
                return 0
            low, high = (low, middle - 1) if answer == "<" else (middle + 1, high)
    if mode == "guess_7":
        say("! 7\n")
    elif mode == "count_up":
        for x in range(1, n + 1):
            say(f"? {x}\n")
            reply()
    elif mode == "one_query":
        say("? 50\n")
        reply()
    elif mode == "garbage":
        say("hello\n")
    elif mode == "bad_number":
        say("? abc\n")
    elif mode == "extra_after_answer":
        say("! 42\n? 5\n? 5\n? 5\njunk\n")
    elif mode == "flood_after_answer":
        say("! 42\n")
        while True:
            say("? 5\n" * 1000)
    elif mode == "never_answers":
        time.sleep(seconds)
    elif mode == "no_delimiter":
        say("? 50")
        reply()
    elif mode == "no_flush":
        say("? 50\n", flush=False)
        reply()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], float(sys.argv[2]) if len(sys.argv) > 2 else 0))
