"""The cgroups of the runs: a writable memory or pids controller (cgroup v1, or what
cgroup v2 delegates) found under the tool's own cgroup, where the tool makes a folder of
its own and one folder per run inside it, with the run's limits; the peak memory and the
out-of-memory kills are read there, and what is left of a run is killed there. No other
cgroup is changed. Verified end to end by tools/tests/invoke_test.py."""
import os
from dataclasses import dataclass

MIB = 1 << 20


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
        if version == 2:
            # The run folders inside get the controllers (the tool's folder holds no process).
            _write(os.path.join(top, "cgroup.subtree_control"), " ".join("+" + c for c in controllers))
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


def probe():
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
        """Whether the kernel keeps the run's peak memory here (cgroup v2 before Linux
        5.19 limits memory but keeps no peak)."""
        return any("memory" in c and (v == 1 or os.path.exists(f"{folder}/memory.peak"))
                   for v, c, folder in self.folders)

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
