"""The cgroups of the runs, found under the tool's own cgroup, one hierarchy per resource:
memory (limit, peak, out-of-memory kills), pids (process count) and CPU time (the whole
tree's, waited for or not): cgroup v1's memory, pids and cpuacct controllers, else a
cgroup v2 folder (the memory and pids controllers when delegated to the tool's cgroup;
CPU time from cpu.stat, which every v2 cgroup keeps). The tool makes a folder of its own
in each and one folder per run inside, with the run's limits; no other cgroup is changed,
and no process but the runs' programs is moved. The folders are not in any box: a
program can neither see nor write them. Verified end to end by tools/tests/invoke_test.py."""
import os
from dataclasses import dataclass

MIB = 1 << 20
RESOURCES = ("memory", "pids", "cpu")
V1_CONTROLLER = {"memory": "memory", "pids": "pids", "cpu": "cpuacct"}
WHAT = {"memory": "memory limited and measured", "pids": "process count",
        "cpu": "CPU time of the whole tree"}


@dataclass
class CgroupRoot:
    """The tool's own cgroup folder in one hierarchy (`version` 1: one controller; 2: the
    unified one) for some of RESOURCES; each run gets a folder inside."""
    version: int
    resources: tuple
    path: str

    def as_dict(self):
        return {"version": self.version, "resources": list(self.resources), "path": self.path}

    def describe(self):
        names = "+".join(V1_CONTROLLER[r] if self.version == 1 else r for r in self.resources)
        return f"cgroup v{self.version} {names} ({', '.join(WHAT[r] for r in self.resources)})"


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
    """Kills what is left in a cgroup folder and the ones inside it, then removes them (a
    cgroup folder's files go with it)."""
    try:
        for entry in os.scandir(folder):
            if entry.is_dir(follow_symlinks=False):
                remove_tree(entry.path)
        _kill_in(folder)
        os.rmdir(folder)
    except OSError:
        pass


def _probe_v1(resource, mounts, own):
    controller = V1_CONTROLLER[resource]
    for mount, root, kind, options in mounts:
        if kind != "cgroup" or controller not in options:
            continue
        parent = _inside(mount, root, own.get(controller, "/"))
        if parent is None:
            return None, f"{controller} cgroup: this process's folder is not visible"
        return _make_root(parent, 1, (resource,))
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
        # CPU time needs no controller: every v2 cgroup keeps cpu.stat.
        usable = tuple(r for r in wanted if r in delegated or r == "cpu")
        if not usable:
            return None, f"cgroup2: no {' or '.join(wanted)} controller delegated here"
        return _make_root(parent, 2, usable)
    return None, "no cgroup2"


def _make_root(parent, version, resources):
    """The tool's folder under `parent`, proved writable by one run folder with a limit."""
    remove_stale(parent)
    top = os.path.join(parent, f"invoke-{os.getpid()}")
    try:
        os.mkdir(top)
        controllers = [r for r in resources if r != "cpu"]
        if version == 2 and controllers:
            # The run folders inside get the controllers (the tool's folder holds no process).
            _write(os.path.join(top, "cgroup.subtree_control"), " ".join("+" + c for c in controllers))
        probe = os.path.join(top, "probe")
        os.mkdir(probe)
        try:
            for resource in resources:
                name, value = _limit_file(version, resource, 64)
                if name:
                    _write(os.path.join(probe, name), value)
                elif not os.path.exists(os.path.join(probe, _cpu_file(version))):
                    raise OSError(2, f"no {_cpu_file(version)}")
        finally:
            os.rmdir(probe)
    except OSError as e:
        remove_tree(top)
        return None, f"{'/'.join(resources)} cgroup at {parent}: {(e.strerror or str(e)).lower()}"
    return CgroupRoot(version, tuple(resources), top), None


def _limit_file(version, resource, value):
    """(file, text) that limits `resource` to `value` (MiB of memory, processes)."""
    if resource == "memory":
        return ("memory.limit_in_bytes" if version == 1 else "memory.max"), str(value * MIB)
    if resource == "pids":
        return "pids.max", str(value)
    return None, None


def _cpu_file(version):
    return "cpuacct.usage" if version == 1 else "cpu.stat"


