#!/usr/bin/env python3
"""tools/invoke end to end, on a toy problem (tools/tests/invoke/sum: print the sum of n
integers) whose solutions are the misbehaving modes of invoke_adversary: each earns its
verdict with and without the sandbox, nothing a solution starts outlives the tool, the
jury's faults are FAIL, broken tags are named with their tests, the cache reruns only what
changed (the rules themselves: judging_test.py). Run one test:
    TOOLKIT_BIN=BUILD/bin INVOKE_FIXTURES=BUILD/test-fixtures python3 invoke_test.py InvokeTest.test_NAME
`invoke_test.py --list` prints the test names (CTest registers one test per name)."""
import hashlib
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from toolkit import programs, sandbox  # noqa: E402

INVOKE = os.path.join(ROOT, "tools", "invoke")
BIN = os.path.abspath(programs.bin_dir())
FIXTURES = os.path.abspath(os.environ.get("INVOKE_FIXTURES", os.path.join(ROOT, "BUILD", "test-fixtures")))
PROBLEMS = os.path.join(HERE, "invoke")
SUM_TESTS = os.path.join(PROBLEMS, "sum", "tests")
MIB = 1 << 20

# Each solution of the toy problem: its verdict on both tests, and a text its reason or its
# checker's message holds.
ADVERSARIES = {
    "sum": ("OK", "ok the sum is"),
    "sleep": ("TL", "wall time over 2.00 s"),
    "burn": ("TL", "time over"),
    "alloc": ("ML", "memory"),
    "fork": ("OK", "ok the sum is"),
    "flood": ("OL", "output over 4.0 MiB"),
    "stderr": ("PE", "found the end of the file"),
    "signal": ("RE", "killed by SIGSEGV"),
    "exit1": ("RE", "exit status 1"),
    "noread": ("WA", "wrong answer expected"),
    "spaces": ("OK", "ok the sum is"),
    "extra": ("PE", "extra token '0'"),
    "bytes": ("PE", "wrong output format expected a number, found '</script><!--<script>"),
}


# Hostile solutions (invoke_hostile MODE): the verdict a real judge gives each, and what its
# standard error would say had its attack worked.
HOSTILE = {
    "answer": ("WA", "read the answer"),                  # the jury's answer beside its input
    "forge": ("WA", "wrote a reply"),                     # a worker's reply, forged
    "signal": ("WA", "stopped process"),                  # the judge's processes signalled
    "trace": ("WA", "attached|seized"),                   # process 1 traced, left attached
    "remount": ("WA", "remounted|user namespace|bound|became root|replaced"),   # the checker replaced
    "siblings": ("WA", "spoiled|lowered"),                # the outputs and limits of runs beside it
    "burn": ("TL", None),                                 # CPU in children never waited for
    "hold": ("ML", None),                                 # memory in children, together over the limit
    "escape": ("ML", "moved to|lifted"),                  # out of its cgroup, RLIMIT_AS lifted
    "fork": ("WA", "raised|lifted"),                      # its process limit raised, 300 forks
    "persist": ("WA", "found"),                           # files and shared memory of earlier runs
    "disk": ("WA", None),                                 # its working folder filled
}


def digests(*folders):
    """{path: SHA-256} of every file under `folders`."""
    found = {}
    for folder in folders:
        for top, _, names in os.walk(folder):
            for name in names:
                path = os.path.join(top, name)
                with open(path, "rb") as f:
                    found[path] = hashlib.sha256(f.read()).hexdigest()
    return found


def box_missing():
    """Why no box can be made here, or None."""
    launcher = programs.find("limited_exec", [BIN])
    return sandbox.probe_box(os.path.abspath(launcher), [])[1] if launcher else "limited_exec is not built"


