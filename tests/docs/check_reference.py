#!/usr/bin/env python3
"""docs/reference.md against the installed headers.

  check_reference.py SOURCE_DIR

Every type and function that a header installed under include/candles
declares in namespace candles must be named in that header's section of
docs/reference.md. The headers are those cmake/install.cmake installs: the
*.h files of its folders under candles/ except *_internal.h. A failure names the header,
the line and the name, and gives the line to add. An entry (a list item
starting with a name in backticks) whose name its header no longer holds
fails too, naming the line of the page.

What counts:
  - types: classes, structs, unions, enums and typedefs at namespace scope;
  - functions: free functions and the public member functions of classes
    and structs (nested ones too), as Class::name;
  - an overloaded name counts once per header, and a name counts as present
    when it occurs as a word anywhere in the header's section;
  - operators by their spelling (operator+, operator[]); the copy
    assignment operator= is left out, since it only says the type copies.
Left out, because another line already covers them: constructors (the
type's line says how one is made), destructors, deleted and defaulted
functions, and overrides (the base class's line describes them).
"""

import os
import re
import sys

REFERENCE = "docs/reference.md"
INSTALL = "cmake/install.cmake"

# The heading of a header's section: ### `<candles/core/vec.h>`
SECTION = re.compile(r"^#{2,4}\s.*<candles/([^>]+\.h)>")
LIBRARY = re.compile(r"^##\s")
# The name an entry starts with: - `Image::loadPNG(...)` names loadPNG.
ENTRY = re.compile(r"^- `(?:[A-Za-z_]\w*::)*(~?[A-Za-z_]\w*)")

TOKEN = re.compile(r"""
    (?P<space>\s+)
  | (?P<ident>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<number>\.?[0-9](?:[eE][+-]|[A-Za-z0-9_.'])*)
  | (?P<string>"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')
  | (?P<punct>::|->|&&|\|\||<<=|>>=|<=|>=|==|!=|\+=|-=|\*=|/=|%=|&=|\|=|\^=|\+\+|--|.)
""", re.VERBOSE)

# A name before the first '(' that makes the statement something other than
# a function: a function-pointer field `void (*f)(int)`, a static_assert.
NOT_FUNCTION = {
    "void", "bool", "char", "short", "int", "long", "float", "double", "unsigned",
    "signed", "auto", "const", "volatile", "static_assert", "decltype", "sizeof",
    "alignas", "alignof", "noexcept", "return", "throw", "new", "delete",
}
OPERATOR_CHARS = set("+-*/%^&|~!=<>,[]()")


def strip_comments(text):
    """Comments and preprocessor lines blanked, line breaks kept so that
    line numbers stay true."""
    out = []
    i = 0
    n = len(text)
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
            m = TOKEN.match(text, i)
            s = m.group(0) if m and m.lastgroup == "string" else c
            out.append(s)
            i += len(s)
        elif c == "#" and text[text.rfind("\n", 0, i) + 1:i].strip() == "":
            # A directive runs to the end of the line and over backslash breaks.
            j = i
            while True:
                k = text.find("\n", j)
                if k < 0:
                    j = n
                    break
                if text[k - 1] == "\\":
                    out.append("\n")
                    j = k + 1
                    continue
                j = k
                break
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def tokenize(text):
    tokens = []
    line = 1
    for m in TOKEN.finditer(text):
        kind = m.lastgroup
        if kind != "space":
            tokens.append((m.group(0), line))
        line += m.group(0).count("\n")
    return tokens


def skip_balanced(tokens, i, open_, close):
    """Index after the token that closes tokens[i] (an `open_`)."""
    depth = 0
    while i < len(tokens):
        t = tokens[i][0]
        if t == open_:
            depth += 1
        elif t == close:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def strip_template(stmt):
    """The statement without a leading template <...> clause."""
    if stmt and stmt[0][0] == "template" and len(stmt) > 1 and stmt[1][0] == "<":
        depth = 0
        for k in range(1, len(stmt)):
            t = stmt[k][0]
            if t == "<":
                depth += 1
            elif t == ">":
                depth -= 1
                if depth == 0:
                    return stmt[k + 1:]
    return stmt


def function_name(stmt):
    """(name, line, parameter tokens, rest tokens) when the statement declares
    a function, else None. The name is the identifier (or operator spelling)
    before the first '(' outside template brackets."""
    angle = 0
    k = 0
    while k < len(stmt):
        t = stmt[k][0]
        if t == "operator":
            j = k + 1
            spelled = "operator"
            if j < len(stmt) and stmt[j][0] == "(":
                spelled += "()"
                j += 2
            while j < len(stmt) and stmt[j][0] != "(":
                spelled += stmt[j][0] if stmt[j][0] in OPERATOR_CHARS or \
                    all(ch in OPERATOR_CHARS for ch in stmt[j][0]) else " " + stmt[j][0]
                j += 1
            end = skip_balanced(stmt, j, "(", ")")
            return spelled, stmt[k][1], stmt[j + 1:end - 1], stmt[end:]
        if t == "<":
            angle += 1
        elif t == ">" and angle:
            angle -= 1
        elif t == "=" and angle == 0:
            return None
        elif t == "(" and angle == 0:
            if k == 0:
                return None
            name = stmt[k - 1][0]
            if not re.match(r"[A-Za-z_]\w*$", name) or name in NOT_FUNCTION:
                return None
            if k >= 2 and stmt[k - 2][0] == "~":
                name = "~" + name
            end = skip_balanced(stmt, k, "(", ")")
            return name, stmt[k - 1][1], stmt[k + 1:end - 1], stmt[end:]
        k += 1
    return None


