#!/usr/bin/env python3
"""One routine, one declaration: fails when a routine stands twice under two names.

The game calls a routine through its one declaration. A second declaration of the same routine (a
placeholder that answers 0, an inline copy, a wrapper under the name another module uses) makes
the callers of that name miss the built routine. It reads every header and source of the game
(generated/), the platform and the host program (src/), and gathers:
- the declarations with an address: QF_ROUTINE, QF_STATIC_ROUTINE, QF_FORWARDER and
  QF_STATIC_FORWARDER, each under its qualified name (`Fighter::Recover`);
- the placeholders, QF_PLACEHOLDER(ret, Name, ...);
- the routines declared or defined by name: every function whose first parameter is a `Guest`,
  and the rows a family names (QF_ROW_ROUTINE, QF_STATIC_ROW_ROUTINE);
- the other names of a routine: the comment beside its declaration says "Also called X" (or
  "also named X, Y and Z"), the names under which other modules knew it.

It fails when two declarations give one guest address, when a placeholder's name is declared with
an address (the routine is built or forwarded there), and when another name of a routine is itself
a placeholder or a routine of its own. A name in a class is taken with the class's name, so two
classes may each have a `Step`. Before the tree, the same check runs on planted sources with one
fault of each kind, and must find each and nothing else.
"""
import collections
import re
import sys

from tree_sources import (HEX, IDENT, QUALIFIED, check_planted_then_tree, class_scopes,
                          commented_sources, qualified, strip_comments)

DECLARATION = re.compile(
    rf"\bQF_(?:STATIC_)?(?:ROUTINE|FORWARDER)\(\s*(?P<address>{HEX})\s*,[^,]*,\s*(?P<name>{IDENT})"
    rf"\s*[,)]")
PLACEHOLDER = re.compile(rf"\bQF_PLACEHOLDER\(\s*[^,]+,\s*(?P<name>{QUALIFIED})\s*[,)]")
ROW_ROUTINE = re.compile(rf"\bQF_(?:STATIC_)?ROW_ROUTINE\(\s*(?P<name>{IDENT})\s*,")
# `uint32_t Name(Guest g, ...)`, `void Class::Name(rex::Guest, ...)`: calls pass `g`, not a type.
FUNCTION = re.compile(rf"\b(?P<name>{QUALIFIED})\s*\(\s*(?:::)?(?:rex::)?Guest\b")
# A comment: a run of line comments (read as one text) or a block comment.
COMMENT = re.compile(r"//[^\n]*(?:\n[ \t]*//[^\n]*)*|/\*.*?\*/", re.S)
OTHER_NAMES = re.compile(
    rf"\b[Aa]lso (?:called|named)\s+(?P<names>`?[A-Z]\w*(?:::{IDENT})*`?"
    rf"(?:(?:\s*,\s*|\s+and\s+|\s+or\s+)`?[A-Z]\w*(?:::{IDENT})*`?)*)")
NAME_IN_LIST = re.compile(rf"[A-Z]\w*(?:::{IDENT})*")


def where(path, text, offset):
    return f"{path}:{text.count(chr(10), 0, offset) + 1}"


def scoped(spans, offset, name):
    """A name written with its class (`Fighter::Recover`) stands as written; else the classes
    around its place qualify it."""
    return name if "::" in name else qualified(spans, offset, name)


def check(files):
    """Findings for (path, text without comments, text) triples."""
    addresses = collections.defaultdict(list)  # address -> [(name, where)]
    addressed = {}  # qualified name -> where, of the declarations with an address
    routines = collections.defaultdict(list)  # qualified name -> [where]
    placeholders = {}  # qualified name -> where
    others = []  # (other name, where its routine's comment says it)
    for path, stripped, text in files:
        spans = class_scopes(stripped)
        for m in DECLARATION.finditer(stripped):
            name, at = scoped(spans, m.start(), m.group("name")), where(path, stripped, m.start())
            addresses[int(m.group("address"), 16)].append((name, at))
            addressed[name] = at
            routines[name].append(at)
        for m in PLACEHOLDER.finditer(stripped):
            placeholders[m.group("name")] = where(path, stripped, m.start())
        for pattern in (ROW_ROUTINE, FUNCTION):
            for m in pattern.finditer(stripped):
                name = scoped(spans, m.start(), m.group("name"))
                routines[name].append(where(path, stripped, m.start()))
        for c in COMMENT.finditer(text):
            for m in OTHER_NAMES.finditer(re.sub(r"\n[ \t]*//", " ", c.group(0))):
                for other in NAME_IN_LIST.findall(m.group("names")):
                    others.append((scoped(spans, c.start(), other), where(path, text, c.start())))
    findings = []
    for address, names in sorted(addresses.items()):
        if len(names) > 1:
            listed = ", ".join(f"{n} ({w})" for n, w in names)
            findings.append(f"0x{address:08X} is declared {len(names)} times: {listed}")
    for name, at in sorted(placeholders.items()):
        if name in addressed:
            findings.append(f"{at}: placeholder {name} stands beside its declaration with an "
                            f"address ({addressed[name]})")
    for other, at in others:
        if other in placeholders:
            findings.append(f"{placeholders[other]}: placeholder {other} is another name of the "
                            f"routine declared at {at}")
        elif other in routines:
            findings.append(f"{routines[other][0]}: {other} is declared as a routine of its own and "
                            f"is another name of the routine declared at {at}")
    return findings


PLANTED_HEADER = """
QF_ROUTINE(0x82000010, void, WidgetReset, GuestAddr w);
QF_FORWARDER(0x82000010, void, WidgetClear, GuestAddr w);
QF_FORWARDER(0x82000014, void, PanelOpen, GuestAddr p);
// Counts the widgets. Also called WidgetCount.
QF_ROUTINE(0x82000018, uint32_t, WidgetTally);
// The update holds while it failed. Also called
// IsHeld and IsPaused.
uint8_t IsFailed(Guest g);
struct Panel {
  // The panel's draw (also named Show).
  static void Paint(Guest g, GuestAddr panel);
};
struct Menu {
  static void Show(rex::Guest g, GuestAddr menu);
};
"""
PLANTED_SOURCE = """
QF_PLACEHOLDER(void, PanelOpen, Guest g, GuestAddr p)
QF_PLACEHOLDER(uint32_t, WidgetCount, Guest g)
namespace {
bool IsHeld(Guest g) { return IsFailed(g) != 0; }
}
void Menu::Show(Guest g, GuestAddr menu) { Panel::Paint(g, menu); }
"""
PLANTED = [("generated/planted/widget.h", PLANTED_HEADER),
           ("generated/planted/widget.cpp", PLANTED_SOURCE)]
PLANTED_FAULTS = ["0x82000010 is declared 2 times: WidgetReset",
                  "placeholder PanelOpen stands beside its declaration with an address",
                  "placeholder WidgetCount is another name of the routine declared at",
                  "IsHeld is declared as a routine of its own"]


def planted():
    return [(path, strip_comments(text), text) for path, text in PLANTED]


def main():
    return check_planted_then_tree(
        check, planted(), PLANTED_FAULTS,
        commented_sources(["generated", "platform", "src"], (".h", ".cpp", ".inc")),
        "routines that stand twice",
        "every routine has one declaration, and no placeholder or second name stands beside it")


if __name__ == "__main__":
    sys.exit(main())