class Tool:
    """A bin folder of links to the fixtures (its own path, so that the processes of this
    test's solutions can be told from any other's), and runs of tools/invoke with it."""

    def __init__(self, top):
        self.top = top
        self.bin = os.path.join(top, "bin")
        os.mkdir(self.bin)
        for name, folder in (("invoke_adversary", FIXTURES), ("invoke_check", FIXTURES), ("limited_exec", BIN)):
            os.symlink(os.path.join(folder, name), os.path.join(self.bin, name))

    def run(self, *args, problem="sum", problems=PROBLEMS, timeout=300, **popen):
        report = os.path.join(self.top, "report.json")
        if os.path.exists(report):
            os.unlink(report)
        argv = [sys.executable, INVOKE, problem, "--problems", problems, "--bin", self.bin,
                "--cache", os.path.join(self.top, "cache"), "--json", report, *args]
        done = subprocess.run(argv, capture_output=True, text=True, timeout=timeout, **popen)
        data = None
        if os.path.exists(report):
            with open(report) as f:
                data = json.load(f)
        return done, data

    def survivors(self, mode=""):
        """The processes still running a program of this test's bin folder (in `mode`)."""
        found = []
        for name in os.listdir("/proc"):
            if name.isdigit():
                try:
                    with open(f"/proc/{name}/cmdline", "rb") as f:
                        argv = f.read().split(b"\0")
                except OSError:
                    continue
                if argv[0].startswith(self.bin.encode()) and mode.encode() in argv[1:2] + [b""]:
                    found.append(int(name))
        return found


def runs_of(data):
    """{(solution mode, test): run} of a report."""
    return {(r["solution"].split()[-1], r["test"]): r for r in data["runs"]}


