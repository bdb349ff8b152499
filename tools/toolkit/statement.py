"""A problem's statement, written once in a small Markdown (problems/NAME/statement.md) and
turned into the LaTeX that packages carry: paragraphs, `## Heading` sections, `- ` lists,
`code`, **bold**, *emphasis* and $math$ (passed to LaTeX as it is); anything else, and
non-ASCII text, is refused so that the LaTeX always compiles. The samples are added from the
built tests. Verified by tools/tests/statement_test.py."""
import re

from .errors import ToolError

_SPECIAL = {"\\": r"\textbackslash{}", "{": r"\{", "}": r"\}", "#": r"\#", "%": r"\%", "&": r"\&",
            "_": r"\_", "~": r"\textasciitilde{}", "^": r"\textasciicircum{}", "$": r"\$"}
_INLINE = re.compile(r"`([^`]+)`|\$([^$]+)\$|\*\*([^*]+)\*\*|\*([^*]+)\*")


def _escape(text):
    return "".join(_SPECIAL.get(c, c) for c in text)


def _inline(text, where):
    out, at = [], 0
    for m in _INLINE.finditer(text):
        out.append(_escape(text[at:m.start()]))
        code, math, bold, emph = m.groups()
        if code is not None:
            out.append(r"\texttt{" + _escape(code) + "}")
        elif math is not None:
            out.append(f"${math}$")
        elif bold is not None:
            out.append(r"\textbf{" + _escape(bold) + "}")
        else:
            out.append(r"\emph{" + _escape(emph) + "}")
        at = m.end()
    rest = text[at:]
    if any(c in rest for c in "`$*"):
        raise ToolError(f"{where}: an unpaired ` $ or * in \"{rest.strip()}\"")
    out.append(_escape(rest))
    return "".join(out)


def blocks(markdown, where):
    """The statement as blocks: ("heading", text), ("paragraph", text), ("list", [items])."""
    bad = next((c for c in markdown if ord(c) > 126 or (ord(c) < 32 and c != "\n")), None)
    if bad is not None:
        raise ToolError(f"{where}: the character {bad!r} (write it in $math$ or plain ASCII)")
    result = []
    for chunk in re.split(r"\n\s*\n", markdown.strip()):
        lines = chunk.splitlines()
        if lines[0].startswith("## ") and len(lines) == 1:
            result.append(("heading", lines[0][3:].strip()))
        elif all(line.startswith(("- ", "  ")) for line in lines) and lines[0].startswith("- "):
            items = []
            for line in lines:
                if line.startswith("- "):
                    items.append(line[2:].strip())
                else:
                    items[-1] += " " + line.strip()
            result.append(("list", items))
        elif lines[0].startswith(("#", "|", ">", "```", "    ")) or re.match(r"\d+\. ", lines[0]):
            raise ToolError(f"{where}: unsupported Markdown \"{lines[0]}\" (paragraphs, '## ' headings "
                            f"and '- ' lists only)")
        else:
            result.append(("paragraph", " ".join(line.strip() for line in lines)))
    return result


def to_latex(markdown, title, where, samples=()):
    """The LaTeX body of the Kattis layout (\\problemname, then sections); `samples` (pairs
    of input and answer bytes) are appended as verbatim blocks when given."""
    out = [r"\problemname{" + _escape(title) + "}", ""]
    for kind, value in blocks(markdown, where):
        if kind == "heading":
            out.append(r"\section*{" + _inline(value, where) + "}")
        elif kind == "paragraph":
            out.append(_inline(value, where))
        else:
            out.append(r"\begin{itemize}")
            out.extend(r"\item " + _inline(item, where) for item in value)
            out.append(r"\end{itemize}")
        out.append("")
    if samples:
        out.append(r"\section*{Examples}")
        for k, (data, answer) in enumerate(samples, 1):
            for label, text in (("Input", data), ("Output", answer)):
                out += [rf"\paragraph{{{label} {k}}}", r"\begin{verbatim}", text.decode().rstrip("\n"),
                        r"\end{verbatim}"]
        out.append("")
    return "\n".join(out)


def to_markdown(markdown, title, samples=()):
    """The statement as one Markdown page: title, text, then the samples as code blocks."""
    out = [f"# {title}", "", markdown.strip(), ""]
    if samples:
        out += ["## Examples", ""]
        for k, (data, answer) in enumerate(samples, 1):
            for label, text in (("Input", data), ("Output", answer)):
                out += [f"{label} {k}:", "", "```", text.decode().rstrip("\n"), "```", ""]
    return "\n".join(out)
