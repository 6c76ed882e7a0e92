// The Hud's inner menu states, its draw and its teardown, the page-number header and the fighter
// status page's columns.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/drawing/graphics_area.h"
#include "core/files/resource_set.h"
#include "core/flow/dialog_pages.h"
#include "core/image_constants.h"
#include "core/main_loop/display_flags.h"
#include "core/main_loop/frame_globals.h"
#include "core/packs/resource_pack.h"
#include "core/records/play_work.h"
#include "core/text/string_routines.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_string.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/hud/debug_page_classes.h"
#include "scenes/hud/debug_page_tools.h"
#include "scenes/hud/hud.h"
#include "scenes/hud/hud_page_draws.h"
#include "tests/scenes/hud/hud_fixture.h"
#include "tests/scenes/support/draw_list_readers.h"
#include "tests/scenes/support/picture_files.h"
#include "tests/support/class_table_words.h"
#include "ui/menus/menu_family.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;

// The helpers turn a state number into its widget inside the Hud, so one table of cases can drive
// several states. A test opens a state, plants a decision on its widget, runs one step, then reads
// the latch, the sounds and the recorded calls.
class HudMenuTest : public HudTest {
 protected:
  // State 28 has no case of its own and is served by the default. A new state needs its own case,
  // or its tests would quietly work on state 28's panel.
  size_t WidgetOf(int16_t state) {
    switch (state) {
      case 9:
        return offsetof(Hud, state9Panel);
      case 10:
        return offsetof(Hud, state10Menu);
      case 11:
        return offsetof(Hud, state11Menu);
      case 14:
        return offsetof(Hud, state14Panel);
      case 15:
        return offsetof(Hud, state15Panel);
      case 16:
        return offsetof(Hud, state16Menu);
      case 20:
        return offsetof(Hud, state20Panel);
      case 22:
        return offsetof(Hud, state22Panel);
      case 25:
        return offsetof(Hud, state25Panel);
      default:
        return offsetof(Hud, state28Panel);
    }
  }
  // Enters `state` from `previous`, then clears what the entry recorded.
  void Open(int16_t state, int16_t previous) {
    // A result of 1 means the step is finished for this frame. Enter sets current to the previous
    // state and pending to the new one, so this single step is the one that runs the entry.
    EXPECT_EQ(Enter(state, previous), 1u);
    // The cases of a test share one Hud, so the four decision flags are zeroed after the entry and
    // before the test plants its own.
    ClearDecisions(WidgetOf(state));
    ClearSounds();
    boxes_.clear();
    pair_.clear();
  }
  Widget& Of(int16_t state) { return Page(WidgetOf(state)); }
};

// --- the menu states -------------------------------------------------------------------------

TEST_F(HudMenuTest, AConfirmedChoiceOfStateTenEntersItsSubStateAndIndexThreeHidesTheLabels) {
  Build();
  struct Case {
    int32_t index;
    int16_t target;
    uint32_t labels;
  };
  // Indices 0 and 4 share target 11, so the index cannot be derived back from the target. Index 3
  // is the one choice here that hides the labels instead of adding one.
  const Case cases[] = {{0, 11, UiTextBoxList::kSlotAdd},
                        {4, 11, UiTextBoxList::kSlotAdd},
                        {1, 16, UiTextBoxList::kSlotAdd},
                        {2, 19, UiTextBoxList::kSlotAdd},
                        {3, 22, UiTextBoxList::kSlotHideAll}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    Open(10, 5);
    // The choice is planted after Open because Open zeroes the decision flags; set earlier,
    // closedByAccept would be lost and the step would have nothing to act on.
    Of(10).selectedIndex = c.index;
    Of(10).closedByAccept = 1;
    EXPECT_EQ(Step(), 0u) << "the sub-state's entry runs in the same frame";
    EXPECT_EQ(Pending(), c.target);
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{69});
    // The whole filtered list is compared, so a second label call or one in the wrong slot fails
    // as well as a lacking one. Slots has already dropped the per-frame updates.
    EXPECT_EQ(Slots(boxes_), std::vector<uint32_t>{c.labels});
    EXPECT_EQ(int16_t(Of(10).state.pending), kWidgetClosed);
  }
}

TEST_F(HudMenuTest, StatesTenElevenAndSixteenResumeAndPopALabelExceptFromTheirParentOrFrom22) {
  Build();
  struct Case {
    int16_t state, previous;
    std::vector<uint32_t> labels;
    bool resumed;
  };
  const uint32_t kPop = UiTextBoxList::kSlotPrepare, kShow = UiTextBoxList::kSlotOpenAll;
  // State 10 shows the variety: from 5 it opens afresh with no label call, from 22 it opens the
  // labels that 22 had hidden, and from 11, 16 or 19 it calls the prepare slot once.
  const Case cases[] = {{10, 5, {}, false},     {10, 22, {kShow}, true}, {10, 11, {kPop}, true},
                        {10, 16, {kPop}, true}, {10, 19, {kPop}, true},  {11, 10, {}, false},
                        {11, 13, {kPop}, true}, {16, 10, {}, false},     {16, 17, {kPop}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.state) + " from " + std::to_string(c.previous));
    // Open is not used here, since it would erase the very label calls under test. The list is
    // cleared by hand before Enter instead.
    boxes_.clear();
    // Each case starts from the same forced widget state, so the pending value read afterwards
    // comes from this entry and not from the case before.
    Widget::ForceState5(g(), Member(WidgetOf(c.state)));
    EXPECT_EQ(Enter(c.state, c.previous), 1u);
    EXPECT_EQ(Slots(boxes_), c.labels);
    // Comparing the match itself with the expected flag checks both directions: a resumed menu
    // must open from its preset, and a fresh one must not.
    EXPECT_EQ(int16_t(Of(c.state).state.pending) == kWidgetOpeningFromPreset, c.resumed);
  }
}

