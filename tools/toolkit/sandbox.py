"""What a run may use and how it is kept apart: the limits of one run, and the isolation
this machine offers, probed once: the box (limited_exec --box, checked from inside by
its --self-check: user, capabilities, no new privileges, the syscall filter, a read-only
root, /proc) and writable cgroups for memory, processes and CPU time (cgroups.py). Each
part is used when it works; the isolation line says what holds and what is lost, and
--strict refuses to judge without all of it. Verified end to end by
tools/tests/invoke_test.py and box_test.py."""
import math
import os
import shutil
import tempfile
from dataclasses import dataclass, field

from . import cgroups

MIB = 1 << 20
BOX_UID_BASE = 1000000000   # limited_exec's first user of its own (box.cpp)


@dataclass(frozen=True)
class Limits:
    """The limits of one run: seconds of CPU and of wall time, bytes of memory (peak
    resident, the whole process tree where a cgroup measures it), of address space per
    process (0: none), of output (standard output and standard error each), a count of
    processes (threads included), and bytes of the box's working folder, /tmp and
    /dev/shm together."""
    cpu: float
    wall: float
    memory: int
    address_space: int
    output: int
    processes: int
    scratch: int = 64 * MIB

    @classmethod
    def of(cls, cpu, memory_mib, wall=None, address_space_mib=None, output_mib=64, processes=16, scratch_mib=64):
        """The defaults: wall time max(3 × CPU, CPU + 5 s), generous enough that a loaded
        machine does not stop a run within its CPU limit; address space 2 × memory + 512 MiB."""
        if address_space_mib is None:
            address_space_mib = 2 * memory_mib + 512
        return cls(cpu=float(cpu), wall=float(wall if wall is not None else default_wall(cpu)),
                   memory=int(memory_mib * MIB), address_space=int(address_space_mib * MIB),
                   output=int(output_mib * MIB), processes=int(processes), scratch=int(scratch_mib * MIB))

    def launcher_args(self, processes_by_rlimit):
        """The options of limited_exec for these limits; the kernel's CPU limit is a backstop
        a second above the one the runner enforces."""
        args = ["--cpu", str(math.ceil(self.cpu) + 1), "--file-size", str(self.output),
                "--stack", str(min(self.memory, self.address_space or self.memory))]
        if self.address_space:
            args += ["--address-space", str(self.address_space)]
        if processes_by_rlimit is not None:
            args += ["--processes", str(processes_by_rlimit)]
        return args

    def as_dict(self):
        return {"cpu": self.cpu, "wall": self.wall, "memory": self.memory, "address_space": self.address_space,
                "output": self.output, "processes": self.processes, "scratch": self.scratch}


def default_wall(cpu):
    return max(3 * cpu, cpu + 5.0)


# What the box must show from inside (limited_exec --self-check), and what each fact
# means when it does not hold.
BOX_FACTS = {
    "capabilities": ("0000000000000000", "the program keeps capabilities"),
    "bounding": ("0000000000000000", "the program's capability bounding set is not empty"),
    "no-new-privileges": ("1", "the program may gain privileges"),
    "root": ("read-only", "the box's root is writable"),
    "work": ("writable", "the working folder is not writable"),
}


