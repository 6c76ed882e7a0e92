#!/usr/bin/env python3
"""Every routine of generated/ that the program never reaches is listed below with its reason.

The build links the program's objects a second time, as the program links them, with one section
per routine and --gc-sections (cmake/QfUnreachedRoutines.cmake): the linker drops every routine that
nothing reached from the program's entry, its static initialisers and its function table (every
routine with a guest address) calls or names, and an archive member of the game that nothing needs
is not linked at all. The routines of the game's objects so left out are compared with UNREACHED: a
routine that is left out and not listed fails ("not reached by the program"), and so does a listed
routine that the program now reaches ("listed as unreached but the program reaches it").

    unreached_routines_test.py --report R --archive A [--print]

A routine with a guest address is kept by that link whatever calls it, since the function table
names it. Where no table of the image can name it, the check looks further: a routine of a class
whose every table the program lays out itself (`ClassTable` without `.image`), that nothing of the
game refers to but its function-table entry (read from the relocations of the game's objects, as
far as the link keeps them) and whose address no source names (a row by address, a call by
address), runs nowhere, and counts as left out too.

--print writes the routines left out today as rows of UNREACHED, each with its listed reason, the
new ones last with "?" for their reason. A routine is named as c++filt names it, without its
parameters. Routines of internal linkage (a source's own helpers) are not compared: their callers
decide whether they run, and a caller may have taken their code in, leaving the helper's own copy
unreached.
"""
import argparse
import os
import re
import subprocess
import sys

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
    'qf::FighterKind02::TriggerArmedFollowUps': SLOT_UNKNOWN,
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
    'qf::FighterKind02::TryFollowUps': IMAGE_SLOT,
    'qf::FighterKind02::TryLateFollowUp': IMAGE_SLOT,
    'qf::FighterKind03::TripleWindowOpen': IMAGE_SLOT,
    'qf::FighterKind03::TryFollowUps': IMAGE_SLOT,
    'qf::FighterKind03::TrySpecialFollowUps': IMAGE_SLOT,
    'qf::FighterKind30::FixedValueA': IMAGE_SLOT,
    'qf::FighterKind30::FixedValueB': IMAGE_SLOT,
    'qf::FighterKind30::ForwardToCommonHandlerF': IMAGE_SLOT,
    'qf::FighterKind30::TryFollowUps': IMAGE_SLOT,
    'qf::FighterKind47::FixedValueA': IMAGE_SLOT,
    'qf::FighterKind47::OptionStepValue': IMAGE_SLOT,
    'qf::FighterKind47::TryFollowUps': IMAGE_SLOT,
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
    'qf::DescriptionLineDraw': SLOT_UNKNOWN,
    'qf::FramedMenuWidget::ResetListAcceptAOnly': SLOT_UNKNOWN,
    'qf::JoinPanel::ClearSignInRequest': SLOT_UNKNOWN,
    'qf::JoinPanel::ResetPlayerPads': SLOT_UNKNOWN,
    'qf::MenuWidget::DrawEntries': SLOT_UNKNOWN,
    'qf::ResetPanelFieldsAndActions': SLOT_UNKNOWN,
    'qf::SessionSetupMenu::DrawHelpLine': SLOT_UNKNOWN,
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
    'qf::TryRecordFollowUp': USED_BY_UNREACHED,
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
# A routine's section: .text.<symbol>, or a part of it (.text.unlikely.<symbol>, ...).
TEXT_SECTION = re.compile(r"^\.text\.(?:(?:unlikely|hot|startup|exit)\.)?(?P<symbol>.+)$")
# A symbol of the game's namespace (functions, member functions, their templates).
GAME_SYMBOL = re.compile(r"^_ZN[KVRO]*2qf")
# The compiler's clones of a routine (its cold part, specialised copies) stand for the routine.
CLONE = re.compile(r"(?:\.(?:cold|isra|part|constprop|lto_priv|localalias)(?:\.\d+)?)+$")
# An archive member as the linker names it: <archive>(<path>/qf_game.dir/<source>.o).
MEMBER = re.compile(r"^(?P<archive>[^()]+)\((?P<member>[^()]+)\)$")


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


