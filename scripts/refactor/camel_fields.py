#!/usr/bin/env python3
"""Renames the snake_case fields of the game's guest record views to camelCase.

    camel_fields.py ROOT [--module DIR] [--build BUILD_DIR] [-j N]

A view is a struct of generated/default/**/*.h made of big-endian fields, bytes and other views
(no host-order words, pointers or host containers) and checked by offsetof or sizeof asserts. Each
snake_case field of a view (`scale_x`) becomes camelCase (`scaleX`; digits stay as they are:
`word_4` becomes `word4`) in its declaration and at every use in generated/, tests/, bench/,
fuzz/, src/ and platform/, and in the python checks under tests/.

Uses are found two ways. A name that no host struct, class or out-of-scope view of the tree
declares is a view field wherever it follows `.` or `->`, is named through a view (`View::name`,
`offsetof(View, a.name)`), designates it in an initialiser or is used bare inside the view. A name
that something else declares too (a test's `Case` with the same member, a host config struct) is
renamed only where the compiler says the use is of the view's field: clang-query (from the build
folder's compile_commands.json) lists those member accesses and member pointers. Fields whose new
name the view (or a base or derived view) already has are left.

With --module DIR (relative to ROOT, say generated/default/core) only fields declared in headers
under DIR are renamed, at every use in the tree. Running it again changes nothing.
"""
import argparse
import collections
import hashlib
import json
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import guest_views as gv  # noqa: E402

SNAKE = re.compile(r"^[a-z][a-z0-9]*(?:_[a-z0-9]+)+$")
CAMEL = re.compile(r"^[a-z][a-z0-9]*(?:[A-Z][a-z0-9]*)+$")
USE_FOLDERS = ["generated", "tests", "bench", "fuzz", "src", "platform"]
HOST_FOLDERS = USE_FOLDERS + ["rex"]


def camel(name):
    return re.sub(r"_([a-z0-9])", lambda m: m.group(1).upper(), name)


def type_key(t):
    """The struct a type names: its last name without template arguments."""
    return re.sub(r"<.*", "", re.sub(r"\s+", "", t)).split("::")[-1]


class Tree:
    def __init__(self, root):
        self.root = root
        self.sources = [gv.Source(root, p) for p in gv.walk(root, HOST_FOLDERS)]
        self.by_path = {s.path: s for s in self.sources}
        self.views, game_structs = gv.find_views(self.sources)
        self.all_views = [s for ss in self.views.values() for s in ss]
        # Aliases of views (`using PageA = PageView<8>;`): a header's hold wherever it is
        # included, a source's own (`using K = FighterKind03;`) only in that source.
        self.aliases, self.local_aliases = {}, collections.defaultdict(dict)
        for src in self.sources:
            for m in re.finditer(rf"\busing\s+({gv.IDENT})\s*=\s*([\w:]+)", src.code):
                if type_key(m.group(2)) in self.views:
                    if src.path.endswith(".h"):
                        self.aliases.setdefault(m.group(1), type_key(m.group(2)))
                    self.local_aliases[src.path][m.group(1)] = type_key(m.group(2))
        # Every other struct and class of the tree, host structs and out-of-scope views alike.
        self.host = [s for s in game_structs if not s.is_view]
        for src in self.sources:
            if not (src.path.startswith(gv.VIEW_ROOT + os.sep) and src.path.endswith(".h")):
                self.host += gv.parse_structs(src)
        self.host_members = collections.defaultdict(list)
        for s in self.host:
            for n in s.members:
                self.host_members[n].append(s)

    def view_structs(self, name, path=None):
        """The view structs a type name stands for (aliases followed; `path`'s own first)."""
        name = self.local_aliases.get(path, {}).get(name) or self.aliases.get(name, name)
        return self.views.get(name, [])

    def lineage(self, s, seen=None):
        """The view and its view bases, nearest first."""
        seen = seen or set()
        out = [s]
        seen.add(id(s))
        for b in s.bases:
            for bs in self.view_structs(type_key(b)):
                if id(bs) not in seen:
                    out += self.lineage(bs, seen)
        return out

    def derived(self, s):
        return [d for d in self.all_views if d is not s and s in self.lineage(d)[1:]]

    def field_of(self, type_name, name, path=None):
        """(view struct declaring `name`, its Field) reached from a type name, or None."""
        for s in self.view_structs(type_name, path):
            for v in self.lineage(s):
                for f in v.fields:
                    if f.name == name:
                        return v, f
        return None


def counts(tree):
    snake = camel_ = 0
    for s in tree.all_views:
        for f in s.fields:
            snake += bool(SNAKE.match(f.name))
            camel_ += bool(CAMEL.match(f.name))
    return snake, camel_


# --- clang: which uses of a shared name are the view's -------------------------------------------

