#!/usr/bin/env python3
"""check_links.py on small trees of its own.

  check_links_test.py CHECK_LINKS_PY
"""

import os
import subprocess
import sys
import tempfile

# (README.md, docs/guide.md, the lines expected on standard output)
CASES = [
    ("[guide](docs/guide.md) ![plot](docs/plot.png)\n",
     "[back](../README.md#top) [web](https://example.org/x) [here](#part)\n",
     []),
    ("[gone](docs/gone.md)\n",
     "text\n[up](../missing.md#a)\n",
     ["README.md:1: the link docs/gone.md names no file",
      "docs/guide.md:2: the link ../missing.md#a names no file"]),
    # Code is no link: `Array::operator[](i)` and a fenced block.
    ("`operator[](i)` and ``x[a](b)``\n```\n[no](nowhere.md)\n```\n",
     "- `Array::operator[](i)` — element i\n",
     []),
    ("line\n" * 451, "", ["README.md: 451 lines, more than 450; "
                          "what is not for the user belongs in docs/"]),
]


def run(checker, readme, guide):
    with tempfile.TemporaryDirectory() as root:
        os.mkdir(os.path.join(root, "docs"))
        for name, text in (("README.md", readme), ("docs/guide.md", guide),
                           ("docs/plot.png", "")):
            with open(os.path.join(root, name), "w", encoding="utf-8") as f:
                f.write(text)
        r = subprocess.run([sys.executable, checker, root], capture_output=True, text=True)
        return r.returncode, r.stdout.splitlines()


def main():
    checker = sys.argv[1]
    failures = 0
    for readme, guide, expected in CASES:
        status, lines = run(checker, readme, guide)
        if lines != expected or status != (1 if expected else 0):
            failures += 1
            print(f"FAIL for README {readme[:40]!r}: status {status}, got {lines}, "
                  f"expected {expected}")
    print(f"{len(CASES) - failures} of {len(CASES)} cases pass")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
