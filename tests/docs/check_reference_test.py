#!/usr/bin/env python3
"""check_reference.py on small trees of its own: what it asks for, what it
leaves out, and the lines its failures give.

  check_reference_test.py CHECK_REFERENCE_PY
"""

import os
import subprocess
import sys
import tempfile

INSTALL = """foreach(folder core)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/candles/${folder}/
    DESTINATION include/candles/${folder}
    FILES_MATCHING PATTERN "*.h" PATTERN "*_internal.h" EXCLUDE)
endforeach()
"""

HEADER = """// A header with one of everything the check reads.
#pragma once
#include <vector>
#define HELPER(x) int x();
namespace candles {
struct Point { float x, y; };
Point operator+(const Point &a, const Point &b);
bool operator==(const Point &a, const Point &b);
typedef int Handle;
enum Mode { MODE_A, MODE_B };
const int LIMIT = 3;
class Base {
public:
    Base();
    virtual ~Base();
    Base(const Base &) = delete;
    Base &operator=(const Base &) = delete;
    virtual bool run(int steps) = 0;
    void (*callback)(int code);
    std::vector<int> values() const { return {}; }
private:
    void secret();
};
class Derived : public Base {
public:
    bool run(int steps) override;
    void extra(const char *name, float weight = 1);
};
template <class T> T largest(T a, T b) { return a < b ? b : a; }
} // namespace candles
void outsideTheNamespace();
"""

COMPLETE = """# Reference

## core

### `<candles/core/thing.h>`

- `Point` — two floats.
- `operator+(a, b)`, `operator==(a, b)` — sum and comparison.
- `Handle` — an int.
- `Mode` — two modes.
- `Base` — the base.
- `Base::run(steps)` — runs.
- `Base::values()` — the values.
- `Derived` — the derived one.
- `Derived::extra(name, weight)` — more.
- `largest(a, b)` — the larger.
"""

# (what the case does to the reference, expected status, texts the output must hold)
CASES = [
    ("complete", lambda r: r, 0, ["11 names of 1 headers, all present"]),
    ("member function missing", lambda r: r.replace("- `Derived::extra(name, weight)` — more.\n", ""),
     1, ["core/thing.h:27: function `Derived::extra` is not in docs/reference.md",
         "- `Derived::extra(name, weight)` — WHAT IT DOES"]),
    ("operator missing", lambda r: r.replace("`operator==(a, b)`", ""),
     1, ["core/thing.h:8: function `operator==`", "- `operator==(a, b)` — WHAT IT DOES"]),
    ("operator+= is not operator+", lambda r: r.replace("`operator+(a, b)`", "`operator+=(a, b)`"),
     1, ["function `operator+`"]),
    ("type missing", lambda r: r.replace("- `Handle` — an int.\n", ""),
     1, ["core/thing.h:9: type `Handle`", "- `Handle` — WHAT IT IS"]),
    ("free template function missing", lambda r: r.replace("- `largest(a, b)` — the larger.\n", ""),
     1, ["core/thing.h:29: function `largest`"]),
    ("section missing", lambda r: r.replace("### `<candles/core/thing.h>`", "### thing"),
     1, ["core/thing.h: has no section in docs/reference.md", "### `<candles/core/thing.h>`",
         "- `Base::run(steps)` — WHAT IT DOES"]),
    ("section of a header that is not installed",
     lambda r: r + "\n### `<candles/core/gone.h>`\n\n- `gone()` — was here.\n",
     1, ["docs/reference.md:18: section `<candles/core/gone.h>` names a header that is not installed"]),
    ("an entry for a function the header no longer declares",
     lambda r: r.replace("- `largest(a, b)` — the larger.\n",
                         "- `largest(a, b)` — the larger.\n- `Base::vanished()` — gone.\n"),
     1, ["docs/reference.md:17: `vanished` is not in core/thing.h any more"]),
    ("a name in another header's section does not count",
     lambda r: r.replace("- `largest(a, b)` — the larger.\n", "") +
     "\n## Notes\n\n- `largest(a, b)` — the larger.\n",
     1, ["function `largest`"]),
]


def run_case(check, name, edit, status, texts):
    with tempfile.TemporaryDirectory() as root:
        for folder in ("cmake", "candles/core", "docs"):
            os.makedirs(os.path.join(root, folder))
        with open(os.path.join(root, "cmake", "install.cmake"), "w") as f:
            f.write(INSTALL)
        with open(os.path.join(root, "candles", "core", "thing.h"), "w") as f:
            f.write(HEADER)
        with open(os.path.join(root, "candles", "core", "thing_internal.h"), "w") as f:
            f.write("namespace candles { void hidden(); }\n")
        with open(os.path.join(root, "docs", "reference.md"), "w") as f:
            f.write(edit(COMPLETE))
        result = subprocess.run([sys.executable, check, root], capture_output=True, text=True)
    out = result.stdout + result.stderr
    problems = []
    if result.returncode != status:
        problems.append(f"exit status {result.returncode}, expected {status}")
    problems += [f"output lacks: {t}" for t in texts if t not in out]
    if problems:
        print(f"FAIL: {name}: " + "; ".join(problems) + "\n" + out)
        return False
    print(f"PASS: {name}")
    return True


def main():
    check = sys.argv[1]
    ok = all([run_case(check, *case) for case in CASES])
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