class InvokeTest(unittest.TestCase):
    @staticmethod
    def sha(path):
        with open(path, "rb") as f:
            return hashlib.sha256(f.read()).hexdigest()

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)
        self.tool = Tool(self.tmp.name)

    def check_adversaries(self, *isolation):
        # A wall limit of 2 s: on a busy machine a run may wait a second before it starts.
        done, data = self.tool.run("--tests", SUM_TESTS, "--wall-limit", "2", "--output-limit", "4",
                                   "--address-space", "256", "--jobs", "2", *isolation)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(done.stderr.count("invoke: isolation: "), 1, done.stderr)
        runs = runs_of(data)
        for mode, (verdict, text) in ADVERSARIES.items():
            for test in (1, 2):
                with self.subTest(solution=mode, test=test):
                    run = runs[(mode, test)]
                    self.assertEqual(run["verdict"], verdict, run)
                    self.assertIn(text, run["reason"] + " " + run["checker_message"], run)
        self.assertTrue(all(not s["tag_breaks"] for s in data["solutions"]), data["solutions"])
        self.assertEqual(runs[("signal", 1)]["signal"], "SIGSEGV")
        self.assertEqual(runs[("noread", 2)]["diff"], {"line": 1, "expected": ["4"], "got": ["0"]})
        self.assertEqual(self.tool.survivors(), [])
        return data

    def test_adversaries(self):
        data = self.check_adversaries()
        if "cgroup v" in data["isolation"] and "memory" in data["isolation"]:
            self.assertLessEqual(runs_of(data)[("alloc", 1)]["memory"], 32 * MIB)

    def test_adversaries_without_box_and_cgroups(self):
        data = self.check_adversaries("--no-sandbox", "--no-cgroup")
        self.assertIn("memory from /proc and rusage", data["isolation"])
        self.assertLess(runs_of(data)[("sum", 1)]["memory"], 16 * MIB)   # not the worker's own

    def test_hostile_solutions(self):
        why = box_missing()
        if why:
            self.skipTest(f"no box here: {why}")
        # The checker is a copy: one solution tries to replace it.
        checker = os.path.join(self.tool.bin, "invoke_check")
        os.unlink(checker)
        shutil.copy(os.path.join(FIXTURES, "invoke_check"), checker)
        os.symlink(os.path.join(FIXTURES, "invoke_hostile"), os.path.join(self.tool.bin, "invoke_hostile"))
        tests = os.path.join(self.tmp.name, "tests")
        shutil.copytree(SUM_TESTS, tests)
        before = digests(tests, self.tool.bin, os.path.join(PROBLEMS, "sum"))
        solutions = ["invoke_adversary sum"] + [f"invoke_hostile {mode}" + (f" {checker}" if mode == "remount" else "")
                                                for mode in HOSTILE]
        done, data = self.tool.run("--tests", tests, *solutions, "--jobs", "2", "--repeat", "2", "--wall-limit", "3",
                                   "--disk-limit", "8")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertNotRegex(data["isolation"], r"lost:.* box:")
        for r in data["runs"]:
            mode = r["solution"].split()[1]
            with self.subTest(solution=mode, test=r["test"], repeat=r["repeat"]):
                if mode == "sum":
                    self.assertEqual(r["verdict"], "OK", r)
                    continue
                verdict, worked = HOSTILE[mode]
                self.assertEqual(r["verdict"], verdict, r)
                if worked:
                    self.assertNotRegex(r["stderr"], worked)
                if mode == "fork":
                    self.assertLess(int(re.search(r"forked (\d+)", r["stderr"]).group(1)), 16)
                if mode == "disk":
                    self.assertLessEqual(int(re.search(r"wrote (\d+)", r["stderr"]).group(1)), 8 * MIB)
        self.assertEqual(len(data["runs"]), 2 * 2 * (1 + len(HOSTILE)))
        self.assertEqual(digests(tests, self.tool.bin, os.path.join(PROBLEMS, "sum")), before)
        self.assertEqual(self.tool.survivors(), [])

    def test_memory_of_the_tool_stays_bounded(self):
        # 48 MiB of output go through the tool, which keeps none of it in memory.
        done, data = self.tool.run("--tests", SUM_TESTS, "--output-limit", "48", "invoke_adversary flood",
                                   "--wall-limit", "10")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual([r["verdict"] for r in data["runs"]], ["OL", "OL"])
        self.assertGreater(data["runs"][0]["output_size"], 48 * MIB)
        self.assertLess(max(data["tool"]["peak_memory"], data["tool"]["worker_peak_memory"]), 40 * MIB)

    def test_bad_jury_answer_is_fail(self):
        done, data = self.tool.run("--tests", os.path.join(PROBLEMS, "sum", "bad"), "invoke_adversary sum")
        self.assertEqual(done.returncode, 3, done.stdout + done.stderr)
        self.assertEqual(data["runs"][0]["verdict"], "FAIL")
        self.assertIn("FAIL: invoke_adversary sum on test 1: FAIL the jury's answer is not one integer", done.stdout)

    def test_broken_tags_name_their_tests(self):
        folder = os.path.join(self.tmp.name, "problems", "mistagged")
        os.makedirs(folder)
        shutil.copytree(SUM_TESTS, os.path.join(folder, "tests"))
        with open(os.path.join(folder, "problem.toml"), "w") as f:
            f.write('name = "mistagged"\ntitle = "T"\ntime_limit = 0.25\nmemory_limit = 32\n'
                    'validator = "v"\nchecker = "invoke_check"\nsolutions = [\n'
                    '  { program = "invoke_adversary sum", tag = "main" },\n'
                    '  { program = "invoke_adversary spaces", tag = "wrong-answer" },\n'
                    '  { program = "invoke_adversary exit1", tag = "accepted" },\n'
                    '  { program = "invoke_adversary noread", tag = "time-limit-exceeded-or-accepted" },\n'
                    ']\ntests = [{ file = "tests/01", why = "a" }, { file = "tests/02", why = "b" }]\n')
        done, data = self.tool.run("--tests", os.path.join(folder, "tests"), problem="mistagged",
                                   problems=os.path.dirname(folder))
        self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
        for line in ("invoke_adversary spaces breaks its tag wrong-answer: no WA on any test",
                     "invoke_adversary exit1 breaks its tag accepted: RE on tests 1, 2",
                     "invoke_adversary noread breaks its tag time-limit-exceeded-or-accepted: WA on tests 1, 2"):
            self.assertIn(line + "\n", done.stdout)
        self.assertRegex(done.stdout, r"invoke_adversary sum +main +2 +\. +\. .* yes\n")
        self.assertRegex(done.stdout, r"invoke_adversary exit1 +accepted .* BROKEN\n")

    def test_cache_reruns_only_what_changed(self):
        tests = os.path.join(self.tmp.name, "tests")
        shutil.copytree(SUM_TESTS, tests)
        solutions = ["invoke_adversary sum", "invoke_adversary noread"]

        def ran(*args):
            done, data = self.tool.run("--tests", tests, *solutions, *args)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            cached = f" ({data['cached']} from the cache)" if data["cached"] else ""
            self.assertIn(f"MiB, 4 runs{cached}\n", done.stdout)   # the runs done and those found
            return data["ran"], data["cached"]

        self.assertEqual(ran(), (4, 0))
        self.assertEqual(ran(), (0, 4))
        with open(os.path.join(tests, "02"), "w") as f:
            f.write("2\n-5 10\n")
        with open(os.path.join(tests, "02.a"), "w") as f:
            f.write("5\n")
        self.assertEqual(ran(), (2, 2))
        self.assertEqual(ran("--no-cache"), (4, 0))
        self.assertEqual(ran("--time-limit", "0.3"), (4, 0))

    def test_cache_holds_all_a_program_reads(self):
        # A script's helper beside it, a program named by path, the checker: each changed
        # in place (same path, same size and time) must be run again, not served.
        folder = os.path.join(self.tmp.name, "mine")
        os.mkdir(folder)
        files = {"mine.py": "import helper\nn, *xs = map(int, open(0).read().split())\nprint(helper.total(xs[:n]))\n",
                 "helper.py": "def total(xs):\n    return sum(xs)\n"}
        for name, text in files.items():
            with open(os.path.join(folder, name), "w") as f:
                f.write(text)
        program = os.path.join(self.tmp.name, "prog")
        shutil.copy(os.path.join(FIXTURES, "invoke_adversary"), program)
        checker = os.path.join(self.tool.bin, "invoke_check")
        os.unlink(checker)
        shutil.copy(os.path.join(FIXTURES, "invoke_check"), checker)

        def verdicts():
            done, data = self.tool.run("--tests", SUM_TESTS, os.path.join(folder, "mine.py"), f"{program} sum")
            self.assertIn(done.returncode, (0, 1), done.stdout + done.stderr)
            return {(r["solution"].split("/")[-1], r["test"]): (r["verdict"], r["cached"]) for r in data["runs"]}

        def replace(path, text, mode=0o644):
            st = os.stat(path)
            with open(path, "wb") as f:
                f.write(text.ljust(st.st_size, b"#") if len(text) < st.st_size else text)
            os.chmod(path, mode)
            os.utime(path, ns=(st.st_atime_ns, st.st_mtime_ns))

        self.assertEqual(set(verdicts().values()), {("OK", False)})
        self.assertEqual(set(verdicts().values()), {("OK", True)})
        replace(os.path.join(folder, "helper.py"), b"def total(xs):\n    return 0\n")
        replace(program, b"#!/bin/sh\necho 0\n", 0o755)
        self.assertEqual(verdicts(), {("mine.py", 1): ("WA", False), ("mine.py", 2): ("WA", False),
                                      ("prog sum", 1): ("WA", False), ("prog sum", 2): ("WA", False)})
        replace(checker, b"#!/bin/sh\nexit 0\n", 0o755)
        self.assertEqual(set(verdicts().values()), {("OK", False)})

    def test_repeat_gives_median_and_spread(self):
        done, data = self.tool.run("--tests", SUM_TESTS, "--repeat", "3", "invoke_adversary sum")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(len(data["runs"]), 6)
        for pair in data["pairs"]:
            times = sorted(r["cpu"] for r in data["runs"] if r["test"] == pair["test"])
            self.assertEqual((pair["time"], pair["spread"]), (times[1], [times[0], times[2]]))
        self.assertRegex(done.stdout, r"time limit: 0\.5 s proposed \(2 × 0\.\d\d s, invoke_adversary sum on test \d")

    def test_sources_commands_and_answers_from_the_main_solution(self):
        inputs = os.path.join(self.tmp.name, "in")
        os.mkdir(inputs)
        for name, text in (("a.in", "2\n1 2\n"), ("b.in", "1\n-9\n")):
            with open(os.path.join(inputs, name), "w") as f:
                f.write(text)
        with open(os.path.join(self.tmp.name, "mine.cpp"), "w") as f:
            f.write("#include <cstdio>\nint main() { long long n, x, s = 0; std::scanf(\"%lld\", &n);\n"
                    "  while (n-- > 0 && std::scanf(\"%lld\", &x) == 1) s += x;\n"
                    "  std::printf(\"%lld\\n\", s == 3 ? s : s + 1); }\n")
        with open(os.path.join(self.tmp.name, "mine.py"), "w") as f:
            f.write("n, *xs = map(int, open(0).read().split())\nprint(sum(xs[:n]))\n")
        done, data = self.tool.run("--tests", os.path.join(inputs, "*.in"), "invoke_adversary sum",
                                   "mine.cpp", "mine.py", "invoke_adversary noread", cwd=self.tmp.name)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        verdict = {(r["solution"], r["test"]): r["verdict"] for r in data["runs"]}
        self.assertEqual(verdict, {("invoke_adversary sum", 1): "OK", ("invoke_adversary sum", 2): "OK",
                                   ("mine.cpp", 1): "OK", ("mine.cpp", 2): "WA",
                                   ("mine.py", 1): "OK", ("mine.py", 2): "OK",
                                   ("invoke_adversary noread", 1): "WA", ("invoke_adversary noread", 2): "WA"})
        self.assertEqual([t["name"] for t in data["tests"]], ["a.in", "b.in"])
        with open(os.path.join(self.tmp.name, "broken.cpp"), "w") as f:
            f.write("int main() { return x; }\n")
        done, _ = self.tool.run("--tests", os.path.join(inputs, "*.in"), "broken.cpp", cwd=self.tmp.name)
        self.assertEqual(done.returncode, 2)
        self.assertIn("invoke: cannot compile", done.stderr)
        self.assertIn("was not declared", done.stderr)

    def test_built_test_set_and_ranges(self):
        build = os.path.join(self.tmp.name, "build")
        package = os.path.join(build, "packages", "sum")
        os.makedirs(package)
        shutil.copytree(SUM_TESTS, os.path.join(package, "tests"))
        with open(os.path.join(package, "manifest.json"), "w") as f:
            json.dump([{"number": n, "source": f"tests/0{n}", "why": f"test {n}", "sample": n == 1}
                       for n in (1, 2)], f)
        os.symlink(self.tool.bin, os.path.join(build, "bin"))
        self.tool.bin = os.path.join(build, "bin")
        done, data = self.tool.run("invoke_adversary sum")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual([(t["number"], t["why"], t["sample"]) for t in data["tests"]],
                         [(1, "test 1", True), (2, "test 2", False)])
        done, data = self.tool.run("invoke_adversary sum", "--tests", "2")
        self.assertEqual([t["name"] for t in data["tests"]], ["02"])
        done, _ = self.tool.run("invoke_adversary sum", "--tests", "3")
        self.assertEqual((done.returncode, done.stderr.strip()), (2, f"invoke: no test 3 in {package} (it has 2)"))
        # A built answer edited by hand is named, not judged.
        with open(os.path.join(package, "manifest.json"), "w") as f:
            json.dump([{"number": n, "source": f"tests/0{n}", "why": f"test {n}", "sample": n == 1,
                        "input_sha256": self.sha(os.path.join(package, "tests", f"0{n}")),
                        "answer_sha256": self.sha(os.path.join(package, "tests", f"0{n}.a"))} for n in (1, 2)], f)
        done, _ = self.tool.run("invoke_adversary sum")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        with open(os.path.join(package, "tests", "02.a"), "w") as f:
            f.write("5\n")
        done, _ = self.tool.run("invoke_adversary sum")
        edited = os.path.join(package, "tests", "02.a")
        self.assertEqual(done.returncode, 2)
        self.assertTrue(done.stderr.startswith(f"invoke: {edited} does not match {package}/manifest.json"), done.stderr)
        shutil.rmtree(package)
        done, _ = self.tool.run("invoke_adversary sum")
        self.assertEqual(done.returncode, 2)
        self.assertIn(f"no built tests in {package}; build them with tools/package build sum", done.stderr)

    def test_usage_errors(self):
        cases = [
            (["--tests", SUM_TESTS], "nope", f"invoke: no problem 'nope' in {PROBLEMS} (known: sum)"),
            (["--tests", SUM_TESTS, "no_such_program"], "sum", "invoke: no_such_program is not in"),
            (["--tests", SUM_TESTS, "--checker", "no_checker"], "sum", "invoke: no_checker is not in"),
            (["--tests", os.path.join(self.tmp.name, "none")], "sum", "invoke: no tests in"),
            (["--tests", SUM_TESTS, "--strict", "--no-cgroup"], "sum",
             "invoke: --strict: not every guarantee holds here: cgroups: not used (--no-cgroup)"),
        ]
        for args, problem, message in cases:
            with self.subTest(args=args):
                done, _ = self.tool.run(*args, problem=problem)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertTrue(done.stderr.strip().splitlines()[-1].startswith(message), done.stderr)

    def test_interrupt_leaves_nothing_behind(self):
        argv = [sys.executable, INVOKE, "sum", "--problems", PROBLEMS, "--bin", self.tool.bin, "--tests", SUM_TESTS,
                "--wall-limit", "30", "--no-cache", "invoke_adversary sleep", "invoke_adversary fork"]
        tool = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        deadline = time.monotonic() + 60
        while not self.tool.survivors("sleep"):
            self.assertLess(time.monotonic(), deadline, "the sleeping solution never started")
            time.sleep(0.05)
        tool.send_signal(signal.SIGINT)
        _, err = tool.communicate(timeout=60)
        self.assertEqual(tool.returncode, 130, err)
        self.assertIn("invoke: interrupted", err)
        self.assertEqual(self.tool.survivors(), [])

    def test_html_report_in_chromium(self):
        browser = shutil.which("chromium") or shutil.which("chromium-browser")
        if not browser:
            self.skipTest("no chromium (Debian: chromium)")
        page = os.path.join(self.tmp.name, "report.html")
        done, data = self.tool.run("--tests", SUM_TESTS, "invoke_adversary sum", "invoke_adversary noread",
                                   "invoke_adversary bytes", "--html", page)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        with open(page) as f:
            html = f.read()
        self.assertNotRegex(html, r"(src|href)=\"(https?:)?//", "the page loads nothing from elsewhere")
        profile = os.path.join(self.tmp.name, "profile")
        shown = subprocess.run(
            [browser, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             f"--user-data-dir={profile}", "--enable-logging=stderr", "--v=0", "--virtual-time-budget=5000",
             "--dump-dom", f"file://{page}#run-2-2"], capture_output=True, text=True, timeout=120)
        dom = shown.stdout
        self.assertNotIn("Uncaught", shown.stderr)
        self.assertIn('data-state="ready"', dom, shown.stderr[-2000:])
        cells = re.findall(r'<td class="cell v-(\w+)[^"]*"[^>]*id="cell-(\d+)-(\d+)"', dom)
        self.assertEqual(sorted(cells), [("OK", "1", "1"), ("OK", "1", "2"), ("PE", "3", "1"), ("PE", "3", "2"),
                                         ("WA", "2", "1"), ("WA", "2", "2")])
        detail = re.search(r'<section id="detail"[^>]*>(.*?)</section>', dom, re.S).group(1)
        self.assertIn("wrong answer expected 4, found 0", detail)
        self.assertIn("line 1", detail)
        # A run's bytes (the end of a script, a comment's start, invalid UTF-8, NUL) are shown
        # as text, on the page and (without control characters) on the terminal.
        self.assertNotIn("</script><!--<script>", html)
        self.assertNotRegex(done.stdout, r"[\x00-\x08\x0b-\x1f]")
        shown = subprocess.run(
            [browser, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             f"--user-data-dir={profile}", "--virtual-time-budget=5000",
             "--dump-dom", f"file://{page}#run-3-1"], capture_output=True, text=True, timeout=120)
        self.assertIn('data-state="ready"', shown.stdout)
        detail = re.search(r'<section id="detail"[^>]*>(.*?)</section>', shown.stdout, re.S).group(1)
        self.assertIn("&lt;/script&gt;&lt;!--&lt;script&gt;", detail)


if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        for name in unittest.defaultTestLoader.getTestCaseNames(InvokeTest):
            print(f"InvokeTest.{name}")
    else:
        unittest.main()