def left_out(report_lines, symbols, archive, cxxfilt):
    """The routines of the game's archive that the program's link leaves out, as {name: source}.

    `symbols` holds (object path, kind, symbol) of the archive's members. lld names a member
    <archive>(<member>); a member named by its own path is taken too."""
    base = os.path.basename(archive)
    members = {path for path, _, _ in symbols}

    def member_of(name):
        m = MEMBER.match(name)
        if m:
            return m.group("member") if os.path.basename(m.group("archive")) == base else None
        return name if name in members else None

    loaded, removed = set(), []  # sources linked; (source, symbol) of the routines dropped
    dropped = []  # (source, section) of every section dropped
    for line in report_lines:
        m = REMOVED.match(line)
        if m:
            member = member_of(m.group("file"))
            if member:
                dropped.append((source_of(member), m.group("section")))
            text = TEXT_SECTION.match(m.group("section"))
            if member and text:
                removed.append((source_of(member), CLONE.sub("", text.group("symbol"))))
            continue
        member = member_of(line.strip())
        if member:
            loaded.add(source_of(member))
    removed_symbols = {symbol for _, symbol in removed}
    local_symbols, weak_loaded = set(), set()
    for path, kind, symbol in symbols:
        if kind in "tw" and not CLONE.search(symbol):  # a global routine's cold part is local
            local_symbols.add(symbol)
        if source_of(path) in loaded and kind in "Ww" and symbol not in removed_symbols:
            weak_loaded.add(symbol)
    out = [(source, symbol) for source, symbol in removed
           if GAME_SYMBOL.match(symbol) and symbol not in local_symbols]
    for path, kind, symbol in symbols:
        source = source_of(path)
        if source in loaded or kind not in "TW" or not GAME_SYMBOL.match(symbol):
            continue
        symbol = CLONE.sub("", symbol)
        if kind == "W" and symbol in weak_loaded:
            continue  # a linked object's copy is kept
        out.append((source, symbol))
    names = demangle(sorted({symbol for _, symbol in out}), cxxfilt)
    return {names[symbol]: source for source, symbol in out}, Link(loaded, dropped)


class Link:
    """What the program's second link kept: the sources it linked and the sections it dropped."""

    def __init__(self, loaded, removed):
        self.loaded = loaded
        self.removed = {(source, section) for source, section in removed}
        self.removed_names = {section for _, section in removed}

    def keeps(self, source, section, shared):
        """Whether the link keeps `section` of `source`; a shared (COMDAT) section is one section
        whichever object's copy the link took."""
        if source not in self.loaded or (source, section) in self.removed:
            return False
        return not (shared and section in self.removed_names)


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
# Sections whose references are not calls: debug information, unwinding and exception tables.
NOT_CODE = re.compile(r"^\.(?:debug|eh_frame|gcc_except_table|note|comment)")
RELOCATIONS = re.compile(r"^Relocation section '\.rela(?P<section>\S+)'")
RELOCATION = re.compile(r"^[0-9a-f]+\s+[0-9a-f]+\s+\S+\s+[0-9a-f]+\s+(?P<symbol>[^\s+]+)")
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


def relocations(readelf, path, cwd):
    """{section: symbols its relocations name} of one object."""
    out = subprocess.run([readelf, "-rW", path], cwd=cwd, capture_output=True, text=True,
                         check=True).stdout
    refs, section = {}, None
    for line in out.splitlines():
        m = RELOCATIONS.match(line)
        if m:
            section = m.group("section")
            continue
        m = RELOCATION.match(line)
        if m and section is not None:
            refs.setdefault(section, set()).add(m.group("symbol"))
    return refs


