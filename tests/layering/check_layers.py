#!/usr/bin/env python3
"""The layering rules, read from the sources themselves.

  check_layers.py SOURCE_DIR [--no-sdl PROGRAM...]
                  [--no-calls-into UPPER_LIBRARY LOWER_LIBRARY...] [--nm NM]

Fails, naming the file and the line, when a file includes a header of a
layer above its own, when a platform file includes anything of the layers
between the core and the platform, when an include of <candles/...> names
no file at that path of the tree, when a file other than the SDL platform
(and its test) includes SDL, when a file other than the web platform
includes Emscripten's headers, or when a file outside candles/render/ and
candles/scene/ (and GLApplication) calls an OpenGL entry point. With --no-sdl, also when one of the given programs needs the
SDL library at run time. With --no-calls-into, also when one of the lower
static libraries refers to a symbol that the upper one defines (a call up
past the includes, such as a platform calling a shell function it declares
itself); NM is the nm that reads the libraries (default nm).
"""

import os
import re
import subprocess
import sys

# Lowest first; a file may include headers of its own layer and those below.
LAYERS = ["core", "image", "render", "platform", "framework", "scene", "tools"]

# Files whose layer is not their folder's.
FILE_LAYERS = {}

# The platforms stand on the core alone, beside the image and render layers:
# a window system needs neither.
PLATFORM_NEEDS = {"core", "platform"}

# The image tool is built on the image library alone.
TOOL_LAYERS = {"tools/imgconv": "image"}

SDL_FILES = {"candles/platform/platform_sdl.cpp", "tests/framework/platform_sdl_test.cpp"}
EMSCRIPTEN_FILES = {"candles/platform/platform_web.cpp"}
GL_FOLDERS = {"render", "scene"}
# GLApplication is the framework's OpenGL layer: it and its tests call GL.
GL_FILES = {
    "candles/framework/gl_application.cpp",
    "tests/framework/gl_application_test.cpp",
    "tests/framework/render_gl_test.cpp",
    "tests/framework/fullscreen_cycle_test.cpp",
}

SOURCE_FOLDERS = ["candles", "tools", "tests", "bench", "fuzz"]
# Read only for their includes of the framework's headers.
INCLUDE_ONLY_FOLDERS = ["examples"]
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cpp", ".inc", ".def")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# The framework's own headers, included by their installed path.
OWN = "candles/"


def own_include(m):
    """The tree-relative path a project include names, or None for a system
    header: <candles/core/x.h> is the file candles/core/x.h, and "..." is
    taken as written."""
    if m.group(1) == "<":
        return m.group(2) if m.group(2).startswith(OWN) else None
    return m.group(2)
IDENTIFIER_CALL = re.compile(r"\b(gl[A-Z][A-Za-z0-9_]*)\s*\(")


def home_folder(path):
    """The library a file belongs to: its folder under candles/, or for
    tests, benchmarks and fuzz harnesses the library folder they mirror;
    otherwise its top folder."""
    parts = path.split("/")
    if parts[0] in ("candles", "tests", "bench", "fuzz") and len(parts) > 2:
        return parts[1]
    return parts[0]


def layer_of(path):
    if path in FILE_LAYERS:
        return FILE_LAYERS[path]
    for prefix, layer in TOOL_LAYERS.items():
        if path.startswith(prefix + "/"):
            return layer
    home = home_folder(path)
    if home == "fuzz":
        return "image"  # the seed writer, on the image library
    return home if home in LAYERS else None


def strip_comments_and_literals(text):
    """The code with comments, strings and character literals blanked, line
    breaks kept so that line numbers stay right."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(" ")
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def gl_entry_points(root):
    """Every gl* name of the GL table: the identifiers of candles/render/gl_api.h and
    of the project headers it includes."""
    names, seen, todo = set(), set(), ["candles/render/gl_api.h"]
    while todo:
        rel = todo.pop()
        if rel in seen:
            continue
        seen.add(rel)
        try:
            with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
                text = f.read()
        except OSError:
            continue
        for line in text.splitlines():
            m = INCLUDE.match(line)
            if m and own_include(m):
                todo.append(own_include(m))
        names.update(re.findall(r"\b(gl[A-Z][A-Za-z0-9_]*)\b", strip_comments_and_literals(text)))
    return names


def source_files(root, folders=SOURCE_FOLDERS):
    for folder in folders:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")


def resolve(root, path, included):
    """The project file an include names, relative to the tree or to the
    including file's folder; None for system headers."""
    if os.path.isfile(os.path.join(root, included)):
        return os.path.normpath(included).replace(os.sep, "/")
    local = os.path.normpath(os.path.join(os.path.dirname(path), included)).replace(os.sep, "/")
    if os.path.isfile(os.path.join(root, local)):
        return local
    return None


def article(word):
    return "an" if word[0] in "aeiou" else "a"


