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

# The reasons, in the code's own words.
NO_PAGE_TABLE = (
    "nothing known builds the button configuration pages: the settings screen's page-building code "
    "is the game image's, and no table of the image names their routines")
SYNC_END_CALLER = ("its caller, the front-end scene that ends synchronised play, is not known: no built "
                   "scene ends it")
INSERT_BY_VALUE = ("no known caller: the draw lists' registration inserts with the value itself, not "
                   "through a word of guest memory")
CALLER_NOT_BUILT = "its caller, the stage's diagnostics operation, is not built"
ITEM_VECTOR_NOT_BUILT = "its callers, the item vector's erase and assignment, are not built"
PLAY_IMAGE_SLOT = "only the play image's tables name it"
BASE_PLACE = "an override placed at its base's place, whose slot is not known"
IMAGE_SLOT = "its slot is left to the game image: no table of the image names it"
IMAGE_COMMAND = ("the command that reaches it is a slot of its class's table left to the game image: no table "
                 "of the image names it")
SLOT_UNKNOWN = "its slot in its class's table is not known"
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
    'qf::QuadSpriteC::SetPoints': NO_CALLER,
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
    'qf::ListInsertBefore': INSERT_BY_VALUE,
    'qf::GamePlayScene::DrawDiagnostics': CALLER_NOT_BUILT,
    'qf::TextItemCopyRange': ITEM_VECTOR_NOT_BUILT,
    'qf::FighterKind02::ResetControlState': BASE_PLACE,
    'qf::FighterKind06::ResetControlState': BASE_PLACE,
    'qf::FighterKind47::FrameControl': PLAY_IMAGE_SLOT,
    'qf::FighterKind02::ConfigureSequences': BASE_PLACE,
    'qf::FighterKind03::ConfigureSequences': BASE_PLACE,
    'qf::FighterKind47::ConfigureSequences': BASE_PLACE,
    'qf::FighterKind47::ResetSequences': BASE_PLACE,
    'qf::AttackObject::EnterMode0': IMAGE_SLOT,
    'qf::AttackObject::EnterMode3': IMAGE_SLOT,
    'qf::FighterKind02::FixedValueA': IMAGE_SLOT,
    'qf::FighterKind02::FixedValueB': IMAGE_SLOT,
    'qf::FighterKind02::FixedValueC': IMAGE_SLOT,
    'qf::FighterKind02::FixedValueD': IMAGE_SLOT,
    'qf::FighterKind02::HandleFanSpecial': IMAGE_SLOT,
    'qf::FighterKind02::HandleSlam': IMAGE_SLOT,
    'qf::FighterKind03::TripleWindowOpen': IMAGE_SLOT,
    'qf::FighterKind30::FixedValueA': IMAGE_SLOT,
    'qf::FighterKind30::FixedValueB': IMAGE_SLOT,
    'qf::FighterKind30::ForwardToCommonHandlerF': IMAGE_SLOT,
    'qf::FighterKind47::FixedValueA': IMAGE_SLOT,
    'qf::FighterKind47::OptionStepValue': IMAGE_SLOT,
    'qf::HudPage::CheckAcceptButton': IMAGE_SLOT,
    'qf::HudPage::CheckBackButton': IMAGE_SLOT,
    'qf::HudPage::CheckCloseButton': IMAGE_SLOT,
    'qf::HudPage::CheckLeaveButton': IMAGE_SLOT,
    'qf::HudPage::DoNothing': IMAGE_SLOT,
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
    'qf::ResetPanelFieldsAndActions': SLOT_UNKNOWN,
    'qf::ShowCursorAndForward': SLOT_UNKNOWN,
    'qf::SlotImagePanel::BindKindImage': SLOT_UNKNOWN,
    'qf::UiTextBoxList::AddHidden': SLOT_UNKNOWN,
    'qf::GetFixedValueColumnWidth': CALLER_UNKNOWN,
    'qf::SessionPromptPanel::SelectSecondChoice': CALLER_UNKNOWN,
    'qf::AcceptCloses': CLASS_UNKNOWN,
    'qf::AcceptUnlessChoiceOne': CLASS_UNKNOWN,
    'qf::DebugPage::EnterWithRepeat': CLASS_UNKNOWN,
    'qf::FormatNarrowStringV': NO_CALLER,
    'qf::GetContextRecord10Value': NO_CALLER,
    'qf::GetRemoteGroupEntryName': NO_CALLER,
    'qf::GroupCallForActiveUser': NO_CALLER,
    'qf::IsContextRecord0Twelve': NO_CALLER,
    'qf::ListWidgetGetItemIdAt': NO_CALLER,
    'qf::RemoteGroupEntryFlag3': NO_CALLER,
    'qf::SetClearColour': NO_CALLER,
    'qf::SetVec4DefaultAlt': NO_CALLER,
    'qf::SettingsListClamp': NO_CALLER,
    'qf::ShowFixedNoticeMessageBox': NO_CALLER,
    'qf::XuidMemberSlot12IsOne': NO_CALLER,
    'qf::XuidMemberSlot14IsOne': NO_CALLER,
    'qf::Hud::CloseMenuOnStart': USED_BY_UNREACHED,
    'qf::DrawLayerSortPaths': TESTS_ONLY,
    'qf::GuestWordVectorSize': TESTS_ONLY,
    'qf::SeekLiveFighter': TESTS_ONLY,
    'qf::SetProfilerCounter': TESTS_ONLY,
    'qf::SetTickCountSource': TESTS_ONLY,
    'qf::TextObjectMeasure': TESTS_ONLY,
    'qf::sprite_ops::StopLooping': TESTS_ONLY,
    'qf::FontGlyph': TESTS_AND_FUZZ,
    'qf::GameClassTables': TESTS_AND_BENCH,
    'qf::SetGameMainStepObserver': TESTS_AND_BENCH,
    'qf::StoreMemberInput': BENCH_ONLY,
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
    for line in report_lines:
        m = REMOVED.match(line)
        if m:
            member = member_of(m.group("file"))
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
    return {names[symbol]: source for source, symbol in out}


def archive_symbols(nm, archive, link_dir):
    """(object path, kind, symbol) of every symbol the archive's members define, each path as the
    linker names a thin archive's member: relative to the folder the link runs in."""
    out = subprocess.run([nm, "--defined-only", "-A", os.path.relpath(archive, link_dir)], cwd=link_dir,
                         capture_output=True, text=True, check=True).stdout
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
    parser.add_argument("--print", action="store_true", help="print today's rows of UNREACHED")
    args = parser.parse_args()
    if not os.path.exists(args.report):
        print(f"{args.report}: missing; build the target qf_unreached_link first")
        return 1
    with open(args.report, encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    link_dir = args.link_dir or os.path.dirname(os.path.dirname(os.path.abspath(args.report)))
    found = left_out(lines, archive_symbols(args.nm, args.archive, link_dir), args.archive, args.cxxfilt)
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
