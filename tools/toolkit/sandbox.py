"""What a run may use and where it runs: the limits of one run, and the isolation this
machine offers, probed once: bubblewrap (no network, a read-only view of the file system,
a private /tmp) and a writable cgroup memory or pids controller (v1 or v2), each used when
it works and said to be missing when not. Per run: a cgroup of its own under the tool's.
Verified end to end by tools/tests/invoke_test.py (with and without each part)."""
import math
import os
import shutil
import subprocess
from dataclasses import dataclass, field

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


# ---- cgroups -------------------------------------------------------------------------

@dataclass
class CgroupRoot:
    """The tool's own cgroup folder for some controllers (`version` 1: one controller per
    hierarchy; 2: the unified one); each run gets a folder inside."""
    version: int
    controllers: tuple
    path: str

    def as_dict(self):
        return {"version": self.version, "controllers": list(self.controllers), "path": self.path}


def _mounts():
    """(mount point, root inside the hierarchy, fs type, super options) of every cgroup mount."""
    found = []
    try:
        with open("/proc/self/mountinfo") as f:
            for line in f:
                left, _, right = line.partition(" - ")
                fields, rest = left.split(), right.split()
                if len(rest) >= 3 and rest[0] in ("cgroup", "cgroup2"):
                    found.append((fields[4], fields[3], rest[0], set(rest[2].split(","))))
    except OSError:
        pass
    return found


def _own_paths():
    """This process's cgroup per v1 controller, and under the key '' its v2 cgroup."""
    paths = {}
    try:
        with open("/proc/self/cgroup") as f:
            for line in f:
                _, controllers, path = line.rstrip("\n").split(":", 2)
                for c in controllers.split(",") if controllers else [""]:
                    paths[c] = path
    except OSError:
        pass
    return paths


def _inside(mount, root, path):
    relative = os.path.relpath(path, root) if path.startswith(root) else None
    if relative is None:
        return None
    folder = os.path.normpath(os.path.join(mount, relative))
    return folder if os.path.isdir(folder) else None


def _write(path, text):
    with open(path, "w") as f:
        f.write(text)


def remove_stale(parent):
    """Removes the folders that runs of the tool left in `parent` when they were killed."""
    try:
        names = [n for n in os.listdir(parent) if n.startswith("invoke-")]
    except OSError:
        return
    for name in names:
        pid = name[len("invoke-"):]
        if pid.isdigit() and not os.path.exists(f"/proc/{pid}"):
            remove_tree(os.path.join(parent, name))


def remove_tree(folder):
    """rmdir of a cgroup folder and the ones inside it (a cgroup folder's files go with it)."""
    try:
        for entry in os.scandir(folder):
            if entry.is_dir(follow_symlinks=False):
                remove_tree(entry.path)
        os.rmdir(folder)
    except OSError:
        pass


def _probe_v1(controller, mounts, own, limit_file):
    for mount, root, kind, options in mounts:
        if kind != "cgroup" or controller not in options:
            continue
        parent = _inside(mount, root, own.get(controller, "/"))
        if parent is None:
            return None, f"{controller} cgroup: this process's folder is not visible"
        return _make_root(parent, 1, (controller,), limit_file)
    return None, f"no {controller} cgroup"


def _probe_v2(wanted, mounts, own):
    for mount, root, kind, _ in mounts:
        if kind != "cgroup2":
            continue
        parent = _inside(mount, root, own.get("", "/"))
        if parent is None:
            return None, "cgroup2: this process's folder is not visible"
        try:
            with open(os.path.join(parent, "cgroup.subtree_control")) as f:
                delegated = set(f.read().split()) & set(wanted)
        except OSError:
            delegated = set()
        if not delegated:
            return None, f"cgroup2: no {' or '.join(wanted)} controller delegated here"
        return _make_root(parent, 2, tuple(sorted(delegated)), "memory.max" if "memory" in delegated else "pids.max")
    return None, "no cgroup2"


def _make_root(parent, version, controllers, limit_file):
    """The tool's folder under `parent`, proved writable by one run folder with a limit
    (64: as many MiB of memory, or processes)."""
    remove_stale(parent)
    top = os.path.join(parent, f"invoke-{os.getpid()}")
    try:
        os.mkdir(top)
        probe = os.path.join(top, "probe")
        os.mkdir(probe)
        try:
            _write(os.path.join(probe, limit_file), str(64 * MIB if limit_file.startswith("memory") else 64))
        finally:
            os.rmdir(probe)
    except OSError as e:
        remove_tree(top)
        return None, f"{'/'.join(controllers)} cgroup at {parent}: {e.strerror.lower()}"
    return CgroupRoot(version, controllers, top), None


