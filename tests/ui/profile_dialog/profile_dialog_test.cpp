/*
 * Drives the profile dialog without a running game: records are planted in the table, a view is
 * built, its page, cursor and purpose are written directly, and one handler is called with a
 * planted button press. Pages 0 and 1 list six presets each; from page 2 on, each page holds nine
 * table records. RefreshProfileList turns page and purpose into rows, so the tests call it after
 * changing either and before looking at the rows. Handlers return 1 while the view goes on and 0
 * once it is closing. Sounds add up until cleared, so an expected list covers every step since the
 * last clear.
 */
#include "ui/profile_dialog/profile_dialog.h"

#include <cstring>
#include <string>
#include <vector>

#include "rex/ppc/guest_ptr.h"
#include "tests/ui/profile_dialog/profile_dialog_fixture.h"

namespace qf::test {
namespace {

// --- set-up ------------------------------------------------------------------------------------

TEST_F(ProfileDialogTest, SetUpResetsTheFieldsAndRestoresTheOwnersSavedPage) {
  // Twenty records need three table pages, which with the two preset pages gives the page count of
  // 5 checked below.
  UseRecords(20);
  Settings& s = SettingsView(g());
  s.textEntryProfilePage = 3;
  s.textEntryProfileCursor = 4;
  s.profileSource = 2;
  s.profileIndex = 7;
  s.playerListProfilePage = 1;
  s.playerListProfileCursor = 200;  // past the page: the last entry
  struct Case {
    uint32_t mode;
    int32_t page, cursor;
  } cases[] = {{0, 3, 4}, {2, 2, 7}, {1, 1, 5}, {9, 1, 5}, {3, 0, 0}};
  // Mode 0 restores the text-entry pair and mode 2 the source and index pair. Modes 1 and 9 both
  // use the player list's pair, whose cursor 200 is cut to 5, the last of page 1's six presets.
  // Mode 3 ignores the saved values and starts at 0, 0.
  for (const Case& c : cases) {
    GuestAddr view = NewView(c.mode);
    const View& v = Vw(view);
    EXPECT_EQ(v.page, c.page) << c.mode;
    EXPECT_EQ(Cursor(view), c.cursor) << c.mode;
    EXPECT_EQ(v.pageCount, 5);
    // An unlisted mode such as 9 is stored as given, though it restores its page like mode 1.
    EXPECT_EQ(v.sourceMode, int32_t(c.mode));
    EXPECT_EQ(v.sheetFocus, 1);
    EXPECT_EQ(v.sheetSubState, 0);
    EXPECT_EQ(v.kindGridPage.owner, view);
    EXPECT_EQ(v.noticePage.owner, view);
    EXPECT_EQ(Bytes(rex::AddrOf(view, &View::workRecord)), Defaults());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(float(v.dimOverlay.header.colour[i]), 0.0f);
  }
  // A negative saved page (a damaged save) starts on page 0.
  s.textEntryProfilePage = -3;
  EXPECT_EQ(Vw(NewView(0)).page, 0);
}

// Cells are numbered along the rows, so cell i is in row i / 15 and column i % 15: cells 0 and 15
// share a column, and cell 44 ends the third row. Equal gaps between cells 14, 29 and 44 show that
// the row spacing is constant.
TEST_F(ProfileDialogTest, TheGridHasThreeRowsOfFifteen) {
  GuestAddr view = NewView();
  auto at = [&](uint32_t i) {
    return g().ref<DisplayObject>(rex::AddrOf(view, &View::gridCells) + i * View::kElementSize);
  };
  EXPECT_EQ(float(at(15).position.x), float(at(0).position.x));
  EXPECT_GT(float(at(15).position.y), float(at(14).position.y));
  EXPECT_EQ(float(at(44).position.x), float(at(14).position.x));
  EXPECT_EQ(float(at(44).position.y) - float(at(29).position.y),
            float(at(29).position.y) - float(at(14).position.y));
  EXPECT_EQ(at(44).base.layer, 11u);
  EXPECT_EQ(at(44).base.sortKey, -10);
}

// --- list pages --------------------------------------------------------------------------------

TEST_F(ProfileDialogTest, PageCountFollowsTheRecordsInUse) {
  // The count is 2 preset pages plus the records in use divided by nine, rounded up: 9 records
  // give 2 + 1 = 3, 10 give 2 + 2 = 4, and 90 give 2 + 10 = 12.
  struct Case {
    uint32_t used;
    int32_t pages;
  } cases[] = {{0, 2}, {9, 3}, {10, 4}, {90, 12}};
  for (const Case& c : cases) {
    UseRecords(c.used);
    EXPECT_EQ(Vw(NewView()).pageCount, c.pages) << c.used;
  }
}

// Row r of page p shows record 9 * (p - 2) + r. With ten records page 3 therefore has only record
// 9 in row 0, and the cursor left on row 5 is pulled back to 0, the one row that can be selected.
TEST_F(ProfileDialogTest, ATablePageEndsAtTheFirstFreeRecordAndFillsUpWithBlanks) {
  UseRecords(10);
  GuestAddr view = NewView();
  Vw(view).page = 3;
  SetCursor(view, 5);
  ProfileDialog::RefreshProfileList(g(), view);
  std::vector<int32_t> kinds(9, kTextItemBlank);
  kinds[0] = kTextItemSelectable;
  EXPECT_EQ(Kinds(view), kinds);
  EXPECT_EQ(Texts(view)[0], u"P9");
  EXPECT_EQ(Cursor(view), 0);
  EXPECT_EQ(Ids(view), std::vector<uint32_t>{0});

  // The last page of a full table holds records 81 to 89.
  UseRecords(90);
  Vw(view).page = 11;
  ProfileDialog::RefreshProfileList(g(), view);
  EXPECT_EQ(Texts(view)[0], u"P81");
  EXPECT_EQ(Texts(view)[8], u"P89");
}

// A preset page still has nine rows, but rows 6 to 8 are blank, so a cursor on 8 is pulled back to
// 5. Names and help texts come from a separate pair of maps for each page: 34 and 23 for page 0,
// 35 and 24 for page 1.
TEST_F(ProfileDialogTest, PresetPagesListSixPresetsOfTheirOwnTexts) {
  GuestAddr view = NewView();
  SetCursor(view, 8);
  ProfileDialog::RefreshProfileList(g(), view);
  std::vector<Item> items = Items(view);
  ASSERT_EQ(items.size(), 9u);
  EXPECT_EQ(items[5].text, Named(0, 34, 5));
  EXPECT_EQ(items[5].help, Named(1, 23, 5));
  EXPECT_EQ(items[6].kind, kTextItemBlank);
  EXPECT_EQ(Cursor(view), 5);
  EXPECT_EQ(items[0].r, 0.5f);
  EXPECT_EQ(items[0].b, 1.0f);
  Vw(view).page = 1;
  ProfileDialog::RefreshProfileList(g(), view);
  EXPECT_EQ(Items(view)[0].text, Named(0, 35, 0));
  EXPECT_EQ(Items(view)[0].help, Named(1, 24, 0));
}

// These purposes work on table records, so their pages start at 2. With an empty table there is no
// such page: the view rests on page 1, and a shoulder press neither moves it nor makes a sound.
// Once records exist, the next refresh moves it to page 2.
TEST_F(ProfileDialogTest, TablePurposesStayOnTablePagesAndEmptyTablesShowAPresetPage) {
  for (int32_t purpose : {2, 3, 4}) {
    UseRecords(0);
    GuestAddr view = NewView();
    Vw(view).purpose = purpose;
    ProfileDialog::RefreshProfileList(g(), view);
    EXPECT_EQ(Vw(view).page, 1);
    Press(view, kRB);
    ProfileDialog::HandlePageFlip(g(), view);
    EXPECT_EQ(Vw(view).page, 1);
    EXPECT_TRUE(Sounds().empty());
    UseRecords(3);
    ProfileDialog::RefreshProfileList(g(), view);
    EXPECT_EQ(Vw(view).page, 2) << purpose;
  }
}

TEST_F(ProfileDialogTest, ShouldersFlipAndWrapWithinThePurposesPages) {
  UseRecords(20);  // pages 0 to 4
  // Purpose 0 wraps over pages 0 to 4 and purpose 2 only over 2 to 4, so the right shoulder on
  // page 4 leads to 0 or to 2. With both shoulders pressed the right one wins: page 2 goes to 3.
  struct Case {
    int32_t purpose, from;
    uint32_t pressed;
    int32_t to;
  } cases[] = {{0, 4, kRB, 0}, {0, 0, kLB, 4},       {2, 4, kRB, 2}, {2, 2, kLB, 4},
               {0, 1, kRB, 2}, {0, 2, kLB | kRB, 3}, {2, 3, kLB, 2}};
  for (const Case& c : cases) {
    GuestAddr view = NewView();
    Vw(view).purpose = c.purpose;
    Vw(view).page = c.from;
    ProfileDialog::RefreshProfileList(g(), view);
    // The sounds of the previous case would otherwise be counted in this one.
    ClearSounds();
    Press(view, c.pressed);
    ProfileDialog::HandlePageFlip(g(), view);
    EXPECT_EQ(Vw(view).page, c.to) << c.purpose << " " << c.from;
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{0});
    EXPECT_EQ(Items(view).size(), 9u);
  }
}

TEST_F(ProfileDialogTest, PickingPurposeGreysRecordsThatEnableNoUnlockedCharacter) {
  UseRecords(3);
  // Record 1 stays in use but enables no kind, so picking greys its row. The rule sheet, where a
  // record's kinds can be changed, keeps the same row selectable.
  DisableAllKinds(1);
  GuestAddr view = NewView();
  Vw(view).page = 2;
  ProfileDialog::RefreshProfileList(g(), view);
  EXPECT_EQ(Kinds(view)[1], kTextItemGreyed);
  Vw(view).purpose = kProfileRuleSheet;
  ProfileDialog::RefreshProfileList(g(), view);
  EXPECT_EQ(Kinds(view)[1], kTextItemSelectable);
}

// --- record access -----------------------------------------------------------------------------

TEST_F(ProfileDialogTest, PageAndCursorDesignateAPresetOrATableRecord) {
  UseRecords(90);
  GuestAddr view = NewView();
  GuestAddr copy = Alloc(sizeof(ProfileRecord));
  // A preset's number is 6 * page + cursor, so page 1, cursor 5 is preset 11. A table index is 9 *
  // (page - 2) + cursor, so page 11, cursor 8 is 89. Page 12, cursor 9 on page 11 (index 90) and
  // cursor 7 on a preset page all fall outside and give the default record.
  struct Case {
    int32_t page, cursor;
    int32_t preset;  // -1: table record `index`, -2: the default record
    int32_t index;
  } cases[] = {{0, 0, 0, -1},   {1, 5, 11, -1},  {11, 8, -1, 89}, {2, 0, -1, 0},
               {12, 0, -2, -1}, {11, 9, -2, -1}, {0, 7, -2, -1}};
  for (const Case& c : cases) {
    Vw(view).page = c.page;
    SetCursor(view, c.cursor);
    CopyProfileRecordForPage(g(), view, copy);
    GuestAddr p = GetProfileRecordForPage(g(), view);
    EXPECT_EQ(GetProfileIndexForPage(g(), view), c.index) << c.page << " " << c.cursor;
    if (c.preset >= 0) {
      EXPECT_EQ(Bytes(copy), Preset(uint32_t(c.preset)));
      // A preset is handed out as a copy in the view's work record, so writing through this
      // pointer does not touch the table.
      EXPECT_EQ(p, rex::AddrOf(view, &View::workRecord));
    } else if (c.preset == -2) {
      EXPECT_EQ(Bytes(copy), Defaults());
      EXPECT_EQ(p, rex::AddrOf(view, &View::workRecord));  // edits reach no record
    } else {
      // For a table row the pointer leads into the table itself, so writes through it change the
      // stored record at once.
      EXPECT_EQ(p, Record(uint32_t(c.index)));
      EXPECT_EQ(Bytes(copy), Bytes(p));
    }
  }
  // A second pointer to a preset discards the edits made through the first.
  Vw(view).page = 1;
  SetCursor(view, 5);
  // The exclusive or is sure to change the byte whatever the preset holds, so the comparison below
  // shows that the next call fills the work record anew.
  g().ref<ProfileRecord>(GetProfileRecordForPage(g(), view)).option0 ^= 0x55;
  EXPECT_EQ(Bytes(GetProfileRecordForPage(g(), view)), Preset(11));
}

// Page 2, cursor 4 would name table record 4, but in source mode 3 page and cursor do not count:
// game mode 3 uses the profile in the game state, game mode 1 the record at the start of the
// shared flow data.
TEST_F(ProfileDialogTest, SourceModeThreeTakesTheCurrentRecordByGameMode) {
  UseRecords(9);
  GuestAddr view = NewView(3);
  Vw(view).page = 2;
  SetCursor(view, 4);
  GameStateView(g()).gameMode = 3;
  EXPECT_EQ(GetProfileRecordForPage(g(), view),
            rex::AddrOf(GetGameState(g()), &GameState::profile));
  GameStateView(g()).gameMode = 1;
  EXPECT_EQ(GetProfileRecordForPage(g(), view), GetSystemFlowShared(g()));
}

// The newest record is the last one in use, n - 1, found on page 2 + (n - 1) / 9 at cursor (n - 1)
// % 9: for 10 records that is page 3, cursor 0. An empty table gives page 1, cursor 0. The forced
// flag is set each time, and it lets the next rule sheet confirm act without a press.
TEST_F(ProfileDialogTest, SelectingTheNewestProfile) {
  struct Case {
    uint32_t used;
    int32_t pages, page, cursor;
  } cases[] = {{90, 12, 11, 8}, {10, 4, 3, 0}, {9, 3, 2, 8}, {1, 3, 2, 0}, {0, 2, 1, 0}};
  for (const Case& c : cases) {
    UseRecords(c.used);
    GuestAddr view = NewView();
    SelectProfileBeforeFirstFree(g(), view);
    EXPECT_EQ(Vw(view).pageCount, c.pages) << c.used;
    EXPECT_EQ(Vw(view).page, c.page) << c.used;
    EXPECT_EQ(Cursor(view), c.cursor) << c.used;
    EXPECT_EQ(Vw(view).forcedClose, 1);
  }
}

TEST_F(ProfileDialogTest, SheetCursorAllowedByIndexAndRecordFlag) {
  UseRecords(2);
  // Or-ed in so that the in-use bit stays set beside the new flag.
  R(1).flags |= ProfileRecord::kCollidable;
  GuestAddr view = NewView();
  Vw(view).page = 2;
  // The record's flag decides between sheet rows: the plain record 0 allows 12 and refuses 13, 14,
  // 20 and 43, while the flagged record 1 refuses 12 and allows 13 and 19. Row 44, where the kinds
  // begin, is open on the plain record.
  struct Case {
    int32_t cursor, sheet;
    uint32_t allowed;
  } cases[] = {{0, 13, 0}, {0, 14, 0}, {0, 12, 1}, {0, 20, 0}, {0, 43, 0},
               {0, 44, 1}, {1, 12, 0}, {1, 13, 1}, {1, 19, 1}};
  for (const Case& c : cases) {
    SetCursor(view, c.cursor);
    Vw(view).sheetCursor = c.sheet;
    EXPECT_EQ(IsSheetCursorAllowedForRecord(g(), view), c.allowed) << c.cursor << " " << c.sheet;
  }
  Vw(view).sourceMode = 3;
  Vw(view).sheetCursor = 12;
  EXPECT_EQ(IsSheetCursorAllowedForRecord(g(), view), 0u);
}

// The arguments after the entry are the bit, its new value and the halfword, 0 for A and 1 for B.
// Bit 32 needs care in host code: C++ leaves a 32-bit shift by 32 undefined, and if it acted as a
// shift by 0 it would hit bit 0 and give 0x0009 and 0xFFF6 instead of the values expected here.
TEST_F(ProfileDialogTest, KindEntryFlagBits) {
  GuestAddr e = Alloc(sizeof(KindEntry));
  auto& k = g().ref<KindEntry>(e);
  k.halfwordA = 0;
  k.halfwordB = 0xFFFF;
  SetKindEntryFlagBit(g(), e, 3, 1, 0);
  SetKindEntryFlagBit(g(), e, 16, 1, 0);  // past the word: nothing
  SetKindEntryFlagBit(g(), e, 32, 1, 0);  // bit 5 set: nothing
  EXPECT_EQ(uint16_t(k.halfwordA), 0x0008);
  SetKindEntryFlagBit(g(), e, 3, 0, 1);
  SetKindEntryFlagBit(g(), e, 32, 0, 1);
  EXPECT_EQ(uint16_t(k.halfwordB), 0xFFF7);
}

// --- confirm and back --------------------------------------------------------------------------

TEST_F(ProfileDialogTest, RuleSheetConfirmOpensTheSheetOrClosesOnX) {
  UseRecords(5);
  GuestAddr view = NewView();
  Vw(view).purpose = kProfileRuleSheet;
  ProfileDialog::RefreshProfileList(g(), view);
  SetCursor(view, 2);
  Vw(view).sheetCursor = 13;  // not allowed on a plain record
  Press(view, kA);
  EXPECT_EQ(ProfileDialog::HandleConfirm(g(), view), 1u);
  // On the rule sheet this flag means that the sheet is open, not that the view is closing; the
  // return value 1 says the view goes on.
  EXPECT_EQ(W(view).closedByAccept, 1);
  // A cursor left on a row the chosen record does not allow goes back to the first row.
  EXPECT_EQ(Vw(view).sheetCursor, 0);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{69});
  // While the sheet is open only the chosen record's row stays selectable.
  EXPECT_EQ(Kinds(view)[2], kTextItemSelectable);
  EXPECT_EQ(Kinds(view)[0], kTextItemGreyed);
  EXPECT_EQ(Kinds(view)[4], kTextItemGreyed);

