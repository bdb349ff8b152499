"""What a package layout is written from (the problem, its built tests with what each is
for, its programs, the statement) and the writing of its files. Verified by
tools/tests/export_test.py."""
from dataclasses import dataclass
from pathlib import Path

from . import statement


@dataclass(frozen=True)
class BuiltTest:
    number: int
    source: str
    why: str
    sample: bool
    input: Path
    answer: Path
    gen: tuple   # the plan line's command line, () for a hand-made file


@dataclass
class Export:
    """What a layout writes: the package's name, the problem, its built tests, its programs
    (Programs) and the statement's Markdown (None when the problem has none)."""
    name: str
    problem: object
    tests: list
    programs: object
    markdown: str

    @property
    def samples(self):
        return [(t.input.read_bytes(), t.answer.read_bytes()) for t in self.tests if t.sample]

    def statement_where(self):
        return str(self.problem.folder / "statement.md")

    def latex(self, with_samples):
        text = self.markdown or "The statement is missing."
        return statement.to_latex(text, self.problem.title, self.statement_where(),
                                  self.samples if with_samples else ())


def write_files(folder, files, executable=()):
    """Writes {name: bytes or str} into `folder`; the names in `executable` get mode 755."""
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in files.items():
        target = folder / name
        if isinstance(data, str):
            data = data.encode()
        target.write_bytes(data)
        target.chmod(0o755 if name in executable else 0o644)
