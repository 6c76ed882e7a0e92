/*
 * Tests a panel that shows a fighter kind's commands one group per page: its width and height, its
 * set-up from the player's slot, page turns, the resize that follows a turn, closing and drawing.
 * SetUp picks the entry and puts the box at rest; a page turn stores a start and a target size and
 * starts a countdown; later updates blend the box by that countdown and ignore the pad until it
 * reaches 0. Most tests skip SetUp and set entry and page through Show, so they must also set the
 * masks, states and counts they depend on. Command tables have to be planted before the panel
 * reads them.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/records/player_setup.h"
#include "core/system/platform_services.h"
#include "core/text/string_routines.h"
#include "platform/crt/crt.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/hud/label_text.h"
#include "tests/ui/menu_pages/menu_pages_fixture.h"
#include "ui/menu_pages/menu_pages_constants.h"
#include "ui/menu_pages/paged_text_panel.h"
#include "ui/menus/menu_constants.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;
using namespace menu_pages;

// A command panel of the menu's pad 2, player 0 of the player setup, with the texts of banks 2,
// 3 and 6 naming themselves.
class PagedTextPanelTest : public MenuPagesTest {
 protected:
  static constexpr float kH0 = kPanelHeightBase, kS = kPanelLineFactor;
  // A page turn restarts the widget's countdown and its start word at 12.
  static constexpr int32_t kTurnFrames = 12;

  // The menu's pad and player 0's pad are both 2, which is how the panel finds its player. The
  // shadow is turned off so that the draw tests find each text queued once.
  PagedTextPanelTest() {
    panel_ = Junk(sizeof(PagedTextPanel));
    PagedTextPanel::Construct(g(), panel_);
    SetUiPad(g(), 2);
    g().ref<PlayerSetup>(GetPlayerSetup(g())).pads[0] = 2;
    W(panel_).primaryText.shadow = 0;
  }
  // Resolves the guest address anew on each call, giving the panel's own fields; W gives the
  // widget's view of the same object.
  PagedTextPanel& P() { return g().ref<PagedTextPanel>(panel_); }
  // The panel's entry and page set directly, at rest.
  void Show(int32_t entry, int32_t page = 0) {
    // Sizes are left alone here, so a test that checks them must set them or go through SetUp.
    P().entry = entry;
    P().page = page;
    P().resizing = 0;
  }
  // Each record adds one scaled line and 8 more: two records give H0 + 40 S + 16. An empty page
  // does not follow this formula, as it is H0 plus one unscaled line.
  float Height(int32_t records) { return kH0 + records * kLineHeight * kS + 8.0f * records; }
  // Calls through the method table as the menu would. The result is 1 while the panel stays open
  // and 0 when it closes.
  uint32_t UpdatePanel() {
    return rex::CallVirtual<uint32_t>(g(), panel_, Widget::kSlotUpdateActive);
  }
  GuestAddr panel_ = 0;
};

TEST_F(PagedTextPanelTest, WidthByLanguageAndEntry) {
  struct Case {
    uint32_t lang;
    bool ruled;
    int32_t entry;
    float width;
  };
  // Language 3 has a width of its own for entry 54 alone, and only with the rule flag off.
  // Languages 6 and 9 use width 1, the same as language 1, and entry -1 takes width 0 even in
  // language 1.
  const Case cases[] = {
      {0, false, 54, kPanelWidths[0]}, {3, false, 54, kPanelWidths[3]},
      {3, false, 5, kPanelWidths[0]},  {3, true, 54, kPanelWidths[0]},
      {1, false, 2, kPanelWidths[1]},  {2, false, 3, kPanelWidths[2]},
      {4, false, 7, kPanelWidths[4]},  {5, false, 7, kPanelWidths[5]},
      {6, false, 7, kPanelWidths[1]},  {9, false, 2, kPanelWidths[1]},
      {1, false, -1, kPanelWidths[0]},
  };
  for (const Case& c : cases) {
    g().set_u32(kLanguageIndex, c.lang);
    RuleFlag(c.ruled);
    Show(c.entry);
    EXPECT_EQ(PagedTextPanel::ComputeWidth(g(), panel_), c.width)
        << c.lang << " " << c.ruled << " " << c.entry;
  }
}

TEST_F(PagedTextPanelTest, SetUpTakesThePlayersKindAndStartsAtRestOnPageZero) {
  PlantCommands(4, {3, 1});
  PlantCommands(9, {2});
  // The two slots hold different kinds with different record counts, so entry and height both tell
  // which slot was read.
  State().slotEntries[0] = 9;
  State().slotEntries[1] = 4;
  struct Case {
    uint8_t mode;
    int32_t entry;
    float height;
  };
  // In game mode 0 the players occupy the slots from 1 up.
  const Case cases[] = {{0, 4, Height(3)}, {1, 9, Height(2)}, {2, 9, Height(2)}};
  for (const Case& c : cases) {
    State().gameMode = c.mode;
    // Stale values that SetUp has to clear; fresh zeros would let a missing reset pass.
    P().page = 5;
    P().resizing = 1;
    W(panel_).input.memberIndex = 3;
    PagedTextPanel::SetUp(g(), panel_);
    EXPECT_EQ(P().entry, c.entry) << +c.mode;
    EXPECT_EQ(P().page, 0);
    EXPECT_EQ(P().resizing, 0);
    EXPECT_EQ(W(panel_).panelQuad.rectangle.size.x, kPanelWidths[0]);
    EXPECT_EQ(W(panel_).panelQuad.rectangle.size.y, c.height);
    // Start, target and current size agree, so the box is at rest and the first frame has nothing
    // to blend.
    EXPECT_EQ(P().startSize.y, c.height);
    EXPECT_EQ(P().targetSize.y, c.height);
    EXPECT_EQ(P().targetSize.x, kPanelWidths[0]);
    EXPECT_EQ(W(panel_).input.memberIndex, 0);
    // With no accept bits a confirm press cannot close the panel, while START is set as the second
    // way back.
    EXPECT_EQ(W(panel_).acceptMask, 0u);
    EXPECT_EQ(W(panel_).altBackMask, kStart);
  }
  // A 3-line page at line height 20 is H0 + 60 S + 24 high.
  EXPECT_EQ(Height(3), kH0 + 60 * kS + 24);
}

TEST_F(PagedTextPanelTest, ASlotWithoutAKindInTheTablesHasNoCommands) {
  // Kind 4 has two pages, so the zero pages seen below come from the slot's value and not from
  // empty tables.
  PlantCommands(4, {3, 3});
  State().gameMode = 1;
  // Values on both sides of the table's range: a negative one, 58 and one far beyond.
  for (int8_t kind : {int8_t(-1), int8_t(58), int8_t(100)}) {
    State().slotEntries[0] = kind;
    PagedTextPanel::SetUp(g(), panel_);
    EXPECT_EQ(W(panel_).panelQuad.rectangle.size.y, kH0 + kLineHeight) << +kind;
    Press(panel_, kRB);
    ClearSounds();
    EXPECT_EQ(UpdatePanel(), 1u);
    EXPECT_EQ(P().resizing, 0) << "no pages to turn";
    EXPECT_TRUE(Sounds().empty());
  }
  // A pad that no player holds reads as player 0.
  g().ref<PlayerSetup>(GetPlayerSetup(g())).pads[0] = -1;
  // Game mode 1 reads slot 0 for player 0, so entry 4 shows that the unknown pad fell back to that
  // player.
  State().slotEntries[0] = 4;
  PagedTextPanel::SetUp(g(), panel_);
  EXPECT_EQ(P().entry, 4);
}

TEST_F(PagedTextPanelTest, PageTurnsWrapAndStartAResize) {
  // The third group is empty but is still a page, so left from page 0 wraps to page 2.
  PlantCommands(4, {3, 1, 0});
  PlantCommands(5, {2});
  struct Case {
    int32_t entry, page;
    uint32_t pressed;
    int32_t after;
  };
  // With LB and RB together RB wins: page 1 goes to 2, where LB would have given 0.
  const Case cases[] = {
      {4, 0, kLB, 2}, {4, 2, kRB, 0}, {4, 1, kLB | kRB, 2},
      {4, 0, kRB, 1}, {4, 1, kA, 1},  {5, 0, kRB, 0},  // a single page never turns
  };
  for (const Case& c : cases) {
    Show(c.entry, c.page);
    W(panel_).acceptMask = 0;
    W(panel_).state.current = kWidgetActive;
    // Gives the box a size that no page has, so the start size can only match if the turn copied
    // the current box.
    UiQuadPairUpdate(g(), panel_, 500.0f, 300.0f, 0);
    // The countdown is at 0 beforehand, so the 12 found afterwards must come from the page turn.
    W(panel_).transitionFrames.count = 0;
    Press(panel_, c.pressed);
    ClearSounds();
    EXPECT_EQ(UpdatePanel(), 1u);
    EXPECT_EQ(P().page, c.after) << c.entry << " " << c.page << " " << c.pressed;
    bool turned = c.after != c.page;
    EXPECT_EQ(P().resizing, turned ? 1 : 0);
    EXPECT_EQ(Sounds(), turned ? std::vector<uint32_t>{0} : std::vector<uint32_t>{});
    // Without a turn no sizes are stored, so the checks below do not apply.
    if (!turned) continue;
    EXPECT_EQ(W(panel_).transitionFrames.count, kTurnFrames);
    EXPECT_EQ(W(panel_).transitionFrames.total, kTurnFrames);
    EXPECT_EQ(P().startSize.x, 500.0f);
    EXPECT_EQ(P().startSize.y, 300.0f);
    EXPECT_EQ(P().targetSize.x, kPanelWidths[0]);
    int32_t n = std::vector<int32_t>{3, 1, 0}[c.after];
    // Page 2 has no records and takes the height of one plain line in place of the record formula.
    EXPECT_EQ(P().targetSize.y, n > 0 ? Height(n) : kH0 + kLineHeight);
  }
}

// The box eases from the start size (countdown at its start) to the target (countdown 0) by
// s = sin(A t): s start + (K - s) target, the second product fused.
TEST_F(PagedTextPanelTest, TheResizeEasesToTheTargetAndEndsAtZero) {
  PlantCommands(4, {3, 1});
  Show(4);
  // Sets up a running resize by hand, without a page turn, so that the sizes can be chosen freely.
  P().resizing = 1;
  // Sizes on which the fused blend and one with a rounding per operation differ at count 6.
  const float kFromW = -0.37f, kFromH = -0.53f, kToW = 1.1f, kToH = 3.3f;
  Set2Floats(g(), AddrOf(panel_, &PagedTextPanel::startSize), kFromW, kFromH);
  Set2Floats(g(), AddrOf(panel_, &PagedTextPanel::targetSize), kToW, kToH);
  W(panel_).transitionFrames.total = kTurnFrames;
  Press(panel_, kRB | kStart);  // not read while resizing
  // Rounds the product to single precision before the sine, as the exact comparisons below need
  // the same rounding at each step.
  auto ease = [&](float t) { return float(crt::Sin(g(), double(rex::ppc::MulS(kResizeEase, t)))); };
  // Count 12 gives ratio 1, 6 gives 0.5 and 0 gives 0. At 0 the sine is 0, so the start size drops
  // out and the box lands on the target.
  for (int32_t count : {12, 7, 6, 1, 0}) {
    W(panel_).transitionFrames.count = count;
    EXPECT_EQ(UpdatePanel(), 1u);
    float s = ease(rex::ppc::DivS(float(count), float(kTurnFrames)));
    float w = std::fmaf(kResizeBlend - s, kToW, rex::ppc::MulS(s, kFromW));
    float h = std::fmaf(kResizeBlend - s, kToH, rex::ppc::MulS(s, kFromH));
    EXPECT_EQ(W(panel_).panelQuad.rectangle.size.x, w) << count;
    EXPECT_EQ(W(panel_).panelQuad.rectangle.size.y, h) << count;
    // Guards the test data: if these sizes no longer told the two kinds of blend apart, the
    // equalities above would prove less.
    if (count == 6) {
      EXPECT_NE(w, rex::ppc::MulAddS(kResizeBlend - s, kToW, rex::ppc::MulS(s, kFromW)));
    }
    // The flag falls in the update that sees count 0, after that frame's size has been written.
    EXPECT_EQ(P().resizing, count > 0 ? 1 : 0) << count;
  }
  EXPECT_EQ(W(panel_).panelQuad.rectangle.size.x, kToW) << "the last frame lands on the target";
  EXPECT_EQ(P().page, 0);
  EXPECT_EQ(W(panel_).state.pending, W(panel_).state.current) << "START was not read";
  // Without a start word the ratio is T0.
  P().resizing = 1;
  // A total of 0 cannot be divided by, so the update uses the fixed ratio. The count stays at 5,
  // hence the resize is still running afterwards.
  W(panel_).transitionFrames.total = 0;
  W(panel_).transitionFrames.count = 5;
  UpdatePanel();
  float s = ease(kResizeFallbackRatio);
  EXPECT_EQ(W(panel_).panelQuad.rectangle.size.x,
            std::fmaf(kResizeBlend - s, kToW, rex::ppc::MulS(s, kFromW)));
  EXPECT_EQ(P().resizing, 1);
}

TEST_F(PagedTextPanelTest, BackClosesOnTheSecondPressAndStartAtOnce) {
  PlantCommands(4, {3, 1});
  Show(4);
  // The cursor serves as the memory of the first back press: at 0 it moves to 1 with a sound, and
  // at 1 the next press closes.
  W(panel_).selectedIndex = 0;
  Press(panel_, kB);
  ClearSounds();
  EXPECT_EQ(UpdatePanel(), 1u);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{0});
  EXPECT_EQ(W(panel_).selectedIndex, 1);
  EXPECT_EQ(W(panel_).closedByBack, 0);
  // The pressed bits are still set from before, so a second update counts as a second press.
  EXPECT_EQ(UpdatePanel(), 0u) << "the second back closes";
  EXPECT_EQ(W(panel_).closedByBack, 1);
  EXPECT_EQ(W(panel_).closedByAltBack, 0);
  EXPECT_EQ(W(panel_).state.pending, kWidgetClosing);

  // Back to the state before any press, so that the close below is due to START and not to a
  // cursor already at 1.
  W(panel_).selectedIndex = 0;
  W(panel_).closedByBack = 0;
  W(panel_).state.pending = kWidgetActive;
  // Show does not set this mask, so it is given here as SetUp would.
  W(panel_).altBackMask = kStart;
  // RB comes with START to show the order: closing is handled first and the page does not turn.
  Press(panel_, kStart | kRB);
  EXPECT_EQ(PagedTextPanel::PollInput(g(), panel_), 0u);
  EXPECT_EQ(W(panel_).closedByBack, 1);
  EXPECT_EQ(W(panel_).closedByAltBack, 1);
  EXPECT_EQ(W(panel_).state.pending, kWidgetClosing);
  EXPECT_EQ(P().page, 0) << "nothing turns in the frame that closes";
}

// Adds what drawing needs: the empty-page text in bank 2, the footer in bank 3, names and
// descriptions in bank 6, the number format and separator, and a widget that is active and
// visible.
class PagedTextPanelDrawTest : public PagedTextPanelTest {
 protected:
  PagedTextPanelDrawTest() {
    PlantMap(2, 7);
    PlantMap(3, 0);
    PlantMap(6, 0);
    // The moves' names: direct entries of bank 6, "n<id>".
    GuestAddr strings = g().u32(kTextBankTable + kTextBankSize * 6);
    // 300 ids cover three pages, since PlantCommands spaces the pages 100 ids apart.
    for (uint32_t id = kFirstNameId; id < kFirstNameId + 300; ++id) {
      std::string n = "n" + std::to_string(id);
      g().set_u32(strings + 4 * id, Wide(std::u16string(n.begin(), n.end())));
    }
    image().WideString(kGroupedNumberFormat, u"%d");
    image().WideString(kLabelSeparator, u"+");
    W(panel_).state.current = kWidgetActive;
    W(panel_).visible = 1;
  }
  // Reads the primary text's queue in order and empties it, so each call returns what was drawn
  // since the last one.
  std::vector<std::u16string> Drawn() {
    std::vector<std::u16string> out;
    for (const Queued& q : QueuedOn(AddrOf(panel_, &Widget::primaryText))) out.push_back(q.text);
    ClearQueue(AddrOf(panel_, &Widget::primaryText));
    return out;
  }
  // Repeats the numbering of PlantCommands: page 1, move 2 is 600 + 100 + 2, giving "n702".
  static std::u16string Name(uint32_t page, uint32_t move) {
    std::string n = "n" + std::to_string(kFirstNameId + 100 * page + move);
    return std::u16string(n.begin(), n.end());
  }
  const std::u16string kFooter = Named(3, 0, 0);
};

TEST_F(PagedTextPanelDrawTest, RecordsPageLinesAndFooter) {
  PlantCommands(4, {2, 0});
  PlantCommands(5, {1});
  // Group 0 of kind 4: move 1 has input codes 1 and 2; symbol 1 and name 2 exist.
  GuestAddr names = Alloc(64);
  image().U32(kLabelNameTables, names);
  GuestAddr symbol = Wide(u"S1"), name = Wide(u"N2");
  // Both tables are indexed by code in 4-byte words: offset 4 is symbol 1 and offset 8 is name 2.
  image().U32(kLabelSymbolTable + 4, symbol);
  g().set_u32(names + 8, name);
  Show(4, 0);
  PagedTextPanel::Draw(g(), panel_);
  // Move 0 has codes 1 and 1, but no name 1 is planted, so its input is "S1" without a separator.
  // Move 1 has both parts and joins them.
  EXPECT_EQ(Drawn(), (std::vector<std::u16string>{Name(0, 0), u"S1", Named(6, 0, 0), Name(0, 1),
                                                  u"S1+N2", Named(6, 0, 1), u"- 1 / 2 -",
                                                  u"LB \u25C0 \u25B6 RB", kFooter}));
  // An empty group: the bank 2 text; the page line still counts the groups.
  Show(4, 1);
  PagedTextPanel::Draw(g(), panel_);
  EXPECT_EQ(Drawn(), (std::vector<std::u16string>{Named(2, 7, 0), u"- 2 / 2 -",
                                                  u"LB \u25C0 \u25B6 RB", kFooter}));
  // One page: no page lines. No commands at all: the bank 2 text.
  Show(5);
  PagedTextPanel::Draw(g(), panel_);
  EXPECT_EQ(Drawn(), (std::vector<std::u16string>{Name(0, 0), u"S1", Named(6, 0, 0), kFooter}));
  // Entry -1 has no table, yet the footer is still drawn below the empty-page text.
  Show(-1);
  PagedTextPanel::Draw(g(), panel_);
  EXPECT_EQ(Drawn(), (std::vector<std::u16string>{Named(2, 7, 0), kFooter}));
}

TEST_F(PagedTextPanelDrawTest, CodesZeroDrawAnEmptyInputAndTheNameAndDescription) {
  PlantCommands(4, {1});
  GuestAddr groups = g().u32(kTextListTableB + 8 * 4);
  GuestAddr moves = g().ref<CommandGroup>(groups).records;
  // Overwrites the planted codes in guest memory, where the panel reads them at draw time.
  g().ref<MoveRecord>(moves).firstCode = 0;
  g().ref<MoveRecord>(moves).secondCode = 0;
  image().U32(kLabelNameTables, Alloc(64));
  Show(4);
  PagedTextPanel::Draw(g(), panel_);
  std::vector<Queued> q = QueuedOn(AddrOf(panel_, &Widget::primaryText));
  // Name, input, description and footer: the input is queued even though its text is empty, so the
  // positions in the queue stay fixed.
  ASSERT_EQ(q.size(), 4u);
  EXPECT_EQ(q[0].text, Name(0, 0));
  EXPECT_EQ(q[1].text, u"");
  EXPECT_EQ(q[2].text, Named(6, 0, 0));
  // The name and the input share the row's left columns, the description ends at the right one.
  float left = W(panel_).position.x - kPanelWidths[0] / 2;
  EXPECT_EQ(q[0].x, left + kNameColumnInset);
  EXPECT_EQ(q[1].x, left + kInputColumnInset);
  EXPECT_EQ(q[2].x, left + kPanelWidths[0] - kDescriptionColumnInset);
  // The input stands one line below the name, though both belong to the same record.
  EXPECT_EQ(q[1].y, q[0].y + kLineHeight);
  EXPECT_EQ(q[0].flags, 4u);
  EXPECT_EQ(q[2].flags, 5u);
}

TEST_F(PagedTextPanelDrawTest,
       WhileResizingOnlyTheFrameAndTheFooterOutsideShownNothingButTheFrame) {
  PlantCommands(4, {2, 1});
  Show(4);
  P().resizing = 1;
  PagedTextPanel::Draw(g(), panel_);
  EXPECT_EQ(Drawn(), std::vector<std::u16string>{kFooter});
  EXPECT_FALSE(Layer11().empty()) << "the frame layers";
  // Resizing is switched off again, so the missing footer is due to the opening state alone.
  W(panel_).state.current = kWidgetOpeningFromZero;
  P().resizing = 0;
  PagedTextPanel::Draw(g(), panel_);
  EXPECT_TRUE(Drawn().empty());
}

}  // namespace
}  // namespace qf::test
