/*
 * Drives the rule sheet's input handler and checks the cursor, the saved record, the sounds and
 * the hand-over between the sheet and its sub-pages. Input plants a press on the view and runs one
 * handler step; where a sub-page is open, the tests set its closedByAccept or closedByBack flag by
 * hand and run the handler again, as if the page had been left. sheetSubState decides who is in
 * charge: 0 is the sheet, 1 a value list, 3 and 4 the kind pages. Presses and close flags stay set
 * until a test changes them, so the order of steps within a test matters.
 */
#include <string>
#include <vector>

#include "core/packs/text_lookup.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/hud/label_text.h"
#include "tests/ui/profile_dialog/profile_dialog_fixture.h"
#include "ui/menu_pages/command_tables.h"
#include "ui/profile_dialog/rule_sheet.h"
#include "ui/profile_dialog/rule_sheet_constants.h"

namespace qf::test {
namespace {

namespace rs = rule_sheet;
constexpr uint32_t kUp = 0x01, kDown = 0x02, kStickUp = 0x10;
// Move names start at id 500, apart from the low ids used for descriptions, so a name and a
// description cannot be mistaken for each other.
constexpr uint32_t kFirstNameId = 500;

class RuleSheetInputTest : public ProfileDialogTest {
 protected:
  // The text maps, the kind table and the records must be in place before a sheet is opened, since
  // opening and input look texts up in them.
  RuleSheetInputTest() {
    for (int16_t map : {3, 38, 42, 43, 44, 45, 46, 47, 48, 49}) PlantMap(0, map);
    for (int16_t map : {56, 59}) PlantMap(1, map);
    PlantMap(2, 1);
    PlantMap(6, 0);
    // Fetches the string pointer array of bank 6, whose entries are 4 bytes each. The loop gives
    // 40 ids recognisable texts, n500 to n539.
    GuestAddr strings = g().u32(kTextBankTable + kTextBankSize * 6);
    for (uint32_t id = kFirstNameId; id < kFirstNameId + 40; ++id) {
      std::string n = "n" + std::to_string(id);
      g().set_u32(strings + 4 * id, Wide(std::u16string(n.begin(), n.end())));
    }
    image().WideString(kLabelSeparator, u"+");
    // With an identity table the grid cell at cursor 44 + k holds kind k, so tests can write
    // Sheet(44 + 9) and then look at Entry(9).
    for (uint32_t id = 0; id < 47; ++id) image().U16(kKindIdTable + 2 * id, uint16_t(id));
    UseRecords(3);
    tables_ = rex::DataBlockAddress(g(), kSheetNeighbourTables);
  }
  // Plants entry `from` of direction `d`.
  void Link(SheetDirection d, int32_t from, int32_t to) {
    g().set_u16(SheetNeighbourEntry(tables_, d, from), uint16_t(int16_t(to)));
  }
  // A view on the sheet of table record 0, the cursor at `cursor`.
  GuestAddr Sheet(int32_t cursor) {
    GuestAddr view = OpenSheet(2, 0);
    Vw(view).sheetCursor = cursor;
    return view;
  }
  // The press is planted before the handler runs and is not taken back afterwards.
  uint32_t Input(GuestAddr view, uint32_t pressed) {
    Press(view, pressed);
    return ProfileDialog::HandleCursorInput(g(), view);
  }
  float Ease(GuestAddr view) {
    return g().f32(rex::AddrOf(view, &View::sheetHighlight) + kHighlightEase);
  }
  // Kind code `code`'s command table under `variant`: groups of the given move counts, move n
  // named kFirstNameId + n.
  void PlantMoves(int32_t code, bool variant, std::vector<int32_t> counts) {
    // The two variants of a kind have separate tables, so a test that uses both must plant both.
    GuestAddr entry = GetTextTableEntry8BC(g(), uint32_t(code), variant ? 1 : 0);
    // A group descriptor takes 8 bytes, a record pointer and a count. One spare element is
    // allocated here and for the records, so a count of 0 still yields a real block.
    GuestAddr groups = Alloc(8 * uint32_t(counts.size()) + 8, 4);
    // Numbering runs on across groups: counts {2, 3} give moves 0 and 1 to the first group and 2,
    // 3 and 4 to the second.
    uint32_t n = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
      GuestAddr records = Alloc(6 * uint32_t(counts[i]) + 6, 4);
      for (int32_t m = 0; m < counts[i]; ++m, ++n) {
        GuestAddr r = records + 6 * uint32_t(m);
        g().set_u8(r + 0, 0);
        g().set_u8(r + 1, 0);
        g().set_u8(r + 2, uint8_t(n));
        g().set_u16(r + 4, uint16_t(kFirstNameId + n));
      }
      image().Words(groups + 8 * uint32_t(i), {records, uint32_t(counts[i])});
    }
    image().Words(entry, {groups, uint32_t(counts.size())});
  }
  static std::u16string MoveName(uint32_t n) {
    std::string s = "n" + std::to_string(kFirstNameId + n);
    return std::u16string(s.begin(), s.end());
  }
  KindEntry& Entry(uint32_t kind) {
    return g().ref<KindEntry>(ProfileRecord::GetKindEntryById(g(), Record(0), kind));
  }
  GuestAddr tables_ = 0;
};

// --- the cursor --------------------------------------------------------------------------------

TEST_F(RuleSheetInputTest, AVerticalDirectionWinsAndDownWinsOverUpAndRightOverLeft) {
  Link(SheetDirection::kLeft, 5, 3);
  Link(SheetDirection::kRight, 5, 4);
  Link(SheetDirection::kUp, 5, 6);
  Link(SheetDirection::kDown, 5, 7);
  Link(SheetDirection::kGridUp, 50, 60);
  Link(SheetDirection::kGridDown, 50, 70);
  Link(SheetDirection::kRight, 50, 51);
  struct Case {
    uint32_t sourceMode, pressed;
    int32_t from, to;
  };
  // Examples: up with right from 5 ends on 6, since vertical wins; left with right ends on 4,
  // since right wins. In source mode 3 the vertical steps from 50 follow the grid links instead,
  // up to 60 and down to 70.
  const Case cases[] = {
      {1, kUp | kDown, 5, 7},   {1, kUp | kRight, 5, 6}, {1, kLeft | kRight, 5, 4},
      {1, kLeft, 5, 3},         {1, kStickUp, 5, 6},     {3, kUp, 50, 60},
      {3, kDown | kUp, 50, 70}, {3, kRight, 50, 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pressed 0x" << std::hex << c.pressed);
    GuestAddr view = Sheet(c.from);
    Vw(view).sourceMode = int32_t(c.sourceMode);
    // Starting from 0.5 makes the reset visible: a move has to bring the ease back to 0 so the
    // highlight eases in afresh.
    g().set_f32(rex::AddrOf(view, &View::sheetHighlight) + kHighlightEase, 0.5f);
    ClearSounds();
    EXPECT_EQ(Input(view, c.pressed), 1u);
    EXPECT_EQ(Vw(view).sheetCursor, c.to);
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{0});
    EXPECT_EQ(Ease(view), 0.0f);
  }
}

TEST_F(RuleSheetInputTest, TheStepPassesOverReservedAndHiddenIndexesAndACycleEnds) {
  // 0 -> 25 (reserved) -> 13 (hidden without the variant flag) -> 9.
  Link(SheetDirection::kRight, 0, 25);
  Link(SheetDirection::kRight, 25, 13);
  Link(SheetDirection::kRight, 13, 9);
  GuestAddr view = Sheet(0);
  Input(view, kRight);
  EXPECT_EQ(Vw(view).sheetCursor, 9);

  // In source mode 3 everything below the grid is passed over.
  Link(SheetDirection::kLeft, 44, 19);
  Link(SheetDirection::kLeft, 19, 88);
  Vw(view).sourceMode = kSourceCurrentRecord;
  Vw(view).sheetCursor = 44;
  Input(view, kLeft);
  EXPECT_EQ(Vw(view).sheetCursor, 88);

  // A table that cycles through refused indexes: the cursor stays, with one log line.
  Vw(view).sourceMode = 1;
  // From 4 the links go 20, 21, 20 and so on without reaching an allowed index, so the search
  // needs a bound to return at all.
  Link(SheetDirection::kRight, 4, 20);
  Link(SheetDirection::kRight, 20, 21);
  Link(SheetDirection::kRight, 21, 20);
  Vw(view).sheetCursor = 4;
  // A reset would turn 0.5 into 0 and an easing step would change it too, so finding it unchanged
  // rules out both.
  g().set_f32(rex::AddrOf(view, &View::sheetHighlight) + kHighlightEase, 0.5f);
  ClearSounds();
  logs().Clear();
  Input(view, kRight);
  EXPECT_EQ(Vw(view).sheetCursor, 4);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(Ease(view), 0.5f) << "no move: the ease neither resets nor runs";
  EXPECT_EQ(logs().Count("rule sheet cursor found no allowed index"), 1u);
}

TEST_F(RuleSheetInputTest, WithoutADirectionTheHighlightEasesIn) {
  GuestAddr view = Sheet(3);
  g().set_f32(rex::AddrOf(view, &View::sheetHighlight) + kHighlightEase, 0.5f);
  Input(view, 0);
  // One step multiplies the ease by the factor and adds the addend. The comparison is exact, so
  // the expected value uses the same single-precision multiply-add.
  EXPECT_EQ(Ease(view), rex::ppc::MulAddS(0.5f, rs::kEaseFactor, rs::kEaseAddend));
}

// --- toggles and refusals ----------------------------------------------------------------------

TEST_F(RuleSheetInputTest, ConfirmTogglesExactlyTheElementsBit) {
  // Bits do not follow cursor order, so they cannot be computed from the cursor: 5 maps to bit 7,
  // 6 to bit 6 and 12 to bit 5.
  const std::pair<int32_t, uint16_t> word_bits[] = {
      {4, 0x0010},  {5, 0x0080},  {6, 0x0040},  {7, 0x0100},  {8, 0x0001}, {9, 0x0002},
      {10, 0x0004}, {11, 0x0008}, {12, 0x0020}, {13, 0x0200}, {14, 0x0400}};
  for (auto [cursor, bit] : word_bits) {
    // The start value has some of the tested bits set and others clear, so both directions are
    // covered: cursor 4 turns 0x1234 into 0x1224, cursor 5 turns it into 0x12B4.
    R(0).flagWord = 0x1234;
    GuestAddr view = Sheet(cursor);
    ClearSounds();
    Input(view, kA);
    EXPECT_EQ(uint16_t(R(0).flagWord), uint16_t(0x1234 ^ bit)) << cursor;
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{338});
    EXPECT_EQ(Vw(view).sheetSubState, 0);
  }
  // Cursor 3 is checked apart because its bit lives in the flags byte and not in the flag word.
  GuestAddr view = Sheet(3);
  uint8_t flags = R(0).flags;
  Input(view, kA);
  EXPECT_EQ(R(0).flags, uint8_t(flags ^ 0x04));
}