  // Forced: no press and no sound; X is ignored.
  GuestAddr forced = NewView();
  Vw(forced).purpose = kProfileRuleSheet;
  Vw(forced).forcedClose = 1;
  ClearSounds();
  Press(forced, kX);
  EXPECT_EQ(ProfileDialog::HandleConfirm(g(), forced), 1u);
  EXPECT_EQ(W(forced).closedByAccept, 1);
  // The forced flag is used up by one confirm, so the following one needs a real press again.
  EXPECT_EQ(Vw(forced).forcedClose, 0);
  EXPECT_EQ(Vw(forced).closedByX, 0);
  EXPECT_TRUE(Sounds().empty());

  GuestAddr closed = NewView();
  Vw(closed).purpose = kProfileRuleSheet;
  Press(closed, kX);
  EXPECT_EQ(ProfileDialog::HandleConfirm(g(), closed), 0u);
  EXPECT_EQ(Vw(closed).closedByX, 1);
  EXPECT_EQ(W(closed).state.pending, uint32_t(kWidgetClosing));
}

// Back leaves the sheet only if the record enables at least one unlocked kind. Otherwise the sheet
// stays open, focus goes to the notice page and sound 339 replaces 333.
TEST_F(ProfileDialogTest, BackLeavesTheSheetOrShowsTheNotice) {
  UseRecords(5);
  GuestAddr view = OpenSheet(2, 1);
  Press(view, kB);
  EXPECT_EQ(ProfileDialog::HandleBack(g(), view), 1u);
  EXPECT_EQ(W(view).closedByAccept, 0);
  EXPECT_EQ(Kinds(view)[0], kTextItemSelectable);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{333});

  DisableAllKinds(3);
  GuestAddr locked = OpenSheet(2, 3);
  GuestAddr notice = rex::AddrOf(locked, &View::noticePage);
  // Put in before the back press, since the handler opens the notice through its table; the fake
  // counts the call in place of the real open step.
  GuestAddr open = FakeSlot(notice, Widget::kSlotOpen);
  Press(locked, kB);
  EXPECT_EQ(ProfileDialog::HandleBack(g(), locked), 1u);
  EXPECT_EQ(W(locked).closedByAccept, 1);
  EXPECT_EQ(Vw(locked).sheetSubState, 5);
  EXPECT_EQ(Vw(locked).sheetFocus, 0);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{339});
  EXPECT_EQ(Calls(open), 1u);
  std::vector<Item> lines = Items(notice);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, Named(4, 9, 0));
  EXPECT_EQ(lines[1].kind, kTextItemSpacer);
  // Only the end of the line is compared, so whatever precedes the named text is left open.
  EXPECT_EQ(lines[2].text.substr(lines[2].text.size() - Named(4, 12, 0).size()), Named(4, 12, 0));

  // With no unlocked kind that could be enabled the sheet would never let go: it closes.
  GameStateView(g()).flagWords[0] = 0;
  GameStateView(g()).flagWords[1] = 0;
  GuestAddr lock = OpenSheet(2, 3);
  Press(lock, kB);
  EXPECT_EQ(ProfileDialog::HandleBack(g(), lock), 1u);
  EXPECT_EQ(W(lock).closedByAccept, 0);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{333});
}