def probe_cgroups():
    """The writable cgroup roots for memory and pids, and what is missing, in words."""
    mounts, own = _mounts(), _own_paths()
    roots, missing = [], []
    for controller, limit_file in (("memory", "memory.limit_in_bytes"), ("pids", "pids.max")):
        root, why = _probe_v1(controller, mounts, own, limit_file)
        if root:
            roots.append(root)
        else:
            missing.append(why)
    have = {c for r in roots for c in r.controllers}
    wanted = [c for c in ("memory", "pids") if c not in have]
    if wanted:
        root, why = _probe_v2(wanted, mounts, own)
        if root:
            roots.append(root)
            missing = [m for m in missing if not any(c in m for c in root.controllers)]
        else:
            missing.append(why)
    return roots, missing


class RunCgroups:
    """The cgroup folders of one run (one per root): limits set at creation; the peak
    memory, whether the kernel's out-of-memory killer struck, killing what is left, removal."""

    def __init__(self, roots, name, limits):
        self.folders = []
        for root in roots:
            folder = os.path.join(root["path"], name)
            os.mkdir(folder)
            self.folders.append((root["version"], set(root["controllers"]), folder))
            if "memory" in root["controllers"]:
                if root["version"] == 1:
                    _write(f"{folder}/memory.limit_in_bytes", str(limits.memory))
                    _try_write(f"{folder}/memory.memsw.limit_in_bytes", str(limits.memory))
                else:
                    _write(f"{folder}/memory.max", str(limits.memory))
                    _try_write(f"{folder}/memory.swap.max", "0")
            if "pids" in root["controllers"]:
                _write(f"{folder}/pids.max", str(limits.processes))

    def procs_files(self):
        return [f"{folder}/cgroup.procs" for _, _, folder in self.folders]

    @property
    def measures_memory(self):
        return any("memory" in c for _, c, _ in self.folders)

    @property
    def limits_processes(self):
        return any("pids" in c for _, c, _ in self.folders)

    def memory(self):
        """(peak bytes or None, whether the out-of-memory killer ended a process)."""
        for version, controllers, folder in self.folders:
            if "memory" not in controllers:
                continue
            if version == 1:
                peak = _read_int(f"{folder}/memory.max_usage_in_bytes")
                oom = _field(f"{folder}/memory.oom_control", "oom_kill")
            else:
                peak = _read_int(f"{folder}/memory.peak")
                oom = _field(f"{folder}/memory.events", "oom_kill")
            return peak, bool(oom)
        return None, False

    def kill_all(self):
        """SIGKILL to every process left in the run's cgroups, until none is left."""
        for version, _, folder in self.folders:
            if version == 2 and _try_write(f"{folder}/cgroup.kill", "1"):
                continue
            for _ in range(1000):
                pids = _pids(f"{folder}/cgroup.procs")
                if not pids:
                    break
                for pid in pids:
                    try:
                        os.kill(pid, 9)
                    except ProcessLookupError:
                        pass

    def remove(self):
        for _, _, folder in self.folders:
            for _ in range(100):
                try:
                    os.rmdir(folder)
                    break
                except FileNotFoundError:
                    break
                except OSError:
                    self.kill_all()
                    os.sched_yield()


def _try_write(path, text):
    try:
        _write(path, text)
        return True
    except OSError:
        return False


def _read_int(path):
    try:
        with open(path) as f:
            return int(f.read().split()[0])
    except (OSError, ValueError, IndexError):
        return None


def _field(path, name):
    try:
        with open(path) as f:
            for line in f:
                key, _, value = line.partition(" ")
                if key == name:
                    return int(value)
    except (OSError, ValueError):
        pass
    return 0


def _pids(path):
    try:
        with open(path) as f:
            return [int(p) for p in f.read().split()]
    except (OSError, ValueError):
        return []


# ---- bubblewrap ----------------------------------------------------------------------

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
            remove_tree(root.path)


def probe(use_bwrap=True, use_cgroups=True, writable=(), readable=()):
    """The isolation available here, each part only when it was asked for and works.
    `writable`: the folders the runs write; `readable`: what they read (that matters for
    folders in /tmp, which the sandbox otherwise hides)."""
    iso = Isolation()
    if use_cgroups:
        iso.cgroups, iso.missing = probe_cgroups()
    else:
        iso.missing.append("cgroups not used (--no-cgroup)")
    if use_bwrap:
        iso.bwrap, why = probe_bwrap(list(writable) + [r.path for r in iso.cgroups], readable)
        if why:
            iso.missing.append(why)
    else:
        iso.missing.append("bubblewrap not used (--no-bwrap)")
    return iso