TEST_F(RuleSheetInputTest, RefusedConfirmsAndPresetPagesChangeNothing) {
  // Option byte 3 while option byte 1 is 1.
  R(0).option1 = 1;
  GuestAddr view = Sheet(kSheetOption3);
  ClearSounds();
  Input(view, kA);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{339});
  EXPECT_EQ(Vw(view).sheetSubState, 0);

  // A locked kind: X and confirm refused.
  GameStateView(g()).flagWords[0] = ~(1u << 7);
  uint8_t before = Entry(7).flags;
  view = Sheet(44 + 7);
  ClearSounds();
  Input(view, kX | kA);
  // X and confirm are handled separately within one step, hence two refusal sounds for one press
  // of both.
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{339, 339}));
  EXPECT_EQ(Entry(7).flags, before);

  // A preset page: browsing only.
  view = Sheet(3);
  Vw(view).page = 0;
  // The whole work record is compared, so a change to any of its fields is caught, not just one to
  // the toggle under the cursor.
  std::vector<uint8_t> work = Bytes(rex::AddrOf(view, &View::workRecord));
  ClearSounds();
  Input(view, kX | kA);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(Bytes(rex::AddrOf(view, &View::workRecord)), work);
}

// --- the value lists ---------------------------------------------------------------------------

TEST_F(RuleSheetInputTest, ValueListsOpenWithTheirEntriesAndWriteTheChoiceBack) {
  image().U32(kWordTableB + 4 * 2, 125);
  GuestAddr view = Sheet(1);
  R(0).rate = 2;
  ClearSounds();
  Input(view, kA);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{69});
  EXPECT_EQ(Vw(view).sheetSubState, 1);
  EXPECT_EQ(Vw(view).sheetFocus, 0);
  GuestAddr list = rex::AddrOf(view, &View::valueListPage);
  auto items = Items(list);
  // Two leading rows, a title and a spacer, come before the seven values. Rate 2 is therefore row
  // 4, while selectedIndex counts values and stays 2.
  ASSERT_EQ(items.size(), 2u + 7u);
  EXPECT_EQ(items[0].text, Named(0, 38, 1));
  EXPECT_EQ(items[1].kind, kTextItemSpacer);
  EXPECT_EQ(items[4].text, u"x1.25");
  EXPECT_EQ(W(list).selectedIndex, 2);
  EXPECT_EQ(uint32_t(W(list).primaryText.layer), 12u) << "the sub-page draws over the sheet";
  EXPECT_EQ(uint32_t(W(list).panelQuad.header.layer), 12u);

  // Choosing 1 for option byte 1 also sets option byte 3.
  Vw(view).sheetCursor = 15;
  W(list).closedByAccept = 1;
  W(list).selectedIndex = 1;
  ClearSounds();
  ProfileDialog::HandleCursorInput(g(), view);
  EXPECT_EQ(R(0).option1, 1);
  EXPECT_EQ(R(0).option3, 1);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{69});
  EXPECT_EQ(Vw(view).sheetSubState, 0);
  EXPECT_EQ(Vw(view).sheetFocus, 1);

  // The slot-layout preset rewrites the slot bytes.
  Vw(view).sheetSubState = 1;
  Vw(view).sheetCursor = 16;
  W(list).selectedIndex = 3;
  ProfileDialog::HandleCursorInput(g(), view);
  EXPECT_EQ(R(0).groupMode, 3);
  EXPECT_EQ(R(0).groupPositions[5], 1);

  // Back keeps the record and gives the sheet the focus with the cursor where it was.
  Vw(view).sheetSubState = 1;
  W(list).closedByAccept = 0;
  W(list).closedByBack = 1;
  // Index 0 differs from the stored groupMode of 3, so a choice written by mistake would show up
  // in the byte comparison.
  W(list).selectedIndex = 0;
  std::vector<uint8_t> record = Bytes(Record(0));
  ClearSounds();
  ProfileDialog::HandleCursorInput(g(), view);
  EXPECT_EQ(Bytes(Record(0)), record);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{333});
  EXPECT_EQ(Vw(view).sheetCursor, 16);
}

