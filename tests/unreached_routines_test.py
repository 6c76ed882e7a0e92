#!/usr/bin/env python3
"""Every routine of generated/ that the program never reaches is listed below with its reason.

The build links the program's objects a second time, as the program links them, and writes what
that link took (cmake/QfUnreachedRoutines.cmake). The objects are compiled as the program is, one
code section per source, so the check reads the program's call graph from them routine by routine
(program_reach.py): from the program's entry, its static initialisers, what it exports and its
function table (every routine with a guest address), a routine is reached when a reached routine
or datum calls or names it, and an archive member of the game that nothing needs is not linked at
all. The graph is finer than the linker's sections, never wider: a section the linker dropped in
which the graph reaches something fails the check. The routines of the game's objects not reached
are compared with UNREACHED: a routine not reached and not listed fails ("not reached by the
program"), and so does a listed routine that the program now reaches ("listed as unreached but the
program reaches it").

A routine with a guest address is reached through the function table whatever calls it. Where no
table of the image can name it, the check looks further: a routine of a class whose every table the
program lays out itself (`ClassTable` without `.image`), that nothing reached in the game calls or
names but its function-table entry and whose address no source names (a row by address, a call by
address), runs nowhere, and counts as left out too.

    unreached_routines_test.py --report R --program P --archive A [--objdump O] [--print]

--print writes the routines left out today as rows of UNREACHED, each with its listed reason, the
new ones last with "?" for their reason. A routine is named as c++filt names it, without its
parameters. Routines of internal linkage (a source's own helpers) are not compared: their callers
decide whether they run, and a caller may have taken their code in, leaving the helper's own copy
unreached.
"""
import argparse
import mmap
import os
import re
import subprocess
import sys
import tempfile

import program_reach
from tree_sources import IDENT, class_scopes, commented_sources, qualified, strip_comments

# The reasons, in the code's own words.
NO_PAGE_TABLE = (
    "nothing known builds the button configuration pages: the settings screen's page-building code "
    "is the game image's, and no table of the image names their routines")
SYNC_END_CALLER = ("its caller, the front-end scene that ends synchronised play, is not known: no built "
                   "scene ends it")
CALLER_NOT_BUILT = "its caller, the stage's diagnostics operation, is not built"
ITEM_VECTOR_NOT_BUILT = "its callers, the item vector's erase and assignment, are not built"
PLAY_IMAGE_SLOT = "only the play image's tables name it"
BASE_PLACE = "an override placed at its base's place, whose slot is not known"
IMAGE_SLOT = "its slot is left to the game image: no table of the image names it"
IMAGE_COMMAND = ("the command that reaches it is a slot of its class's table left to the game image: no table "
                 "of the image names it")
SLOT_UNKNOWN = "its slot in its class's table is not known"
HUD_PAGE_SLOT = ("which page class holds it, in which slot of its table, is left open; the page classes' "
                 "tables, laid out by the program, take the debug pages' own operations")
TWO_CHOICE_IMAGE = ("an input step of the two-choice dialogs, whose tables are the game image's: no table of "
                    "the image names it")
CALLER_UNKNOWN = "its caller is not known"
CLASS_UNKNOWN = "no class is known to use it"
NO_CALLER = (
    "no known caller: nothing in the program calls it, and it has no guest address through which the "
    "image could")
USED_BY_UNREACHED = "used only by routines listed here"
TESTS_ONLY = "used only by tests"
TESTS_AND_FUZZ = "used only by tests and the fuzz targets"
TESTS_AND_BENCH = "used only by tests and benchmarks"
BENCH_ONLY = "used only by benchmarks"

