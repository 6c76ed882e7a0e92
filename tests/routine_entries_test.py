#!/usr/bin/env python3
"""Every built routine with a guest address is in the function table: fails when a routine declared
with its address has no entry, or when a module's entry list is not joined.

The game reaches a routine through its address (a class table, a callback table, a thread entry),
so a routine that is declared and built but has no entry answers in C++ calls only: the game gets
the not-built answer. It reads every header and source of the game (generated/), the platform and
the host program (src/), and gathers:
- the declarations of built routines: QF_ROUTINE(0x..., ret, Name, ...) at namespace scope and
  QF_STATIC_ROUTINE(0x..., ret, Name, ...) in a class, each under its qualified name
  (`Fighter::PrepareSpriteDraw`; the namespaces are left out, as entry lists leave them out);
- the entries: QF_ROUTINE_ENTRY(Name) and QF_ROUTINE_ENTRY(Class::Name) name a declaration;
  QF_ENTRY(address, Name) and QF_RAW_ENTRY(address, Name) give an address, a literal or a
  declaration's `NameAddress`;
- the module lists `k<Module>Functions` of the `*_functions.h` headers, and the lists that
  `kGameFunctions = rex::JoinFunctionLists(...)` joins.

Forwarders (QF_FORWARDER) stand for routines not built and have no entry; rows of a family
(QF_ROW_ROUTINE) are registered by their family's `RowEntries`. Before the tree, the same check
runs on planted sources with one fault of each kind, and must find each.
"""
import re
import sys

from tree_sources import (HEX, IDENT, QUALIFIED, check_planted_then_tree, class_scopes, qualified,
                          sources)

DECLARATION = re.compile(
    rf"\bQF_(?P<static>STATIC_)?ROUTINE\(\s*(?P<address>{HEX})\s*,[^,]*,\s*(?P<name>{IDENT})\s*[,)]")
NAMED_ENTRY = re.compile(rf"\bQF_ROUTINE_ENTRY\(\s*(?P<name>{QUALIFIED})\s*\)")
ADDRESS_ENTRY = re.compile(rf"\bQF_(?:RAW_)?ENTRY\(\s*(?P<address>{HEX}|{QUALIFIED})\s*,")
MODULE_LIST = re.compile(r"\b(?P<list>k\w+Functions)\s*=")
# A family's rows, registered by `rex::RowEntries<Shape, kRows>()`; the rows give the addresses.
ROW_FAMILY = re.compile(rf"\bRowEntries<\s*{QUALIFIED}\s*,\s*(?P<rows>{QUALIFIED})\s*>")
# A record written out: `{FooAddress, &rex::GuestEntry<&Foo>}`.
RECORD = re.compile(rf"\{{\s*(?P<address>{HEX}|{QUALIFIED})\s*,\s*&\s*(?:::)?(?:rex::)?GuestEntry<")
ROW_ADDRESS = re.compile(rf"(?P<address>{HEX}|\b{QUALIFIED}Address\b)")
JOINED = re.compile(r"\bkGameFunctions\s*=\s*rex::JoinFunctionLists\((?P<body>[^;]*)\)\s*;", re.S)


def definition(text, name):
    """The initialiser of `name`'s definition in `text` (`kRows = ...;`, `kRows[] = {...};`)."""
    for m in re.finditer(rf"\b{name}\s*(?:\[[^\]]*\])?\s*=(?!=)", text):
        depth, i = 0, m.end()
        while i < len(text):
            c = text[i]
            if c in "({[":
                depth += 1
            elif c in ")}]":
                depth -= 1
            elif c == ";" and depth == 0:
                return text[m.end():i]
            i += 1
    return None