def include_dirs(command):
    return [os.path.normpath(d) for d in re.findall(r"(?:^|\s)-I\s*(\S+)", command)]


def clang_sites(tree, build, names, jobs):
    """{(path, name): {offset of the name's token}} of the uses clang binds to a view field named
    in `names`, keyed by the field's view. Only the translation units that can see such a use are
    parsed."""
    db_path = os.path.join(build, "compile_commands.json")
    if not os.path.exists(db_path):
        sys.exit(f"{db_path} is missing: configure the build first (cmake --preset default)")
    with open(db_path) as f:
        db = json.load(f)
    token = re.compile(r"(?:\.|->|::)\s*(?:template\s+)?(" + "|".join(sorted(names)) + r")\b")
    mentions = {}

    def mentions_in(path):
        if path not in mentions:
            src = tree.by_path.get(path)
            mentions[path] = bool(src and token.search(src.code))
        return mentions[path]

    def local_includes(path, dirs):
        src = tree.by_path.get(path)
        if src is None:
            return []
        out = []
        for inc in re.findall(r'#\s*include\s+"([^"]+)"', src.text):
            for d in [os.path.dirname(os.path.join(tree.root, path))] + dirs:
                cand = os.path.relpath(os.path.normpath(os.path.join(d, inc)), tree.root)
                if cand in tree.by_path:
                    out.append(cand)
                    break
        return out

    def closure(path, dirs):
        stack, seen = [path], set()
        while stack:
            p = stack.pop()
            if p in seen:
                continue
            seen.add(p)
            stack += local_includes(p, dirs)
        return seen

    # Every file that spells such a use is parsed once: a source as its own unit, a header through
    # one unit that includes it (a unit already chosen where there is one).
    closures = {}
    for entry in db:
        path = os.path.relpath(entry["file"], tree.root)
        if path.startswith("..") or path.split(os.sep)[0] not in USE_FOLDERS:
            continue
        closures[entry["file"]] = closure(
            path, include_dirs(entry.get("command", " ".join(entry.get("arguments", [])))))
    units, covered = [], set()
    for unit in sorted(closures):
        if mentions_in(os.path.relpath(unit, tree.root)):
            units.append(unit)
            covered |= closures[unit]
    headers = sorted({p for c in closures.values() for p in c if mentions_in(p)} - covered)
    for h in headers:
        if h in covered:
            continue
        unit = min((u for u, c in closures.items() if h in c), default=None)
        if unit:
            units.append(unit)
            covered |= closures[unit]
    units = sorted(set(units))
    names_arg = ", ".join(f'"{n}"' for n in sorted(names))
    field = (f'fieldDecl(hasAnyName({names_arg}), '
             f'isExpansionInFileMatching("generated/default/")).bind("f")')
    matcher = (f"expr(anyOf(memberExpr(member({field})), declRefExpr(to({field})))).bind(\"m\")")

    cache_dir = os.path.join(build, "camel_fields_cache")
    os.makedirs(cache_dir, exist_ok=True)

    def run(chunk):
        # The answer is kept per chunk, keyed by the matcher and the text of every local file
        # the chunk's units include: a run again on an unchanged tree parses nothing.
        key = hashlib.sha256(matcher.encode())
        for unit in chunk:
            for p in sorted(closures[unit]):
                key.update(p.encode() + b"\0" + tree.by_path[p].text.encode() + b"\0")
        cached = os.path.join(cache_dir, key.hexdigest())
        if os.path.exists(cached):
            with open(cached, encoding="utf-8") as f:
                return f.read()
        out = subprocess.run(["clang-query", "-p", build, *chunk, "-c", "set output diag",
                              "-c", "set bind-root false", "-c", f"match {matcher}"],
                             capture_output=True, text=True)
        if out.returncode == 0:
            with open(cached + ".tmp", "w", encoding="utf-8") as f:
                f.write(out.stdout)
            os.replace(cached + ".tmp", cached)
        return out.stdout

    chunks = [units[i:i + 8] for i in range(0, len(units), 8)]
    with ThreadPoolExecutor(jobs) as pool:
        outputs = list(pool.map(run, chunks))
    note = re.compile(r'^(?P<file>/[^:]+):(?P<line>\d+):(?P<col>\d+): note: "(?P<id>[fm])" binds here$')
    sites = set()
    for text in outputs:
        lines = text.splitlines()
        current = {}
        for i, line in enumerate(lines):
            if line.startswith("Match #"):
                current = {}
                continue
            m = note.match(line)
            if not m:
                continue
            caret = lines[i + 2] if i + 2 < len(lines) else ""
            current[m.group("id")] = (m.group("file"), int(m.group("line")), int(m.group("col")),
                                      caret)
            if "f" in current and "m" in current:
                sites.add((current["f"][:3], current["m"]))
                current = {}
    return sites, len(units)