def missing_includes(root, path, text):
    """An include of <candles/...> is the file at that path under the root,
    in the tree as in an installed prefix."""
    problems = []
    for number, line in enumerate(text.splitlines(), 1):
        m = INCLUDE.match(line)
        if m and m.group(1) == "<" and m.group(2).startswith(OWN) and \
                not os.path.isfile(os.path.join(root, m.group(2))):
            problems.append(f"{path}:{number}: includes <{m.group(2)}>: no such file in the tree")
    return problems


def read(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        return f.read()


def check_file(root, path, gl_names):
    text = read(root, path)
    problems = missing_includes(root, path, text)
    own = layer_of(path)
    for number, line in enumerate(text.splitlines(), 1):
        m = INCLUDE.match(line)
        if not m:
            continue
        included = m.group(2)
        if re.match(r"SDL2?(/|_|\.h)", included) and path not in SDL_FILES:
            problems.append(f"{path}:{number}: includes {included}: only the SDL platform may")
            continue
        if re.match(r"emscripten(/|\.h)", included) and path not in EMSCRIPTEN_FILES:
            problems.append(f"{path}:{number}: includes {included}: only the web platform may")
            continue
        target = resolve(root, path, own_include(m)) if own_include(m) else None
        if not target or own is None:
            continue
        theirs = layer_of(target)
        if theirs and LAYERS.index(theirs) > LAYERS.index(own):
            problems.append(f"{path}:{number}: includes {included}: {article(own)} {own} file "
                            f"may not include {article(theirs)} {theirs} header")
        elif own == "platform" and theirs and theirs not in PLATFORM_NEEDS:
            problems.append(f"{path}:{number}: includes {included}: a platform file needs "
                            f"nothing of the {theirs} layer")
    if home_folder(path) not in GL_FOLDERS and path not in GL_FILES:
        code = strip_comments_and_literals(text)
        for number, line in enumerate(code.splitlines(), 1):
            for name in IDENTIFIER_CALL.findall(line):
                if name in gl_names:
                    problems.append(f"{path}:{number}: calls {name}: OpenGL is called only in "
                                    "candles/render/, candles/scene/ and GLApplication")
    return problems


def needs_sdl(program):
    result = subprocess.run(["readelf", "-d", program], capture_output=True, text=True)
    if result.returncode != 0:
        return f"{program}: readelf failed: {result.stderr.strip()}"
    if re.search(r"\(NEEDED\).*libSDL", result.stdout):
        return f"{program}: links SDL, but its layer is below the platform"
    return None


def library_symbols(nm, library, undefined):
    """The C++ names (demangled) a static library defines, or refers to
    without defining."""
    args = [nm, "-C", "-u" if undefined else "--defined-only", library]
    result = subprocess.run(args, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{library}: {nm} failed: {result.stderr.strip()}")
    names = set()
    for line in result.stdout.splitlines():
        parts = line.split(None, 2 if not undefined else 1)
        if undefined and len(parts) == 2 and parts[0] == "U":
            names.add(parts[1])
        elif not undefined and len(parts) == 3 and parts[1] in "TDBRVWtdbr":
            names.add(parts[2])
    return names


def upward_calls(nm, upper, lowers):
    problems = []
    try:
        defined = library_symbols(nm, upper, False)
        for lower in lowers:
            own = library_symbols(nm, lower, False)
            for name in sorted(library_symbols(nm, lower, True) - own):
                if name in defined and name.startswith("candles::"):
                    problems.append(f"{lower}: refers to {name}, which "
                                    f"{os.path.basename(upper)} defines: a call up the layers")
    except (OSError, RuntimeError) as e:
        problems.append(str(e))
    return problems


def parse_options(argv):
    """The options after SOURCE_DIR, each taking the arguments up to the next."""
    options, current = {}, None
    for arg in argv:
        if arg.startswith("--"):
            current = arg
            options[current] = []
        elif current:
            options[current].append(arg)
        else:
            raise ValueError(f"unexpected argument {arg}")
    return options


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = argv[1]
    try:
        options = parse_options(argv[2:])
    except ValueError as e:
        print(e, file=sys.stderr)
        return 2
    programs = options.get("--no-sdl", [])
    calls_into = options.get("--no-calls-into", [])
    nm = (options.get("--nm") or ["nm"])[0]
    gl_names = gl_entry_points(root)
    if not gl_names:
        print("no GL entry points found in candles/render/gl_api.h", file=sys.stderr)
        return 1
    problems = []
    count = 0
    for path in source_files(root):
        count += 1
        problems += check_file(root, path, gl_names)
    for path in source_files(root, INCLUDE_ONLY_FOLDERS):
        count += 1
        problems += missing_includes(root, path, read(root, path))
    for program in programs:
        problem = needs_sdl(program)
        if problem:
            problems.append(problem)
    if calls_into:
        problems += upward_calls(nm, calls_into[0], calls_into[1:])
    for p in problems:
        print(p)
    print(f"{count} files, {len(programs)} programs: {len(problems)} layering problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