TEST_F(RuleSheetInputTest, TheGameModeListOpensOnItsFirstEntryOutsideModeOne) {
  R(0).option0 = 1;
  // The record keeps option byte 0 at 1 throughout. Mode 1 opens on that saved value, while modes
  // 0 and 2 open on entry 0.
  for (auto [mode, selected] : {std::pair<uint8_t, int32_t>{1, 1}, {0, 0}, {2, 0}}) {
    GameStateView(g()).gameMode = mode;
    GuestAddr view = Sheet(18);
    Input(view, kA);
    EXPECT_EQ(W(rex::AddrOf(view, &View::valueListPage)).selectedIndex, selected) << int(mode);
  }
}

TEST_F(RuleSheetInputTest, TheNoticePageGivesTheSheetBackOnConfirmOrBack) {
  GuestAddr view = Sheet(3);
  GuestAddr notice = rex::AddrOf(view, &View::noticePage);
  for (bool confirm : {true, false}) {
    Vw(view).sheetSubState = kSheetNoticeOpen;
    Vw(view).sheetFocus = 0;
    // Focus and help line start switched off, so finding them at 1 later proves the handler
    // restored them.
    Vw(view).menu.helpLineVisible = 0;
    // Both flags are cleared on each pass; otherwise the accept flag of the first pass would also
    // close the page in the second.
    W(notice).closedByAccept = 0;
    W(notice).closedByBack = 0;
    ClearSounds();
    ProfileDialog::HandleCursorInput(g(), view);
    EXPECT_EQ(Vw(view).sheetSubState, kSheetNoticeOpen) << "nothing until the page is left";
    (confirm ? W(notice).closedByAccept : W(notice).closedByBack) = 1;
    ProfileDialog::HandleCursorInput(g(), view);
    EXPECT_EQ(Vw(view).sheetSubState, 0);
    EXPECT_EQ(Vw(view).sheetFocus, 1);
    EXPECT_EQ(Vw(view).menu.helpLineVisible, 1);
    // The sound list spans both handler calls, so a single entry also proves that the first call
    // was silent.
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{333});
  }
}

