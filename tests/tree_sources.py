"""What the tree's checks share: the sources they read, without comments and string literals, and
the way they report findings."""
import os
import re

# The spellings the checks match: an eight-digit hex address, a C++ name, a name with its scopes.
HEX = r"0x[0-9A-Fa-f]{8}"
IDENT = r"[A-Za-z_]\w*"
QUALIFIED = rf"(?:{IDENT}::)*{IDENT}"

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def strip_comments(text):
    """Blanks out comments and string literals, keeping line numbers."""
    def blank(m):
        return re.sub(r"[^\n]", " ", m.group(0))
    return re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"', blank, text, flags=re.S)


# The opening of a class body: `struct Name ... {`, `class Name final : public Base {`.
CLASS_HEAD = re.compile(rf"\b(?:struct|class)\s+(?P<name>{IDENT})\b[^;{{}}()]*$")


def class_scopes(text):
    """For each offset of `text`, the enclosing classes: a list of (start, end, name) spans."""
    spans, stack = [], []
    last_break = 0
    for i, c in enumerate(text):
        if c == "{":
            head = CLASS_HEAD.search(text, last_break, i)
            stack.append((i, head.group("name") if head else None))
            last_break = i + 1
        elif c == "}":
            if stack:
                start, name = stack.pop()
                if name:
                    spans.append((start, i, name))
            last_break = i + 1
        elif c == ";":
            last_break = i + 1
    return spans


def qualified(spans, offset, name):
    """`name` at `offset` with the classes around it: `Outer::Inner::name`."""
    outer = sorted((s for s in spans if s[0] < offset < s[1]), key=lambda s: s[0])
    return "::".join([s[2] for s in outer] + [name])


def commented_sources(folders, suffixes):
    """(path from the root, text without comments, text as written) of every file of `folders`
    ending in `suffixes`; an offset means the same place in both texts."""
    for folder in folders:
        for directory, _, files in os.walk(os.path.join(ROOT, folder)):
            for name in sorted(files):
                if name.endswith(suffixes):
                    path = os.path.join(directory, name)
                    with open(path, encoding="utf-8") as f:
                        text = f.read()
                    yield os.path.relpath(path, ROOT), strip_comments(text), text


GAME = "generated/default/"
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]+"(?P<header>[^"]+)"', re.M)


def game_includes(stripped, text):
    """(line, header) of each quoted include of a source, comments passed over; a header of the
    game is named from its own folder (without the leading generated/default/)."""
    for m in INCLUDE.finditer(text):
        if not stripped[m.start():m.end()].strip().startswith("#"):
            continue  # an include inside a comment
        header = m.group("header")
        header = header[len(GAME):] if header.startswith(GAME) else header
        yield text.count("\n", 0, m.start()) + 1, header


def sources(folders, suffixes):
    """(path from the root, text without comments) of every file of `folders` ending in `suffixes`."""
    for path, stripped, _ in commented_sources(folders, suffixes):
        yield path, stripped


def report(findings, what, clean):
    """Prints every finding and fails (status 1) when there is one; else prints `clean`."""
    for line in findings:
        print(line)
    if findings:
        print(f"{len(findings)} {what}")
        return 1
    print(clean)
    return 0


def check_planted_then_tree(check, planted, faults, files, what, clean):
    """Runs `check` on the planted sources first, where it must find exactly each of `faults`, then
    on `files`, reporting as `report` does."""
    found = check(planted)
    missed = [f for f in faults if not any(f in line for line in found)]
    if missed or len(found) != len(faults):
        print("the check does not find its planted faults:", missed or found)
        return 1
    return report(check(files), what, clean)