// Twelve records fill page 2 (0 to 8) and part of page 3 (9 to 11). The first confirm only marks
// record 2; the second, on page 3, row 0, swaps it with record 9.
TEST_F(ProfileDialogTest, ExchangeSwapsTwoTableRecordsWhole) {
  UseRecords(12);
  GuestAddr view = NewView();
  Vw(view).purpose = kProfileExchange;
  ProfileDialog::RefreshProfileList(g(), view);
  // Both records are copied before the swap and compared byte for byte, so names and flags must
  // move along with the rules.
  std::vector<uint8_t> two = Bytes(Record(2)), nine = Bytes(Record(9));
  SetCursor(view, 2);
  Press(view, kA);
  ProfileDialog::HandleConfirm(g(), view);
  EXPECT_EQ(Kinds(view)[2], kTextItemGreyed);
  // The mark survives flipping away and back.
  Press(view, kRB);
  ProfileDialog::HandlePageFlip(g(), view);
  Press(view, kLB);
  ProfileDialog::HandlePageFlip(g(), view);
  EXPECT_EQ(Kinds(view)[2], kTextItemGreyed);
  Press(view, kRB);
  ProfileDialog::HandlePageFlip(g(), view);
  SetCursor(view, 0);
  Press(view, kA);
  ProfileDialog::HandleConfirm(g(), view);
  EXPECT_EQ(Bytes(Record(2)), nine);
  EXPECT_EQ(Bytes(Record(9)), two);
  EXPECT_EQ(Vw(view).firstPickPending, 0);
  // One sound for the first pick, one for each of the three flips and one for the swap.
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{69, 0, 0, 0, 1}));
}

