"""The Polygon-style package: problem.xml (tests with their generator command lines, limits,
checker, validator, generators, solutions with their tags), tests/01 and tests/01.a,
files/ (testlib.h with the headers it includes, check.cpp, validator.cpp, one source per
generator), solutions/, the statement, and script.txt, the test script. Every program is
one source file here: a program built from several files is amalgamated into one.
Verified by tools/tests/export_test.py."""
import xml.etree.ElementTree as ET

from . import sources, statement
from .errors import ToolError
from .package_files import write_files

TYPES = {"cpp": "cpp.g++20", "py": "python.3"}


def check_name(name):
    pass   # the layout does not constrain the folder's name


def is_package(folder):
    return (folder / "problem.xml").is_file()


def test_name(k):
    return f"{k:02d}"


class _Files:
    """The programs turned into single sources, each under one name."""

    def __init__(self, export):
        self.progs = export.programs
        self.testlib_dir = self.progs.testlib_dir.resolve()
        self.testlib = sources.flat_headers(self.testlib_dir / "testlib.h", [self.testlib_dir])
        self.written = {}

    def add(self, folder, name, as_name=None):
        """Writes program `name` into `folder` as one source (named `as_name` or as the
        program); its path in the package and its language."""
        program = self.progs.sources(name)
        stem = as_name or program.name
        if program.language == "py":
            file, data = stem + ".py", program.sources[0].path.read_bytes()
        else:
            file, data = stem + ".cpp", sources.amalgamate(program, keep=set(self.testlib))
        path = f"{folder.name}/{file}"
        if self.written.setdefault(path, name) != name:
            raise ToolError(f"{name} and {self.written[path]} would both be {path} in the package")
        write_files(folder, {file: data})
        return path, program.language


def _source(parent, path, language):
    ET.SubElement(parent, "source", path=path, type=TYPES[language])


def write(export, folder):
    problem, progs = export.problem, export.programs
    notes = []
    files = _Files(export)
    write_files(folder / "files", {path.name: data for path, data in files.testlib.items()})

    root = ET.Element("problem", {"revision": "1", "short-name": export.name})
    ET.SubElement(ET.SubElement(root, "names"), "name", language="english", value=problem.title)
    statements = ET.SubElement(root, "statements")
    ET.SubElement(statements, "statement", charset="UTF-8", language="english",
                  path="statements/english/problem.tex", type="application/x-tex")
    write_files(folder / "statements" / "english", {
        "problem.tex": export.latex(with_samples=True),
        "problem.md": statement.to_markdown(export.markdown or "The statement is missing.", problem.title,
                                            export.samples)})

    testset = ET.SubElement(ET.SubElement(root, "judging", {"input-file": "", "output-file": ""}),
                            "testset", name="tests")
    ET.SubElement(testset, "time-limit").text = str(round(problem.time_limit * 1000))
    ET.SubElement(testset, "memory-limit").text = str(problem.memory_limit * 1024 * 1024)
    ET.SubElement(testset, "test-count").text = str(len(export.tests))
    ET.SubElement(testset, "input-path-pattern").text = "tests/%02d"
    ET.SubElement(testset, "answer-path-pattern").text = "tests/%02d.a"
    listed = ET.SubElement(testset, "tests")
    script, generators = [], {}
    for k, t in enumerate(export.tests, 1):
        write_files(folder / "tests", {test_name(k): t.input.read_bytes(),
                                       f"{test_name(k)}.a": t.answer.read_bytes()})
        attributes = {"method": "manual"}
        if t.gen:
            if any(not arg or any(c.isspace() for c in arg) for arg in t.gen):
                raise ToolError(f"test {t.number} ({t.source}): an empty argument or one with white "
                                f"space cannot be written in a Polygon command line")
            stem = progs.stem(t.gen[0])
            generators.setdefault(stem, t.gen[0])
            cmd = " ".join((stem,) + t.gen[1:])
            attributes = {"cmd": cmd, "method": "generated"}
            script.append(f"{cmd} > {k}")
        if t.sample:
            attributes["sample"] = "true"
        ET.SubElement(listed, "test", attributes)
    write_files(folder, {"script.txt": "".join(line + "\n" for line in script)})

    resources = ET.Element("resources")
    for path in files.testlib:
        ET.SubElement(resources, "file", path=f"files/{path.name}", type="h.g++")
    executables = ET.Element("executables")
    for stem, name in generators.items():
        if stem in ("check", "validator"):
            raise ToolError(f"a generator named {stem} would clash with the {stem} of the package")
        _source(ET.SubElement(executables, "executable"), *files.add(folder / "files", name, stem))
    files_element = ET.SubElement(root, "files")
    files_element.extend([resources, executables])

    assets = ET.SubElement(root, "assets")
    _source(ET.SubElement(assets, "checker", type="testlib"), *files.add(folder / "files", problem.checker, "check"))
    _source(ET.SubElement(ET.SubElement(assets, "validators"), "validator"),
            *files.add(folder / "files", problem.validator, "validator"))
    solutions = ET.SubElement(assets, "solutions")
    for s in problem.solutions:
        _source(ET.SubElement(solutions, "solution", tag=s.tag), *files.add(folder / "solutions", s.program))

    ET.indent(root, space="  ")
    xml = ET.tostring(root, encoding="unicode")
    write_files(folder, {"problem.xml": '<?xml version="1.0" encoding="utf-8" standalone="no"?>\n' + xml + "\n"})
    return notes