UNREACHED = {
    'qf::QuadSpriteD::Place': NO_CALLER,
    'qf::SessionValueListLoad': NO_CALLER,
    'qf::ButtonConfigPage::AdjustRowColour<qf::kButtonConfigPageA>': NO_PAGE_TABLE,
    'qf::ButtonConfigPage::AdjustRowColour<qf::kButtonConfigPageB>': NO_PAGE_TABLE,
    'qf::ButtonConfigPage::DoNothing': NO_PAGE_TABLE,
    'qf::ButtonConfigPage::DrawPadLabel': NO_PAGE_TABLE,
    'qf::ButtonConfigPage::GetRowFloat<qf::kButtonConfigPageA>': NO_PAGE_TABLE,
    'qf::ButtonConfigPage::GetRowFloat<qf::kButtonConfigPageB>': NO_PAGE_TABLE,
    'qf::ButtonConfigPage::GetRowY': NO_PAGE_TABLE,
    'qf::ButtonConfigPage::HandleVibrationRow<qf::kButtonConfigPageA>': NO_PAGE_TABLE,
    'qf::ButtonConfigPage::HandleVibrationRow<qf::kButtonConfigPageB>': NO_PAGE_TABLE,
    'qf::ButtonConfigPage::PollBackOrPadLoss': NO_PAGE_TABLE,
    'qf::ButtonConfigPage::Reload<qf::kButtonConfigPageA>': NO_PAGE_TABLE,
    'qf::ButtonConfigPage::Reload<qf::kButtonConfigPageB>': NO_PAGE_TABLE,
    'qf::ButtonConfigPage::UpdateActive<qf::kButtonConfigPageA>': NO_PAGE_TABLE,
    'qf::ButtonConfigPage::UpdateActive<qf::kButtonConfigPageB>': NO_PAGE_TABLE,
    'qf::FinishSynchronisedPlay': SYNC_END_CALLER,
    'qf::GamePlayScene::DrawDiagnostics': CALLER_NOT_BUILT,
    'qf::TextItemCopyRange': ITEM_VECTOR_NOT_BUILT,
    'qf::FighterKind02::ResetControlState': BASE_PLACE,
    'qf::FighterKind06::ResetControlState': BASE_PLACE,
    'qf::FighterKind47::FrameControl': PLAY_IMAGE_SLOT,
    'qf::FighterKind02::ConfigureSequences': BASE_PLACE,
    'qf::FighterKind02::ForwardSlot269': SLOT_UNKNOWN,
    'qf::FighterKind02::GetValue36': SLOT_UNKNOWN,
    'qf::FighterKind02::IsNotKind54': SLOT_UNKNOWN,
    'qf::FighterKind02::SelectKind7Page': SLOT_UNKNOWN,
    'qf::FighterKind03::ConfigureSequences': BASE_PLACE,
    'qf::FighterKind47::ConfigureSequences': BASE_PLACE,
    'qf::FighterKind47::ResetSequences': BASE_PLACE,
    'qf::AttackObject::EnterMode0': IMAGE_SLOT,
    'qf::AttackObject::EnterMode3': IMAGE_SLOT,
    'qf::FighterKind02::FixedValueA': SLOT_UNKNOWN,
    'qf::FighterKind02::FixedValueB': SLOT_UNKNOWN,
    'qf::FighterKind02::FixedValueC': SLOT_UNKNOWN,
    'qf::FighterKind02::FixedValueD': SLOT_UNKNOWN,
    'qf::FighterKind02::HandleFanSpecial': SLOT_UNKNOWN,
    'qf::FighterKind02::HandleSlam': SLOT_UNKNOWN,
    'qf::FighterKind03::TripleWindowOpen': IMAGE_SLOT,
    'qf::FighterKind30::FixedValueA': IMAGE_SLOT,
    'qf::FighterKind30::FixedValueB': IMAGE_SLOT,
    'qf::FighterKind30::ForwardToCommonHandlerF': IMAGE_SLOT,
    'qf::FighterKind47::FixedValueA': IMAGE_SLOT,
    'qf::FighterKind47::OptionStepValue': IMAGE_SLOT,
    'qf::HudPage::CheckAcceptButton': HUD_PAGE_SLOT,
    'qf::HudPage::CheckBackButton': HUD_PAGE_SLOT,
    'qf::HudPage::CheckCloseButton': HUD_PAGE_SLOT,
    'qf::HudPage::CheckLeaveButton': HUD_PAGE_SLOT,
    'qf::HudPage::DoNothing': HUD_PAGE_SLOT,
    'qf::FighterKind47::HandleChargeShot': IMAGE_COMMAND,
    'qf::FighterKind47::HandleFanShot': IMAGE_COMMAND,
    'qf::FighterKind47::HandleGiantBeam': IMAGE_COMMAND,
    'qf::FighterKind47::HandleHopBack': IMAGE_COMMAND,
    'qf::FighterKind47::HandlePillarStrike': IMAGE_COMMAND,
    'qf::FighterKind47::HandleStrikeSpark': IMAGE_COMMAND,
    'qf::FighterKind47::HandleSummon': IMAGE_COMMAND,
    'qf::FighterKind47::HandleSweepShot': IMAGE_COMMAND,
    'qf::LauncherObject07::RamAttack': IMAGE_COMMAND,
    'qf::LauncherObject07::RingShotAttack': IMAGE_COMMAND,
    'qf::FramedMenuWidget::ResetListAcceptAOnly': SLOT_UNKNOWN,
    'qf::JoinPanel::ClearSignInRequest': SLOT_UNKNOWN,
    'qf::JoinPanel::ResetPlayerPads': SLOT_UNKNOWN,
    'qf::ResetPanelFieldsAndActions': SLOT_UNKNOWN,
    'qf::ShowCursorAndForward': SLOT_UNKNOWN,
    'qf::UiTextBoxList::AddHidden': SLOT_UNKNOWN,
    'qf::GetFixedValueColumnWidth': CALLER_UNKNOWN,
    'qf::SessionPromptPanel::SelectSecondChoice': CALLER_UNKNOWN,
    'qf::AcceptCloses': TWO_CHOICE_IMAGE,
    'qf::AcceptUnlessChoiceOne': TWO_CHOICE_IMAGE,
    'qf::DebugPage::EnterWithRepeat': CLASS_UNKNOWN,
    'qf::FormatNarrowStringV': NO_CALLER,
    'qf::GetContextRecord10Value': NO_CALLER,
    'qf::GetRemoteGroupEntryName': NO_CALLER,
    'qf::GroupCallForActiveUser': NO_CALLER,
    'qf::IsContextRecord0Twelve': NO_CALLER,
    'qf::RemoteGroupEntryFlag3': NO_CALLER,
    'qf::SetClearColour': NO_CALLER,
    'qf::SetVec4DefaultAlt': NO_CALLER,
    'qf::SettingsListClamp': NO_CALLER,
    'qf::ShowFixedNoticeMessageBox': NO_CALLER,
    'qf::Hud::CloseMenuOnStart': USED_BY_UNREACHED,
    'qf::DrawLayerSortPaths': TESTS_ONLY,
    'qf::GuestWordVectorSize': TESTS_ONLY,
    'qf::SeekLiveFighter': SLOT_UNKNOWN,
    'qf::SetProfilerCounter': TESTS_ONLY,
    'qf::SetTickCountSource': TESTS_ONLY,
    'qf::TextObjectMeasure': TESTS_ONLY,
    'qf::sprite_ops::StopLooping': SLOT_UNKNOWN,
    'qf::FontGlyph': TESTS_AND_FUZZ,
    'qf::GameClassTables': TESTS_AND_BENCH,
    'qf::SetGameMainStepObserver': TESTS_AND_BENCH,
}