TEST_F(ProfileDialogTest, ExchangeRefusesRowsThatAreNoTableRecord) {
  UseRecords(0);  // a preset page even in purpose 4
  GuestAddr view = NewView();
  Vw(view).purpose = kProfileExchange;
  ProfileDialog::RefreshProfileList(g(), view);
  std::vector<uint8_t> table(g().host(Table()), g().host(Table()) + sizeof(ProfileTable));
  Press(view, kA);
  EXPECT_EQ(ProfileDialog::HandleConfirm(g(), view), 1u);
  EXPECT_EQ(Vw(view).firstPickPending, 0);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{339});

  // A first pick left on a damaged page: the second confirm changes nothing.
  UseRecords(4);
  // The refresh moves the view to page 2, where the current row is a real record, so only the
  // stored first pick can be the reason for the refusal.
  ProfileDialog::RefreshProfileList(g(), view);
  Vw(view).firstPickPending = 1;
  // Page 40 would mean record 9 * 38 = 342 or later, far past the table's 90, so a first pick has
  // to be checked again when it is used.
  Vw(view).firstPickPage = 40;
  // Taken again because filling the table changed it since the first copy.
  table.assign(g().host(Table()), g().host(Table()) + sizeof(ProfileTable));
  ClearSounds();
  EXPECT_EQ(ProfileDialog::HandleConfirm(g(), view), 1u);
  EXPECT_EQ(std::vector<uint8_t>(g().host(Table()), g().host(Table()) + sizeof(ProfileTable)),
            table);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{339});
}

