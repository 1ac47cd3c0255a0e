#!/usr/bin/env python3
"""README.md and docs/*.md: the README stays a manual of at most 450 lines,
and every relative link of those pages names a file that exists.

  check_links.py SOURCE_DIR

Links are Markdown's [text](target) and ![alt](target), outside code spans
and fenced blocks; a target's #anchor is not checked, nor web addresses.
"""

import glob
import os
import re
import sys

README_MAX_LINES = 450
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
CODE_SPAN = re.compile(r"(`+).*?\1")


def pages(root):
    return [os.path.join(root, "README.md")] + sorted(glob.glob(os.path.join(root, "docs", "*.md")))


def links(text):
    """(line number, target) of every link outside code."""
    fenced = False
    for number, line in enumerate(text.split("\n"), 1):
        if line.lstrip().startswith("```"):
            fenced = not fenced
            continue
        if fenced:
            continue
        for match in LINK.finditer(CODE_SPAN.sub("", line)):
            yield number, match.group(1)


def problems(root):
    found = []
    readme = os.path.join(root, "README.md")
    with open(readme, encoding="utf-8") as f:
        count = len(f.read().splitlines())
    if count > README_MAX_LINES:
        found.append(f"README.md: {count} lines, more than {README_MAX_LINES}; "
                     "what is not for the user belongs in docs/")
    for page in pages(root):
        with open(page, encoding="utf-8") as f:
            text = f.read()
        name = os.path.relpath(page, root)
        for number, target in links(text):
            if re.match(r"[a-z][a-z0-9+.-]*:", target) or target.startswith("#"):
                continue
            path = target.split("#", 1)[0]
            if not os.path.exists(os.path.join(os.path.dirname(page), path)):
                found.append(f"{name}:{number}: the link {target} names no file")
    return found


def main():
    found = problems(sys.argv[1])
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