# lld's line for a dropped section: "removing unused section <file>:(<section>)".
REMOVED = re.compile(r"^removing unused section (?P<file>.+?):\((?P<section>[^()]*)\)$")
# A symbol of the game's namespace (functions, member functions, their templates).
GAME_SYMBOL = re.compile(r"^_ZN[KVRO]*2qf")
# The compiler's clones of a routine (its cold part, specialised copies) stand for the routine.
CLONE = re.compile(r"(?:\.(?:cold|isra|part|constprop|lto_priv|localalias)(?:\.\d+)?)+$")


def source_of(member):
    """The source below generated/default/ of an object path (".../qf_game.dir/ui/x.cpp.o")."""
    return re.sub(r"^.*?\.dir/", "", member)[:-len(".o")]


def demangle(symbols, cxxfilt):
    if not symbols:
        return {}
    out = subprocess.run([cxxfilt, "-p"], input="\n".join(symbols) + "\n", capture_output=True,
                         text=True, check=True).stdout.splitlines()
    names = {}
    for symbol, name in zip(symbols, out):
        at = name.find("qf::")
        names[symbol] = name[at:] if at > 0 else name  # a template's return type goes
    return names


def member_routines(path, data):
    """(symbol, bind, internal) of each routine an object defines in its code."""
    if data is None:
        with open(path, "rb") as f, mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ) as mapped:
            return member_routines(path, mapped)
    elf = program_reach.Elf(data)
    out = []
    for name, bind, kind, shndx, _, _ in elf.symbols():
        if kind not in (program_reach.STT_FUNC, program_reach.STT_GNU_IFUNC) or not 0 < shndx < len(elf.sections):
            continue
        if elf.sections[shndx][2] & program_reach.SHF_EXECINSTR:
            out.append((name, bind, bind == program_reach.STB_LOCAL))
    return out