def offset_of(src, line, col):
    """The text offset of clang's line and (byte) column."""
    if not hasattr(src, "line_starts"):
        src.line_starts = [0] + [i + 1 for i, c in enumerate(src.text) if c == "\n"]
    start = src.line_starts[line - 1]
    end = src.text.find("\n", start)
    text = src.text[start:end if end >= 0 else len(src.text)]
    return start + len(text.encode("utf-8")[:col - 1].decode("utf-8", "ignore"))


# --- the rename ----------------------------------------------------------------------------------

def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("root")
    ap.add_argument("--module", help="rename only the fields declared under this folder of ROOT")
    ap.add_argument("--build", help="the configured build folder (default ROOT/build/default)")
    ap.add_argument("-j", type=int, default=6, help="clang-query processes (default 6)")
    args = ap.parse_args()
    root = os.path.abspath(args.root)
    build = os.path.abspath(args.build or os.path.join(root, "build", "default"))
    module = os.path.normpath(args.module).rstrip(os.sep) + os.sep if args.module else None

    tree = Tree(root)
    before = counts(tree)
    left = []  # (view, field, why)

    # The fields to rename: snake_case, in the module, and with a new name free in the view's
    # whole lineage (its bases and the views built on it).
    chosen = {}  # (view path, view start, name) -> new name
    for s in tree.all_views:
        if module and not s.path.startswith(module):
            continue
        family = tree.lineage(s) + tree.derived(s)
        taken = set().union(*(v.members for v in family))
        for f in s.fields:
            if not SNAKE.match(f.name):
                continue
            new = camel(f.name)
            if new in taken:
                left.append((s, f.name, f"`{new}` is already a member of {s.name} or its kin"))
                continue
            chosen[(s.path, s.start, f.name)] = new
            taken.add(new)

    def is_chosen(view, name):
        return (view.path, view.start, name) in chosen

    chosen_names = {name for _, _, name in chosen}
    # A name is shared when something that keeps it declares it too: a host struct or class, an
    # out-of-scope view (the platform's, another module's) or a view field left above.
    kept_view_names = {f.name for s in tree.all_views for f in s.fields if not is_chosen(s, f.name)}
    shared = {n for n in chosen_names if n in tree.host_members or n in kept_view_names}
    plain = chosen_names - shared

    files = [s for s in tree.sources if s.path.split(os.sep)[0] in USE_FOLDERS]

    # 1. Declarations and bare uses inside the views.
    for s in tree.all_views:
        names = {f.name for f in s.fields if is_chosen(s, f.name)}
        if not names:
            continue
        pattern = re.compile(r"(?<![\w.>:])(" + "|".join(sorted(names)) + r")\b")
        for m in pattern.finditer(s.source.code, s.body_start, s.end):
            if s.source.code[m.start() - 2:m.start()] == "->":
                continue
            s.source.replace(m.start(), m.end(), chosen[(s.path, s.start, m.group(1))])

    # 2. Uses named through a view: `View::name`, offsetof(View, a.b[2].name).
    qualified = re.compile(rf"\b({gv.IDENT})\s*::\s*({gv.IDENT})\b")
    offsetof = re.compile(rf"\boffsetof\s*\(\s*((?:{gv.IDENT}\s*::\s*)*{gv.IDENT}(?:\s*<[^()]*?>)?)\s*,"
                          rf"\s*([^()]*?)\s*\)")
    for src in files:
        for m in qualified.finditer(src.code):
            hit = tree.field_of(m.group(1), m.group(2), src.path)
            if hit and is_chosen(hit[0], m.group(2)):
                src.replace(m.start(2), m.end(2), chosen[(hit[0].path, hit[0].start, m.group(2))])
        for m in offsetof.finditer(src.code):
            type_name = type_key(m.group(1))
            for part in re.finditer(rf"({gv.IDENT})|\[[^\]]*\]|\.", m.group(2)):
                if not part.group(1):
                    continue
                hit = tree.field_of(type_name, part.group(1), src.path)
                if hit is None:
                    break
                view, fld = hit
                if is_chosen(view, fld.name):
                    at = m.start(2) + part.start(1)
                    src.replace(at, at + len(fld.name), chosen[(view.path, view.start, fld.name)])
                type_name = fld.type_name

    # 3. Member access and designators of names only views declare.
    if plain:
        access = re.compile(r"(?:(?<=\.)|(?<=->))\s*(?:template\s+)?(" + "|".join(sorted(plain))
                            + r")\b(?!\s*\()")
        new_of = {name: new for (_, _, name), new in chosen.items()}
        for src in files:
            for m in access.finditer(src.code):
                if src.code[m.start() - 3:m.start()] == "...":
                    continue
                src.replace(m.start(1), m.end(1), new_of[m.group(1)])

    # 4. Names shared with host structs: the uses clang binds to the view's field.
    unresolved = []
    parsed = 0
    if shared:
        sites, parsed = clang_sites(tree, build, shared, args.j)
        for (ffile, fline, fcol), (mfile, mline, mcol, caret) in sorted(sites):
            fpath = os.path.relpath(ffile, root)
            mpath = os.path.relpath(mfile, root)
            fsrc, msrc = tree.by_path.get(fpath), tree.by_path.get(mpath)
            if fsrc is None or msrc is None:
                continue
            fat = offset_of(fsrc, fline, fcol)
            # The innermost view around the declaration (a view may nest its own records).
            view = max((s for s in tree.all_views if s.source is fsrc and s.body_start <= fat < s.end),
                       key=lambda s: s.body_start, default=None)
            if view is None:
                continue
            decl_line = fsrc.code[fat:fsrc.code.find(";", fat)]
            names = [f.name for f in view.fields if is_chosen(view, f.name)
                     and re.search(rf"\b{f.name}\b", decl_line)]
            if not names:
                continue
            name = names[-1] if len(names) == 1 else None
            at = offset_of(msrc, mline, mcol)
            # The use's name token: at the end of the underlined range, else the first after it.
            tildes = re.match(r"\s*\^(~*)", caret)
            end = at + (len(tildes.group(1)) if tildes else 0) + 1
            found = None
            for n in ([name] if name else names):
                if msrc.code[end - len(n):end] == n:
                    found = (end - len(n), n)
                    break
            if found is None:
                for n in ([name] if name else names):
                    mm = re.compile(rf"(?:\.|->|::|^|(?<=\W))\s*({n})\b").search(msrc.code, at)
                    if mm and (found is None or mm.start(1) < found[0]):
                        found = (mm.start(1), n)
            if found is None:
                unresolved.append(f"{mpath}:{mline}: a use clang names that is not found in the text")
                continue
            msrc.replace(found[0], found[0] + len(found[1]), chosen[(view.path, view.start, found[1])])
        # Designators of shared names are the host struct's (views are not brace-initialised by
        # name); sites of shared names in files no build of this folder compiles are listed.
        compiled = set()
        with open(os.path.join(build, "compile_commands.json")) as f:
            compiled = {os.path.relpath(e["file"], root) for e in json.load(f)}
        token = re.compile(r"(?:\.|->)\s*(" + "|".join(sorted(shared)) + r")\b(?!\s*\()")
        for src in files:
            if src.path.endswith((".cpp", ".cc")) and src.path not in compiled:
                for m in token.finditer(src.code):
                    if not re.search(r"[{,]\s*\.\s*$", src.code[max(0, m.start() - 40):m.start() + 1]):
                        line = src.code.count("\n", 0, m.start()) + 1
                        unresolved.append(f"{src.path}:{line}: `{m.group(1)}` in a file the build "
                                          "does not compile; check by hand")

    # 5. Python checks under tests/ that spell field names in their strings.
    new_of_all = {}
    for (_, _, name), new in chosen.items():
        new_of_all.setdefault(name, set()).add(new)
    py_changes = []
    for directory, _, names in os.walk(os.path.join(root, "tests")):
        for n in sorted(names):
            if not n.endswith(".py"):
                continue
            p = os.path.join(directory, n)
            with open(p, encoding="utf-8") as f:
                text = f.read()
            new_text = re.sub(r"(?<=[\"'.])(" + "|".join(sorted(plain)) + r")(?=[\"'\].)])",
                              lambda m: camel(m.group(1)), text) if plain else text
            if new_text != text:
                with open(p, "w", encoding="utf-8") as f:
                    f.write(new_text)
                py_changes.append(os.path.relpath(p, root))

    changed = [src.path for src in tree.sources if src.apply()]
    after = counts(Tree(root))
    print(f"views: {len(tree.all_views)}; fields renamed: {len(chosen)} "
          f"({len(plain)} names by name, {len(shared)} shared names through clang, "
          f"{parsed} translation units parsed)")
    print(f"snake_case view fields: {before[0]} -> {after[0]}")
    print(f"camelCase view fields: {before[1]} -> {after[1]}")
    print(f"files changed: {len(changed) + len(py_changes)}")
    if left:
        print(f"left ({len(left)}):")
        for s, name, why in sorted(left, key=lambda x: (x[0].path, x[1])):
            print(f"  {s.path}: {s.name}::{name}: {why}")
    if unresolved:
        print(f"uses to check by hand ({len(unresolved)}):")
        for u in sorted(set(unresolved)):
            print(f"  {u}")
    if module:
        rest = [(s, f.name) for s in tree.all_views if not s.path.startswith(module)
                for f in s.fields if SNAKE.match(f.name)]
        print(f"snake_case view fields outside {module.rstrip(os.sep)}, for their own runs: {len(rest)}")


if __name__ == "__main__":
    main()
