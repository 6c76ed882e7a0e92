#!/usr/bin/env python3
"""One name per guest address: fails when two names in the tree stand for one address.

It reads every header and source of the game, the platform, the runtime, the host program, the
benchmarks and the tests, and gathers the names that each guest address (from 0x82000000 up) is
given:
- routine declarations: QF_ROUTINE / QF_STATIC_ROUTINE / QF_FORWARDER / QF_STATIC_FORWARDER
  (the name `Foo`, which also defines `FooAddress`);
- entry-list rows with an address of their own: QF_ENTRY(0x..., Foo), QF_RAW_ENTRY(0x..., Foo);
- address constants anywhere, headers, sources and tests alike: `constexpr ... kFoo = 0x8...;`
  (every declarator of `constexpr ... kFoo = 0x8..., kBar = 0x8...;`),
  and constants that only rename another one (`kColour = addr::kCoordHigh`).

It fails when an address has two names (a test's own constant for an address that a declaration
names is such a second name; so is a role name that renames an image constant), and when one name
is given its address in two places (a constant defined again, a row that restates the address of
a declared routine instead of QF_ROUTINE_ENTRY).

The compiler pools equal constants of the game image, so routines of different modules read the
same word for different reasons; such a word gets one name (in the image-constants header) and a
comment with its roles, never a second name in another module.
"""
import collections
import re
import sys

from tree_sources import HEX, IDENT, QUALIFIED, report, sources

FOLDERS = ["generated", "platform", "rex", "src", "tests", "bench"]
SUFFIXES = (".h", ".cpp", ".cc", ".inc")
FIRST_GUEST_ADDRESS = 0x82000000
# Values past the image and its data (status codes 0xC..., colours 0xFF...) are not addresses.
END_OF_GUEST_ADDRESSES = 0x90000000

DECLARATION = re.compile(
    rf"\bQF_(?:STATIC_)?(?:ROUTINE|FORWARDER)\(\s*(?P<address>{HEX}|{QUALIFIED})\s*,"
    rf"[^,]*,\s*(?P<name>{IDENT})\s*[,)]")
ROW = re.compile(
    rf"\bQF_(?:RAW_)?ENTRY\(\s*(?P<address>{HEX}|{QUALIFIED})\s*,\s*(?P<name>{QUALIFIED}(?:<[^>]*>)?)\s*\)")
CONSTANT = re.compile(
    rf"\b(?:constexpr|const)\s+(?:(?:unsigned|signed|long|int|uint32_t|uint64_t|int32_t|int64_t|"
    rf"(?:rex::)?GuestAddr|auto)\s+)+(?P<name>{IDENT})\s*(?:=\s*|\{{\s*)"
    rf"(?P<address>{HEX}|{QUALIFIED})\s*(?:u|U|ull|ULL)?\s*\}}?\s*(?=[;,])")
# The further declarators of one declaration: `constexpr uint32_t kA = 0x..., kB = 0x...;`.
FURTHER = re.compile(
    rf"\s*,\s*(?P<name>{IDENT})\s*(?:=\s*|\{{\s*)"
    rf"(?P<address>{HEX}|{QUALIFIED})\s*(?:u|U|ull|ULL)?\s*\}}?\s*(?=[;,])")


def short(name):
    """The name without its namespace; `FooAddress` is the address of routine `Foo`."""
    return name.split("::")[-1] if "<" not in name else name.split("<")[0].split("::")[-1] + \
        name[name.index("<"):]


class Gathered:
    def __init__(self):
        self.places = collections.defaultdict(list)  # address -> [(name, path:line, kind)]
        self.aliases = []  # (name, target, path:line)

    def add(self, value, name, where, kind):
        self.places[value].append((short(name), where, kind))


def declarators(pattern, text):
    """The matches of `pattern`, and after each constant the further declarators of its line."""
    for m in pattern.finditer(text):
        yield m
        while pattern is CONSTANT and (m := FURTHER.match(text, m.end())):
            yield m


def gather():
    found = Gathered()
    for path, text in sources(FOLDERS, SUFFIXES):
        for pattern, kind, renames in ((DECLARATION, "declaration", "declaration"),
                                       (ROW, "row", None), (CONSTANT, "constant", "alias")):
            for m in declarators(pattern, text):
                address, name = m.group("address"), m.group("name")
                where = f"{path}:{text.count(chr(10), 0, m.start()) + 1}"
                if address.startswith("0x"):
                    found.add(int(address, 16), name, where, kind)
                elif renames:  # a name for the address another name gives
                    found.aliases.append((name, address, where, renames))
    return found


def resolve_aliases(found):
    """A constant that renames a named address is one more name for that address.

    A target name that several files define (a test's own constant of the same spelling) resolves
    to the definition in the alias's own file, else to the ones outside the tests.
    """
    by_name = collections.defaultdict(list)  # name -> [(value, path)]
    for value, places in found.places.items():
        for name, where, kind in places:
            path = where.rsplit(":", 1)[0]
            by_name[name].append((value, path))
            if kind == "declaration":
                by_name[name + "Address"].append((value, path))

    def target_values(target, path):
        candidates = by_name.get(short(target), [])
        for keep in (lambda p: p == path, lambda p: not p.startswith("tests/"), lambda p: True):
            values = {v for v, p in candidates if keep(p)}
            if values:
                return values
        return set()

    pending = list(found.aliases)
    progress = True
    while pending and progress:
        progress = False
        for alias in list(pending):
            name, target, where, kind = alias
            path = where.rsplit(":", 1)[0]
            values = target_values(target, path)
            if not values:
                continue
            pending.remove(alias)
            progress = True
            for value in values:
                found.add(value, name, where, kind)
                by_name[name].append((value, path))
                if kind == "declaration":
                    by_name[name + "Address"].append((value, path))


def clashes(found):
    problems = []
    for value, places in sorted(found.places.items()):
        if not FIRST_GUEST_ADDRESS <= value < END_OF_GUEST_ADDRESSES:
            continue
        names = sorted({n for n, _, _ in places})
        listed = ", ".join(f"{n} ({w})" for n, w, _ in sorted(places, key=lambda p: (p[0], p[1])))
        if len(names) > 1:
            problems.append(f"0x{value:08X} has {len(names)} names: {listed}")
        elif len(places) > 1:
            problems.append(f"0x{value:08X} is given its name {names[0]} {len(places)} times: {listed}")
    return problems


def main():
    found = gather()
    resolve_aliases(found)
    return report(clashes(found), "guest addresses with more than one name or definition",
                  "every named guest address has one name, given once")


if __name__ == "__main__":
    sys.exit(main())
