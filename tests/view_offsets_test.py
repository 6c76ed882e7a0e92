#!/usr/bin/env python3
"""Raw offsets on viewed records: fails when code reads or writes `x + N` of a record whose view
names the field at N.

Views are the structs of guest fields (`be<T>`, bytes, nested views) in the headers of the game and
the platform, and those a source file of theirs defines for its own use (seen only in that file);
their layout follows the guest compiler's (natural alignment), checked against their
`static_assert(offsetof(View, field) == N)` lines, which also resynchronise it where a field's size
is not known here. A raw access is a guest read or write (`g.u32(x + N)`, `g.set_u8(x + N, v)`,
`g.ref<T>(x + N)`, `g.f32(...)`, in code and tests alike) whose base `x` is known to be a record:
- its name is the record's name (`game_object`, `gameObject`), or the end of it (`object` for
  GameObject) when exactly one view of the headers the file includes ends that way;
and N is the offset of a named field (or of an element of a named array) of that view. An offset
constant whose name holds the record's name (`kPlayerSetupPrivateSession = 1068`) and whose value
is a field offset of that record is flagged the same way.

Every hit fails.
"""
import collections
import os
import re
import sys

from tree_sources import ROOT, report, sources
VIEW_FOLDERS = ["generated", "platform"]
CODE_FOLDERS = ["generated", "platform", "src", "tests", "bench"]
# Words too generic to say which record a variable holds when they are only the end of its name
# (`state` is the game state in one routine and the graphics state in the next).
GENERIC = {"state", "record", "records", "entry", "data", "info", "block", "table", "list", "item",
           "header", "base", "object", "value", "work", "desc", "params"}
# What a generic name holds in an area, where it always holds the same record.
AREA_NAMES = {
    ("generated/default/world/", "object"): "GameObject",
    ("tests/world/", "object"): "GameObject",
}

SCALARS = {
    "uint8_t": 1, "int8_t": 1, "char": 1, "bool": 1,
    "uint16_t": 2, "int16_t": 2, "uint32_t": 4, "int32_t": 4, "float": 4, "GuestAddr": 4,
    "uint64_t": 8, "int64_t": 8, "double": 8,
}
# Fields that a view keeps only to hold its layout: reading them is not reading a named field.
FILLER = re.compile(r"^(?:unused|pad|padding|reserved|_)\w*$")

IDENT = r"[A-Za-z_]\w*"
ACCESS = re.compile(
    r"\b(?:g|g\(\)|guest|t)\s*\.\s*(?:u8|u16|u32|u64|s8|s16|s32|f32|f64|set_\w+|ref<[^;()]*?>)"
    rf"\(\s*(?P<base>{IDENT})\s*\+\s*(?P<offset>0x[0-9A-Fa-f]+|\d+)\s*[,)]")
OFFSET_CONSTANT = re.compile(
    rf"\bconstexpr\s+(?:u?int(?:8|16|32|64)_t|size_t|unsigned|int)\s+(?P<name>k{IDENT})\s*="
    r"\s*(?P<value>0x[0-9A-Fa-f]+|\d+)\s*;")


class View:
    def __init__(self, name, path, base, lines):
        self.name, self.path, self.base, self.lines = name, path, base, lines
        self.asserted = {}  # field -> offset
        self.asserted_size = None
        self.fields = None  # [(name, offset, type, count, size)] once laid out
        self.size = None
        self.align = 1