def probe():
    """The writable cgroup roots for memory, pids and CPU time, and what is missing:
    {"memory cgroup": why, ..., "cgroup2": why}."""
    mounts, own = _mounts(), _own_paths()
    roots, missing = [], {}
    for resource in RESOURCES:
        root, why = _probe_v1(resource, mounts, own)
        if root:
            roots.append(root)
        else:
            missing[resource] = why
    if missing:
        root, why = _probe_v2(list(missing), mounts, own)
        if root:
            roots.append(root)
            for resource in root.resources:
                missing.pop(resource)
    found = {f"{resource} cgroup": why for resource, why in missing.items()}
    if missing and why:
        found["cgroup2"] = why
    return roots, found


class RunCgroups:
    """The cgroup folders of one run (one per root), limits set at creation; the peak
    memory, whether the kernel's out-of-memory killer struck, the CPU time, killing what
    is left, removal."""

    def __init__(self, roots, name, limits):
        self.folders = []
        for root in roots:
            folder = os.path.join(root["path"], name)
            os.mkdir(folder)
            version, resources = root["version"], set(root["resources"])
            self.folders.append((version, resources, folder))
            if "memory" in resources:
                if version == 1:
                    _write(f"{folder}/memory.limit_in_bytes", str(limits.memory))
                    _try_write(f"{folder}/memory.memsw.limit_in_bytes", str(limits.memory))
                else:
                    _write(f"{folder}/memory.max", str(limits.memory))
                    _try_write(f"{folder}/memory.swap.max", "0")
            if "pids" in resources:
                _write(f"{folder}/pids.max", str(limits.processes))

    def procs_files(self):
        return [f"{folder}/cgroup.procs" for _, _, folder in self.folders]

    def _has(self, resource):
        return any(resource in r for _, r, _ in self.folders)

    @property
    def measures_memory(self):
        """Whether the kernel keeps the run's peak memory here (cgroup v2 before Linux
        5.19 limits memory but keeps no peak)."""
        return any("memory" in r and (v == 1 or os.path.exists(f"{folder}/memory.peak"))
                   for v, r, folder in self.folders)

    @property
    def limits_processes(self):
        return self._has("pids")

    @property
    def counts_cpu(self):
        return self._has("cpu")

    def memory(self):
        """(peak bytes or None, whether the out-of-memory killer ended a process)."""
        for version, resources, folder in self.folders:
            if "memory" not in resources:
                continue
            if version == 1:
                peak = _read_int(f"{folder}/memory.max_usage_in_bytes")
                oom = _field(f"{folder}/memory.oom_control", "oom_kill")
            else:
                peak = _read_int(f"{folder}/memory.peak")
                oom = _field(f"{folder}/memory.events", "oom_kill")
            return peak, bool(oom)
        return None, False

    def oom_killed(self):
        """Whether the kernel's out-of-memory killer has ended a process of the run."""
        return self.memory()[1]

    def cpu_seconds(self):
        """The CPU time of every process that was in the run's cgroup, or None."""
        for version, resources, folder in self.folders:
            if "cpu" in resources:
                if version == 1:
                    ns = _read_int(f"{folder}/cpuacct.usage")
                    return None if ns is None else ns / 1e9
                us = _field(f"{folder}/cpu.stat", "usage_usec", None)
                return None if us is None else us / 1e6
        return None

    def kill_all(self):
        """SIGKILL to every process left in the run's cgroups, until none is left."""
        for _, _, folder in self.folders:
            _kill_in(folder)

    def remove(self):
        for _, _, folder in self.folders:
            for _ in range(100):
                try:
                    os.rmdir(folder)
                    break
                except FileNotFoundError:
                    break
                except OSError:
                    _kill_in(folder)
                    os.sched_yield()


def _kill_in(folder):
    """SIGKILL to every process of one cgroup folder, until none is left."""
    if _try_write(f"{folder}/cgroup.kill", "1"):
        return
    for _ in range(1000):
        pids = _pids(f"{folder}/cgroup.procs")
        if not pids:
            break
        for pid in pids:
            try:
                os.kill(pid, 9)
            except ProcessLookupError:
                pass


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


def _field(path, name, default=0):
    try:
        with open(path) as f:
            for line in f:
                key, _, value = line.partition(" ")
                if key == name:
                    return int(value)
    except (OSError, ValueError):
        pass
    return default


def _pids(path):
    try:
        with open(path) as f:
            return [int(p) for p in f.read().split()]
    except (OSError, ValueError):
        return []