TEST_F(HudMenuTest, ConfirmLeavesStates9To25LikeBackButStates14And15IgnoreIt) {
  Build();
  struct Case {
    int16_t state, back;
    bool confirmLeaves, pairShownAgain;
  };
  const Case cases[] = {{9, 7, true, false},   {20, 19, true, false},  {22, 10, true, true},
                        {25, 23, true, false}, {14, 11, false, false}, {15, 11, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Open(c.state, c.back);
    Of(c.state).closedByAccept = 1;
    EXPECT_EQ(Step(), 1u);
    // For states 14 and 15 the accept must leave no trace: the state stays pending and no sound
    // plays. The test then sets back without resetting accept, so back has to work on a widget
    // that was accepted a step earlier.
    if (!c.confirmLeaves) {
      EXPECT_EQ(Pending(), c.state);
      EXPECT_TRUE(Sounds().empty());
      Of(c.state).closedByBack = 1;
      EXPECT_EQ(Step(), 1u);
    }
    EXPECT_EQ(Pending(), c.back) << "the parent runs next frame";
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{333});
    EXPECT_EQ(int16_t(Of(c.state).state.pending), kWidgetClosed);
    // State 22 is the one case that asks the sprite pair for state 2 on leaving; for the others
    // the pair must get no call beyond its updates.
    EXPECT_EQ(Slots(pair_), c.pairShownAgain
                                ? std::vector<uint32_t>{UiSpritePair::kSlotRequestState2}
                                : std::vector<uint32_t>{});
  }
}

TEST_F(HudMenuTest, ACloseButtonWinsOverGoingBackAndStateFourRunsInTheSameFrame) {
  Build();
  for (int16_t state : {9, 10, 11, 14, 15, 16, 20, 22, 25, 28}) {
    SCOPED_TRACE(state);
    Open(state, 5);
    // Back and alt back are set together to show which wins. Back alone leads to the parent with
    // sound 333, while the expected result here is state 4 with sound 68.
    Of(state).closedByBack = 1;
    Of(state).closedByAltBack = 1;
    Of(state).closedByAccept = state == 14 ? 1 : 0;  // ignored there anyway
    // Zeroed in each pass, so the 1 expected below must have been written by this step and cannot
    // be left from the previous state in the loop.
    H().stateAfterFade = 0;
    EXPECT_EQ(Step(), 0u);
    EXPECT_EQ(Pending(), 4);
    EXPECT_EQ(uint32_t(H().stateAfterFade), 1u);
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{68});
    EXPECT_EQ(Slots(pair_), std::vector<uint32_t>{UiSpritePair::kSlotForceState5});
    // The first step only made 4 pending and returned 0. A second step is needed before current
    // becomes 4, which is what a result of 0 asks the caller to do within the same frame.
    Step();
    EXPECT_EQ(Current(), 4);
  }
}

TEST_F(HudMenuTest, TheLeaderboardClosedBySignOutGoesOnTo29AsIfFrom23) {
  Build();
  for (uint8_t followUp : {0, 1}) {
    SCOPED_TRACE(int(followUp));
    Open(25, 23);
    // The panel's closing value picks the route after a back press: 0 returns to 23 in the
    // ordinary way, 1 goes through 23 to 29.
    H().state25Panel.closing = followUp;
    Of(25).closedByBack = 1;
    EXPECT_EQ(Step(), 1u);
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{333});
    // Without the follow-up the change is only requested: current is still 25 and 23 waits in
    // pending for the next step.
    if (!followUp) {
      EXPECT_EQ(Current(), 25);
      EXPECT_EQ(Pending(), 23);
      continue;
    }
    // The latch moves twice. The first step commits 23, with 25 as previous, and requests 29; the
    // second commits 29, so its previous state reads 23 although the menu was really left from 25.
    EXPECT_EQ(Current(), 23) << "committed at once: state 23's step never runs";
    EXPECT_EQ(H().state.previous, 25);
    EXPECT_EQ(Pending(), 29);
    Step();
    EXPECT_EQ(Current(), 29);
    EXPECT_EQ(H().state.previous, 23);
  }
}

TEST_F(HudMenuTest, TheQuitQuestionEndsWithOutcomeThreeOnlyOnItsFirstChoice) {
  Build();
  Open(28, 5);
  Of(28).selectedIndex = 0;
  Of(28).closedByAccept = 1;
  EXPECT_EQ(Step(), 0u);
  EXPECT_EQ(Pending(), 32);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{1});
  EXPECT_EQ(Slots(boxes_), std::vector<uint32_t>{UiTextBoxList::kSlotHideAll});
  // The first step only requested 32 and returned 0. This one runs state 32, which ends the frame
  // with 1 and stores the outcome 3.
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(uint32_t(H().result), 3u);

  // The same Hud is used again. Enter rewrites the latch, so state 32 reached above does not carry
  // over into the second choice.
  Open(28, 5);
  Of(28).selectedIndex = 1;
  Of(28).closedByAccept = 1;
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(Pending(), 5);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{333});
  EXPECT_EQ(Slots(pair_), std::vector<uint32_t>{UiSpritePair::kSlotRequestState2});
}