def left_out(graph, live, archive, cxxfilt):
    """The routines of the game's archive that the program never reaches, as {name: source}:
    those of the members it links that nothing reached calls or names, and every routine of a
    member it does not link."""
    base = os.path.basename(archive)
    members = program_reach.read_archive(archive)
    loaded = {}  # source: file index in the graph
    for fi, name in enumerate(graph.names):
        m = program_reach.MEMBER.match(name)
        if m and os.path.basename(m.group("archive")) == base:
            loaded[source_of(m.group("member"))] = fi
    routines = {source_of(member): member_routines(path, data) for member, (path, data) in members.items()}
    local_symbols = {symbol for rows in routines.values() for symbol, _, internal in rows
                     if internal and not CLONE.search(symbol)}  # a global routine's cold part is local
    dead = []  # (source, symbol) of the linked routines not reached
    for source, fi in loaded.items():
        for node, symbols in graph.routines(fi):
            if not live[node]:
                dead.extend((source, CLONE.sub("", symbol)) for symbol in symbols)
    dead_symbols = {symbol for _, symbol in dead}
    weak_loaded = {symbol for source in loaded for symbol, bind, _ in routines.get(source, [])
                   if bind == program_reach.STB_WEAK and symbol not in dead_symbols}
    out = [(source, symbol) for source, symbol in dead if GAME_SYMBOL.match(symbol) and symbol not in local_symbols]
    for source, rows in routines.items():
        if source in loaded:
            continue
        for symbol, bind, internal in rows:
            if internal or not GAME_SYMBOL.match(symbol):
                continue
            if bind == program_reach.STB_WEAK and symbol in weak_loaded:
                continue  # a linked object's copy is kept
            out.append((source, CLONE.sub("", symbol)))
    names = demangle(sorted({symbol for _, symbol in out}), cxxfilt)
    return {names[symbol]: source for source, symbol in out}


def disagreements(graph, live, report_lines):
    """The sections the linker dropped in which the graph reaches something: the graph is finer
    than the linker's sections, never wider, so each is a fault of the graph."""
    out = []
    index = {name: fi for fi, name in enumerate(graph.names)}
    for line in report_lines:
        m = REMOVED.match(line)
        if not m or m.group("file") not in index:
            continue
        if any(live[n] for n in graph.section_nodes(index[m.group("file")], m.group("section"))):
            out.append(f"{m.group('file')}:({m.group('section')})")
    return out