def only_by_address(found, link, all_symbols, cxxfilt, readelf, link_dir, files):
    """The routines of classes whose tables the program lays out, kept by the link only for their
    function-table entries, that no table of the program and no source names: {name: source}."""
    addressed, own_tables, mentions = tree_declarations(files)
    defined = {}  # qualified name (without qf::) -> (object path, symbol)
    for path, kind, symbol in all_symbols:
        if kind == "T" and GAME_SYMBOL.match(symbol) and not CLONE.search(symbol):
            defined.setdefault(symbol, path)
    names = demangle(sorted(defined), cxxfilt)
    candidates = {}
    for symbol, path in defined.items():
        name = names[symbol]
        if name in found or not name.startswith("qf::"):
            continue
        short = name[len("qf::"):]
        scope, _, routine = short.rpartition("::")
        if short not in addressed or scope.rpartition("::")[2] not in own_tables:
            continue
        if named_by_address(mentions, routine, addressed[short]):
            continue
        key = nested_name(symbol)
        if key:
            candidates[name] = (path, symbol, key)
    if not candidates:
        return {}
    # Which objects refer to each candidate or to its adapter.
    by_symbol = {own: name for name, (_, own, _) in candidates.items()}
    by_key = {key: name for name, (_, _, key) in candidates.items()}

    def candidate_of(symbol):
        if symbol in by_symbol:
            return by_symbol[symbol]
        if symbol.startswith(ADAPTER):
            return by_key.get(nested_name(symbol[len(ADAPTER):]))
        return None

    referring, weak = {}, set()
    for path, kind, symbol in all_symbols:
        if kind in "WVu":
            weak.add(symbol)
        name = candidate_of(symbol)
        if name:
            referring.setdefault(name, set()).add(path)
    cache, out = {}, {}
    for name, (path, own, key) in candidates.items():
        reached = False
        for obj in sorted(referring.get(name, set()) | {path}):
            if obj not in cache:
                cache[obj] = relocations(readelf, obj, link_dir)
            for section, refs in cache[obj].items():
                if NOT_CODE.match(section) or own in section or ADAPTER in section:
                    continue
                if not any(candidate_of(r) == name for r in refs):
                    continue
                symbol_of = TEXT_SECTION.match(section) or re.match(r"^\.(?:data|rodata)[.\w]*?\.(?P<symbol>_Z.+)$", section)
                shared = bool(symbol_of) and symbol_of.group("symbol") in weak
                if link.keeps(source_of(obj), section, shared):
                    reached = True
                    break
            if reached:
                break
        if not reached:
            out[name] = source_of(path)
    return out


def archive_symbols(nm, archive, link_dir, undefined=False):
    """(object path, kind, symbol) of every symbol the archive's members define (and, with
    `undefined`, refer to), each path as the linker names a thin archive's member: relative to the
    folder the link runs in."""
    command = [nm, "-A", os.path.relpath(archive, link_dir)]
    if not undefined:
        command.insert(1, "--defined-only")
    out = subprocess.run(command, cwd=link_dir, capture_output=True, text=True, check=True).stdout
    rows = []
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 3:
            continue
        path = parts[0].rsplit(":", 2)[-2]  # <archive>:<member>:<address>
        rows.append((path, parts[-2], parts[-1]))
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--report", required=True, help="what the program's second link printed")
    parser.add_argument("--archive", required=True, help="the game's static library")
    parser.add_argument("--link-dir", help="the folder the link ran in (default: the report's folder's parent)")
    parser.add_argument("--nm", default="nm")
    parser.add_argument("--cxxfilt", default="c++filt")
    parser.add_argument("--readelf", default="readelf")
    parser.add_argument("--print", action="store_true", help="print today's rows of UNREACHED")
    args = parser.parse_args()
    if not os.path.exists(args.report):
        print(f"{args.report}: missing; build the target qf_unreached_link first")
        return 1
    with open(args.report, encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    link_dir = args.link_dir or os.path.dirname(os.path.dirname(os.path.abspath(args.report)))
    wrong = planted_findings()
    if wrong:
        print("\n".join(wrong))
        return 1
    symbols = archive_symbols(args.nm, args.archive, link_dir)
    found, link = left_out(lines, symbols, args.archive, args.cxxfilt)
    files = commented_sources(SOURCE_FOLDERS, (".h", ".cpp"))
    found.update(only_by_address(found, link, archive_symbols(args.nm, args.archive, link_dir, True),
                                 args.cxxfilt, args.readelf, link_dir, files))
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
