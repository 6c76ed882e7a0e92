#!/usr/bin/env python3
"""Classes are declared once: fails when a constructor stores a table that no class declares, or
when a declared table is not in its module's list or the list is not joined.

It reads every header and source of the game (generated/) and gathers:
- the declared tables: `ClassTable kFoo{...}` with the image table each names (`.image = kBar`;
  a family made from rows names its tables where it checks them, `.image == kBar`), and the
  tables a family's maker makes (`ClassTable kFoo = Maker(...)`);
- the lists `kXxx = std::to_array<const rex::ClassTable*>({&kFoo, ...})`, the module lists
  `kXxxClassTables` (such a list, or a join of them), and the lists that
  `kGameClassTables = rex::JoinClassLists(...)` joins, directly or through a list it joins;
- the table stores: `....vtable = kBar;` (a named table constant).

A declared table must be in a list the program joins: a family's own list (one that tests plant
from) does not bind its classes. A store of a named table constant that no declaration names as its `.image` is a class whose table
nobody declared (a store through `rex::ClassTableAddress`, or of a value read from a row or an
argument, is not a constant and is not checked here). Before the tree, the same checks run on a
planted source with one fault of each kind, and must find each.
"""
import re
import sys

from tree_sources import IDENT, QUALIFIED, check_planted_then_tree, sources

DECLARED = re.compile(rf"\bClassTable\s+(?P<name>{IDENT})\s*\{{(?P<body>[^;]*?)\}}\s*;", re.S)
# A table made by a family's maker: `ClassTable kFoo = Maker<...>(...);`.
DECLARED_BY_CALL = re.compile(rf"\bClassTable\s+(?P<name>{IDENT})\s*=\s*(?!\{{)")
IMAGE = re.compile(rf"\.image\s*=\s*(?P<image>{QUALIFIED})")
LIST = re.compile(
    rf"\b(?P<list>k\w+)\s*=\s*(?:rex::JoinClassLists\(\s*)?"
    rf"std::to_array<const\s+(?:rex::)?ClassTable\s*\*>\(\{{"
    rf"(?P<body>[^}}]*)\}}\)", re.S)
# A family's tables made from its rows name their image tables where the family checks them.
CHECKED_IMAGE = re.compile(rf"\.image\s*==\s*(?P<image>{QUALIFIED})")
MODULE_LIST = re.compile(rf"\b(?P<list>k\w+ClassTables)\s*=")
LISTED = re.compile(rf"&\s*(?P<name>{QUALIFIED})")
JOINED = re.compile(r"\b(?P<list>k\w+ClassTables)\s*=\s*rex::JoinClassLists\((?P<body>[^;]*)\)\s*;",
                    re.S)
STORE = re.compile(rf"\bvtable\s*=\s*(?P<value>{QUALIFIED})\s*;")


def short(name):
    return name.split("::")[-1]


def check(files):
    """Findings for (path, text) pairs."""
    declared, images, listed, lists, joins, stores = {}, set(), {}, set(), {}, []
    for path, text in files:
        for m in DECLARED.finditer(text):
            declared.setdefault(m.group("name"), path)
            for i in IMAGE.finditer(m.group("body")):
                images.add(short(i.group("image")))
        for m in DECLARED_BY_CALL.finditer(text):
            declared.setdefault(m.group("name"), path)
        for m in CHECKED_IMAGE.finditer(text):
            images.add(short(m.group("image")))
        for m in LIST.finditer(text):
            for n in LISTED.finditer(m.group("body")):
                listed.setdefault(short(n.group("name")), set()).add(m.group("list"))
        for m in MODULE_LIST.finditer(text):
            if m.group("list") != "kGameClassTables":
                lists.add(m.group("list"))
        for m in JOINED.finditer(text):
            joins.setdefault(m.group("list"), set()).update(
                short(x.strip()) for x in m.group("body").split(",") if x.strip())
        for m in STORE.finditer(text):
            line = text.count("\n", 0, m.start()) + 1
            stores.append((path, line, m.group("value")))
    findings = []
    for path, line, value in stores:
        name = short(value)
        if re.fullmatch(r"k[A-Z]\w*", name) and name not in images:
            findings.append(f"{path}:{line}: stores the table {value}, which no class declares")
    unlisted = [(name, path) for name, path in sorted(declared.items()) if name not in listed]
    for name, path in unlisted:
        findings.append(f"{path}: class table {name} is in no module's list")
    # A list is joined when kGameClassTables joins it, or joins a list that joins it (a range's
    # list joining its types' lists).
    joined = None
    if "kGameClassTables" in joins:
        joined, todo = set(), ["kGameClassTables"]
        while todo:
            for name in joins.get(todo.pop(), ()):
                if name not in joined:
                    joined.add(name)
                    todo.append(name)
    if joined is None:
        findings.append("game_functions.h: no kGameClassTables join")
    else:
        for name in sorted(lists - joined):
            findings.append(f"module list {name} is not joined into kGameClassTables")
        # A class only in lists the program never joins (a family's own list that tests plant
        # from) is not bound.
        for name, path in sorted(declared.items()):
            if name in listed and not listed[name] & (joined | lists):
                findings.append(f"{path}: class table {name} is in no list the program joins")
    return findings


PLANTED = [
    ("planted/widget.h", """
inline constexpr rex::ClassTable kWidgetClass{.name = "Widget", .image = kWidgetVTable};
inline constexpr rex::ClassTable kLoneClass{.name = "Lone", .image = kLoneVTable};
inline constexpr rex::ClassTable kMadeClass = MakeClass<Made>("Made");
inline constexpr rex::ClassTable kKindClass{.name = "Kind", .image = kKindVTable};
inline constexpr auto kKindClasses = std::to_array<const rex::ClassTable*>({&kKindClass});
"""),
    ("planted/widget.cpp", """
void Construct(Guest g, GuestAddr w) { g.ref<Widget>(w).vtable = kWidgetVTable; }
void ConstructOther(Guest g, GuestAddr w) { g.ref<Widget>(w).base.vtable = ui::kOtherVTable; }
void ConstructOwn(Guest g, GuestAddr w) { g.ref<Widget>(w).vtable = rex::ClassTableAddress(g, kWidgetClass); }
"""),
    ("planted/widgets_functions.h", """
inline constexpr auto kButtonClassTables = std::to_array<const rex::ClassTable*>({&kWidgetClass});
inline constexpr auto kWidgetsClassTables = rex::JoinClassLists(kButtonClassTables);
inline constexpr auto kMenusClassTables = std::to_array<const rex::ClassTable*>({});
"""),
    ("planted/game_functions.h", """
inline constexpr auto kGameClassTables = rex::JoinClassLists(
    kWidgetsClassTables);
"""),
]
PLANTED_FAULTS = ["ui::kOtherVTable, which no class declares", "kLoneClass is in no module",
                  "kMadeClass is in no module", "kKindClass is in no list the program joins",
                  "kMenusClassTables is not joined"]


def main():
    return check_planted_then_tree(
        check, PLANTED, PLANTED_FAULTS, sources(["generated"], (".h", ".cpp")),
        "class-table findings",
        "every stored table is declared, and every declaration is listed and joined")

if __name__ == "__main__":
    sys.exit(main())