def parameter_names(params):
    """The parameter list as names only, for the suggested line."""
    names = []
    depth = 0
    current = []
    for t, _ in params + [(",", 0)]:
        if t in "(<[":
            depth += 1
        elif t in ")>]":
            depth -= 1
        if t == "," and depth == 0:
            if current:
                if "=" in current:
                    current = current[:current.index("=")]
                idents = [x for x in current if re.match(r"[A-Za-z_]\w*$", x)
                          and x not in NOT_FUNCTION]
                text = " ".join(current)
                pointer = re.search(r"\(\s*\*\s*(\w+)\s*\)", text)
                if pointer:
                    names.append(pointer.group(1))
                elif "".join(current) == "...":
                    names.append("...")
                elif idents:
                    names.append(idents[-1])
            current = []
        else:
            current.append(t)
    if names == ["void"]:
        return []
    return names


class Declaration:
    def __init__(self, kind, name, line, params=None):
        self.kind = kind  # "type" or "function"
        self.name = name
        self.line = line
        self.params = params


def declarations(tokens):
    """The public types and functions declared inside namespace candles."""
    found = []

    def scan(i, end, scope, in_candles, access_public, is_class):
        """Declarations between tokens[i] and tokens[end] (the scope's body).
        scope: the enclosing class names, for Class::name."""
        public = access_public
        stmt = []
        while i < end:
            t, line = tokens[i]
            if is_class and t in ("public", "private", "protected") and \
                    i + 1 < end and tokens[i + 1][0] == ":" and not stmt:
                public = t == "public"
                i += 2
                continue
            if t == ";":
                handle(stmt, scope, in_candles and public, None)
                stmt = []
                i += 1
                continue
            if t == "}":
                # A stray closing brace: the end of the scope we were given.
                return
            if t == "{":
                body_end = skip_balanced(tokens, i, "{", "}")
                head = strip_template(stmt)
                words = [x[0] for x in head]
                if words[:2] == ["inline", "namespace"]:
                    words = words[1:]
                if words and words[0] == "namespace":
                    name = words[1] if len(words) > 1 else ""
                    scan(i + 1, body_end - 1, scope, in_candles or name == "candles",
                         True, False)
                    stmt = []
                    i = body_end
                    continue
                if words and words[0] in ("class", "struct", "union") and \
                        "(" not in words and "=" not in words:
                    name_tok = head[1] if len(head) > 1 and head[1][0] != "{" else None
                    if name_tok and in_candles and public and name_tok[0] not in (":",):
                        qualified = "::".join(scope + [name_tok[0]])
                        found.append(Declaration("type", qualified, name_tok[1]))
                    if name_tok:
                        scan(i + 1, body_end - 1, scope + [name_tok[0]],
                             in_candles and public, words[0] != "class", True)
                    # What follows the body is either ';' or a variable.
                    stmt = [("__body__", line)]
                    i = body_end
                    continue
                if words and words[0] == "enum":
                    names = [x for x in head[1:] if x[0] not in ("class", "struct")]
                    if names and re.match(r"[A-Za-z_]\w*$", names[0][0]) and \
                            in_candles and public and not scope:
                        found.append(Declaration("type", names[0][0], names[0][1]))
                    stmt = [("__body__", line)]
                    i = body_end
                    continue
                if function_name(stmt) is not None:
                    handle(stmt, scope, in_candles and public, "body")
                    stmt = []
                    i = body_end
                    continue
                # A brace initializer: part of the statement.
                stmt.append(("{}", line))
                i = body_end
                continue
            stmt.append((t, line))
            i += 1
        handle(stmt, scope, in_candles and public, None)

    def handle(stmt, scope, visible, body):
        if not stmt or not visible or stmt[0][0] == "__body__":
            return
        stmt = strip_template(stmt)
        words = [x[0] for x in stmt]
        if not words:
            return
        if words[0] in ("typedef", "using"):
            if scope:
                return
            if words[0] == "using":
                if len(words) > 2 and words[1] != "namespace" and words[2] == "=":
                    found.append(Declaration("type", words[1], stmt[1][1]))
                return
            pointer = re.search(r"\(\s*\*\s*(\w+)\s*\)", " ".join(words))
            name = pointer.group(1) if pointer else words[-1]
            line = next(l for w, l in stmt if w == name)
            found.append(Declaration("type", name, line))
            return
        if words[0] in ("friend", "static_assert"):
            return
        parsed = function_name(stmt)
        if parsed is None:
            return
        name, line, params, rest = parsed
        rest_words = [x[0] for x in rest]
        if name.startswith("~") or (scope and name == scope[-1]):
            return  # destructor or constructor
        if "override" in rest_words or "final" in rest_words:
            return
        if "=" in rest_words:
            after = rest_words[rest_words.index("=") + 1:]
            if after[:1] in (["delete"], ["default"]):
                return
        if name == "operator=":
            return
        qualified = "::".join(scope + [name])
        found.append(Declaration("function", qualified, line, parameter_names(params)))

    scan(0, len(tokens), [], False, True, False)
    return found


