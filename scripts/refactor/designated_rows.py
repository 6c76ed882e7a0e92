#!/usr/bin/env python3
"""Writes the game's row tables of more than three fields with designated initialisers:
`{a, b, c, d}` becomes `{.first = a, .second = b, .third = c, .fourth = d}`.

    designated_rows.py ROOT [--module DIR] [--skip DIR ...] [--dry-run] [--count]

A row table is an array of an aggregate struct (`std::array<Row, N> k{{...}}`, `Row k[] = {...}`,
`std::to_array<Row>({...})`, and the same arrays as expressions). The struct's fields are read in
declaration order from its definition: the one in the same file, else the one the file includes,
else the only one of that name (a name defined twice with other fields, and not settled so, is
listed and left). Only structs of more than three data members, with no base, no constructor, no
private member and no anonymous member, are taken; `using Alias = Row;` names are followed.

A row keeps its text: each value gains its `.field = ` in front, comments and nested braces stay
as they are (a nested row is a value), and a row that leaves trailing fields defaulted still leaves
them out. Left as they are, and listed: rows already designated, rows of more values than fields
(braces elided into a member), rows that are not braced lists (macros, calls, `Row{...}`), and
std::array tables written without their inner braces.

With --module DIR only the files under DIR (of ROOT's generated/default) are converted, and each
--skip DIR leaves a folder out. --dry-run lists what would change. --count prints the single-line
positional rows of four or more values (the rough measure of what is left) per file. Run clang-format
after; running it again changes nothing.
"""
import argparse
import collections
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import guest_views as gv  # noqa: E402

IDENT = gv.IDENT
GAME = os.path.join("generated", "default")
STRUCT_FOLDERS = ["generated", "rex", "src"]
TYPE = rf"(?:const\s+)?(?:::)?(?:{IDENT}\s*::\s*)*(?P<type>{IDENT})"
TABLES = [
    # std::array<Row, N> name{{...}} / = {{...}}, and std::array<Row, N>{{...}} as an expression.
    ("std", re.compile(rf"\bstd\s*::\s*array\s*<\s*{TYPE}\s*,[^<>;{{}}]*>\s*(?:{IDENT}\s*)?=?\s*\{{")),
    # Row name[] = {...} / Row name[N]{...}.
    ("c", re.compile(rf"(?<![\w:.>]){TYPE}\s+{IDENT}\s*\[[^\]\[;]*\]\s*=?\s*\{{")),
    # std::to_array<Row>({...}).
    ("c", re.compile(rf"\bstd\s*::\s*to_array\s*<\s*{TYPE}\s*>\s*\(\s*\{{")),
]
ALIAS = re.compile(rf"\busing\s+({IDENT})\s*=\s*(?:typename\s+)?(?:::)?(?:{IDENT}\s*::\s*)*({IDENT})\s*;")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


class Shape:
    """A row struct: its fields in order, or why it is not taken."""

    def __init__(self, struct):
        self.struct, self.path, self.name = struct, struct.path, struct.name
        self.why = None
        code = struct.source.code[struct.body_start:struct.end]
        self.fields = data_members(struct)
        if struct.template:
            self.why = "a template"
        elif struct.kind != "struct":
            self.why = "a " + struct.kind
        elif struct.bases:
            self.why = "has a base"
        elif re.search(r"\b(?:private|protected)\s*:|\bvirtual\b", code):
            self.why = "not an aggregate"
        elif re.search(rf"(?:^|[;{{}}]|\bexplicit|\bconstexpr)\s*{struct.name}\s*\(", code):
            self.why = "has a constructor"
        elif re.search(r"\b(?:union|struct)\s*\{", code):
            self.why = "has an anonymous member"
        elif self.fields is None or len(set(self.fields)) != len(self.fields):
            self.why = "fields not read"


SKIP_STATEMENT = re.compile(r"^(?:static|using|friend|typedef|template|enum|struct|class|union|"
                            r"static_assert|inline|constexpr|consteval|QF_|#|~|operator)\b")