def check(files):
    """Findings for (path, text) pairs."""
    declared = {}  # qualified name -> (address, path:line)
    named, addressed, lists, joined = set(), set(), {}, None
    files = list(files)
    families = {m.group("rows").split("::")[-1] for _, text in files
                for m in ROW_FAMILY.finditer(text)}
    for path, text in files:
        for rows in families:
            if rows in text and (body := definition(text, rows)) is not None:
                addressed.update(m.group("address") for m in ROW_ADDRESS.finditer(body))
        addressed.update(m.group("address") for m in RECORD.finditer(text))
        spans = class_scopes(text) if "QF_STATIC_ROUTINE" in text else []
        for m in DECLARATION.finditer(text):
            where = f"{path}:{text.count(chr(10), 0, m.start()) + 1}"
            declared[qualified(spans, m.start(), m.group("name"))] = (int(m.group("address"), 16),
                                                                       where)
        for m in NAMED_ENTRY.finditer(text):
            named.add(m.group("name"))
        for m in ADDRESS_ENTRY.finditer(text):
            addressed.add(m.group("address"))
        if path.endswith("_functions.h"):
            for m in MODULE_LIST.finditer(text):
                lists.setdefault(m.group("list"), path)
        if (m := JOINED.search(text)) is not None:
            joined = {x.strip().split("::")[-1] for x in m.group("body").split(",") if x.strip()}
    # An address entry names its routine by literal or by the declaration's `NameAddress`.
    addresses = set()
    for a in addressed:
        if a.startswith("0x"):
            addresses.add(int(a, 16))
        elif a.endswith("Address"):
            named.add(a[:-len("Address")])
    # An entry may spell the namespaces that the declaration's qualified name leaves out: each
    # entry stands for every qualified tail of its name.
    suffixes = set()
    for n in named:
        parts = n.split("::")
        suffixes.update("::".join(parts[k:]) for k in range(len(parts)))
    findings = []
    for name, (address, where) in sorted(declared.items(), key=lambda d: d[1][1]):
        in_table = address in addresses or name in suffixes
        if not in_table:
            findings.append(f"{where}: {name} (0x{address:08X}) is declared built but has no entry")
    if joined is None:
        findings.append("game_functions.h: no kGameFunctions join")
    else:
        for name, path in sorted(lists.items()):
            if path.startswith("generated/") and _module_list(path, name) and \
                    name not in joined | {"kGameFunctions"}:
                findings.append(f"{path}: module list {name} is not joined into kGameFunctions")
    return findings


def _module_list(path, name):
    """`k<Module>Functions` of `<module>_functions.h`: the list the module hands to the join."""
    module = path.rsplit("/", 1)[-1][:-len("_functions.h")]
    return name.lower() == "k" + module.replace("_", "") + "functions"


PLANTED = [
    ("generated/planted/widget.h", """
QF_ROUTINE(0x82000010, void, WidgetReset, GuestAddr w);
QF_ROUTINE(0x82000014, void, WidgetLost, GuestAddr w);
QF_FORWARDER(0x82000018, void, WidgetNotBuilt, GuestAddr w);
struct Widget {
  QF_STATIC_ROUTINE(0x8200001C, uint32_t, Draw, GuestAddr w);
  QF_STATIC_ROUTINE(0x82000020, uint32_t, Step, GuestAddr w);
  struct Part { QF_STATIC_ROUTINE(0x82000024, void, Draw, GuestAddr p); };
};
struct Panel final : public Widget { QF_STATIC_ROUTINE(0x82000028, void, Step, GuestAddr p); };
QF_ROUTINE(0x8200002C, void, PanelOpen, GuestAddr p);
QF_ROUTINE(0x82000030, void, PanelClose, GuestAddr p);
"""),
    ("generated/planted/widgets_functions.h", """
inline constexpr auto kWidgetsFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(WidgetReset), QF_ROUTINE_ENTRY(Widget::Draw),
    QF_ENTRY(Widget::Part::DrawAddress, Widget::Part::Draw), QF_RAW_ENTRY(0x82000020, Step)});
inline constexpr auto kWidgetRows = std::to_array<WidgetRow>({{PanelOpenAddress, 4}, {0x82000030, 8}});
inline constexpr auto kWidgetsRowFunctions = rex::RowEntries<WidgetRowShape, kWidgetRows>();
"""),
    ("generated/planted/menus_functions.h", """
inline constexpr auto kMenusFunctions = std::to_array<rex::GuestFunctionRecord>({});
"""),
    ("generated/planted/game_functions.h", """
inline constexpr auto kGameFunctions = rex::JoinFunctionLists(
    kWidgetsFunctions);
"""),
]
PLANTED_FAULTS = ["WidgetLost (0x82000014) is declared built but has no entry",
                  "Panel::Step (0x82000028) is declared built but has no entry",
                  "kMenusFunctions is not joined"]


def main():
    return check_planted_then_tree(
        check, PLANTED, PLANTED_FAULTS,
        sources(["generated", "platform", "src"], (".h", ".cpp", ".inc")),
        "built routines without a function-table entry",
        "every built routine with a guest address has its entry, in a joined list")

if __name__ == "__main__":
    sys.exit(main())