TEST_F(HudMenuTest, StateSixteenEntersItsTwoChoicesAndTakesAnyOtherAsABackPress) {
  Build();
  struct Case {
    int32_t index;
    int16_t target;
    uint32_t result;
    std::vector<uint32_t> sounds, labels;
  };
  // A real choice returns 0, so its sub-state is entered in the same frame. Index 2 lies above the
  // two choices and -1 below them; both give what a back press gives: state 10, sound 333, result
  // 1 and no label call.
  const Case cases[] = {{0, 17, 0, {69}, {UiTextBoxList::kSlotAdd}},
                        {1, 18, 0, {69}, {UiTextBoxList::kSlotAdd}},
                        {2, 10, 1, {333}, {}},
                        {-1, 10, 1, {333}, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    Open(16, 10);
    Of(16).selectedIndex = c.index;
    Of(16).closedByAccept = 1;
    EXPECT_EQ(Step(), c.result);
    EXPECT_EQ(Pending(), c.target);
    EXPECT_EQ(Sounds(), c.sounds);
    EXPECT_EQ(Slots(boxes_), c.labels);
    EXPECT_EQ(int16_t(Of(16).state.pending), kWidgetClosed);
  }
}

// --- the draw --------------------------------------------------------------------------------

TEST_F(HudMenuTest, TheClosedMenuDrawsNothingAndAnOpenOneDrawsThePageBeforeEveryMember) {
  Build();
  // The notice is switched on so that silence means something: if states 0 and 1 did not stop the
  // draw, its text could turn up in the queue checked below.
  H().sessionNotice = 1;
  for (int16_t state : {0, 1}) {
    H().state.current = state;
    Hud::Draw(g(), hud_);
  }
  EXPECT_TRUE(Slots(pair_).empty());
  EXPECT_TRUE(Slots(boxes_).empty());
  EXPECT_TRUE(QueuedOn(Member(offsetof(Hud, noticeText))).empty());

  // The page of state 37 records into the pair's list, so the order shows.
  GuestAddr page = Member(offsetof(Hud, debugPages) + kDebugPageOffsets[4]);
  // Both tables now write bare slot numbers into one list, so a call's owner is known only by its
  // number and place. Slots drops the pair's update slot from that list, and would drop a page
  // call of the same number too.
  g().ref<DebugPage>(page).vtable = RecordingTable(&pair_);
  H().sessionNotice = 0;
  for (int16_t state : {4, 37}) {
    pair_.clear();
    boxes_.clear();
    H().state.current = state;
    Hud::Draw(g(), hud_);
    std::vector<uint32_t> expected{UiSpritePair::kSlotDraw};
    // State 4 has no page, so the pair's draw stands alone. State 37 must put the page's draw in
    // front of it, which fixes the page as the lower layer.
    if (state == 37) expected.insert(expected.begin(), DebugPage::kSlotDraw);
    EXPECT_EQ(Slots(pair_), expected) << state;
    EXPECT_EQ(Slots(boxes_), std::vector<uint32_t>{UiTextBoxList::kSlotDraw}) << state;
  }
}

TEST_F(HudMenuTest, TheFirstOpenPerPadPageOfEachGroupLeadsAndDecidedPagesKeepTheirFlag) {
  Build();
  H().state.current = 17;
  auto& a = H().padPanelsA;
  auto& b = H().padPanelsB;
  // Pages 0 and 3 are decided, by back and by closedFlag, and hold a lead of 1 that must survive.
  // Page 1 starts at 0 and page 2 at a stale 1, so both open pages have to change for the test to
  // pass.
  a[0].menu.widget.closedByBack = 1;
  a[0].isLead = 1;
  a[1].isLead = 0;
  a[2].isLead = 1;
  a[3].menu.widget.closedFlag = 1;
  a[3].isLead = 1;
  // 7 is neither of the values the draw writes, so a 0 or 1 read later proves that the page was
  // visited.
  for (uint32_t i = 0; i < Hud::kPadPages; ++i) b[i].isLead = 7;
  Hud::Draw(g(), hud_);
  EXPECT_EQ(a[0].isLead, 1) << "backed out: kept";
  EXPECT_EQ(a[1].isLead, 1) << "the first open one leads";
  EXPECT_EQ(a[2].isLead, 0);
  EXPECT_EQ(a[3].isLead, 1) << "decided: kept";
  EXPECT_EQ(b[0].isLead, 1) << "group B on its own";
  EXPECT_EQ(b[1].isLead, 0);
  EXPECT_EQ(b[3].isLead, 0);
}

TEST_F(HudMenuTest, TheSideWidgetsAreDrawnOnlyInGameModeZero) {
  for (uint8_t mode : {0, 2}) {
    SCOPED_TRACE(int(mode));
    // Build stores the game mode before it constructs the Hud, so each pass tests a Hud
    // constructed in that mode rather than one switched afterwards.
    Build(mode);
    std::vector<Call> calls;
    // The table's fakes keep a pointer to this pass's local list, so it must not be called once
    // the pass ends. The next pass builds another Hud and another table.
    GuestAddr table = RecordingTable(&calls);
    for (auto& box : H().playerBoxes) box.menu.widget.vtable = table;
    H().state.current = 5;
    Hud::Draw(g(), hud_);
    size_t draws = 0;
    for (const Call& c : calls) draws += c.slot == Widget::kSlotDraw ? 1 : 0;
    EXPECT_EQ(draws, mode == 0 ? 2u : 0u);
  }
}

// In game mode 0 the top menu opens the two player boxes; each, once open, shows the picture of
// its slot's character (main pack block 94 for kind 2), a window of the box's size cut from the
// picture's middle.
TEST_F(HudMenuTest, ThePlayerBoxesShowTheirSlotsPictureThroughAWindowOfTheirSize) {
  // The sides differ, 256 by 128, so a window that mixed up width and height would fail the checks
  // at the end.
  const std::vector<uint8_t> pack = PicturePack(100, {{94, PictureFile(256, 128)}});
  const GuestAddr data = Alloc(uint32_t(pack.size()), 4096);
  std::memcpy(g().host(data), pack.data(), pack.size());
  const GuestAddr request = Alloc(sizeof(LoadRequest));
  g().ref<LoadRequest>(request).data = data;
  auto& resources = g().ref<ResourcePackHandle>(GetResourcePack(g()));
  resources.mainPack = request;
  resources.mainPackSize = uint32_t(pack.size());
  for (uint32_t slot : {1u, 2u}) {
    PlaceFighter(slot, 2);
    State().slotEntries[slot] = 2;
  }
  // The plain menu's image table as the program lays it out (its opening in slot 16), which the
  // boxes' table copies.
  std::map<GuestAddr, GuestAddr> words;
  constexpr const rex::ClassTable* kMenu[] = {&kMenuWidgetClass};
  PlantClassTableWords(image(), kMenu, words);
  // The fixture's constructor already bound the classes once, before these words existed. They are
  // bound again, and before Build, so that the boxes' table is copied from the planted menu table.
  BindClasses();
  Build(0);
  Hud::Show(g(), hud_);
  EXPECT_EQ(Enter(5, 3), 1u);
  // The loop stops as soon as the second box is active. The limit of 40 frames turns a box that
  // never opens into a failed assertion below instead of an endless loop.
  for (int frame = 0; frame < 40 && H().playerBoxes[1].menu.widget.state.current != kWidgetActive;
       ++frame) {
    Frame();
  }
  // The layers are emptied after the opening frames, so a picture found registered below was put
  // there by this one draw.
  ClearDrawLayers(g());
  Hud::Draw(g(), hud_);
  for (uint32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const Widget& box = H().playerBoxes[i].menu.widget;
    ASSERT_EQ(box.state.current, kWidgetActive);
    const GuestAddr shown = AddrOf(Member(offsetof(Hud, playerBoxes) + i * sizeof(SlotImagePanel)),
                                   &Widget::panelImage);
    EXPECT_EQ(BoundTextureWidth(g(), shown), 256);
    EXPECT_TRUE(IsRegisteredDrawable(g(), shown));
    const GraphicsObjectQuad& q = box.panelImage;
    // With a width of 1 or less the window would have no extent and the checks on its size would
    // say little, so the test stops here first.
    ASSERT_GT(q.base.width, 1);
    // The middle of the picture, as wide and high as the box is drawn (in whole pixels), less a
    // texel.
    EXPECT_FLOAT_EQ(q.uv0.x + q.uv1.x, 1.0f);
    EXPECT_FLOAT_EQ(q.uv0.y + q.uv1.y, 1.0f);
    // For example, a box drawn 101 pixels wide takes 100 texels: 100 / 256 = 0.390625 of the
    // picture, from 0.3046875 to 0.6953125. The two ends add up to 1, which is the centring check
    // above.
    EXPECT_NEAR((q.uv1.x - q.uv0.x) * 256.0f, float(q.base.width - 1), 1.0f);
    EXPECT_NEAR((q.uv1.y - q.uv0.y) * 128.0f, float(q.base.height - 1), 1.0f);
  }
}

TEST_F(HudMenuTest, TheHintLineJoinsItsTextsWithTheSessionNameAndSizesItsFrameToThem) {
  image().WideString(kDialogIcons, u"[A]");
  image().WideString(kLegendSeparator, u" ");
  image().WideString(kLegendTrailer, u".");
  // Both maps are planted so that either could be shown; the expected text then tells that 63 was
  // chosen and 64 was not.
  PlantMap(4, 63);
  PlantMap(4, 64);
  // The planted amounts differ so that each can be traced in the frame: x is 100 + 4 = 104, y is
  // 600, and the 10 is added once to the text's width and once to its height.
  image().F32(addr::kStatusBoxExtraWidth, 100.0f);
  image().F32(addr::kFloat8200B64C, 600.0f);
  image().F32(addr::kFloat820011E4, 4.0f);
  image().F32(addr::kFixedPitchWide, 10.0f);
  Build();
  H().state.current = 5;
  H().sessionNotice = 1;
  Hud::Draw(g(), hud_);
  GuestAddr text = Member(offsetof(Hud, noticeText));
  auto queued = QueuedOn(text);
  ASSERT_FALSE(queued.empty());
  EXPECT_EQ(queued.back().text, u"[A] b4m63#0.") << "no session: id map 63";
  const QuadRectangle& frame = H().noticePlate.rectangle;
  EXPECT_EQ(frame.position.x.get(), 104.0f);
  EXPECT_EQ(frame.position.y.get(), 600.0f);
  // The expected width is measured with the notice's own text object, so font and scale are those
  // of the drawn line and no pixel count has to be written into the test.
  GuestAddr shown = Wide(u"[A] b4m63#0.");
  EXPECT_EQ(frame.scale.x.get(), GetTextWidth(g(), text, shown) + 10.0f);
  EXPECT_EQ(frame.scale.y.get(),
            FontGetLineHeight(g(), text) * H().noticeText.scaleY.get() + 10.0f);
}

// --- the teardown ----------------------------------------------------------------------------

TEST_F(HudMenuTest, TearingTheHudDownFreesWhatItsConstructionTookAndUnlinksItsListeners) {
  for (uint8_t mode : {0, 1}) {
    SCOPED_TRACE(int(mode));
    Build(mode);  // the first build lays the shared class tables out
    Hud::Destruct(g(), hud_);
    // The baseline is taken with one Hud already built and torn down. It therefore includes the
    // shared class tables and that Hud's own block, and what the second round adds is the second
    // Hud's alone.
    size_t live = heap().live_blocks();
    Build(mode);
    // Proves that construction takes blocks besides the Hud's own. Without this the count after
    // the teardown could match simply because nothing had been allocated.
    EXPECT_GT(heap().live_blocks(), live + 1);
    g().set_u16(kDisplayFlagsWord, 0x7);
    Hud::Destruct(g(), hud_);
    EXPECT_EQ(heap().live_blocks(), live + 1) << "only the Hud's own block is left";
    EXPECT_EQ(g().u16(kDisplayFlagsWord), 0u);
    for (uint32_t i = 0; i < Hud::kPads; ++i) {
      // Destruct leaves the Hud's block allocated, so its listeners can still be read here. A list
      // of 0 means the node no longer belongs to a listener list.
      EXPECT_EQ(uint32_t(H().padListeners[i].node.list), 0u) << i;
    }
  }
}

TEST_F(HudMenuTest, ALabelBoxFreesItsTextOnlyWhenItOutgrewTheShortForm) {
  GuestAddr list = Junk(sizeof(UiTextBoxList));
  UiTextBoxList::Construct(g(), list);
  auto box = [&](int32_t i) {
    return list + uint32_t(offsetof(UiTextBoxList, boxes) + size_t(i) * sizeof(UiTextBox));
  };
  // Seven characters just fit the short form, whose capacity is 7; eight need a heap block. The
  // live count is taken after both calls, so exactly one block is there to be freed.
  UiTextBox::SetText(g(), box(0), Wide(u"1234567"));
  UiTextBox::SetText(g(), box(1), Wide(u"12345678"));
  size_t live = heap().live_blocks();
  UiTextBoxList::Destruct(g(), list);
  EXPECT_EQ(live - heap().live_blocks(), 1u);
  // After the teardown both strings are back in the empty short form, including the one that had
  // grown. The list's own storage is not freed, so they can still be read.
  for (int32_t i : {0, 1}) {
    GuestAddr s = box(i) + uint32_t(offsetof(UiTextBox, text));
    EXPECT_EQ(stl::WString::Capacity(g(), s), 7u) << i;
    EXPECT_EQ(stl::WString::Length(g(), s), 0u) << i;
  }
}

TEST_F(HudMenuTest, TheDeletingDestructorsKeepTheStorageWhileBitZeroIsClear) {
  for (uint32_t flags : {0u, 1u, 2u}) {
    SCOPED_TRACE(flags);
    GuestAddr menu = crt::OperatorNew(g(), sizeof(MenuWidget));
    MenuWidget::Construct(g(), menu);
    size_t live = heap().live_blocks();
    // The address is returned even when bit 0 is set and the storage is gone, so the result may be
    // compared but not read through.
    EXPECT_EQ(MenuWidget::DeletingDestructor(g(), menu, flags), menu);
    // Flags 0, 1 and 2 should free 0, 1 and 0 blocks. The 2 shows that another bit does not free
    // the storage.
    EXPECT_EQ(live - heap().live_blocks(), flags & 1);

    GuestAddr panel = crt::OperatorNew(g(), sizeof(LeaderboardPanel));
    // The panel is assembled part by part in raw storage: its widget base, its message menu and
    // its title. These must be constructed before the deleting destructor runs on the panel.
    Widget::Construct(g(), panel);
    MenuWidget::Construct(g(), AddrOf(panel, &LeaderboardPanel::messageMenu));
    TextObjectConstruct(g(), AddrOf(panel, &LeaderboardPanel::title));
    live = heap().live_blocks();
    EXPECT_EQ(LeaderboardPanel::DeletingDestructor(g(), panel, flags), panel);
    EXPECT_EQ(live - heap().live_blocks(), flags & 1);
  }
}

// --- the page header and the fighter status page ---------------------------------------------

class StatusPageTest : public HudMenuTest {
 protected:
  StatusPageTest() {
    FrameGlobalsInit(g());
    // The address is read after FrameGlobalsInit and kept, because the page draws queue their
    // lines on this text object.
    text_ = g().u32(kGlobalTextObject);
    g().ref<TextObject>(text_).shadow = 0;
    // The cycle is filled with consecutive states from 33 on, so a page's number is its state less
    // 32. With 11 entries the last state in it is 43.
    for (uint32_t i = 0; i < kDebugPageCycleEntries; ++i) {
      image().U16(kDebugPageCycle + 2 * i, uint16_t(33 + i));
    }
    image().WideString(kGroupedNumberFormat, u"%d");
    image().WideString(kPageTotalFormat, u"/%d");
    image().WideString(kFighterLineFormat, u"F%d");
    image().F32(kStatusTextOriginX, 40.0f);
    image().F32(kStatusTextOriginY, 100.0f);
    image().F32(kStatusColumn2Offset, 300.0f);
    image().F32(kStatusColumn4Offset, 900.0f);
    Build();
    page_ = Member(offsetof(Hud, debugPages) + kDebugPageOffsets[4]);
  }
  DebugFighterStatusPage& P() { return g().ref<DebugFighterStatusPage>(page_); }
  // Reading also empties the queue, so each call returns just the lines drawn since the one
  // before. Call it between two draws whose lines must not mix.
  std::vector<std::u16string> Texts() {
    std::vector<std::u16string> out;
    for (const Queued& q : QueuedOn(text_)) out.push_back(q.text);
    ClearQueue(text_);
    return out;
  }

  GuestAddr text_ = 0, page_ = 0;
};

TEST_F(StatusPageTest, TheHeaderNumbersAPageOfTheCycleAndShowsTheTotalAlone) {
  // State 37 sits at index 4 of the cycle and shows as 5/11. State 44 is one past the end, so no
  // number is drawn and the total stands alone.
  for (int16_t state : {33, 37, 43, 44}) {
    H().state.current = state;
    DrawHudStateHeader(g(), page_);
  }
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"1/11", u"5/11", u"11/11", u"/11"}));
}

