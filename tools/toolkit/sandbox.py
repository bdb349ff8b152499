"""What a run may use and where it runs: the limits of one run, and the isolation this
machine offers, probed once: bubblewrap (no network, a read-only view of the file system,
a private /tmp) and writable cgroups (cgroups.py), each used when it works and said to be
missing when not. Verified end to end by tools/tests/invoke_test.py (with and without
each part)."""
import math
import os
import shutil
import subprocess
from dataclasses import dataclass, field

from . import cgroups

MIB = 1 << 20


@dataclass(frozen=True)
class Limits:
    """The limits of one run: seconds of CPU and of wall time, bytes of memory (peak
    resident, the whole process tree where a cgroup measures it), of address space per
    process (0: none), of output (standard output and standard error each), and a count
    of processes (threads included)."""
    cpu: float
    wall: float
    memory: int
    address_space: int
    output: int
    processes: int

    @classmethod
    def of(cls, cpu, memory_mib, wall=None, address_space_mib=None, output_mib=64, processes=16):
        """The defaults: wall time 2 × CPU + 1 s, address space 2 × memory + 512 MiB."""
        if address_space_mib is None:
            address_space_mib = 2 * memory_mib + 512
        return cls(cpu=float(cpu), wall=float(wall if wall is not None else 2 * cpu + 1.0),
                   memory=int(memory_mib * MIB), address_space=int(address_space_mib * MIB),
                   output=int(output_mib * MIB), processes=int(processes))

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
        return {"cpu": self.cpu, "wall": self.wall, "memory": self.memory,
                "address_space": self.address_space, "output": self.output, "processes": self.processes}


def probe_bwrap(writable, readable=()):
    """The command-line prefix that starts a program in a sandbox (no network, read-only
    files but `writable`, a private /tmp but for the folders `readable` and `writable`, its
    own process namespace with the program as process 1), or None with the reason."""
    bwrap = shutil.which("bwrap")
    if not bwrap:
        return None, "no bubblewrap (Debian: bubblewrap)"
    prefix = [bwrap, "--ro-bind", "/", "/", "--dev", "/dev", "--proc", "/proc", "--tmpfs", "/tmp",
              "--unshare-net", "--unshare-ipc", "--unshare-uts", "--unshare-pid", "--as-pid-1",
              "--die-with-parent", "--new-session"]
    for folder in sorted(set(readable) - set(writable)):
        if os.path.realpath(folder).startswith("/tmp/") and os.path.isdir(folder):
            prefix += ["--ro-bind", folder, folder]
    for folder in writable:
        prefix += ["--bind", folder, folder]
    try:
        probe = subprocess.run(prefix + ["--", "true"], stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
    except (OSError, subprocess.TimeoutExpired) as e:
        return None, f"bubblewrap does not start: {e}"
    if probe.returncode != 0:
        why = probe.stderr.decode("utf-8", "replace").strip().splitlines()
        return None, f"bubblewrap does not work here: {why[-1] if why else f'exit status {probe.returncode}'}"
    return prefix + ["--"], None


@dataclass
class Isolation:
    """What this machine offers to the runs, and what it does not, in words."""
    bwrap: list = None
    cgroups: list = field(default_factory=list)
    missing: list = field(default_factory=list)

    def describe(self):
        have = ["own session, process group and temporary folder per run"]
        if self.bwrap:
            have.append("bubblewrap: no network, read-only files, private /tmp")
        for root in self.cgroups:
            what = {"memory": "memory limited and measured", "pids": "process count"}
            have.append(f"cgroup v{root.version} {'+'.join(root.controllers)} "
                        f"({', '.join(what[c] for c in root.controllers)})")
        controllers = {c for r in self.cgroups for c in r.controllers}
        if "memory" not in controllers:
            have.append("memory from rusage (largest process), capped by address space")
        if "pids" not in controllers:
            have.append("process count by RLIMIT_NPROC (per user; root is exempt)")
        text = "isolation: " + "; ".join(have)
        if self.missing:
            text += " [missing: " + "; ".join(self.missing) + "]"
        return text

    def key(self):
        """What a cached result depends on: the sandbox and whether a cgroup measured memory."""
        controllers = sorted(c for r in self.cgroups for c in r.controllers)
        return ["bwrap" if self.bwrap else "plain"] + controllers

    def remove(self):
        for root in self.cgroups:
            cgroups.remove_tree(root.path)


def probe(use_bwrap=True, use_cgroups=True, writable=(), readable=()):
    """The isolation available here, each part only when it was asked for and works.
    `writable`: the folders the runs write; `readable`: what they read (that matters for
    folders in /tmp, which the sandbox otherwise hides)."""
    iso = Isolation()
    if use_cgroups:
        iso.cgroups, iso.missing = cgroups.probe()
    else:
        iso.missing.append("cgroups not used (--no-cgroup)")
    if use_bwrap:
        iso.bwrap, why = probe_bwrap(list(writable) + [r.path for r in iso.cgroups], readable)
        if why:
            iso.missing.append(why)
    else:
        iso.missing.append("bubblewrap not used (--no-bwrap)")
    return iso