# A small program, compiled as the program is, with one routine of each way to be reached and
# to be left out: the check runs on it first and fails if the graph gets one wrong.
PLANTED_PROGRAM = """
namespace qf {
int Target(int);
int ByPointer(int);
int Apply(int (*)(int), int);
int AtStart();
int Picked(int);
struct Shape {
  virtual ~Shape();
  virtual int Area() const;
};
}  // namespace qf
static int started = qf::AtStart();
// Reached through a call inside this file's one code section, which needs no relocation.
[[gnu::noinline]] static int Helper(int x) { return qf::Target(x) + 1; }
// Reached through its address taken inside the same section.
[[gnu::noinline]] static int Callback(int x) { return qf::ByPointer(x) * 3; }
namespace qf {
[[gnu::noinline]] int Run(int x) {
  Shape* shape = new Shape;
  int area = shape->Area();
  delete shape;
  switch (x) {  // a jump table
    case 0: x += Helper(x); break;
    case 1: x = Apply(Callback, x); break;
    case 2: x *= 7; break;
    case 3: x -= 11; break;
    case 4: x ^= 5; break;
    case 5: x += 13; break;
    case 6: x *= 17; break;
    default: x = Picked(x); break;
  }
  return x + area + started;
}
}  // namespace qf
namespace qf {
int Case0();
int Case1();
int Case2();
int Case3();
int Case4();
int Case5();
int Case6();
int Case7();
// A jump table's entries name their routine's own code, however far into the table.
[[gnu::noinline]] int Dispatch(int x) {
  switch (x) {
    case 0: return Case0();
    case 1: return Case1();
    case 2: return Case2();
    case 3: return Case3();
    case 4: return Case4();
    case 5: return Case5();
    case 6: return Case6();
    case 7: return Case7();
    default: return 0;
  }
}
int PlantedAfterTable(int x) { return x * 5 + 3; }
}  // namespace qf
int main(int argc, char**) { return qf::Run(argc) + qf::Dispatch(argc); }
"""
PLANTED_LIBRARY = """
namespace qf {
struct Shape {
  virtual ~Shape();
  virtual int Area() const;
};
struct Unmade {
  virtual ~Unmade();
  virtual int Area() const;
};
Shape::~Shape() = default;
int Shape::Area() const { return 4; }
Unmade::~Unmade() = default;
int Unmade::Area() const { return 5; }
int Target(int x) { return x + 2; }
int ByPointer(int x) { return x - 1; }
int Apply(int (*f)(int), int x) { return f(x); }
int AtStart() { return 6; }
int Planted(int x) { return x * 9; }
using Step = int (*)(int);
extern const Step kSteps[];
int Picked(int x) { return kSteps[x & 1](x); }
int Even(int x) { return x / 2; }
int Odd(int x) { return x * 3 + 1; }
const Step kSteps[] = {Even, Odd};
int Case0() { return 10; }
int Case1() { return 11; }
int Case2() { return 12; }
int Case3() { return 13; }
int Case4() { return 14; }
int Case5() { return 15; }
int Case6() { return 16; }
int Case7() { return 17; }
}  // namespace qf
"""
PLANTED_MEMBER = "namespace qf { int NotLinked(int x) { return x + 8; } }\n"
PLANTED_LEFT_OUT = {"qf::Planted", "qf::Unmade::Area", "qf::Unmade::~Unmade", "qf::NotLinked", "qf::PlantedAfterTable"}
PLANTED_REACHED = {"qf::Target", "qf::ByPointer", "qf::Apply", "qf::AtStart", "qf::Picked", "qf::Even",
                   "qf::Odd", "qf::Shape::Area", "qf::Shape::~Shape", "qf::Run", "qf::Dispatch"} | {
                       f"qf::Case{i}" for i in range(8)}


def check_planted(cxx, ar, objdump, cxxfilt):
    """The findings of the check on the planted program: every planted routine left out, every
    other one reached, and the linker's dropped sections kept by no reached node."""
    with tempfile.TemporaryDirectory() as folder:
        sources = {"program.cpp": PLANTED_PROGRAM, "library.cpp": PLANTED_LIBRARY, "member.cpp": PLANTED_MEMBER}
        for name, text in sources.items():
            with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                f.write(text)
            subprocess.run([cxx, "-std=c++20", "-O2", "-g", "-fPIC", "-c", name, "-o", name + ".o"], cwd=folder,
                           check=True)
        subprocess.run([ar, "qcT", "libplanted.a", "library.cpp.o", "member.cpp.o"], cwd=folder, check=True)
        link = subprocess.run([cxx, "-fuse-ld=lld", "-o", "planted", "program.cpp.o", "libplanted.a",
                               "-Wl,--gc-sections", "-Wl,--print-gc-sections", "-Wl,--trace"], cwd=folder,
                              capture_output=True, text=True, check=True)
        lines = (link.stdout + link.stderr).splitlines()
        graph = program_reach.ProgramGraph.from_trace(lines, folder, objdump, workers=1)
        live = graph.reach("_start", program_reach.dynamic_symbols(os.path.join(folder, "planted")))
        found = set(left_out(graph, live, os.path.join(folder, "libplanted.a"), cxxfilt))
        found |= {f"qf::Run ({section})" for section in disagreements(graph, live, lines)}
        program_index = graph.file_index("program.cpp.o")
        program_dead = set()
        for node, symbols in graph.routines(program_index):
            if not live[node]:
                program_dead.update(demangle(symbols, cxxfilt).values())
    found |= program_dead
    findings = [f"planted: {name} is reached, but nothing reached calls or names it"
                for name in sorted(PLANTED_LEFT_OUT - found)]
    findings += [f"planted: {name} is not reached, but the program calls or names it"
                 for name in sorted(found - PLANTED_LEFT_OUT)]
    return findings