FUNCTION_POINTER = re.compile(rf"\(\s*(?:{IDENT}\s*::\s*)*\*\s*({IDENT})\s*\)\s*\(")


def data_members(struct):
    """The names of a struct's non-static data members, in declaration order; None where a
    statement cannot be read."""
    out = []
    for statement, _ in gv.top_level(struct.source.code, struct.body_start, struct.end):
        text = re.sub(r"^\s*(?:public|private|protected)\s*:", "", statement).strip()
        text = re.sub(r"\[\[[^\]]*\]\]\s*|^alignas\([^)]*\)\s*|^mutable\s+", "", text).strip()
        if not text or SKIP_STATEMENT.match(text):
            continue
        fp = FUNCTION_POINTER.search(text)
        if fp:
            out.append(fp.group(1))
            continue
        decl = re.sub(r"<[^<>]*(?:<[^<>]*(?:<[^<>]*>[^<>]*)*>[^<>]*)*>", "", text)  # template arguments
        declarators = [decl[a:b] for a, b in items(decl, 0, len(decl))]
        if not declarators or "(" in re.split(r"[={]", declarators[0], maxsplit=1)[0]:
            continue  # a member function
        for declarator in declarators:
            # The declarator before its default initialiser (`= value` or `{value}`).
            head = re.split(r"[={]", declarator, maxsplit=1)[0]
            head = re.sub(r"\[[^\]]*\]|(?<!:):(?!:)\s*\w+\s*$", "", head).strip()
            m = re.search(rf"({IDENT})\s*$", head)
            if not m:
                return None
            out.append(m.group(1))
    return out


def struct_shapes(root):
    shapes = collections.defaultdict(list)
    aliases = collections.defaultdict(set)
    for path in gv.walk(root, STRUCT_FOLDERS):
        src = gv.Source(root, path)
        for s in gv.parse_structs(src):
            shapes[s.name].append(Shape(s))
        for a, b in ALIAS.findall(src.code):
            if a != b:
                aliases[a].add((b, path))
    return shapes, aliases


def resolve(name, path, includes, shapes, aliases, seen=()):
    """The shape a table of `name` in `path` is made of, or (None, why)."""
    found = shapes.get(name, [])
    if not found and name in aliases and name not in seen:
        targets = {b for b, p in aliases[name] if p == path or any(p.endswith(i) for i in includes)}
        targets = targets or {b for b, _ in aliases[name]}
        if len(targets) == 1:
            return resolve(targets.pop(), path, includes, shapes, aliases, seen + (name,))
        return None, "alias of several"
    if not found:
        return None, None
    if len({tuple(s.fields) for s in found}) > 1 or len(found) > 1:
        for pick in ([s for s in found if s.path == path],
                     [s for s in found if any(s.path.endswith(i) for i in includes)],
                     [s for s in found if os.path.dirname(s.path) == os.path.dirname(path)]):
            if len({tuple(s.fields) for s in pick}) == 1:
                found = pick
                break
        else:
            if len({tuple(s.fields) for s in found}) > 1:
                return None, "defined more than once: " + ", ".join(sorted(s.path for s in found))
    return found[0], None