def installed_headers(source_dir):
    """The header paths (folder/file.h) that the install rules install."""
    with open(os.path.join(source_dir, INSTALL), encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"foreach\(folder ([^)]*)\)\s*install\(DIRECTORY", text)
    if not m:
        sys.exit(f"check_reference: {INSTALL} has no foreach(folder ...) install(DIRECTORY "
                 "loop for the headers; update this check to read the installed headers")
    headers = []
    for folder in m.group(1).split():
        path = os.path.join(source_dir, "candles", folder)
        for name in sorted(os.listdir(path)):
            if name.endswith(".h") and not name.endswith("_internal.h"):
                headers.append(f"{folder}/{name}")
    return headers


def reference_sections(path):
    """header -> [text of its section, line of its heading, (line, entry name) of
    every entry]. An entry is a list item that starts with a name in backticks."""
    sections = {}
    current = None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            m = SECTION.match(line)
            if m:
                current = m.group(1)
                sections.setdefault(current, ["", number, []])
                continue
            if LIBRARY.match(line) or line.startswith("#"):
                current = None
                continue
            if current:
                sections[current][0] += line
                entry = ENTRY.match(line)
                if entry:
                    sections[current][2].append((number, entry.group(1)))
    return sections


def present(name, text):
    """Whether name (or, for Class::name, its last part) occurs as a word."""
    short = name.split("::")[-1]
    if short.startswith("operator"):
        spelled = re.escape(short)
        return re.search(r"(?<![\w])" + spelled + r"(?![+\-*/%^&|~!=<>])", text) \
            is not None
    return re.search(r"(?<![\w~])" + re.escape(short) + r"(?!\w)", text) is not None


def suggested_line(d):
    if d.kind == "type":
        return f"- `{d.name}` — WHAT IT IS"
    return f"- `{d.name}({', '.join(d.params)})` — WHAT IT DOES"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    source_dir = sys.argv[1]
    reference = os.path.join(source_dir, REFERENCE)
    sections = reference_sections(reference)
    headers = installed_headers(source_dir)
    problems = []
    checked = 0
    for header in headers:
        with open(os.path.join(source_dir, "candles", header), encoding="utf-8") as f:
            text = f.read()
        decls = declarations(tokenize(strip_comments(text)))
        section = sections.get(header)
        if section is not None:
            # An entry whose name the header no longer holds is out of date.
            words = set(re.findall(r"[A-Za-z_]\w*", strip_comments(text)))
            for number, name in section[2]:
                if name not in words:
                    problems.append(
                        f"{REFERENCE}:{number}: `{name}` is not in {header} any more; remove "
                        "the line, or move it to the section of the header that declares it")
        seen = set()
        missing = []
        for d in decls:
            if d.name in seen:
                continue  # an overload, or a name declared twice
            seen.add(d.name)
            checked += 1
            if section is None or not present(d.name, section[0]):
                missing.append(d)
        if section is None and decls:
            lines = "\n".join("    " + suggested_line(d) for d in missing)
            problems.append(
                f"{header}: has no section in {REFERENCE}; add under the `## {header.split('/')[0]}` "
                f"heading:\n    ### `<candles/{header}>`\n\n{lines}")
            continue
        for d in missing:
            problems.append(
                f"{header}:{d.line}: {d.kind} `{d.name}` is not in {REFERENCE}; add to the "
                f"section `<candles/{header}>` (line {section[1]}):\n    {suggested_line(d)}")
    for header, (_, line, _) in sorted(sections.items()):
        if header not in headers:
            problems.append(f"{REFERENCE}:{line}: section `<candles/{header}>` names a header "
                            "that is not installed; remove it or fix its path")
    if problems:
        print("\n\n".join(problems))
        print(f"\n{len(problems)} problem(s) in {REFERENCE}: every type and function of the "
              "installed headers needs a line there (see tests/docs/check_reference.py)")
        return 1
    print(f"{REFERENCE}: {checked} names of {len(headers)} headers, all present")
    return 0


if __name__ == "__main__":
    sys.exit(main())