# --- Routines named only by their guest address ---------------------------------------------------

# A routine's guest address as the sources declare it: QF_ROUTINE / QF_STATIC_ROUTINE /
# QF_STATIC_FORWARDER (address, type, name, ...), or `constexpr GuestAddr NameAddress = 0x...`.
ROUTINE_DECL = re.compile(
    rf"\bQF_(?:STATIC_)?(?:ROUTINE|FORWARDER)\(\s*(?P<address>0x[0-9A-Fa-f]+)\s*,[^,]*,\s*(?P<name>{IDENT})\b")
ADDRESS_DECL = re.compile(
    rf"\bconstexpr\s+(?:::)?(?:rex::)?GuestAddr\s+(?P<name>{IDENT})Address\s*=\s*(?P<address>0x[0-9A-Fa-f]+)")
# A declared class table: `ClassTable kFoo{ .name = "Foo", ... }` (its body as written).
TABLE_DECL = re.compile(r"\bClassTable\s+\w+\s*\{(?P<body>[^;]*?)\}\s*;", re.S)
TABLE_NAME = re.compile(r'\.name\s*=\s*"(?P<name>[^"]+)"')
TABLE_IMAGE = re.compile(r"\.image\s*=")
# A family's maker, `ClassTable Maker(const char* name, ...) { return {...}; }`, and a table it
# makes, `ClassTable kFoo = Maker("Foo", ...)`.
TABLE_MAKER = re.compile(r"\bClassTable\s+(?P<maker>\w+)\s*\([^)]*\)\s*\{\s*return\s*\{(?P<body>[^;]*?)\}\s*;", re.S)
TABLE_MADE = re.compile(r'\bClassTable\s+\w+\s*=\s*(?P<maker>\w+)(?:<[^;]*?>)?\(\s*"(?P<name>[^"]+)"')
# The adapter that turns a typed routine into a guest entry: rex::GuestEntry<&routine>.
ADAPTER = "_ZN3rex10GuestEntryIXadL"
ADDRESS_NAME = re.compile(rf"\b{IDENT}Address\b")
HEX_NUMBER = re.compile(r"\b0[xX][0-9A-Fa-f]+\b")
SOURCE_FOLDERS = ("generated", "src", "platform", "rex")


def nested_name(symbol):
    """The mangled scope and name of a routine (`_ZN2qf3Foo3BarE` of `_ZN2qf3Foo3BarEN3rex5GuestEj`),
    as an adapter's template argument spells it too; None for names this does not parse."""
    m = re.match(r"^_ZN[rVKO]*", symbol)
    if not m:
        return None
    i = m.end()
    while i < len(symbol) and symbol[i].isdigit():
        j = i
        while symbol[j].isdigit():
            j += 1
        i = j + int(symbol[i:j])
    if i >= len(symbol) or symbol[i] != "E":
        return None
    return "_ZN" + symbol[m.end():i + 1]


def tree_declarations(files):
    """From (path, text without comments, text as written): the addressed routines {qualified
    name: address}, the classes whose every declared table the program lays out, and the
    addresses the sources name besides the declarations and the function-table entries (address
    constants `NameAddress` and numbers)."""
    addressed, own_tables, image_tables, mentions = {}, set(), set(), set()
    makers, made = {}, []
    for path, stripped, text in files:
        spans = class_scopes(stripped)
        blanked = stripped
        for pattern in (ROUTINE_DECL, ADDRESS_DECL):
            for m in pattern.finditer(stripped):
                addressed.setdefault(qualified(spans, m.start(), m.group("name")), int(m.group("address"), 16))
                blanked = blanked[:m.start()] + " " * (m.end() - m.start()) + blanked[m.end():]
        # Function-table entries name every address; they are not a use.
        blanked = re.sub(r"\bQF_RAW_ENTRY\([^)]*\)", lambda e: " " * len(e.group(0)), blanked)
        mentions.update(m.group(0) for m in ADDRESS_NAME.finditer(blanked))
        mentions.update(f"0x{int(m.group(0), 16):X}" for m in HEX_NUMBER.finditer(blanked))
        for m in TABLE_DECL.finditer(text):
            name = TABLE_NAME.search(m.group("body"))
            if name:
                (image_tables if TABLE_IMAGE.search(m.group("body")) else own_tables).add(name.group("name"))
        for m in TABLE_MAKER.finditer(text):
            makers[m.group("maker")] = bool(TABLE_IMAGE.search(m.group("body")))
        made.extend((m.group("maker"), m.group("name")) for m in TABLE_MADE.finditer(text))
    for maker, name in made:
        # A maker that is not seen, or that names an image table, is the image's.
        (image_tables if makers.get(maker, True) else own_tables).add(name)
    return addressed, own_tables - image_tables, mentions