TEST_F(StatusPageTest, ColumnsPassEachMemberInItsOwnForm) {
  // Every format shows its arguments whole, so the forms are seen as the guest passes them.
  constexpr char16_t kTwo[] = u"%I64d %I64d";
  image().WideString(0x8201B018, u"%I64X");  // column 2, line 1: handle 0
  image().WideString(0x8201AF44, kTwo);      // line 6: a 16.16 word
  image().WideString(0x8201ACB0, kTwo);      // line 21: an s16
  image().WideString(0x8201AC88, kTwo);      // line 22: the u16
  image().WideString(0x8201AC24, kTwo);      // line 24: an s8
  image().WideString(0x8201ABC0, kTwo);      // line 26: a u8
  image().WideString(0x8201BA28, u"%s");     // column 4, line 1: a flag byte
  image().WideString(0x8201B4DC, u"%s");     // line 21: a flag byte
  image().WideString(0x8201B480, kTwo);      // line 23: the last word, once
  image().WideString(kStatusFlagSetText, u"ON");
  image().WideString(kStatusFlagClearText, u"OFF");
  GuestAddr f = PlaceFighter(4, 7);
  P().fighterSlot = 4;
  ActorRecord& a = Object(f).actor;
  a.handles[0].vtable = 0x11112222u;
  a.handles[0].holder = 0x33334444u;
  // As a 16.16 number this is -32768 / 65536 = -0.5. Shifting right by 16 with the sign kept gives
  // -1 and not 0, while the raw word is widened without sign to 4294967296 - 32768 = 4294934528.
  a.pushVelocityX = int32_t(0xFFFF8000u);  // -0.5
  a.carriedCounter = 0x8000;
  a.attributeCodes = 0xFFFE;
  // The same byte, 0xFF, goes into two members to show the difference in width rules: the signed
  // one prints -1 and the unsigned one 255.
  a.slotCopy = 0xFF;
  a.team = 0xFF;
  // A flag value of 2 rather than 1 shows that the test is for non-zero and not for a particular
  // bit or value.
  a.bytes249[2] = 2;
  a.koScorePaid = 0;
  a.comboCount = 0x80000001;
  DrawRecordViewColumn2(g(), page_);
  auto lines = Texts();
  ASSERT_EQ(lines.size(), 29u);
  EXPECT_EQ(lines[0], u"1111222233334444") << "first word high, second low";
  EXPECT_EQ(lines[5], u"-1 4294934528") << "integer part by arithmetic shift, then the raw word";
  EXPECT_EQ(lines[20], u"-32768 -32768") << "s16: sign-extended, twice";
  EXPECT_EQ(lines[21], u"65534 0") << "u16: zero-extended, once";
  EXPECT_EQ(lines[23], u"-1 -1");
  EXPECT_EQ(lines[25], u"255 255");
  DrawRecordViewColumn4(g(), page_);
  lines = Texts();
  ASSERT_EQ(lines.size(), 23u);
  EXPECT_EQ(lines[0], u"ON") << "any non-zero flag byte is set";
  EXPECT_EQ(lines[20], u"OFF");
  EXPECT_EQ(lines[22], u"2147483649 0") << "a u32 once, zero-extended";
}

