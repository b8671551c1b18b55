#!/usr/bin/env python3
"""Checks facts of the source tree that keep its layers apart.

  scripts/check_tree.py [SRC]     (default: src/ beside this script)

- An include runs only within a library or to one it depends on, as
  src/CMakeLists.txt declares them (DEPS of pw_library, followed through).
- No two files include each other (a header and its .cpp count as one).
- No logic library (one without Qt: not */gui, not main; the platform is
  the system layer below them) includes app/app_state.h, or, directly or
  through other headers of the tree, a header that holds std::atomic or
  std::mutex.
- No exception_ptr in src/transfer; no gate_.begin anywhere.
- No function is longer than MAX_FUNCTION_LINES lines.
Prints each violation and exits 1 when there is one.
"""
import os
import re
import sys

MAX_FUNCTION_LINES = 50
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def libraries(src):
    """dir (relative to src) -> (library name, its declared deps)."""
    text = open(os.path.join(src, "CMakeLists.txt")).read()
    text = re.sub(r"#[^\n]*", "", text)
    libs = {}
    for m in re.finditer(r"pw_library\(([^)]*)\)", text):
        words = m.group(1).split()
        name = words[0]
        folder = None
        deps = []
        key = None
        for w in words[1:]:
            if w in ("DIR", "DEPS", "EXCLUDE", "QT"):
                key = w
                continue
            if key == "DIR":
                folder = w.replace("${CMAKE_CURRENT_SOURCE_DIR}/", "")
            elif key == "DEPS":
                deps.append(w)
        libs[folder] = (name, deps)
    return libs


def closure(libs):
    by_name = {name: deps for _, (name, deps) in libs.items()}
    reach = {}
    for name in by_name:
        seen, todo = set(), [name]
        while todo:
            n = todo.pop()
            for d in by_name.get(n, []):
                if d in by_name and d not in seen:
                    seen.add(d)
                    todo.append(d)
        reach[name] = seen
    return reach


def library_of(path, libs):
    """The library folder a path relative to src belongs to."""
    folder = os.path.dirname(path)
    return folder if folder in libs else None


def strip_code(text):
    """text with comments, strings and character literals blanked, lines kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not text[i - 1].isalnum()):
            k = text.find("(", i)
            delim = ")" + text[i + 2 : k] + '"'
            j = text.find(delim, k)
            j = n if j < 0 else j + len(delim)
            out.append('""' + "\n" * text.count("\n", i, j))
            i = j
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum():
                out.append(c)  # a digit separator
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


SCOPE_WORDS = re.compile(r"\b(namespace|class|struct|union|enum)\b")
# What ends the head of a function body: its parameter list, then
# qualifiers, a trailing return type or the end of an initializer list.
FUNCTION_HEAD = re.compile(
    r"\)\s*(const|override|final|noexcept|mutable|&|&&|\s)*(->\s*[\w:<>,\s*&]+)?$"
    r"|\)\s*:.*[)}]$",
    re.S,
)


def kind_of(head):
    """"scope", "function" or "other" for the text before an opening brace."""
    head = head.strip()
    if head.endswith("=") or head.startswith("="):
        return "other"
    if SCOPE_WORDS.search(head.split("(")[0]):
        return "scope"
    if head.startswith("extern"):
        return "scope"
    return "function" if FUNCTION_HEAD.search(head) else "other"


def functions(code):
    """(line of the opening brace, lines up to the closing one) of every
    function body that is not inside another."""
    found = []
    stack = []  # (kind, line of the brace)
    line = 1
    last = 0  # where the text before the next brace starts
    for i, c in enumerate(code):
        if c == "\n":
            line += 1
        elif c == ";":
            last = i + 1
        elif c == "{":
            inside = any(kind != "scope" for kind, _ in stack)
            stack.append(("other" if inside else kind_of(code[last:i]), line))
            last = i + 1
        elif c == "}":
            if stack:
                kind, start = stack.pop()
                if kind == "function":
                    found.append((start, line - start + 1))
            last = i + 1
    return found


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    src = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "src"))
    libs = libraries(src)
    reach = closure(libs)
    name_of = {folder: name for folder, (name, _) in libs.items()}
    problems = []

    files = {}
    for root, _, names in os.walk(src):
        for n in names:
            if n.endswith((".h", ".cpp")):
                rel = os.path.relpath(os.path.join(root, n), src)
                files[rel] = open(os.path.join(root, n), encoding="utf-8", errors="replace").read()
    includes = {f: [i for i in INCLUDE.findall(t) if i in files] for f, t in files.items()}

    # Include direction.
    for f, incs in sorted(includes.items()):
        lib = library_of(f, libs)
        if lib is None:
            continue
        for inc in incs:
            target = library_of(inc, libs)
            if target is None or target == lib:
                continue
            if name_of[target] not in reach[name_of[lib]]:
                problems.append(f"{f}: includes {inc}, but {name_of[lib]} does not depend on {name_of[target]}")

    # No two units include each other.
    unit = lambda p: os.path.splitext(p)[0]
    edges = {}
    for f, incs in includes.items():
        for inc in incs:
            if unit(inc) != unit(f):
                edges.setdefault(unit(f), set()).add(unit(inc))
    for a in sorted(edges):
        for b in sorted(edges[a]):
            if a < b and a in edges.get(b, set()):
                problems.append(f"{a} and {b} include each other")

    # Logic libraries and the shared state.
    threaded = {f for f, t in files.items() if f.endswith(".h") and
                re.search(r"std::(atomic|mutex)\b|#\s*include\s*<(atomic|mutex)>", strip_code(t))}
    def headers_reached(f):
        seen, todo = set(), list(includes[f])
        while todo:
            h = todo.pop()
            if h not in seen:
                seen.add(h)
                todo.extend(includes.get(h, []))
        return seen
    for f in sorted(files):
        lib = library_of(f, libs)
        if lib is None or lib.endswith("/gui") or lib in ("main", "platform"):
            continue
        reached = headers_reached(f)
        if "app/app_state.h" in reached:
            problems.append(f"{f}: a logic library reaches app/app_state.h")
        for h in sorted(reached & threaded):
            problems.append(f"{f}: a logic library reaches {h}, which holds std::atomic or std::mutex")
        if f in threaded:
            problems.append(f"{f}: a header of a logic library holds std::atomic or std::mutex")

    for f, t in sorted(files.items()):
        code = strip_code(t)
        if f.startswith("transfer" + os.sep) and "exception_ptr" in code:
            problems.append(f"{f}: exception_ptr in transfer")
        if "gate_.begin" in code:
            problems.append(f"{f}: gate_.begin")
        for start, length in functions(code):
            if length > MAX_FUNCTION_LINES:
                problems.append(f"{f}:{start}: a function of {length} lines (at most {MAX_FUNCTION_LINES})")

    for p in problems:
        print(p)
    print(f"check_tree: {len(files)} files, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
