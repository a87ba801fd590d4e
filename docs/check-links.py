#!/usr/bin/python3
"""Checks the relative links of the project's Markdown documents: every linked file exists,
and every #anchor names a heading of its file, so that a moved file or heading leaves no dead
link. Works offline; links to other sites are not followed.

    check-links.py ROOT [FILE.md ...]   the given files, or README.md, CHANGELOG.md and docs/*.md
"""
import re
import sys
from pathlib import Path

LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")
FENCE = re.compile(r"^ {0,3}(`{3,}|~{3,})(.*)$")


def prose_lines(path):
    """The lines outside fenced code blocks, with their numbers. A fence ends only at a line of
    the same character, at least as long, and nothing else: a row of tildes inside a block of
    backticks is text of the block."""
    fence = None
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        match = FENCE.match(line)
        if fence is None:
            if match:
                fence = match.group(1)
            else:
                yield number, line
        elif (match and match.group(1)[0] == fence[0] and len(match.group(1)) >= len(fence)
              and not match.group(2).strip()):
            fence = None


def anchor(heading):
    """The anchor that GitHub gives a heading."""
    text = heading.strip().lower().replace("`", "")
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(path):
    found = set()
    for _, line in prose_lines(path):
        match = re.match(r"#{1,6} (.+)", line)
        if match:
            found.add(anchor(match.group(1)))
    return found


def paragraphs(path):
    """Each paragraph outside code blocks as one text with the number of its first line, so
    that a link whose text wraps onto the next line is read whole."""
    lines, first, previous = [], None, None
    for number, line in prose_lines(path):
        if lines and (not line.strip() or number != previous + 1):
            yield first, lines
            lines = []
        if line.strip():
            if not lines:
                first = number
            lines.append(line)
        previous = number
    if lines:
        yield first, lines


def links(path):
    """The targets of the links outside code, each with the line where its link starts."""
    for first, lines in paragraphs(path):
        text = "\n".join(lines)
        text = re.sub(r"`[^`]*`", lambda code: re.sub(r"[^\n]", " ", code.group()), text)
        for match in LINK.finditer(text):
            yield first + text.count("\n", 0, match.start()), match.group(1)


def dead_links(path):
    for number, target in links(path):
        if re.match(r"[a-z]+:", target):
            continue
        file_part, _, fragment = target.partition("#")
        linked = (path.parent / file_part).resolve() if file_part else path
        if not linked.exists():
            yield f"{path}:{number}: no file {file_part}"
        elif fragment and linked.suffix == ".md" and fragment not in anchors(linked):
            yield f"{path}:{number}: no heading #{fragment} in {linked.name}"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    root = Path(sys.argv[1])
    files = [Path(name) for name in sys.argv[2:]] or [
        root / "README.md", root / "CHANGELOG.md", *sorted((root / "docs").glob("*.md"))]
    problems = [problem for path in files for problem in dead_links(path)]
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        sys.exit(f"check-links.py: {len(problems)} dead link(s)")
    print(f"check-links.py: the links of {len(files)} documents lead somewhere")


main()