TEST_F(StatusPageTest, ColumnsStartAtTheOriginPlusTheirOffsetOneLineHeightApart) {
  PlaceFighter(0, 1);
  P().fighterSlot = 0;
  float h = GetTextLineHeight(g());
  DrawRecordViewColumn4(g(), page_);
  auto q = QueuedOn(text_);
  ASSERT_EQ(q.size(), 23u);
  // The planted origin 40 plus column 4's offset 900. The last line has the same x, so the column
  // does not drift as it goes down.
  EXPECT_EQ(q[0].x, 940.0f);
  EXPECT_EQ(q[0].y, 100.0f);
  EXPECT_EQ(q[1].y, 100.0f + h);
  EXPECT_EQ(q[22].x, 940.0f);
}

TEST_F(StatusPageTest, ThePageDrawsOnlyItsHeaderWithoutAFighterAndItsViewsByViewMode) {
  H().state.current = 37;
  // Slot 9 holds no fighter yet, so the page must stop after its header. The slot is filled
  // afterwards and the same page drawn again.
  P().fighterSlot = 9;
  DrawFighterStatusPage(g(), page_);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"5/11"});
  PlaceFighter(9, 3);
  for (uint32_t view : {0u, 1u, 2u}) {
    SCOPED_TRACE(view);
    P().statusView = view;
    DrawFighterStatusPage(g(), page_);
    auto lines = Texts();
    // Header, fighter line, then the record view's four columns (27, 29, 22, 23 lines) or the
    // detail view's two (11, and 16 without a controller).
    ASSERT_EQ(lines.size(), view == 1 ? 2u + 11u + 16u : 2u + 27u + 29u + 22u + 23u);
    EXPECT_EQ(lines[1], u"F9");
  }
}