def named_by_address(mentions, name, address):
    """Whether a source names the routine's address: its `NameAddress` constant or the number."""
    return f"{name}Address" in mentions or f"0x{address:X}" in mentions


# The source side, planted: a class whose table the program lays out, whose row names one routine
# by address while the other's row was set to 0, and a class of the image.
PLANTED = [("planted.h", """
struct Kind {
  QF_STATIC_ROUTINE(0x82000100, uint32_t, Named, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82000200, uint32_t, Dropped, GuestAddr fighter);
  static void Raw(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr RawAddress = 0x82000300;
};
inline constexpr rex::SlotRow kKindSlots[] = {
    QF_SLOT_ADDRESS(257, Kind::NamedAddress),
    QF_SLOT_ADDRESS(258, 0),
};
inline constexpr rex::ClassTable kKindClass{.name = "Kind", .slots = 300, .rows = kKindSlots};
inline constexpr rex::ClassTable kImageKindClass{.name = "ImageKind", .image = 0x82001000};
inline constexpr auto kKindRoutines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(Kind::Named), QF_ROUTINE_ENTRY(Kind::Dropped),
    QF_RAW_ENTRY(Kind::RawAddress, Kind::Raw)});
""")]


def planted_findings():
    """What the source side gets wrong on the planted sources (nothing when it holds)."""
    addressed, own, mentions = tree_declarations((p, strip_comments(t), t) for p, t in PLANTED)
    wrong = []
    if addressed != {"Kind::Named": 0x82000100, "Kind::Dropped": 0x82000200, "Kind::Raw": 0x82000300}:
        wrong.append(f"planted: addressed routines {addressed}")
    if own != {"Kind"}:
        wrong.append(f"planted: classes laid out by the program {own}")
    for name, address, named in (("Named", 0x82000100, True), ("Dropped", 0x82000200, False),
                                 ("Raw", 0x82000300, False)):
        if named_by_address(mentions, name, address) != named:
            wrong.append(f"planted: {name} {'not ' if named else ''}seen as named by address")
    return wrong