def parse_views(sources):
    views = {}
    struct = re.compile(rf"\bstruct\s+(?P<name>{IDENT})\s*(?::\s*(?:public\s+)?(?P<base>[\w:]+)\s*)?\{{")
    for path, text in sources:
        spans = []
        for m in struct.finditer(text):
            nested = any(a < m.start() < b for a, b in spans)
            depth, i = 1, m.end()
            while depth and i < len(text):
                depth += {"{": 1, "}": -1}.get(text[i], 0)
                i += 1
            body = text[m.end():i - 1]
            # Fields at the struct's own depth only.
            flat, depth = [], 0
            for ch in body:
                if ch == "{":
                    depth += 1
                elif ch == "}":
                    depth -= 1
                elif depth == 0:
                    flat.append(ch)
            lines = [s.strip() for s in "".join(flat).split(";")]
            name = m.group("name")
            spans.append((m.start(), i))
            if nested:
                name = f"{name}@{path}:{m.start()}"  # a record local to its class: not by name
            if name not in views:  # a name defined twice (tests' own structs): the first one
                views[name] = View(name, path, (m.group("base") or "").split("::")[-1], lines)
        for m in re.finditer(rf"static_assert\(\s*offsetof\(\s*(?:\w+::)*(?P<view>{IDENT})\s*,"
                             rf"\s*(?P<field>{IDENT})\s*\)\s*==\s*(?P<value>0x[0-9A-Fa-f]+|\d+)\s*[,)]",
                             text):
            v = views.get(m.group("view"))
            if v is not None:
                v.asserted.setdefault(m.group("field"), int(m.group("value"), 0))
        for m in re.finditer(rf"static_assert\(\s*sizeof\(\s*(?:\w+::)*(?P<view>{IDENT})\s*\)\s*==\s*"
                             r"(?P<value>0x[0-9A-Fa-f]+|\d+)\s*[,)]", text):
            v = views.get(m.group("view"))
            if v is not None:
                v.asserted_size = int(m.group("value"), 0)
    return views


FIELD = re.compile(
    rf"^(?:alignas\(\d+\)\s*)?(?P<type>(?:rex::)?be<[^;]*?>|(?:[\w]+::)*{IDENT})\s+(?P<name>{IDENT})"
    r"(?P<dims>(?:\s*\[[^\]]+\])*)(?:\s*=[^;]*|\s*\{[^;]*\})?$")


def type_size(t, views, stack):
    """(size, alignment) of a field type, or None when it is not a guest type known here."""
    t = t.strip()
    m = re.fullmatch(r"(?:rex::)?be<\s*(.*)\s*>", t)
    if m:
        inner = m.group(1).strip()
        if inner.startswith("GuestPtr<") or inner.startswith("rex::GuestPtr<"):
            return 4, 4
        inner = inner.split("::")[-1]
        if inner in SCALARS:
            return SCALARS[inner], SCALARS[inner]
        return None
    name = t.split("::")[-1]
    if name in SCALARS:
        # Host-order values wider than a byte are not guest fields.
        return (1, 1) if SCALARS[name] == 1 else None
    if name in views and name not in stack:
        v = layout(views[name], views, stack | {name})
        if v.size is not None:
            return v.size, v.align
    return None


def dims(text):
    count = 1
    for d in re.findall(r"\[([^\]]+)\]", text):
        try:
            count *= int(d, 0)
        except ValueError:
            return None
    return count


def layout(v, views, stack=frozenset()):
    if v.fields is not None:
        return v
    v.fields = []
    cursor, known, align = 0, True, 1
    if v.base:
        base = views.get(v.base)
        size = type_size(v.base, views, stack | {v.name}) if base else None
        if size is None:
            known = False
        else:
            v.fields.append(("base", 0, v.base, 1, size[0]))
            cursor, align = size[0], size[1]
    guest_fields = 0
    for line in v.lines:
        if not line or "(" in line or line.startswith(("static", "using", "friend", "enum", "typedef",
                                                          "public", "private", "protected", "struct",
                                                          "class", "template", "QF_")):
            continue
        m = FIELD.match(line)
        if not m:
            continue
        name = m.group("name")
        ts = type_size(m.group("type"), views, stack | {v.name})
        count = dims(m.group("dims"))
        if name in v.asserted:
            cursor, known = v.asserted[name], True
        if ts is None or count is None:
            v.fields.append((name, cursor if known else None, m.group("type"), count, None))
            known = False
            continue
        size, a = ts
        if known:
            cursor = (cursor + a - 1) // a * a
        if m.group("type").lstrip("rex:").startswith("be<") or m.group("type").split("::")[-1] in views:
            guest_fields += 1
        v.fields.append((name, cursor if known else None, m.group("type"), count, size))
        align = max(align, a)
        if known:
            cursor += size * count
    if known and guest_fields:
        v.size = (cursor + align - 1) // align * align
        if v.asserted_size is not None and v.asserted_size != v.size:
            v.size = v.asserted_size
    elif v.asserted_size is not None and guest_fields:
        v.size = v.asserted_size
    v.align = align
    if not guest_fields and not v.asserted:
        v.fields = []  # a host struct, not a view
    return v