TEST_F(StatusPageTest, SeekingALiveFighterWrapsOnceAroundAndStaysOnALiveSlot) {
  P().fighterSlot = 5;
  SeekLiveFighter(g(), page_);
  EXPECT_EQ(uint32_t(P().fighterSlot), 5u) << "no fighter anywhere: back where it began";
  PlaceFighter(0, 1);
  // The search steps from 31 to 0, the two ends of the 32 slots, so the wrap itself is tested.
  P().fighterSlot = 31;
  SeekLiveFighter(g(), page_);
  EXPECT_EQ(uint32_t(P().fighterSlot), 0u);
  PlaceFighter(31, 1);
  // Slot 0 is live as well, so staying on 31 shows that the starting slot is tested before the
  // search moves on.
  P().fighterSlot = 31;
  SeekLiveFighter(g(), page_);
  EXPECT_EQ(uint32_t(P().fighterSlot), 31u);
}

// --- the pages' editors and draws -------------------------------------------------------------

class PageEditTest : public StatusPageTest {
 protected:
  static constexpr uint32_t kUp = 0x01, kDown = 0x02, kLeft = 0x04, kRight = 0x08;
  static constexpr uint32_t kLb = 0x10000, kRb = 0x20000;
  GuestAddr PageAt(uint32_t k) { return Member(offsetof(Hud, debugPages) + kDebugPageOffsets[k]); }
  // The press is set for one update and cleared at once, so it cannot act again later. The update
  // goes through the page's own table, as a call from the guest would.
  void Run(uint32_t k, uint32_t pressed) {
    Press(0, pressed);
    rex::CallVirtual<void>(g(), PageAt(k), DebugPage::kSlotUpdate);
    Press(0, 0);
  }
  void SetCursor(uint32_t k, int16_t row) { g().ref<DebugPage>(PageAt(k)).cursor = row; }
  int16_t CursorOf(uint32_t k) { return g().ref<DebugPage>(PageAt(k)).cursor; }
  // The values a page's draw queued (its rows have no labels here), after the header.
  std::vector<std::u16string> Values(uint32_t k) {
    // The queue is emptied first and the header dropped afterwards, so index 0 is the page's first
    // line of its own. An empty result means that the header stood alone.
    ClearQueue(text_);
    rex::CallVirtual<void>(g(), PageAt(k), DebugPage::kSlotDraw);
    auto texts = Texts();
    if (!texts.empty()) texts.erase(texts.begin());
    return texts;
  }
  // These are indices into kDebugPageOffsets and not menu states: index 4, for instance, is the
  // page of state 37.
  static constexpr uint32_t kFighterEdit = 3, kSceneWork = 7, kProfile = 8, kGameFlags = 11;
};