def only_by_address(graph, live, archive, found, cxxfilt, files):
    """The routines of classes whose tables the program lays out, reached only through their
    function-table entries, that no table of the program and no source names: {name: source}. A
    candidate counts as reached when a reached routine or datum of the game, other than its own
    code and its guest-entry adapter, calls or names it or its adapter."""
    addressed, own_tables, mentions = tree_declarations(files)
    base = os.path.basename(archive)
    game = [fi for fi, name in enumerate(graph.names)
            if (m := program_reach.MEMBER.match(name)) and os.path.basename(m.group("archive")) == base]
    defined = {}  # symbol: (node, source)
    for fi in game:
        source = source_of(program_reach.MEMBER.match(graph.names[fi]).group("member"))
        for node, symbols in graph.routines(fi):
            for symbol in symbols:
                if GAME_SYMBOL.match(symbol) and not CLONE.search(symbol):
                    defined.setdefault(symbol, (node, source))
    names = demangle(sorted(defined), cxxfilt)
    candidates, by_key = {}, {}  # node: (name, source); nested name: node
    for symbol, (node, source) in defined.items():
        name = names[symbol]
        if name in found or not name.startswith("qf::") or not live[node]:
            continue
        short = name[len("qf::"):]
        scope, _, routine = short.rpartition("::")
        if short not in addressed or scope.rpartition("::")[2] not in own_tables:
            continue
        if named_by_address(mentions, routine, addressed[short]):
            continue
        key = nested_name(symbol)
        if key:
            candidates[node] = (name, source)
            by_key[key] = node
    if not candidates:
        return {}
    adapter_of = {}  # the adapter's node: the candidate's node
    for symbol, (node, _) in graph.symbols.items():
        if node is not None and symbol.startswith(ADAPTER):
            target = by_key.get(nested_name(symbol[len(ADAPTER):]))
            if target is not None:
                adapter_of[node] = target
    reached = set()
    for fi in game:
        offset = graph.offsets[fi]
        for source, target in graph.files[fi]["edges"]:
            s = offset + source
            if not live[s]:
                continue
            for t in [offset + target[1]] if target[0] == "n" else graph._targets(target):
                c = t if t in candidates else adapter_of.get(t)
                if c is not None and s != c and adapter_of.get(s) != c:
                    reached.add(c)
    return {name: source for node, (name, source) in candidates.items() if node not in reached}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--report", required=True, help="what the program's second link printed")
    parser.add_argument("--archive", required=True, help="the game's static library")
    parser.add_argument("--link-dir", help="the folder the link ran in (default: the report's folder's parent)")
    parser.add_argument("--program", help="the second link's program (default: qf_unreached_link beside the report)")
    parser.add_argument("--objdump", default="objdump", help="a disassembler with objdump's output (llvm-objdump is fastest)")
    parser.add_argument("--cxxfilt", default="c++filt")
    parser.add_argument("--cxx", help="the compiler the program was built with: the check first runs on a planted program")
    parser.add_argument("--ar", default="ar")
    parser.add_argument("--print", action="store_true", help="print today's rows of UNREACHED")
    args = parser.parse_args()
    program = args.program or os.path.join(os.path.dirname(os.path.abspath(args.report)), "qf_unreached_link")
    for path in (args.report, program):
        if not os.path.exists(path):
            print(f"{path}: missing; build the target qf_unreached_link first")
            return 1
    if args.cxx and not args.print:
        planted = check_planted(args.cxx, args.ar, args.objdump, args.cxxfilt)
        if planted:
            for finding in planted:
                print(finding)
            print(f"unreached routines: the check is wrong on the planted program ({len(planted)} finding(s))")
            return 1
    with open(args.report, encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    link_dir = args.link_dir or os.path.dirname(os.path.dirname(os.path.abspath(args.report)))
    graph = program_reach.ProgramGraph.from_trace(lines, link_dir, args.objdump)
    live = graph.reach("_start", program_reach.dynamic_symbols(program))
    wrong = disagreements(graph, live, lines)
    if wrong:
        for section in wrong[:20]:
            print(f"{section}: the linker drops this section but the call graph reaches into it")
        print(f"unreached routines: the call graph reaches into {len(wrong)} section(s) the linker drops")
        return 1
    found = left_out(graph, live, args.archive, args.cxxfilt)
    wrong = planted_findings()
    if wrong:
        print("\n".join(wrong))
        print(f"unreached routines: the check is wrong on the planted sources ({len(wrong)} finding(s))")
        return 1
    found.update(only_by_address(graph, live, args.archive, found, args.cxxfilt,
                                 commented_sources(SOURCE_FOLDERS, (".h", ".cpp"))))
    if args.print:
        names = {value: name for name, value in globals().items() if name.isupper() and isinstance(value, str)}
        for key in sorted(found, key=lambda k: (k not in UNREACHED, k)):
            reason = UNREACHED.get(key)
            print(f"    {key!r}: {names.get(reason, repr(reason)) if reason else '?'},")
        return 0
    findings = [f"{key} ({found[key]}): not reached by the program; call it where it belongs, bind it "
                "in its class's table, or list it with its reason" for key in sorted(found) if key not in UNREACHED]
    findings += [f"{key}: listed as unreached but the program reaches it (or it is gone)" for key in sorted(UNREACHED)
                 if key not in found]
    for finding in findings:
        print(finding)
    if findings:
        print(f"unreached routines: {len(findings)} finding(s)")
        return 1
    print(f"unreached routines: the {len(found)} routines of the game the program never reaches are listed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
