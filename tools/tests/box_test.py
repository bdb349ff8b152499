#!/usr/bin/env python3
"""limited_exec's box, seen from inside by shell commands and by --self-check: an
unprivileged user without capabilities under the syscall filter, a read-only root with
only the system's folders and the paths given, the input at /input with nothing beside
it, a fresh working folder, /tmp and /dev/shm per run under one cap, nothing left running
after the program, and the report of its end. As root, also the user-namespace form the
box takes for any other user (through setpriv). Skipped, with the reason, where no box
can be made. `box_test.py --list` prints the test names."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from toolkit import programs  # noqa: E402

LAUNCHER = programs.find("limited_exec", [os.path.abspath(programs.bin_dir())])


def box(*args, program, user=None, stdin=None, timeout=60):
    """Runs `program` (argv) in a box with the launcher's options `args`, as `user` when
    given (through setpriv); (exit status, stdout, report lines)."""
    prefix = ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups"] if user else []
    done = subprocess.run(prefix + [LAUNCHER, "--box", *args, "--", *program], capture_output=True, text=True,
                          stdin=stdin, timeout=timeout)
    return done.returncode, done.stdout, done.stderr.splitlines()


def facts(*args, user=None, launcher=LAUNCHER):
    status, out, report = box("--ro", launcher, *args, program=[launcher, "--self-check"], user=user)
    return dict(line.split(" ", 1) for line in out.splitlines()), report


class BoxTest(unittest.TestCase):
    def setUp(self):
        if LAUNCHER is None:
            self.skipTest("limited_exec is not built")
        status, _, report = box(program=["/bin/true"])
        if status != 0:
            self.skipTest(f"no box here: {' '.join(report)}")
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.tmp = tmp.name

    def check_facts(self, found, uid):
        self.assertEqual(found["uid"], uid)
        self.assertEqual(found["pid"], "2", "the program is process 2, its box's init process 1")
        for name, value in (("capabilities", "0000000000000000"), ("bounding", "0000000000000000"),
                            ("no-new-privileges", "1"), ("root", "read-only"), ("work", "writable"),
                            ("tmp", "writable"), ("proc", "yes")):
            self.assertEqual(found[name], value, name)
        if found["seccomp"] == "2":
            self.assertEqual(found["namespace"], "refused")

    def test_what_a_program_sees(self):
        found, _ = facts()
        if os.geteuid() == 0:   # a user of its own per run, far above the system's
            self.assertGreaterEqual(int(found["uid"]), 1000000000)
            found["uid"] = "own"
        self.check_facts(found, "own" if os.geteuid() == 0 else "1000")

    def test_as_another_user(self):
        if os.geteuid() != 0 or not shutil.which("setpriv"):
            self.skipTest("needs root and setpriv to run the box as another user")
        launcher = os.path.join(self.tmp, "limited_exec")   # where that user may read it
        shutil.copy(LAUNCHER, launcher)
        os.chmod(self.tmp, 0o755)
        found, report = facts(user=65534, launcher=launcher)
        if not found:
            self.skipTest(f"no user namespace for another user here: {' '.join(report)}")
        self.check_facts(found, "1000")

    def test_only_what_it_is_given(self):
        tests = os.path.join(self.tmp, "tests")
        os.mkdir(tests)
        for name, text in (("01", "1 2\n"), ("01.a", "3\n")):
            with open(os.path.join(tests, name), "w") as f:
                f.write(text)
        script = ("cat; readlink /proc/self/fd/0; ls /; ls /input.a " + tests + " 2>&1; (echo x > /etc/x) 2>&1; "
                  "echo y > /box/y && cat /box/y; ls /proc | grep -c '^[0-9]'")
        status, out, _ = box("--input", os.path.join(tests, "01"), program=["/bin/sh", "-c", script])
        lines = out.splitlines()
        self.assertEqual(status, 0)
        self.assertEqual(lines[:2], ["1 2", "/input"])
        self.assertNotIn("tests", lines)
        self.assertNotIn("work", lines)
        self.assertIn("No such file or directory", out)
        self.assertIn("Read-only file system", out)
        self.assertEqual(lines[-2:], ["y", "4"], "only the box's processes: init, sh, ls and grep")

    def test_a_linked_program_in_another_folder(self):
        # A program linked into one folder of /tmp from another, both hidden by the box's /tmp.
        built, links = os.path.join(self.tmp, "build"), os.path.join(self.tmp, "links")
        os.makedirs(built)
        os.makedirs(links)
        with open(os.path.join(built, "hello"), "w") as f:
            f.write("#!/bin/sh\necho hello from $0\n")
        os.chmod(os.path.join(built, "hello"), 0o755)
        os.symlink(os.path.join(built, "hello"), os.path.join(links, "hello"))
        linked = os.path.join(links, "hello")
        status, out, _ = box("--ro", linked, program=[linked])
        self.assertEqual((status, out), (0, f"hello from {linked}\n"))

    def test_fresh_and_capped_scratch(self):
        leave = "for f in /box/mark /tmp/mark /dev/shm/mark; do [ -e $f ] && echo found $f; echo x > $f; done"
        for _ in range(2):
            status, out, _ = box(program=["/bin/sh", "-c", leave])
            self.assertEqual((status, out), (0, ""))
        fill = "dd if=/dev/zero of=/tmp/fill bs=65536 count=100 2>/dev/null; stat -c %s /tmp/fill"
        status, out, _ = box("--scratch", str(1 << 20), program=["/bin/sh", "-c", fill])
        self.assertLessEqual(int(out), 1 << 20)

    def test_nothing_left_and_the_end_reported(self):
        # A child in a session of its own outlives the program by a minute, unless the box ends it.
        script = "setsid sleep 60 & echo $! ; kill -SEGV $$"
        status, out, report = box(program=["/bin/sh", "-c", script])
        self.assertEqual(status, 0)
        end = next(line for line in report if line.startswith("end ")).split()
        self.assertEqual(int(end[1]), 11, "the wait status of a program killed by SIGSEGV")
        init = int(report[0].split()[1])
        self.assertFalse(os.path.exists(f"/proc/{init}"), "the box's init is gone, and with it the sleep")


if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        for name in unittest.defaultTestLoader.getTestCaseNames(BoxTest):
            print(f"BoxTest.{name}")
    else:
        unittest.main()