TEST_F(PageEditTest, TheProfilePageWrapsItsCursorAndTogglesTheRowItMovedTo) {
  ProfileRecord& p = State().profile;
  p.flags = 0x01;
  p.flagWord = 0;
  SetCursor(kProfile, 0);
  Run(kProfile, kUp);
  EXPECT_EQ(CursorOf(kProfile), 14);
  Run(kProfile, kRight);
  EXPECT_EQ(p.flags, 0x01) << "row 14 edits nothing";
  // Row 14 is the last, so down wraps to row 0, and right then flips that row's bit 1: 0x01
  // becomes 0x03.
  Run(kProfile, kDown | kRight);
  EXPECT_EQ(CursorOf(kProfile), 0);
  EXPECT_EQ(p.flags, 0x03) << "moved first, then toggled; the in-use bit stays";
  SetCursor(kProfile, 12);
  // Left and right both flip the bit, so three presses in mixed directions leave it set once.
  Run(kProfile, kLeft);
  Run(kProfile, kLeft);
  Run(kProfile, kRight);
  EXPECT_EQ(uint32_t(p.flagWord), 1u << 10) << "toggled three times";
  SetCursor(kProfile, 13);
  // The rate runs from 0 to 6 and wraps at both ends: right from 6 gives 0, and left from 0 gives
  // 6 again.
  p.rate = 6;
  Run(kProfile, kRight);
  EXPECT_EQ(p.rate, 0);
  Run(kProfile, kLeft);
  EXPECT_EQ(p.rate, 6);
}

TEST_F(PageEditTest, TheGameFlagsPageFlipsItsDescriptorsBitAndNothingPastBit31OrWord3) {
  // Each descriptor holds a word index in its high half and a bit number in its low half. The
  // third names bit 95, and 95 mod 64 = 31, a real bit; the second names 40, which stays above 31
  // and selects nothing; the fourth names word 9, which does not exist.
  image().Words(GameFlagsPage::kDescriptors,
                {(2u << 16) | 5u, (0u << 16) | 40u, (1u << 16) | (31u + 64u), (9u << 16) | 1u});
  GameState& s = State();
  for (auto& w : s.flagWords) w = 0u;
  SetCursor(kGameFlags, 9);
  // Row 9 is the last of ten, so down wraps to row 0 and left flips its bit in the same update.
  Run(kGameFlags, kDown | kLeft);
  EXPECT_EQ(CursorOf(kGameFlags), 0);
  EXPECT_EQ(uint32_t(s.flagWords[2]), 1u << 5);
  Run(kGameFlags, kDown | kRight);
  Run(kGameFlags, kDown | kRight);
  EXPECT_EQ(uint32_t(s.flagWords[0]), 0u) << "bit number 40: no bit";
  EXPECT_EQ(uint32_t(s.flagWords[1]), 1u << 31) << "the bit number is taken mod 64";
  Run(kGameFlags, kDown | kRight);
  for (uint32_t w : {0u, 1u, 3u}) EXPECT_EQ(uint32_t(s.flagWords[w]), w == 1 ? 1u << 31 : 0u);

  image().WideString(kPageSetText, u"ON");
  image().WideString(kPageClearText, u"OFF");
  // Word 0 is filled with ones so that row 1 can read OFF only because its bit number is 40, and
  // not because the word happens to be clear.
  s.flagWords[0] = 0xFFFFFFFFu;
  auto values = Values(kGameFlags);
  ASSERT_EQ(values.size(), 10u);
  EXPECT_EQ(values[0], u"ON");
  EXPECT_EQ(values[1], u"OFF") << "a bit number of 32 or more reads as clear";
  EXPECT_EQ(values[2], u"ON");
  EXPECT_EQ(values[3], u"") << "no word 9: nothing shown";
}

TEST_F(PageEditTest, TheSceneValuesPageStepsToItsBoundsAndNeverEditsOnAnUpOrDownFrame) {
  image().F32(addr::kCoordLow, 0.0f);
  image().F32(addr::kCoordHigh, 1.0f);
  image().F32(addr::kMinusOne, -1.0f);
  image().F32(addr::kSpanFullFactor, 0.25f);
  image().F32(kTuneCoarseStep, 0.5f);
  image().F32(addr::kHalf, 0.5f);
  SceneWork& w = g().ref<SceneWork>(GetSceneWork(g()));
  // Both planted steps, 0.25 and 0.5, are larger than the 0.125 left to the bound, so either would
  // overshoot and has to be held at 1.
  w.vectors[3][0] = 0.875f;
  SetCursor(kSceneWork, 0);
  Run(kSceneWork, kRight);
  EXPECT_EQ(w.vectors[3][0].get(), 1.0f) << "held exactly on the upper bound";
  Run(kSceneWork, kDown | kLeft);
  EXPECT_EQ(CursorOf(kSceneWork), 1);
  EXPECT_EQ(w.vectors[3][0].get(), 1.0f);
  w.vectors[6][2] = -0.875f;
  SetCursor(kSceneWork, 20);
  Run(kSceneWork, kLeft);
  EXPECT_EQ(w.vectors[6][2].get(), -1.0f) << "vectors 4 to 6 reach down to -1";
  // Vector 2 has 0 as its lower bound: 0.125 less either step would be negative and is held at 0,
  // where vector 6 above was allowed down to -1.
  w.vectors[2][1] = 0.125f;
  SetCursor(kSceneWork, 10);
  Run(kSceneWork, kLeft);
  EXPECT_EQ(w.vectors[2][1].get(), 0.0f);

  // A gate that fires puts the screen and the font back before the menu moves on.
  SetTextFontFlags(g(), 1);
  Run(kSceneWork, kStart);
  EXPECT_EQ(Pending(), 5);
  const Fader& fader = g().ref<Fader>(g().u32(gfx::kScreenFaderTable));
  EXPECT_EQ(fader.colour[3].get(), 0.5f) << "at once";
  EXPECT_EQ(g().ref<TextObject>(text_).outline, 0);
  EXPECT_EQ(w.vectors[2][1].get(), 0.0f);
}