// --- the kind pages ----------------------------------------------------------------------------

TEST_F(RuleSheetInputTest, KindPagesHandOverFromTheSheetAndBack) {
  PlantMoves(9, false, {2, 3});
  GuestAddr view = Sheet(44 + 9);
  ClearSounds();
  Input(view, kX | kA);  // X and confirm together: toggled, then opened
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{338, 69}));
  EXPECT_EQ(Entry(9).flags & 1, 0) << "the enable bit was inverted";
  EXPECT_EQ(Vw(view).sheetSubState, 3);
  EXPECT_EQ(Vw(view).menu.helpLineVisible, 0);
  GuestAddr values = rex::AddrOf(view, &View::kindValuePage);
  GuestAddr moves = rex::AddrOf(view, &View::kindMovePage);
  // Both kind pages are given the kind as soon as the sheet hands over, although the move page
  // only takes over in sub-state 4.
  EXPECT_EQ(g().ref<KindValuePage>(values).kindId, 9u);
  EXPECT_EQ(g().ref<KindMovePage>(moves).kindId, 9u);
  for (GuestAddr page : {values, moves}) {
    EXPECT_EQ(uint32_t(W(page).primaryText.layer), 12u) << "the kind pages draw over the sheet";
    EXPECT_EQ(uint32_t(W(page).panelQuad.header.layer), 12u);
  }

  // The path runs 3 to 4 on accepting the value page, back to 3 on leaving the move page, and to 0
  // on leaving the value page. Focus and help line return only at the last step.
  ClearSounds();
  W(values).closedByAccept = 1;
  ProfileDialog::HandleCursorInput(g(), view);
  EXPECT_EQ(Vw(view).sheetSubState, 4);
  W(moves).closedByBack = 1;
  ProfileDialog::HandleCursorInput(g(), view);
  EXPECT_EQ(Vw(view).sheetSubState, 3);
  // The accept flag set earlier has to go before back is set, so that this step sees a single way
  // of leaving the page.
  W(values).closedByAccept = 0;
  W(values).closedByBack = 1;
  ProfileDialog::HandleCursorInput(g(), view);
  EXPECT_EQ(Vw(view).sheetSubState, 0);
  EXPECT_EQ(Vw(view).sheetFocus, 1);
  EXPECT_EQ(Vw(view).menu.helpLineVisible, 1);
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{69, 333, 333}));
}

