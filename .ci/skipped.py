#!/usr/bin/env python3
"""Lists the tests that a ctest run skipped, each with its reason: the last line the test
printed (the case runner prints "skipped: WHY").

Usage: skipped.py CTEST_OUTPUT BUILD_DIR"""
import re
import sys


def main():
    with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
        skipped = re.findall(r"^\s*\d+ - (.+?) \(Skipped\)$", f.read(), re.M)
    if not skipped:
        return 0
    with open(f"{sys.argv[2]}/Testing/Temporary/LastTest.log", encoding="utf-8", errors="replace") as f:
        log = f.read()
    print(f"skipped ({len(skipped)}), with the reason each printed:")
    for name in skipped:
        block = re.search(r'^"' + re.escape(name) + r'" start time.*?\nOutput:\n-+\n(.*?)<end of output>',
                          log, re.M | re.S)
        lines = [l for l in block.group(1).splitlines() if l.strip()] if block else []
        print(f"  {name}: {lines[-1] if lines else '(no reason printed)'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