// The press stays planted for both calls. The first drops the pick and keeps the view open; the
// second finds none pending and closes it. Together they add a single sound to that of the pick.
TEST_F(ProfileDialogTest, ExchangeBackDropsThePickThenCloses) {
  UseRecords(4);
  GuestAddr view = NewView();
  Vw(view).purpose = kProfileExchange;
  ProfileDialog::RefreshProfileList(g(), view);
  Press(view, kA);
  ProfileDialog::HandleConfirm(g(), view);
  Press(view, kB);
  EXPECT_EQ(ProfileDialog::HandleBack(g(), view), 1u);
  EXPECT_EQ(Vw(view).firstPickPending, 0);
  EXPECT_EQ(Kinds(view)[0], kTextItemSelectable);
  EXPECT_EQ(W(view).closedByBack, 0);
  EXPECT_EQ(ProfileDialog::HandleBack(g(), view), 0u);
  EXPECT_EQ(W(view).closedByBack, 1);
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{69, 333}));
}

TEST_F(ProfileDialogTest, PlainPickConfirmClosesTheView) {
  GuestAddr view = NewView();
  Press(view, kA);
  EXPECT_EQ(ProfileDialog::HandleConfirm(g(), view), 0u);
  EXPECT_EQ(W(view).closedByAccept, 1);
  EXPECT_EQ(W(view).state.pending, uint32_t(kWidgetClosing));

  // Pick and stay: the first confirm disables the input and greys the other rows.
  GuestAddr stay = NewView();
  UseRecords(3);
  Vw(stay).purpose = kProfilePickAndStay;
  // The table was filled after this view was built, so its rows have to be rebuilt before one is
  // picked.
  ProfileDialog::RefreshProfileList(g(), stay);
  SetCursor(stay, 1);
  Press(stay, kA);
  EXPECT_EQ(ProfileDialog::HandleConfirm(g(), stay), 1u);
  EXPECT_EQ(W(stay).inputEnabled, 0);
  // The picked row 1 stays selectable (1), rows 0 and 2 are greyed (2) and the six rows without a
  // record are blank (4).
  EXPECT_EQ(Kinds(stay), (std::vector<int32_t>{2, 1, 2, 4, 4, 4, 4, 4, 4}));
}

