#!/usr/bin/env python3
"""Turns `object + offsetof(View, field)` (and `offsetof(View, field) + object`) into
`AddrOf(object, &View::field)`.

    addr_of.py ROOT [--module DIR]

AddrOf (rex/ppc/guest_ptr.h) gives the guest address of a view's field, its offset measured as
GuestPtr<View>::field measures it. A view whose lineage holds a struct with more than one base is
named explicitly (`AddrOf<View>(object, &View::field)`), so the offset is the view's own.

Left as they are, listed and counted: nested designators (`offsetof(V, a.b)`), array elements
(`offsetof(V, a[3])`), offset arithmetic (`offsetof(A, b) + offsetof(C, d)`), constant contexts
(static_assert, constexpr, case labels, constexpr functions: AddrOf is not constexpr), and sites
whose operand the regex cannot take whole (`a * b + offsetof(...)`, `x - y + offsetof(...)`).

Calls in the game's sources reach AddrOf through generated/default/quillfang_pch.h; other files
get `#include "rex/ppc/guest_ptr.h"` and, beside their own `using rex::...;` lines,
`using rex::AddrOf;` (or, with none, the call is written `rex::AddrOf`).

With --module DIR only files under DIR are converted. Running it again changes nothing.
"""
import argparse
import collections
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import guest_views as gv  # noqa: E402

FOLDERS = ["generated", "tests", "bench", "fuzz", "src", "platform"]
PCH = os.path.join("generated", "default", "quillfang_pch.h")
GAME = os.path.join("generated", "default") + os.sep
INCLUDE = '#include "rex/ppc/guest_ptr.h"'
GUEST_PTR = os.path.join("rex", "ppc", "guest_ptr.h")
# The helper, placed after GuestPtr's big-endian form when the header does not have it yet.
HELPER_ANCHOR = "static_assert(sizeof(be<GuestPtr<uint32_t>>) == 4);\n"
HELPER = """
// The guest address of a field of the record at `object`: `AddrOf(object, &View::field)` in place
// of `object + offsetof(View, field)`, its offset measured as GuestPtr<View>::field measures it
// (the compiler folds it to the constant). A field a view takes from a base is measured on the
// base, which for views (single bases, at offset 0) is the same; `AddrOf<View>(object,
// &View::field)` measures it on the view itself.
template <class View = void, class B, class M>
requires(std::is_void_v<View> || std::is_base_of_v<B, View>)
GuestAddr AddrOf(GuestAddr object, M B::*field) {
  using Record = std::conditional_t<std::is_void_v<View>, B, View>;
  return GuestPtr<Record>(object).field(field).addr();
}
"""
TYPE = rf"(?:{gv.IDENT}\s*::\s*)*{gv.IDENT}(?:\s*<[^<>()]*(?:<[^<>()]*>[^<>()]*)*>)?"
OFFSETOF = re.compile(rf"\boffsetof\s*\(\s*(?P<view>{TYPE})\s*,\s*(?P<field>[^()]*?)\s*\)")
# What may stand right before a taken left operand, or right after a taken right one.
BAD_BEFORE = re.compile(r"(?:[*/%!~.]|(?<![&-])&|(?<![-+])-|\bsizeof|\breturn\s*-)$")
BAD_AFTER = re.compile(r"^(?:[*/%\[(.]|->|\+\+|--)")


def skip_space_back(code, i):
    while i > 0 and code[i - 1].isspace():
        i -= 1
    return i


def operand_before(code, end):
    """Start of the postfix expression that ends at `end` (exclusive), or None."""
    i = skip_space_back(code, end)
    start_end = i
    while True:
        if i == 0:
            break
        c = code[i - 1]
        if c in ")]":
            depth, j = 0, i - 1
            opening = "(" if c == ")" else "["
            while j >= 0:
                if code[j] == c:
                    depth += 1
                elif code[j] == opening:
                    depth -= 1
                    if depth == 0:
                        break
                j -= 1
            if j < 0:
                return None
            i = j
            # A call or a functional cast: its name (and template arguments) come first.
            k = skip_space_back(code, i)
            if k > 0 and (code[k - 1].isalnum() or code[k - 1] == "_" or code[k - 1] == ">"):
                i = k
                continue
            break
        if c == ">" and i >= 2 and code[i - 2] not in "->":
            depth, j = 0, i - 1
            while j >= 0:
                if code[j] == ">":
                    depth += 1
                elif code[j] == "<":
                    depth -= 1
                    if depth == 0:
                        break
                elif code[j] in ";{}":
                    return None
                j -= 1
            if j < 0:
                return None
            i = skip_space_back(code, j)
            continue
        if c.isalnum() or c == "_":
            j = i
            while j > 0 and (code[j - 1].isalnum() or code[j - 1] == "_"):
                j -= 1
            i = j
            k = skip_space_back(code, i)
            if code[k - 2:k] in ("->", "::") or (k > 0 and code[k - 1] == "." and
                                                 not code[k - 2:k - 1].isdigit()):
                i = skip_space_back(code, k - (1 if code[k - 1] == "." else 2))
                continue
            break
        break
    if i == start_end:
        return None
    word = code[i:start_end]
    if re.fullmatch(r"(?:return|case|else|do|co_return)", word):
        return None
    return i