TEST_F(RuleSheetInputTest, TheMovesRowIsGreyedByTheRecordsVariantAndMovesShowTheirMarks) {
  // The first variant lists moves, the second has an empty first group.
  PlantMoves(4, false, {2, 3});
  PlantMoves(4, true, {0, 1});
  // Only bit 0 of the first mask is set, so move 0 must carry the on mark and move 1 the off mark.
  Entry(4).halfwordA = 0x0001;
  for (bool variant : {false, true}) {
    SCOPED_TRACE(variant);
    R(0).flags = uint8_t(ProfileRecord::kInUse | (variant ? ProfileRecord::kCollidable : 0));
    GuestAddr view = Sheet(44 + 4);
    Input(view, kA);
    auto rows = Items(rex::AddrOf(view, &View::kindValuePage));
    // Seven rows in total, so index 6 is the last one, the row that leads to the moves. It is
    // greyed when the variant's first group is empty, even though the second group has a move.
    ASSERT_EQ(rows.size(), 2u + 3u + 1u + 1u);
    EXPECT_EQ(rows[6].kind, variant ? kTextItemGreyed : kTextItemSelectable);
    EXPECT_EQ(rows[2].help, Named(1, 56, 0));
    auto moves = Items(rex::AddrOf(view, &View::kindMovePage));
    if (!variant) {
      // Title, spacer, two moves, a spacer between the groups, three moves; none after the last.
      ASSERT_EQ(moves.size(), 2u + 2u + 1u + 3u);
      EXPECT_EQ(moves[2].text, std::u16string(rs::kMoveOnMark) + MoveName(0));
      EXPECT_EQ(moves[3].text, std::u16string(rs::kMoveOffMark) + MoveName(1));
      EXPECT_EQ(moves[4].kind, kTextItemSpacer);
      EXPECT_EQ(moves[7].kind, kTextItemSelectable);
      // The help line: name first, description last.
      EXPECT_EQ(moves[2].help.substr(0, MoveName(0).size()), MoveName(0));
      EXPECT_EQ(moves[2].help.substr(moves[2].help.size() - Named(6, 0, 0).size()), Named(6, 0, 0));
    }
  }
}