// --- frame steps and the value page ------------------------------------------------------------

TEST_F(ProfileDialogTest, UpdateAndDrawCarryTheMemberPagesInOrder) {
  // The member pages are listed in the order expected of both steps. Comparing whole lists also
  // catches a page that is skipped or carried twice.
  GuestAddr view = NewView();
  std::vector<GuestAddr> updated, drawn;
  std::vector<GuestAddr> pages;
  for (size_t at :
       {offsetof(View, valueListPage), offsetof(View, kindGridPage), offsetof(View, kindValuePage),
        offsetof(View, kindMovePage), offsetof(View, noticePage)}) {
    pages.push_back(view + uint32_t(at));
  }
  for (GuestAddr p : pages) FakeSlot(p, Widget::kSlotUpdate, &updated);
  ProfileDialog::Update(g(), view);
  EXPECT_EQ(updated, pages);
  // This copies the table already holding the update fake and replaces only the draw slot.
  for (GuestAddr p : pages) FakeSlot(p, Widget::kSlotDraw, &drawn);
  ProfileDialog::Draw(g(), view);
  EXPECT_EQ(drawn, pages);
}

TEST_F(ProfileDialogTest, ResetSheetStateInSourceModeThreeGoesStraightToTheGrid) {
  GuestAddr view = NewView(3);
  Vw(view).closedByX = 1;
  Vw(view).sheetSubState = 4;
  ProfileDialog::ResetSheetState(g(), view);
  // Row 44 is the first of the kinds, and the sheet counts as open at once, with no record picked
  // from the list. Stale close and sub-state fields are cleared on the way.
  EXPECT_EQ(Vw(view).sheetCursor, 44);
  EXPECT_EQ(Vw(view).purpose, kProfileRuleSheet);
  EXPECT_EQ(W(view).closedByAccept, 1);
  EXPECT_EQ(Vw(view).closedByX, 0);
  EXPECT_EQ(Vw(view).sheetSubState, 0);
  GuestAddr list = NewView(0);
  ProfileDialog::ResetSheetState(g(), list);
  EXPECT_EQ(Vw(list).purpose, kProfilePick);
  EXPECT_EQ(W(list).closedByAccept, 0);
}