def operand_after(code, start):
    """End of the postfix expression that starts at `start`, or None."""
    i = start
    while i < len(code) and code[i].isspace():
        i += 1
    begin = i
    while i < len(code):
        c = code[i]
        if c.isalnum() or c == "_":
            while i < len(code) and (code[i].isalnum() or code[i] == "_"):
                i += 1
        elif c in "([":
            i = gv.matching(code, i, c, ")" if c == "(" else "]")
        elif code.startswith("->", i) or code.startswith("::", i) or c == ".":
            i += 2 if c != "." else 1
            continue
        elif c == "<" and i > begin and re.match(r"<[\w:<>, ]*>\s*\(", code[i:i + 200]):
            i += len(re.match(r"<[\w:<>, ]*>", code[i:]).group(0))
        else:
            break
        # Only postfix continues an operand.
        j = i
        while j < len(code) and code[j].isspace():
            j += 1
        if j < len(code) and (code[j] in "([." or code.startswith("->", j) or code.startswith("::", j)):
            i = j
            continue
        break
    if i == begin:
        return None
    return i


def statement_start(code, at):
    i = at
    depth = 0
    while i > 0:
        c = code[i - 1]
        if c in ")]":
            depth += 1
        elif c in "([":
            if depth == 0:
                pass
            else:
                depth -= 1
        elif c in ";{}" and depth == 0:
            return i
        i -= 1
    return 0


def enclosing_header(code, at):
    """The text before the brace that opens the block around `at` (a function's signature)."""
    depth, i = 0, at
    while i > 0:
        c = code[i - 1]
        if c == "}":
            depth += 1
        elif c == "{":
            if depth == 0:
                j = i - 1
                k = j
                while k > 0 and code[k - 1] not in ";{}":
                    k -= 1
                return code[k:j]
            depth -= 1
        i -= 1
    return ""


def constant_context(code, at):
    statement = re.sub(r"\bif\s+constexpr\b", "if", code[statement_start(code, at):at])
    if re.search(r"\b(?:constexpr|consteval|constinit|static_assert)\b", statement) or \
            re.search(r"\bcase\b[^:]*$|\btemplate\s*<[^>]*$", statement):
        return True
    # Any enclosing function that is constexpr (nested blocks walk outwards).
    i = at
    for _ in range(8):
        header = enclosing_header(code, i)
        if not header and i <= 0:
            break
        if re.search(r"\b(?:constexpr|consteval)\b", re.sub(r"\bif\s+constexpr\b", "if", header)):
            return True
        if re.search(r"\b(?:namespace|struct|class|union|enum)\b", header):
            break
        # Move out to the brace of this block.
        depth, j = 0, i
        while j > 0:
            c = code[j - 1]
            if c == "}":
                depth += 1
            elif c == "{":
                if depth == 0:
                    break
                depth -= 1
            j -= 1
        if j <= 0:
            break
        i = j - 1
    return False


class Views:
    """Struct bases of the tree, to tell views whose fields may sit at a moved base."""

    def __init__(self, sources):
        self.bases = collections.defaultdict(list)
        for src in sources:
            if src.path.endswith(".h"):
                for s in gv.parse_structs(src):
                    self.bases[s.name] += [re.sub(r"<.*", "", b).split("::")[-1] for b in s.bases]
        self.aliases = {}
        for src in sources:
            for m in re.finditer(rf"\busing\s+({gv.IDENT})\s*=\s*([\w:]+)", src.code):
                self.aliases[m.group(1)] = m.group(2).split("::")[-1]

    def multiple_bases(self, name, seen=()):
        name = self.aliases.get(name, name)
        if name in seen:
            return False
        bases = self.bases.get(name, [])
        if len(set(bases)) > 1:
            return True
        return any(self.multiple_bases(b, seen + (name,)) for b in bases)


def classify_field(field):
    if "[" in field:
        return "array element"
    if "." in field or "->" in field:
        return "nested designator"
    if not re.fullmatch(gv.IDENT, field):
        return "designator the regex does not read"
    return None


