"""tools/invoke: every solution of a problem on every test, under the problem's limits,
with a verdict per run, each solution's tag checked, a time limit proposed, and a report
(terminal table, --json, --html). The runs go to worker processes (pool.py, worker.py)
through the run layer (runner.py), each in a box of its own where the machine allows;
the verdicts, tags and proposal are judging.py's. docs/invoke.md tells all; verified by
tools/tests/invoke_test.py."""
import os
import resource
import shlex
import shutil
import signal
import sys
import tempfile
import time

from . import cache, judging, pool, problem_programs, problems, programs, reports, sandbox, solutions, testsets
from .errors import ArgumentParser, ToolError, tool_name
from .progress import Progress

RESULT_VERSION = 2   # raised when a cached result's meaning changes


def parse(argv):
    ap = ArgumentParser(prog=tool_name(), description="Run every solution of PROBLEM on every test, "
                                 "under limits, with verdicts, tag checks and a time-limit proposal.")
    ap.add_argument("problem", metavar="PROBLEM", help="a problem's name (problems/NAME/problem.toml)")
    ap.add_argument("solutions", metavar="SOLUTION", nargs="*",
                    help="a solution of the definition, a built program, a command or a source file "
                         "(default: every solution of the definition but do-not-run ones)")
    ap.add_argument("--tests", metavar="TESTS", help="test numbers of the built set (1-3,7), a folder, or a glob")
    ap.add_argument("--repeat", type=int, default=1, metavar="K", help="runs per solution and test (default 1)")
    ap.add_argument("--jobs", type=int, metavar="N", help="runs at a time (default: one per core but one)")
    ap.add_argument("--time-limit", type=float, metavar="SEC", help="CPU seconds per run (default: the definition's)")
    ap.add_argument("--wall-limit", type=float, metavar="SEC",
                    help="wall seconds per run (default max(3 × CPU, CPU + 5))")
    ap.add_argument("--memory-limit", type=int, metavar="MIB", help="MiB (default: the definition's)")
    ap.add_argument("--address-space", type=int, metavar="MIB",
                    help="address space per process, MiB, 0 for none (default 2 × memory + 512)")
    ap.add_argument("--output-limit", type=int, default=64, metavar="MIB", help="MiB of output (default 64)")
    ap.add_argument("--processes", type=int, default=16, metavar="N", help="processes and threads (default 16)")
    ap.add_argument("--disk-limit", type=int, default=64, metavar="MIB",
                    help="MiB of each of the box's working folder, /tmp and /dev/shm (default 64)")
    ap.add_argument("--resolution", type=float, default=0.5, metavar="SEC",
                    help="grid of the proposed time limit (default 0.5)")
    ap.add_argument("--checker", metavar="CMD", help="the checker (default: the definition's)")
    ap.add_argument("--json", metavar="FILE", help="write every run as JSON")
    ap.add_argument("--html", metavar="FILE", help="write a self-contained HTML report")
    ap.add_argument("--no-cache", action="store_true", help="run everything again (results are still stored)")
    ap.add_argument("--cache", metavar="DIR", help="where results are kept (default BUILD/invoke)")
    ap.add_argument("--bin", default=programs.bin_dir(), metavar="DIR",
                    help="where the programs are (default: $TOOLKIT_BIN, else the build's bin folder)")
    ap.add_argument("--problems", metavar="DIR",
                    help=f"the folder of the problems' definitions (default: ${problems.ENVIRONMENT}, else "
                         f"problems/ of the current folder, else the source tree's)")
    ap.add_argument("--no-sandbox", action="store_true", help="run the solutions without a box")
    ap.add_argument("--no-cgroup", action="store_true", help="do not use cgroups")
    ap.add_argument("--strict", action="store_true",
                    help="refuse to judge unless every part of the isolation holds here")
    opts = ap.parse_intermixed_args(argv)
    if opts.problems is None:
        opts.problems = problems.default_dir()
    for name in ("repeat", "processes", "output_limit", "disk_limit"):
        if getattr(opts, name) < 1:
            ap.error(f"--{name.replace('_', '-')} must be at least 1")
    if opts.jobs is not None and opts.jobs < 1:
        ap.error("--jobs must be at least 1")
    for name in ("time_limit", "wall_limit", "resolution"):
        if getattr(opts, name) is not None and getattr(opts, name) <= 0:
            ap.error(f"--{name.replace('_', '-')} must be positive")
    return opts