TEST_F(PageEditTest, TheFighterEditPageWrapsCyclesAndHoldsExperienceWithinItsLevel) {
  P().fighterSlot = 0;
  auto& edit = g().ref<DebugFighterEditPage>(PageAt(kFighterEdit));
  // The edit page keeps a fighter slot of its own. The status page's slot is set to 0 above, so a
  // mix-up of the two would show.
  edit.fighterSlot = 5;
  SetCursor(kFighterEdit, 8);
  Run(kFighterEdit, kDown);
  EXPECT_EQ(CursorOf(kFighterEdit), 0);
  Run(kFighterEdit, kUp);
  EXPECT_EQ(CursorOf(kFighterEdit), 8);
  Run(kFighterEdit, 0x800);
  EXPECT_EQ(uint32_t(edit.fighterSlot), 5u) << "no fighter anywhere: 32 steps, back to the start";
  GuestAddr f = PlaceFighter(30, 2);
  // Only slot 30 is live, so the search from 5 must end there whichever way round it goes.
  Run(kFighterEdit, 0x400);
  EXPECT_EQ(uint32_t(edit.fighterSlot), 30u);

  ActorRecord& a = Object(f).actor;
  State().gameMode = 1;
  struct Case {
    uint8_t level;
    int32_t before;
    uint32_t pressed;
    int32_t after;
  };
  // The shoulder buttons jump to the ends of the level's range, 16 x (level - 1)^2 and 16 x
  // level^2: for level 10 that is 1296 and 1600, and for level 199 the top is 633616. Level 0 goes
  // down to 0, and level 200 is left as it is. With right and the right shoulder together the jump
  // decides.
  const Case cases[] = {{10, 0, kLeft, 0},
                        {199, 633616, kRight, 633616},
                        {10, 5, kRb, 1600},
                        {10, 5, kLb, 1296},
                        {1, 5, kLb, 0},
                        {0, 5, kLb, 0},
                        {10, 5, kRight | kRb, 1600},
                        {200, 7, kRight | kRb, 7}};
  SetCursor(kFighterEdit, 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.level));
    a.level = c.level;
    a.experience = c.before;
    Run(kFighterEdit, c.pressed);
    EXPECT_EQ(int32_t(a.experience), c.after);
  }
  State().gameMode = 2;
  a.level = 10;
  a.experience = 5;
  // The same press took the experience from 5 to 1600 in game mode 1, so the unchanged 5 comes
  // from the mode alone.
  Run(kFighterEdit, kRight | kRb);
  EXPECT_EQ(int32_t(a.experience), 5) << "game mode 2: row 8 is not editable";

  State().gameMode = 1;
  a.experience = 1500;
  auto values = Values(kFighterEdit);
  ASSERT_EQ(values.size(), 10u) << "the fighter line and nine rows";
  EXPECT_EQ(values[0], u"F30");
  EXPECT_EQ(values[1], u"10");
  // 16 x 10^2 - 1500 = 100. The fighter line takes index 0, so row 8 is found at index 9.
  EXPECT_EQ(values[9], u"100") << "16 x level^2 less the experience";
  a.level = 200;
  EXPECT_EQ(Values(kFighterEdit)[9], u"---");
  edit.fighterSlot = 4;
  EXPECT_TRUE(Values(kFighterEdit).empty()) << "no fighter: the header alone";
}

TEST_F(PageEditTest, TheDisplaySwitchPageShowsItsByteDInverted) {
  image().WideString(kPageSetText, u"ON");
  image().WideString(kPageClearText, u"OFF");
  SystemSwitches& sw = g().ref<SystemSwitches>(GetSystemSwitches(g()));
  // 0x201 has bits 0 and 9 set, which rows 0 and 6 show. The row index is therefore not the bit
  // number.
  sw.displaySwitches = 0x201u;
  sw.switchByteD = 0;
  sw.switchByteE = 0;
  auto values = Values(1);
  ASSERT_EQ(values.size(), 10u);
  EXPECT_EQ(values[0], u"ON");
  EXPECT_EQ(values[5], u"OFF");
  EXPECT_EQ(values[6], u"ON") << "bit 9";
  EXPECT_EQ(values[8], u"ON") << "byte D at 0 shows set";
  EXPECT_EQ(values[9], u"OFF");
  // Any non-zero byte D reads as off, here 3; byte E in the row after it is shown without the
  // inversion.
  sw.switchByteD = 3;
  EXPECT_EQ(Values(1)[8], u"OFF");
}

TEST_F(PageEditTest, TheNavigationChecksActOnTheirOwnButtons) {
  GuestAddr page = PageAt(0);
  struct Case {
    uint32_t pressed;
    uint32_t accept, back;
  };
  // The checks answer 0 when they act and 1 when they do not. With 0x1000 and 0x2000 together both
  // act, and since the back check runs second its target 41 replaces 40. 0x4000 belongs to
  // neither, so 37 stays pending.
  const Case cases[] = {{0x1000, 0, 1},   {0x2000, 1, 0},          {0x800000, 1, 0},
                        {0x802000, 1, 0}, {0x1000 | 0x2000, 0, 0}, {0x4000, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pressed);
    Press(0, c.pressed);
    ClearSounds();
    H().state.pending = 37;
    EXPECT_EQ(HudPage::CheckAcceptButton(g(), page, 40), c.accept);
    EXPECT_EQ(HudPage::CheckBackButton(g(), page, 41), c.back);
    int16_t expected = c.back == 0 ? 41 : c.accept == 0 ? 40 : 37;
    EXPECT_EQ(Pending(), expected);
  }
  // The left stick click leaves for the top menu and leaves the display mode alone.
  g().set_u16(kDisplayFlagsWord, 0);
  // Start is pressed as well, and alone it would change the display mode. The flags word must stay
  // 0, so the stick click takes precedence.
  Press(0, 0x100000 | kStart);
  HudPage::CheckLeaveButton(g(), page);
  EXPECT_EQ(Pending(), 5);
  EXPECT_EQ(g().u16(kDisplayFlagsWord), 0u);
  Press(0, kStart);
  HudPage::CheckLeaveButton(g(), page);
  // The display mode is the two-bit field above bit 0 of the word; starting from 0, one press of
  // Start brings it to 2.
  EXPECT_EQ((g().u16(kDisplayFlagsWord) >> 1) & 3, 2u);
  Press(0, kStart);
  EXPECT_EQ(HudPage::CheckCloseButton(g(), page), 0);
  EXPECT_EQ(Pending(), 4);
  Press(0, 0);
  EXPECT_EQ(HudPage::CheckCloseButton(g(), page), 1);
}

}  // namespace
}  // namespace qf::test