@dataclass
class Isolation:
    """What this machine offers to the runs, and what it does not, in words."""
    box: dict = None                       # the facts --self-check printed, when the box works
    cgroups: list = field(default_factory=list)
    missing: dict = field(default_factory=dict)   # part -> why it is lost

    @property
    def filtered(self):
        return bool(self.box) and self.box.get("seccomp") == "2" and self.box.get("namespace") == "refused"

    def describe(self):
        have = []
        if self.box:
            uid = int(self.box.get("uid", "0"))
            user = ("a user of its own (uid 1000000000 + the launcher's pid)" if uid >= BOX_UID_BASE
                    else f"the tool's user, as uid {uid} of a user namespace")
            have.append(f"a fresh box per run: {user}, no capabilities, no new privileges; new pid, mount, "
                        "network, IPC, UTS and cgroup namespaces; read-only system folders and programs; "
                        "its own working folder, /tmp and /dev/shm, size-capped"
                        + ("; its own /proc" if self.box.get("proc") == "yes" else "; no /proc"))
            if self.filtered:
                have.append("syscall filter (seccomp): ptrace, mount, namespaces, keyctl, bpf, perf events, "
                            "modules, reboot and more denied")
        else:
            have.append("own session, process group and temporary folder per run")
        for root in self.cgroups:
            have.append(root.describe())
        resources = {r for root in self.cgroups for r in root.resources}
        if "memory" not in resources:
            have.append("memory from /proc and rusage, capped by address space")
        if "pids" not in resources:
            have.append("process count by RLIMIT_NPROC" + (" (the box's own)" if self.box else
                                                          " (per user; root is exempt)"))
        if "cpu" not in resources:
            have.append("CPU time from /proc and rusage" + (" (every process of the box)" if self.box else
                                                           " (a child that outlives its parent is lost)"))
        text = "isolation: " + "; ".join(have)
        if self.missing:
            text += " [lost: " + "; ".join(f"{part}: {why}" for part, why in self.missing.items()) + "]"
        return text

    def key(self):
        """What a cached result depends on: the box and its filter, and which resources the
        cgroups measure."""
        resources = sorted(r for root in self.cgroups for r in root.resources)
        return ["box" if self.box else "plain", "filter" if self.filtered else "unfiltered"] + resources

    def remove(self):
        for root in self.cgroups:
            cgroups.remove_tree(root.path)


def probe_box(launcher, roots):
    """The facts a program sees from inside a box made here (None with the reason when no
    box can be made here), through the run layer itself."""
    from .runner import Runner
    folder = tempfile.mkdtemp(prefix="box-probe-")
    try:
        runner = Runner(launcher, [r.as_dict() for r in roots], box=True, folder=folder)
        run = runner.run([launcher, "--self-check"], None, Limits.of(cpu=10, memory_mib=64, wall=30),
                         read_only=[launcher])
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    if run.launch_error or run.exit != 0:
        why = run.launch_error or run.message() or run.reason()
        return None, why.removeprefix("limited_exec: ")
    facts = dict(line.split(" ", 1) for line in run.stdout.decode("utf-8", "replace").splitlines() if " " in line)
    wrong = [why for name, (want, why) in BOX_FACTS.items() if facts.get(name) != want]
    if facts.get("uid") in (None, "0"):
        wrong.append("the program runs as root")
    if wrong:
        return None, "; ".join(wrong)
    return facts, None


def probe(launcher, use_box=True, use_cgroups=True):
    """The isolation available here, each part only when it was asked for and works."""
    iso = Isolation()
    if use_cgroups:
        iso.cgroups, missing = cgroups.probe()
        iso.missing.update(missing)
    else:
        iso.missing["cgroups"] = "not used (--no-cgroup)"
    if use_box:
        iso.box, why = probe_box(launcher, iso.cgroups)
        if why:
            iso.missing["box"] = why
        elif not iso.filtered:
            iso.missing["syscall filter"] = ("limited_exec was built without libseccomp (Debian: libseccomp-dev)"
                                             if iso.box.get("seccomp") == "0" else "the filter does not hold")
    else:
        iso.missing["box"] = "not used (--no-sandbox): the program has the user's rights over the machine"
    return iso


def require_all(iso):
    """The reason the isolation falls short of every guarantee (for --strict), or None."""
    if not iso.missing:
        return None
    return "; ".join(f"{part}: {why}" for part, why in iso.missing.items())


def user_processes():
    """How many processes this user runs (for RLIMIT_NPROC without a box)."""
    from . import processes
    return processes.of_user(os.getuid())