def named_offsets(v, views, prefix="", base=0, depth=0):
    """offset -> field path, for every named field and array element, nested views included."""
    out = {}
    if depth > 6:
        return out
    for name, offset, type_, count, size in v.fields or []:
        if offset is None or FILLER.match(name):
            continue
        inner = type_.split("::")[-1]
        nested = views.get(inner) if inner in views else None
        for i in range(count or 1):
            at = base + offset + i * (size or 0)
            label = f"{prefix}{name}" + (f"[{i}]" if (count or 1) > 1 else "")
            if nested is not None and nested.fields:
                out.update({k: p for k, p in named_offsets(nested, views, label + ".", at, depth + 1).items()
                            if k not in out})
            out.setdefault(at, label)
            if size is None:
                break
    return out


def words(name):
    return [w.lower() for w in re.findall(r"[A-Z]+(?![a-z])|[A-Z]?[a-z]+|\d+", name)]


def includes(text):
    return {os.path.basename(m) for m in re.findall(r'#include\s+"([^"]+)"', text)}


def scan():
    # Headers first: a name that a header and a source file both define is the header's view.
    view_sources = list(sources(VIEW_FOLDERS, (".h",))) + list(sources(VIEW_FOLDERS, (".cpp",)))
    views = parse_views(view_sources)
    for v in views.values():
        layout(v, views)
    offsets = {n: named_offsets(v, views) for n, v in views.items()}
    offsets = {n: o for n, o in offsets.items() if o}
    views_by_header = collections.defaultdict(set)
    for n in offsets:
        views_by_header[os.path.basename(views[n].path)].add(n)
    by_joined = {"".join(words(n)): n for n in offsets}

    hits = []
    code = list(sources(CODE_FOLDERS, (".h", ".cpp")))
    used_as_offset = set()
    for _, text in code:
        used_as_offset.update(re.findall(rf"[\w)\]]\s*\+\s*(?:\w+::)*(k{IDENT})\s*[),;]", text))
    for path, text in code:
        # Raw text for the include list (comments are blanked, includes' strings too).
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            included = includes(f.read()) | {os.path.basename(path).replace(".cpp", ".h"),
                                             os.path.basename(path)}
        visible = set().union(*(views_by_header.get(h, set()) for h in included)) if included else set()

        def seen_here(record):
            # A view that a source file defines is seen in that file only.
            return record is not None and (not views[record].path.endswith(".cpp") or views[record].path == path)

        def record_of(base):
            bw = words(base)
            if not bw:
                return None
            for (area, name), record in AREA_NAMES.items():
                if path.startswith(area) and "".join(bw) == name:
                    return record
            record = by_joined.get("".join(bw))
            if seen_here(record) and (len(words(record)) > 1 or record in visible
                                       or words(record)[0] not in GENERIC):
                return record
            if len(bw) > 1 or bw[0] in GENERIC or len(bw[0]) < 3:
                return None
            candidates = [n for n in visible if words(n)[-1:] == bw]
            return candidates[0] if len(candidates) == 1 else None

        for m in ACCESS.finditer(text):
            record = record_of(m.group("base"))
            if record is None:
                continue
            offset = int(m.group("offset"), 0)
            field = offsets[record].get(offset)
            if field is None:
                continue
            line = text.count("\n", 0, m.start()) + 1
            hits.append((path, line, record, offset, f"{m.group('base')} + {offset}", field))
        for m in OFFSET_CONSTANT.finditer(text):
            if m.group("name") not in used_as_offset:
                continue
            cw = words(m.group("name")[1:])
            value = int(m.group("value"), 0)
            # The record's name begins the constant's: kPlayerSetupPrivateSession.
            for k in range(len(cw) - 1, 0, -1):
                record = by_joined.get("".join(cw[:k]))
                if not seen_here(record):
                    continue
                field = offsets[record].get(value)
                if field is not None:
                    line = text.count("\n", 0, m.start()) + 1
                    hits.append((path, line, record, value, m.group("name"), field))
                break
    return hits


def main():
    hits = scan()
    if "--list" in sys.argv:
        for path, record, offset in sorted({(h[0], h[2], h[3]) for h in hits}):
            print(path, record, offset)
        return 0
    return report([f"{path}:{line}: {text} is {record}::{field}: read it through the view"
                   for path, line, record, offset, text, field in hits],
                  "raw accesses at offsets that a view names",
                  "no raw access at an offset that a view names")


if __name__ == "__main__":
    sys.exit(main())