def items(code, start, end):
    """(item_start, item_end) of the comma-separated values of code[start:end], brackets kept whole.
    Empty items (a trailing comma) are dropped."""
    out, depth, cur = [], 0, start
    for i in range(start, end):
        c = code[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == "," and depth == 0:
            out.append((cur, i))
            cur = i + 1
    out.append((cur, end))
    trimmed = []
    for a, b in out:
        while a < b and code[a].isspace():
            a += 1
        while b > a and code[b - 1].isspace():
            b -= 1
        if a < b:
            trimmed.append((a, b))
    return trimmed


class Report:
    def __init__(self):
        self.rows = collections.Counter()
        self.structs = set()
        self.left = collections.defaultdict(list)

    def leave(self, why, where):
        self.left[why].append(where)


def convert(src, shapes, aliases, report):
    code = src.code
    includes = INCLUDE.findall(src.text)
    lineno = lambda at: code.count("\n", 0, at) + 1  # noqa: E731
    for form, pattern in TABLES:
        for m in pattern.finditer(code):
            shape, why = resolve(m.group("type"), src.path, includes, shapes, aliases)
            where = f"{src.path}:{lineno(m.start())} {m.group('type')}"
            if shape is None:
                if why:
                    report.leave(why, where)
                continue
            if len(shape.fields) <= 3:
                continue
            if shape.why:
                report.leave(f"{shape.name} {shape.why}", where)
                continue
            open_at = m.end() - 1
            close = gv.matching(code, open_at) - 1
            start, end = open_at + 1, close
            if form == "std":
                inner = items(code, start, end)
                if len(inner) != 1 or code[inner[0][0]] != "{" or \
                        gv.matching(code, inner[0][0]) != inner[0][1]:
                    if inner:
                        report.leave("std::array without its inner braces", where)
                    continue
                start, end = inner[0][0] + 1, inner[0][1] - 1
            for a, b in items(code, start, end):
                if code[a] != "{" or gv.matching(code, a) != b:
                    report.leave("not a braced row", f"{src.path}:{lineno(a)}")
                    continue
                values = items(code, a + 1, b - 1)
                if not values or code[values[0][0]] == ".":
                    continue
                if len(values) > len(shape.fields):
                    report.leave("more values than fields", f"{src.path}:{lineno(a)}")
                    continue
                for (va, _), field in zip(values, shape.fields):
                    src.replace(va, va, f".{field} = ")
                report.rows[src.path] += 1
                report.structs.add((shape.name, shape.path))


ROW_LINE = re.compile(r"^\s*\{(?P<body>.*)\},?\s*$")


def count_rows(code):
    """Single-line brace rows of four or more values whose first value is not a designator."""
    n = 0
    for line in code.splitlines():
        m = ROW_LINE.match(line)
        if not m:
            continue
        body = m.group("body")
        values = items(body, 0, len(body))
        depth = 0
        for c in body:
            depth += c in "([{"
            depth -= c in ")]}"
            if depth < 0:
                break
        if depth == 0 and len(values) >= 4 and not body.lstrip().startswith("."):
            n += 1
    return n


def in_scope(path, module, skips):
    if not path.startswith(GAME + os.sep):
        return False
    rel = os.path.relpath(path, GAME)
    if module and not (rel + os.sep).startswith(module):
        return False
    return not any((rel + os.sep).startswith(s) for s in skips)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("root")
    ap.add_argument("--module", help="convert only this folder of generated/default")
    ap.add_argument("--skip", action="append", default=[], help="leave this folder out")
    ap.add_argument("--dry-run", action="store_true")
    ap.add_argument("--count", action="store_true")
    args = ap.parse_args()
    root = os.path.abspath(args.root)
    norm = lambda d: os.path.normpath(d).rstrip(os.sep) + os.sep  # noqa: E731
    module = norm(args.module) if args.module else None
    skips = [norm(s) for s in args.skip]
    paths = [p for p in gv.walk(root, ["generated"]) if in_scope(p, module, skips)]
    if args.count:
        total = files = 0
        for p in paths:
            n = count_rows(gv.Source(root, p).code)
            if n:
                print(f"{n:5} {p}")
                total, files = total + n, files + 1
        print(f"{total} rows over {files} files")
        return
    shapes, aliases = struct_shapes(root)
    report = Report()
    changed = 0
    for p in paths:
        src = gv.Source(root, p)
        convert(src, shapes, aliases, report)
        if args.dry_run:
            changed += bool(src.edits)
        else:
            changed += src.apply()
    for p, n in sorted(report.rows.items()):
        print(f"{n:5} rows  {p}")
    for why, where in sorted(report.left.items()):
        print(f"left: {why} ({len(where)})")
        per_file = collections.Counter(w.split(":")[0] for w in where)
        for w in sorted(set(where) if len(where) < 10 else per_file):
            print(f"        {w}" + (f" ({per_file[w]})" if w in per_file else ""))
    print(f"{sum(report.rows.values())} rows of {len(report.structs)} structs over {changed} files")


if __name__ == "__main__":
    main()