def convert(src, views, qualify):
    code = src.code
    converted, left = 0, []
    # The names this file adds offsets to, the only ones taken on the right of an offset.
    objects = set(re.findall(rf"(?<![\w.>+*/%-])\s*({gv.IDENT})\s*\+\s*offsetof\s*\(", code)) | \
        set(re.findall(rf"\bAddrOf\s*\(\s*({gv.IDENT})\s*,", code))
    for m in OFFSETOF.finditer(code):
        before = skip_space_back(code, m.start())
        after = m.end()
        while after < len(code) and code[after].isspace():
            after += 1
        left_plus = before > 0 and code[before - 1] == "+" and code[before - 2:before] != "++"
        right_plus = after < len(code) and code[after] == "+" and code[after:after + 2] != "++"
        if not left_plus and not right_plus:
            continue
        line = src.code.count("\n", 0, m.start()) + 1
        where = f"{src.path}:{line}"
        if "static_assert" in code[statement_start(code, m.start()):m.start()]:
            left.append(("layout check (static_assert)", where))
            continue
        why = classify_field(m.group("field"))
        if why:
            left.append((why, where))
            continue
        if left_plus:
            op_start = operand_before(code, before - 1)
            if op_start is None:
                left.append(("operand the regex cannot take whole", where))
                continue
            obj = (op_start, skip_space_back(code, before - 1))
            object_text = code[obj[0]:obj[1]]
            span = (op_start, m.end())
            prior = code[:op_start].rstrip()
            follow = code[m.end():].lstrip()
        else:
            op_end = operand_after(code, after + 1)
            if op_end is None:
                left.append(("operand the regex cannot take whole", where))
                continue
            obj = (after + 1, op_end)
            object_text = code[obj[0]:obj[1]].strip()
            span = (m.start(), op_end)
            prior = code[:m.start()].rstrip()
            follow = code[op_end:].lstrip()
        if OFFSETOF.fullmatch(object_text.strip()) or re.match(r"\s*(?:u?int\w*|size_t)\s*\(\s*offsetof",
                                                               object_text) or "offsetof" in object_text:
            left.append(("offset arithmetic (offsetof + offsetof)", where))
            continue
        bare = object_text.strip()
        if re.match(r"(?:\d|sizeof\b|alignof\b|(?:u?int\w*|size_t|GuestAddr)\s*\()", bare):
            left.append(("offset arithmetic (a size, a count or a literal, not an object)", where))
            continue
        if not left_plus and not re.fullmatch(r"(?:\w+(?:\(\))?(?:\.|->|::))*\w+(?:\([^()]*\))?", bare):
            left.append(("operand the regex cannot take whole", where))
            continue
        if not left_plus and bare not in objects:
            left.append(("offset plus an index (not a name the file adds offsets to)", where))
            continue
        if BAD_BEFORE.search(prior) or BAD_AFTER.match(follow) or prior.endswith("+"):
            left.append(("operand the regex cannot take whole", where))
            continue
        if re.fullmatch(gv.IDENT, object_text.strip()) and re.search(
                rf"\*\s*(?:const\s+)?{object_text.strip()}\s*[=;,)\[{{]", code):
            left.append(("host pointer (pointer arithmetic on host memory)", where))
            continue
        if constant_context(code, m.start()):
            left.append(("constant context (AddrOf is not constexpr)", where))
            continue
        view = re.sub(r"\s+", "", m.group("view")) if "<" not in m.group("view") else \
            re.sub(r"\s*::\s*", "::", m.group("view").strip())
        name = re.sub(r"<.*", "", view).split("::")[-1]
        explicit = f"<{view}>" if views.multiple_bases(name) else ""
        call = f"{qualify}AddrOf{explicit}({src.text[obj[0]:obj[1]].strip()}, &{view}::{m.group('field')})"
        src.replace(span[0], span[1], call)
        converted += 1
    return converted, left


def ensure_reachable(src):
    """Adds the include and the using-declaration a converted file needs; answers the prefix its
    calls take."""
    if src.path.startswith(GAME) and src.path.endswith((".cpp", ".cc")):
        return ""  # the game's sources include the shared header first
    text = src.text
    if re.search(r"\bnamespace\s+rex\s*\{|\busing\s+namespace\s+rex\s*;", src.code):
        prefix = ""
    elif re.search(r"^\s*using\s+rex::\w+\s*;", src.code, re.M):
        prefix = ""
    else:
        prefix = "rex::"
    return prefix