TEST_F(ProfileDialogTest, ValuePageBoundsDragEachOtherAndShouldersJump) {
  UseRecords(1);
  GuestAddr view = NewView();
  Vw(view).page = 2;
  SetCursor(view, 0);
  GuestAddr page = rex::AddrOf(view, &View::kindValuePage);
  Vw(view).kindValuePage.kindId = 4;
  // This is the entry the page edits, as page 2, cursor 0 with kind 4 leads to record 0. The
  // reference points into the table, so the checks see each edit directly.
  KindEntry& e = g().ref<KindEntry>(ProfileRecord::GetKindEntryById(g(), Record(0), 4));
  struct Case {
    int32_t row;
    uint8_t low, high;
    uint32_t pressed;
    uint8_t toLow, toHigh;
  } cases[] = {
      {0, 10, 20, kLeft, 9, 20},    {0, 20, 20, kRight, 21, 21}, {0, 5, 30, kRB, 30, 30},
      {0, 5, 30, kRB | kLB, 0, 30}, {0, 0, 30, kLeft, 0, 30},    {1, 10, 20, kLB, 10, 10},
      {1, 10, 20, kRB, 10, 200},    {1, 10, 10, kLeft, 9, 9},    {1, 10, 200, kRight, 10, 200},
      {2, 0, 0, kRight, 0, 0},
  };
  for (const Case& c : cases) {
    e.valueA = c.low;
    e.valueB = c.high;
    W(page).selectedIndex = c.row;
    Press(page, c.pressed);
    KindValuePage::HandleInput(g(), page);
    EXPECT_EQ(e.valueA, c.toLow) << c.row << " " << c.pressed;
    EXPECT_EQ(e.valueB, c.toHigh) << c.row << " " << c.pressed;
  }
  // The cursor is still on row 2 from the last case, so the press goes to the state, which stops
  // at 5.
  e.state = 5;
  Press(page, kRight);
  KindValuePage::HandleInput(g(), page);
  EXPECT_EQ(e.state, 5);
  // Source mode 3 ignores the page's input.
  Vw(view).sourceMode = 3;
  W(page).selectedIndex = 0;
  e.valueA = 10;
  // In the other source modes this press would take the low bound to 0.
  Press(page, kLB);
  KindValuePage::HandleInput(g(), page);
  EXPECT_EQ(e.valueA, 10);
}