def find_launcher(bin_dir):
    path = programs.find("limited_exec", [bin_dir, programs.bin_dir()])
    if path is None:
        raise ToolError(f"limited_exec is not in {bin_dir}; build it first (cmake --build BUILD) or give --bin")
    return os.path.abspath(path)


class Invocation:
    """One use of the tool: what runs, where, under which limits; then the runs."""

    def __init__(self, opts):
        self.opts = opts
        self.problem = problems.load(opts.problem, opts.problems)
        build = self.work = programs.work_dir(opts.bin)
        store = opts.cache or os.path.join(build, "invoke")
        self.cache = cache.Cache(os.path.join(store, "results"), enabled=not opts.no_cache)
        self.launcher = find_launcher(opts.bin)
        p = self.problem
        self.limits = sandbox.Limits.of(
            cpu=opts.time_limit or p.time_limit, memory_mib=opts.memory_limit or p.memory_limit,
            wall=opts.wall_limit, address_space_mib=opts.address_space,
            output_mib=opts.output_limit, processes=opts.processes, scratch_mib=opts.disk_limit)
        compiled = os.path.join(store, "compiled")
        try:
            self.programs = self._programs(compiled)
            if opts.checker:
                self.checker = solutions.resolve(opts.checker, opts.bin, str(p.folder), compiled)
            else:
                self.checker = self._definition_checker(build)
            self.tests = testsets.select(opts.tests, testsets.built_folder(build, p.name))
            # The main solution answers the tests without an answer.
            self.main = next((c for c in self.programs if c.tag == "main"), None)
            if self.main is None and any(t.answer is None for t in self.tests):
                self.main = (self._as_built(p.main.program, "main", build) if p.main.is_source
                             else solutions.resolve(p.main.program, opts.bin, str(p.folder), compiled, tag="main"))
            self._show_programs(build, store)
        except testsets.TestsError as e:
            if opts.tests is None:
                raise ToolError(f"{e}; build them with tools/package build {p.name} or give --tests")
            raise
        self.jobs = opts.jobs or max(1, (os.cpu_count() or 2) - 1)
        self.isolation = None
        self.replies = {}   # (program index, test number) -> replies, one per repeat

    def _show_programs(self, build, store):
        """What the box shows each program: a script's folder only when it holds none of
        the tests, answers, builds and caches."""
        avoid = {os.path.dirname(t.input) for t in self.tests} | {os.path.dirname(t.answer) for t in self.tests
                                                                    if t.answer}
        avoid |= {build, store, os.path.abspath(self.opts.problems), str(self.problem.folder / "tests")}
        every = self.programs + [self.main or self.checker, self.checker]
        for program in [p for k, p in enumerate(every) if all(p is not q for q in every[:k])]:
            for script in solutions.show(program, avoid):
                print(f"{tool_name()}: {program.name}: its folder holds tests, answers or builds: the box shows "
                      f"{script} alone", file=sys.stderr)

    def _definition_checker(self, build):
        """The definition's checker as tools/package builds it: a standard checker or a
        source of the problem's folder compiled with testlib's folder on the include path,
        else a program of the bin folder."""
        p = self.problem
        if not (p.standard_checker or problem_programs.is_source(p.checker)):
            return solutions.resolve(p.checker, self.opts.bin, str(p.folder), None)
        return self._as_built(p.checker, None, build)

    def _as_built(self, text, tag, build):
        """A program of the definition whose first word is a source (or the standard
        checker), compiled as tools/package compiles it: the same binary made the answers."""
        p = self.problem
        progs = problem_programs.Programs(p, self.opts.bin, os.path.dirname(os.path.abspath(self.opts.bin)),
                                          os.path.join(build, "packages", ".cache"))
        words = shlex.split(text)
        argv = list(progs.runnable(words[0]).argv) + words[1:]
        return solutions.Program(name=text, argv=argv, tag=tag, identity=solutions.identity(argv))

    def _programs(self, compiled):
        """The solutions to run: those named, else the definition's but do-not-run ones.
        The definition's own sources are compiled as tools/package compiles them; another
        source file as a judge does."""
        p, opts = self.problem, self.opts
        listed = {s.program: s for s in p.solutions}

        def resolve(text):
            solution = listed.get(text)
            tag = solution.tag if solution else None
            if solution and solution.is_source:
                return self._as_built(text, tag, self.work)
            return solutions.resolve(text, opts.bin, str(p.folder), compiled, tag=tag)

        if opts.solutions:
            return [resolve(text) for text in dict.fromkeys(opts.solutions)]
        return [resolve(s.program) for s in p.solutions if s.tag != "do-not-run"]

    # ---- running -----------------------------------------------------------------------

    def request(self, number, program, test, repeat):
        return {"id": number, "argv": program.argv, "input": test.input, "answer": test.answer,
                "checker": self.checker.argv, "limits": self.limits.as_dict(), "repeat": repeat,
                "read_only": program.shown}

    def key(self, program, test, repeat):
        return cache.key(RESULT_VERSION, program.identity, self.checker.identity,
                         solutions.file_hash(test.input), solutions.file_hash(test.answer),
                         self.limits.as_dict(), self.isolation.key(), repeat)

    def run(self):
        folder = tempfile.mkdtemp(prefix="invoke-")
        try:
            self.isolation = sandbox.probe(self.launcher, not self.opts.no_sandbox, not self.opts.no_cgroup)
            print(f"{tool_name()}: {self.isolation.describe()}", file=sys.stderr)
            if self.opts.strict and sandbox.require_all(self.isolation):
                raise ToolError(f"--strict: not every guarantee holds here: {sandbox.require_all(self.isolation)}")
            workers = pool.Pool(self.jobs, self.isolation, self.launcher, folder, sandbox.user_processes())
            try:
                self._answer_missing(workers, folder)
                self._run_all(workers)
            except KeyboardInterrupt:
                workers.close(interrupted=True)
                raise
            workers.close()
            self.worker_peak = workers.peak
        finally:
            if self.isolation:
                self.isolation.remove()
            shutil.rmtree(folder, ignore_errors=True)

    def _answer_missing(self, workers, folder):
        """The main solution's output becomes the answer of each test that has none."""
        missing = [t for t in self.tests if t.answer is None]
        if not missing:
            return
        answers = os.path.join(folder, "answers")
        os.makedirs(answers)
        requests = []
        for k, test in enumerate(missing):
            r = self.request(k, self.main, test, 0)
            r.update(checker=None, keep_output=os.path.join(answers, f"{test.number}.a"))
            requests.append(r)
        self.answer_failures = {}

        def done(request, reply):
            test = missing[request["id"]]
            if reply["verdict"] == "OK":
                test.answer = request["keep_output"]
            else:
                self.answer_failures[test.number] = f"no jury answer: the main solution got {reply['verdict']}"

        progress = Progress()
        progress.update(f"{tool_name()}: answering {len(missing)} tests with {self.main.name}", force=True)
        workers.run(requests, done)
        progress.clear()

    def _run_all(self, workers):
        failures = getattr(self, "answer_failures", {})
        requests, keys = [], {}
        for repeat in range(self.opts.repeat):
            for test in self.tests:
                for index, program in enumerate(self.programs):
                    slot = self.replies.setdefault((index, test.number), [None] * self.opts.repeat)
                    if test.number in failures:
                        slot[repeat] = {"verdict": "FAIL", "reason": failures[test.number], "run": {},
                                        "cached": False}
                        continue
                    k = self.key(program, test, repeat)
                    found = self.cache.get(k)
                    if found is not None:
                        found["cached"] = True
                        slot[repeat] = found
                        continue
                    request = self.request(len(requests), program, test, repeat)
                    requests.append(request)
                    keys[request["id"]] = (index, test.number, repeat, k)
        self.ran = len(requests)
        progress = Progress()
        counts = {}
        started = time.monotonic()

        def show():
            done = sum(counts.values())
            elapsed = time.monotonic() - started
            left = f", about {elapsed / done * (len(requests) - done):.0f} s left" if done else ""
            seen = " ".join(f"{v} {counts[v]}" for v in judging.VERDICTS if counts.get(v))
            progress.update(f"{tool_name()}: {done}/{len(requests)} runs ({seen or 'none yet'}), {elapsed:.0f} s{left}")

        def done(request, reply):
            index, number, repeat, k = keys[request["id"]]
            reply.pop("id", None)
            reply.pop("worker_peak", None)
            self.cache.put(k, reply)
            reply["cached"] = False
            self.replies[(index, number)][repeat] = reply
            counts[reply["verdict"]] = counts.get(reply["verdict"], 0) + 1
            show()

        if requests:
            show()
            workers.run(requests, done, on_tick=show)
        progress.clear()

    # ---- the report --------------------------------------------------------------------

    def report(self):
        names = [p.name for p in self.programs]
        tags = {p.name: p.tag for p in self.programs}
        pairs = {(names[i], n): judging.pair_summary(replies) for (i, n), replies in self.replies.items()}
        proposal = judging.propose(pairs, tags, self.limits.cpu, self.opts.resolution)
        summaries = []
        for program in self.programs:
            mine = {n: s for (name, n), s in pairs.items() if name == program.name}
            of_test = {n: s["verdict"] for n, s in mine.items()}
            counts = {v: list(of_test.values()).count(v) for v in judging.VERDICTS if v in of_test.values()}
            summaries.append({
                "name": program.name, "tag": program.tag, "argv": program.argv, "counts": counts,
                "max_time": max((s["time"] for s in mine.values()), default=0.0),
                "max_memory": max((s["memory"] for s in mine.values()), default=0),
                "tag_breaks": judging.tag_breaks(program.tag, of_test) if program.tag else []})
        runs = []
        for (i, n), replies in sorted(self.replies.items(), key=lambda kv: (kv[0][1], kv[0][0])):
            for repeat, reply in enumerate(replies):
                run = reply.get("run", {})
                runs.append({"solution": names[i], "test": n, "repeat": repeat, "verdict": reply["verdict"],
                             "reason": reply.get("reason", ""), "checker_message": reply.get("checker_message", ""),
                             "diff": reply.get("diff"), "cached": reply.get("cached", False),
                             **{k: run.get(k) for k in ("cpu", "wall", "memory", "exit", "signal", "killed",
                                                         "output_size", "stderr")}})
        fails = any(s["verdict"] == "FAIL" for s in pairs.values())
        broken = any(s["tag_breaks"] for s in summaries)
        return {
            "problem": self.problem.name, "title": self.problem.title,
            "limits": self.limits.as_dict(), "isolation": self.isolation.describe(),
            "jobs": self.jobs, "repeat": self.opts.repeat, "checker": self.checker.name,
            "solutions": summaries, "tests": [t.as_dict() for t in self.tests],
            "pairs": [{"solution": sol, "test": n, **s} for (sol, n), s in pairs.items()],
            "runs": runs, "proposal": proposal, "definition_time_limit": self.problem.time_limit,
            "ran": self.ran, "cached": sum(r["cached"] for r in runs),
            "tool": {"peak_memory": resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024,
                     "worker_peak_memory": self.worker_peak},
            "exit_status": 3 if fails else 1 if broken else 0,
        }


def interrupted(signum, _):
    raise KeyboardInterrupt


def main(argv):
    """The tool (run by errors.run_tool, which reports a ToolError)."""
    opts = parse(argv)
    signal.signal(signal.SIGTERM, interrupted)
    try:
        invocation = Invocation(opts)
        invocation.run()
        report = invocation.report()
    except KeyboardInterrupt:
        print(f"\n{tool_name()}: interrupted", file=sys.stderr)
        return 130
    print("\n".join(reports.terminal(report)))
    if opts.json:
        reports.write_json(report, opts.json)
    if opts.html:
        reports.write_html(report, opts.html)
    return report["exit_status"]