def add_include_and_using(src, prefix):
    text = src.text
    if src.path.startswith(GAME) and src.path.endswith((".cpp", ".cc")):
        return False
    changed = False
    if INCLUDE not in text and src.path != os.path.join("rex", "ppc", "guest_ptr.h"):
        includes = list(re.finditer(r'^#include\s+"([^"]+)"[^\n]*\n', text, re.M))
        if includes:
            after = [i for i in includes if i.group(1) > "rex/ppc/guest_ptr.h"
                     and i.group(1).startswith("rex/")]
            rexes = [i for i in includes if i.group(1).startswith("rex/")]
            if after:
                at = after[0].start()
            elif rexes:
                at = rexes[-1].end()
            else:
                at = includes[-1].end()
            text = text[:at] + INCLUDE + "\n" + text[at:]
        else:
            m = re.search(r"^#pragma once\n", text, re.M)
            at = m.end() if m else 0
            text = text[:at] + "\n" + INCLUDE + "\n" + text[at:]
        changed = True
    if prefix == "" and not re.search(r"^\s*using\s+rex::AddrOf\s*;", text, re.M) and \
            not re.search(r"\bnamespace\s+rex\s*\{|\busing\s+namespace\s+rex\s*;", gv.blank(text)):
        usings = list(re.finditer(r"^(\s*)using\s+rex::(\w+)\s*;[^\n]*\n", text, re.M))
        if usings:
            first = usings[0]
            text = text[:first.start()] + f"{first.group(1).lstrip(chr(10))}using rex::AddrOf;\n" + \
                text[first.start():]
            changed = True
    if changed:
        with open(os.path.join(src.root, src.path), "w", encoding="utf-8") as f:
            f.write(text)
        src.text, src.code = text, gv.blank(text)
    return changed


def ensure_helper(root):
    path = os.path.join(root, GUEST_PTR)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if re.search(r"\bGuestAddr\s+AddrOf\s*\(", text):
        return False
    if HELPER_ANCHOR not in text:
        sys.exit(f"{GUEST_PTR}: no place for AddrOf (add it beside GuestPtr by hand, then run again)")
    if "#include <type_traits>" not in text:
        sys.exit(f"{GUEST_PTR} no longer includes <type_traits>: add AddrOf by hand")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(HELPER_ANCHOR, HELPER_ANCHOR + HELPER))
    return True


def ensure_pch(root):
    path = os.path.join(root, PCH)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    new = text
    if INCLUDE not in new:
        new = new.replace('#include "rex/ppc/guest.h"\n', '#include "rex/ppc/guest.h"\n' + INCLUDE + "\n")
    if "using rex::AddrOf;" not in new:
        new = new.replace("namespace qf {\nusing rex::be;", "namespace qf {\nusing rex::AddrOf;\nusing rex::be;")
    if new != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(new)


def count_sites(sources):
    n = 0
    for src in sources:
        for m in OFFSETOF.finditer(src.code):
            before = skip_space_back(src.code, m.start())
            after = m.end()
            while after < len(src.code) and src.code[after].isspace():
                after += 1
            if (before > 0 and src.code[before - 1] == "+" and src.code[before - 2:before] != "++") or \
                    (after < len(src.code) and src.code[after] == "+" and src.code[after:after + 2] != "++"):
                n += 1
    return n


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("root")
    ap.add_argument("--module", help="convert only the files under this folder of ROOT")
    args = ap.parse_args()
    root = os.path.abspath(args.root)
    module = os.path.normpath(args.module).rstrip(os.sep) + os.sep if args.module else None
    sources = [gv.Source(root, p) for p in gv.walk(root, FOLDERS + ["rex"])]
    views = Views(sources)
    targets = [s for s in sources if s.path.split(os.sep)[0] in FOLDERS
               and (module is None or s.path.startswith(module))]
    before = count_sites(targets)
    total, left, files = 0, [], 0
    for src in targets:
        if not OFFSETOF.search(src.code):
            continue
        prefix = ensure_reachable(src)
        done = 0
        while True:  # a converted site can be the operand of the next (`a + offsetof + offsetof`)
            n, why = convert(src, views, prefix)
            if not n or not src.apply():
                break
            done += n
        left += why
        if done:
            add_include_and_using(src, prefix)
            total += done
            files += 1
    if total:
        ensure_helper(root)
        ensure_pch(root)
    after = count_sites([gv.Source(root, s.path) for s in targets])
    print(f"`+ offsetof` sites: {before} -> {after} ({total} converted in {files} files)")
    kinds = collections.Counter(k for k, _ in left)
    print(f"left ({len(left)}):")
    for kind, n in kinds.most_common():
        print(f"  {kind}: {n}")
    for kind, where in sorted(left):
        print(f"    {kind}: {where}")


if __name__ == "__main__":
    main()