// Back first moves from choice 0 to choice 1 with a sound and stays; pressed again on choice 1 it
// closes the menu, so two steps make one sound.
TEST_F(ProfileDialogTest, TwoChoiceBackMovesToTheSecondChoiceThenCloses) {
  GuestAddr menu = NewMenu();
  Press(menu, kB);
  EXPECT_EQ(TwoChoiceBackStep(g(), menu), 1u);
  EXPECT_EQ(W(menu).selectedIndex, 1);
  EXPECT_EQ(TwoChoiceBackStep(g(), menu), 0u);
  EXPECT_EQ(W(menu).closedByBack, 1);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{0});
}

// --- the text-entry scene's lists --------------------------------------------------------------

TEST_F(ProfileDialogTest, ConfirmListNamesTheRecordWhenThereIsOne) {
  UseRecords(3);
  GuestAddr page = NewMenu(sizeof(ProfileConfirmPage));
  struct Case {
    int32_t n;
    std::vector<int32_t> kinds;
  } cases[] = {{-1, {0, 3, 3, 1, 1}}, {0, {0, 3, 0, 3, 1, 1}}, {90, {0, 3, 3, 1, 1}}};
  for (const Case& c : cases) {
    BuildProfileConfirmList(g(), page, c.n);
    EXPECT_EQ(g().ref<ProfileConfirmPage>(page).profileIndex, c.n);
    EXPECT_EQ(Kinds(page), c.kinds) << c.n;
    std::vector<std::u16string> texts = Texts(page);
    EXPECT_EQ(texts.front(), Named(4, 36, 0));
    EXPECT_EQ(texts.back(), Named(0, 32, 1));
    if (c.n == 0) {
      EXPECT_EQ(texts[2], u"P0");
    }
    EXPECT_EQ(Ids(page).size(), 2u);
  }
  // A sixteen-character name is shown whole.
  for (uint32_t i = 0; i < 16; ++i) R(1).name[i] = uint16_t('a' + i);
  BuildProfileConfirmList(g(), page, 1);
  EXPECT_EQ(Texts(page)[2], u"abcdefghijklmnop");
}

// Entry 0 is greyed only when the table is full, entries 1 and 2 only when it is empty, and entry
// 3 needs at least two records: with one in use it is the only grey entry. Its help text is
// present whether it is greyed or not.
TEST_F(ProfileDialogTest, ProfileMenuGreysEntriesByTableOccupancy) {
  struct Case {
    uint32_t used;
    std::vector<int32_t> kinds;
  } cases[] = {{90, {2, 1, 1, 1}}, {0, {1, 2, 2, 2}}, {1, {1, 1, 1, 2}}, {2, {1, 1, 1, 1}}};
  for (const Case& c : cases) {
    UseRecords(c.used);
    GuestAddr menu = NewMenu();
    BuildProfileMenuList(g(), menu);
    EXPECT_EQ(Kinds(menu), c.kinds) << c.used;
    EXPECT_EQ(Items(menu)[3].help, Named(1, 25, 3));
  }
}

}  // namespace
}  // namespace qf::test