TEST_F(RuleSheetInputTest, AMoveToggleChangesOneBitOfOneMaskAndRewritesOneRow) {
  PlantMoves(6, false, {2, 3});
  GuestAddr view = Sheet(44 + 6);
  Input(view, kA);
  GuestAddr moves = rex::AddrOf(view, &View::kindMovePage);
  auto before = Items(moves);
  // selectedIndex counts moves, not rows. Move 3 sits in row 6, after the title, the spacer, two
  // moves and the group spacer, and owns mask bit 3: 0xFFFF becomes 0xFFF7.
  W(moves).selectedIndex = 3;
  Press(moves, kA);
  ClearSounds();
  EXPECT_EQ(KindMovePage::HandleInput(g(), moves), 1u);
  EXPECT_EQ(uint16_t(Entry(6).halfwordA), uint16_t(0xFFFF & ~0x0008));
  // The record's variant flag is clear, so the toggle belongs to halfwordA and the other mask must
  // keep its value.
  EXPECT_EQ(uint16_t(Entry(6).halfwordB), 0xFFFF);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{338});
  auto after = Items(moves);
  // The other rows are compared with their earlier texts, which catches a rewrite that lands one
  // row off, for example by forgetting the spacer.
  for (size_t i = 0; i < after.size(); ++i) {
    if (i == 6) {
      EXPECT_EQ(after[i].text, std::u16string(rs::kMoveOffMark) + MoveName(3));
    } else {
      EXPECT_EQ(after[i].text, before[i].text) << i;
    }
  }
  // The press planted above is still in place, so a second call toggles the same bit again and
  // restores the full mask.
  KindMovePage::HandleInput(g(), moves);
  EXPECT_EQ(uint16_t(Entry(6).halfwordA), 0xFFFF);

  // Rows 16 and above change nothing and still answer with the toggle sound.
  W(moves).selectedIndex = 20;
  ClearSounds();
  KindMovePage::HandleInput(g(), moves);
  EXPECT_EQ(uint16_t(Entry(6).halfwordA), 0xFFFF);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{338});

  // In source mode 3 nothing is read.
  Vw(view).sourceMode = kSourceCurrentRecord;
  ClearSounds();
  KindMovePage::HandleInput(g(), moves);
  EXPECT_TRUE(Sounds().empty());
}

}  // namespace
}  // namespace qf::test
