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

Forwarders (QF_FORWARDER) stand for routines not built and have no entry. A row routine
(QF_ROW_ROUTINE(Name, Member, Rows, I), QF_STATIC_ROW_ROUTINE, QF_STATIC_NAMED_ROW(Name, Member,
Rows, "row name") by the name its row carries) is registered by its own family's
`RowEntries<Member, Rows>` (or `PlacedRowEntries<Member, Rows>`, `KindStartEntries<Rows>`, which
register the rows that carry an address): the same member and the same rows, the rows found where the routine
names them (its class, the class's bases, the namespace), so that another class's `kRows` of the
same shape does not stand in for it; or by an entry under its own name. A row that names no guest
address (the image is not known to place it) has no entry, and a row routine of a template's rows
parameter is registered by the lists of the template's uses. A class's rows may also declare their
routines by macro (QF_ROW_ROUTINES(kRow, (Name, Form), ...), a shape's macro defined on it such as
QF_STAGE_TYPE_ROUTINES(kRow), QF_ROW_TABLE_ROUTINES(Form, kRows, Name0, ...),
QF_STAGE_DATA_GETTERS(kGetters, Name0, ...)): those are registered by their class, named in a
`StageClassEntries<Class, ...>()` list, which gathers the members the macros leave (the slots of
`ClassRowEntries`) and the class's built Step; a class named twice, or a macro whose member no slot
gathers, is a finding. Before the tree, the same check runs on planted sources with one fault of
each kind, and must find each.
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
ROW_FAMILY = re.compile(
    rf"\b(?:Placed)?RowEntries<\s*(?P<member>{QUALIFIED})\s*,\s*(?P<rows>{QUALIFIED})\s*>"
    rf"|\bKindStartEntries<\s*(?P<starts>{QUALIFIED})\s*>")
# A row routine: `QF_STATIC_ROW_ROUTINE(Construct, EventTaskConstruct, kRows, 0)`, its row given by
# its place, a constant or a lookup (`SceneSwitchRowIndex(14)`).
ROW_ROUTINE = re.compile(
    rf"(?<!define )\bQF_(?:STATIC_)?ROW_ROUTINE\(\s*(?P<name>{IDENT})\s*,\s*(?P<member>{QUALIFIED})\s*,"
    rf"\s*(?P<rows>{QUALIFIED})\s*,\s*(?P<index>\d+|{IDENT}(?:\([^()]*\))?)\s*\)"
    rf"|(?<!define )\bQF_STATIC_NAMED_ROW\(\s*(?P<nname>{IDENT})\s*,\s*(?P<nmember>{QUALIFIED})\s*,"
    rf"\s*(?P<nrows>{QUALIFIED})\s*,\s*\"(?P<row>[^\"]*)\"\s*\)")
# A class and its bases: `struct StageType11 : WaveStage {`, `class A final : public B, C {`.
CLASS_BASES = re.compile(rf"\b(?:struct|class)\s+(?P<name>{IDENT})\b[^;{{}}()]*?:(?P<bases>[^;{{}}()]*)\{{")
# A constant defined or declared in a class: `kRows = ...`, `kCommands;`, `kRows[] = {...}`.
CONSTANT = re.compile(r"\b(?P<name>k\w+)\s*(?:\[[^\]]*\])?\s*(?:=(?!=)|;)")
# A record written out: `{FooAddress, &rex::GuestEntry<&Foo>}`.
RECORD = re.compile(rf"\{{\s*(?P<address>{HEX}|{QUALIFIED})\s*,\s*&\s*(?:::)?(?:rex::)?GuestEntry<")
ROW_ADDRESS = re.compile(rf"(?P<address>{HEX}|\b{QUALIFIED}Address\b)")
# Row routines declared by macro in a class, and the classes that register them.
ROW_MACRO = re.compile(r"^[ \t]*(?P<macro>QF_\w+_ROUTINES|QF_STAGE_DATA_GETTERS)\((?P<args>[^;]*)\)\s*;", re.M)
SHAPE_MACRO = re.compile(r"^#define\s+(?P<macro>QF_\w+_ROUTINES)\(row\)\s*QF_ROW_ROUTINES\(row,(?P<pairs>.*)\)\s*$", re.M)
# A shape macro that picks its form by a word (`QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct)`), the
# default word last: it declares what `QF_EVENT_TASK_<word>_ROUTINES(row)` does.
CHOICE_MACRO = re.compile(
    r"^#define\s+(?P<macro>QF_\w+)_ROUTINES\(row, \.\.\.\)\s*(?P=macro)_ROUTINES_OF\(row __VA_OPT__\(, __VA_ARGS__\), "
    r"(?P<default>\w+)\)\s*$", re.M)
PAIR = re.compile(rf"\(\s*(?P<name>{IDENT})\s*,\s*(?P<form>{QUALIFIED})\s*\)")
CLASS_ENTRIES = re.compile(rf"\bStageClassEntries<(?P<classes>[^<>]*)>\(\)")
GATHERED_SLOT = re.compile(r"\bQF_CLASS_ROW_SLOT\((?P<slot>k\w+)\)")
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


class RowScopes:
    """Where the tree's rows tables are: the constants each class defines and each class's bases,
    to name a table as `Class::kRows` (the class that holds it) or `kRows` (a namespace's)."""

    def __init__(self, files):
        self.defined, self.bases = {}, {}
        for _, text in files:
            if "k" not in text:
                continue
            for m in CLASS_BASES.finditer(text):
                names = [b.split()[-1].split("::")[-1] for b in m.group("bases").split(",") if b.split()]
                self.bases.setdefault(m.group("name"), set()).update(names)
            for start, end, name in class_scopes(text):
                self.defined.setdefault(name, set()).update(
                    c.group("name") for c in CONSTANT.finditer(text, start, end))

    def holder(self, cls, rows, seen=()):
        """The class that holds `rows` for a name used in `cls`: itself or a base; None if none."""
        if rows in self.defined.get(cls, ()):
            return cls
        for base in sorted(self.bases.get(cls, ())):
            if base not in seen and (found := self.holder(base, rows, seen + (cls,))):
                return found
        return None

    def resolve(self, written, enclosing):
        """The table `written` (a name as the source spells it) names from inside the classes
        `enclosing` (innermost last): `Holder::kRows`, or the bare name for a namespace's table."""
        parts = written.split("::")
        rows = parts[-1]
        classes = [parts[-2]] if len(parts) > 1 else list(reversed(enclosing))
        for cls in classes:
            if (found := self.holder(cls, rows)) is not None:
                return f"{found}::{rows}"
        return rows


def row_text(files, table, index):
    """Row `index` (`{...}`) of `table` (`Class::kRows` or a namespace's `kRows`), or None. An index
    that is a name stands for the row that carries it."""
    holder, _, rows = table.rpartition("::")
    for _, text in files:
        if rows not in text:
            continue
        spans = [(a, b) for a, b, name in class_scopes(text) if name == holder] if holder else [(0, len(text))]
        for a, b in spans:
            if (found := _row_in(text[a:b], rows, index)) is not None:
                return found
    return None


def _row_in(text, rows, index):
    body = definition(text, rows)
    if body is None or (start := body.find("{")) < 0:
        return None
    # std::to_array<T>({{...}, ...}) and T rows[] = {{...}, ...}: the rows are the groups one level in.
    depth, row, found = 0, 0, None
    named = isinstance(index, str)
    for i in range(start, len(body)):
        c = body[i]
        if c in "({[":
            depth += 1
            if depth == 2 and c == "{":
                found = i
        elif c in ")}]":
            if depth == 2 and c == "}" and found is not None:
                if (f'"{index}"' in body[found:i + 1]) if named else row == index:
                    return body[found:i + 1]
                row, found = row + 1, None
            depth -= 1
    return None


def enclosing(spans, offset):
    """The classes around `offset`, outermost first."""
    return [s[2] for s in sorted((s for s in spans if s[0] < offset < s[1]), key=lambda s: s[0])]


def in_define(text, offset):
    """Whether offset lies in a #define, on its first line or on a line it continues with \\."""
    start = text.rfind("\n", 0, offset) + 1
    while start > 0 and text[:start - 1].endswith("\\"):
        start = text.rfind("\n", 0, start - 1) + 1
    return text.startswith("#define", start)


def macro_routines(files):
    """The routines the row macros declare: (where, Class::Name, class, the member that registers
    them); and the shape macros' pairs."""
    shapes, choices, uses = {}, {}, []
    for _, text in files:
        if "#define" in text and "QF_ROW_ROUTINES(row," in text:
            joined = text.replace("\\\n", " ")
            for m in SHAPE_MACRO.finditer(joined):
                shapes[m.group("macro")] = [p.group("name") for p in PAIR.finditer(m.group("pairs"))]
            for m in CHOICE_MACRO.finditer(joined):
                choices[m.group("macro") + "_ROUTINES"] = (m.group("macro"), m.group("default"))
    for path, text in files:
        if "_ROUTINES(" not in text and "QF_STAGE_DATA_GETTERS(" not in text:
            continue
        spans = class_scopes(text)
        for m in ROW_MACRO.finditer(text):
            around = enclosing(spans, m.start())
            if not around:
                continue
            macro, args = m.group("macro"), [a.strip() for a in m.group("args").split(",")]
            if macro == "QF_ROW_ROUTINES":
                names, slot = [p.group("name") for p in PAIR.finditer(m.group("args"))], args[0] + "Routines"
            elif macro == "QF_ROW_TABLE_ROUTINES":
                names, slot = args[2:], args[1] + "Routines"
            elif macro == "QF_STAGE_DATA_GETTERS":
                names, slot = args[1:], "kGetterRoutines"
            elif macro in shapes:
                names, slot = shapes[macro], args[0] + "Routines"
            elif macro in choices:
                prefix, word = choices[macro]
                names = shapes.get(f"{prefix}_{args[1] if len(args) > 1 else word}_ROUTINES", [])
                slot = args[0] + "Routines"
            else:
                continue
            where = f"{path}:{text.count(chr(10), 0, m.start()) + 1}"
            uses += [(where, "::".join(around + [n]), around[-1], slot) for n in names]
    return uses


def check(files):
    """Findings for (path, text) pairs."""
    declared = {}  # qualified name -> (address, path:line)
    named, addressed, lists, joined = set(), set(), {}, None
    files = list(files)
    families = {(m.group("rows") or m.group("starts")).split("::")[-1] for _, text in files
                for m in ROW_FAMILY.finditer(text)}
    scopes = RowScopes(files)
    entries, routines = set(), []  # (member, table) registered; (where, name, member, table)
    for path, text in files:
        if re.search(r"ROW_ROUTINE|RowEntries|NAMED_ROW|StartEntries", text):
            spans = class_scopes(text)
            for m in ROW_FAMILY.finditer(text):
                member = m.group("member") or "KindStart"
                entries.add((member.split("::")[-1], scopes.resolve(m.group("rows") or m.group("starts"),
                                                                    enclosing(spans, m.start()))))
            for m in ROW_ROUTINE.finditer(text):
                if in_define(text, m.start()):
                    continue  # a macro's expansion, not a routine
                name = m.group("name") or m.group("nname")
                member = m.group("member") or m.group("nmember")
                rows = m.group("rows") or m.group("nrows")
                index = m.group("index") if m.group("index") is not None else m.group("row")
                if re.search(rf"\btemplate\s*<[^>]*\bconst\s+auto\s*&\s*{rows}\b", text):
                    continue  # a template's rows parameter
                around = enclosing(spans, m.start())
                routines.append((f"{path}:{text.count(chr(10), 0, m.start()) + 1}",
                                 "::".join(around + [name]), member.split("::")[-1],
                                 scopes.resolve(rows, around), index))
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
    # The classes whose rows register their routines, and the members those lists gather.
    listed, slots = {}, set()
    for path, text in files:
        for line in text.splitlines():
            if not line.lstrip().startswith("#define"):
                slots.update(m.group("slot") for m in GATHERED_SLOT.finditer(line))
        for m in CLASS_ENTRIES.finditer(text):
            for cls in (c.strip() for c in m.group("classes").split(",")):
                if not cls or "..." in cls or cls == "Classes":
                    continue
                if cls in listed:
                    findings.append(f"{path}: {cls} is in two StageClassEntries lists (and {listed[cls]})")
                listed[cls] = path
    for cls in listed:
        suffixes.add(f"{cls}::Step")
    for where, name, cls, slot in macro_routines(files):
        if cls not in listed:
            findings.append(f"{where}: row routine {name} has no StageClassEntries<{cls}>")
        elif slot not in slots:
            findings.append(f"{where}: row routine {name} is in {slot}, which StageClassEntries does not gather")
    for name, (address, where) in sorted(declared.items(), key=lambda d: d[1][1]):
        in_table = address in addresses or name in suffixes
        if not in_table:
            findings.append(f"{where}: {name} (0x{address:08X}) is declared built but has no entry")
    for where, name, member, table, index in routines:
        if (member, table) in entries or name in suffixes:
            continue
        row = row_text(files, table, int(index) if index.isdigit() else index)
        if row is None or ROW_ADDRESS.search(row):
            findings.append(f"{where}: row routine {name} has no RowEntries<{member}, {table}>")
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
    ("generated/planted/tasks.h", """
struct TaskBase { static constexpr auto kShared = std::to_array<TaskRow>({{.run = 0x82000040}}); };
struct Task1 {
  static constexpr auto kRows = std::to_array<TaskRow>({{.construct = 0x82000034, .run = 0x82000038}});
  QF_STATIC_ROW_ROUTINE(Construct, TaskConstruct, kRows, 0);
  QF_STATIC_ROW_ROUTINE(Run, TaskRun, kRows, 0);
};
struct Task2 : TaskBase {
  static constexpr auto kRows = std::to_array<TaskRow>({{.construct = 0x8200003C, .run = 0x82000044}});
  QF_STATIC_ROW_ROUTINE(Construct, TaskConstruct, kRows, 0);
  QF_STATIC_ROW_ROUTINE(Run, TaskRun, kRows, 0);
  QF_STATIC_ROW_ROUTINE(Shared, TaskRun, kShared, 0);
};
struct Task4 {
  static constexpr auto kRows = std::to_array<TaskRow>({{.name = "Task4::Open", .run = 0x8200004C}, {.name = "Task4::Shut"}});
  QF_STATIC_NAMED_ROW(Open, TaskRun, kRows, "Task4::Open");
  QF_STATIC_NAMED_ROW(Shut, TaskRun, kRows, "Task4::Shut");
};
struct Task3 {
  static constexpr auto kRows = std::to_array<TaskRow>({{.construct = 0x82000048}, {.table = kTable}});
  QF_STATIC_ROW_ROUTINE(Construct, TaskConstruct, kRows, 0);
  QF_STATIC_ROW_ROUTINE(Unplaced, TaskConstruct, kRows, 1);
};
"""),
    ("generated/planted/tasks_functions.h", """
inline constexpr auto kTasksFunctions = rex::JoinFunctionLists(
    rex::RowEntries<TaskConstruct, Task1::kRows>(), rex::RowEntries<TaskRun, Task1::kRows>(),
    rex::RowEntries<TaskRun, Task2::kRows>(), rex::RowEntries<TaskRun, TaskBase::kShared>(),
    std::to_array<rex::GuestFunctionRecord>({QF_ROUTINE_ENTRY(Task3::Construct)}));
"""),
    ("generated/planted/stage_rows.h", """
#define QF_TASK_ROUTINES(row) QF_ROW_ROUTINES(row, (Construct, TaskConstruct), (Run, TaskRun))
#define QF_CHOSEN_ROUTINES(row, ...) QF_CHOSEN_ROUTINES_OF(row __VA_OPT__(, __VA_ARGS__), Both)
#define QF_CHOSEN_Both_ROUTINES(row) QF_ROW_ROUTINES(row, (Construct, TaskConstruct), (Run, TaskRun))
#define QF_CHOSEN_Own_ROUTINES(row) QF_ROW_ROUTINES(row, (Run, TaskRun))
template <class... Classes> constexpr auto StageClassEntries() { return Join(ClassRowEntries<Classes>()...); }
constexpr auto ClassRowEntries() { return Join(QF_CLASS_ROW_SLOT(kRowRoutines), QF_CLASS_ROW_SLOT(kSpawnersRoutines)); }
struct Stage1Task {
  QF_STATIC_ROUTINE(0x82000050, uint32_t, Step, GuestAddr task);
  static constexpr TaskRow kRow{.construct = 0x82000054, .run = 0x82000058, .step = Step};
  QF_TASK_ROUTINES(kRow);
};
struct Stage1 {
  static constexpr auto kSpawners = std::to_array<SpawnerRow>({{.address = 0x8200005C}, {.address = 0x82000060}});
  QF_ROW_TABLE_ROUTINES(PhaseSpawner, kSpawners, SpawnEventTask1, SpawnEventTask2);
  static constexpr auto kOther = std::to_array<SpawnerRow>({{.address = 0x82000064}});
  QF_ROW_TABLE_ROUTINES(PhaseSpawner, kOther, SpawnOther);
};
struct Stage2 {
  static constexpr StageRow kRow{.construct = 0x82000068};
  QF_ROW_ROUTINES(kRow, (Construct, StageConstruct));
};
struct Stage3Task {
  static constexpr TaskRow kRow{.run = 0x8200006C};
  QF_CHOSEN_ROUTINES(kRow, Own);
};
inline constexpr auto kStage1Functions = StageClassEntries<Stage1Task, Stage1>();
"""),
    ("generated/planted/menus_functions.h", """
inline constexpr auto kMenusFunctions = std::to_array<rex::GuestFunctionRecord>({});
"""),
    ("generated/planted/game_functions.h", """
inline constexpr auto kGameFunctions = rex::JoinFunctionLists(
    kWidgetsFunctions, kTasksFunctions);
"""),
]
PLANTED_FAULTS = ["WidgetLost (0x82000014) is declared built but has no entry",
                  "Panel::Step (0x82000028) is declared built but has no entry",
                  "kMenusFunctions is not joined",
                  "row routine Task2::Construct has no RowEntries<TaskConstruct, Task2::kRows>",
                  "row routine Task4::Open has no RowEntries<TaskRun, Task4::kRows>",
                  "row routine Stage1::SpawnOther is in kOtherRoutines, which StageClassEntries does not gather",
                  "row routine Stage2::Construct has no StageClassEntries<Stage2>",
                  "row routine Stage3Task::Run has no StageClassEntries<Stage3Task>"]


def main():
    return check_planted_then_tree(
        check, PLANTED, PLANTED_FAULTS,
        sources(["generated", "platform", "src"], (".h", ".cpp", ".inc")),
        "built routines without a function-table entry",
        "every built routine with a guest address has its entry, in a joined list")

if __name__ == "__main__":
    sys.exit(main())
