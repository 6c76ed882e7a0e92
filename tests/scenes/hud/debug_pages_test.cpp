// The Hud's developer pages: the page runner, the switch and fighter pages, the tuning pages, the
// page draws and the sliders they share.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/composition/composition_context.h"
#include "core/drawing/fader.h"
#include "core/drawing/graphics_area.h"
#include "core/drawing/graphics_init.h"
#include "core/image_constants.h"
#include "core/main_loop/frame_globals.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/scenes/scene.h"
#include "core/sound/sound.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/hud/debug_page_classes.h"
#include "scenes/hud/debug_page_texts.h"
#include "scenes/hud/debug_page_tools.h"
#include "scenes/hud/hud.h"
#include "scenes/hud/hud_page_draws.h"
#include "tests/ui/menu_pages/menu_pages_fixture.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_progress.h"

namespace qf::test {
namespace {

using rex::GuestAddr;

// Pad button masks of one bit each, so a test presses several buttons in one frame by joining
// them, as in kDown | kRight.
constexpr uint32_t kUp = 0x01, kDown = 0x02, kStickDown = 0x20, kX = 0x4000, kY = 0x8000;

// A Hud block with its twelve pages on their class tables, operated by pad 0; the sliders'
// constants, the on and off texts and the global text object in place.
class DebugPagesTest : public MenuPagesTest {
 protected:
  // Four different powers of two: sums with them are exact, and a result tells which constant a
  // slider used.
  static constexpr float kFine = 0.25f, kCoarse = 0.5f, kTuneScale = 2.0f, kFraction = 0.125f;

  DebugPagesTest() {
    ScreenFadersCreate(g());
    FrameGlobalsInit(g());
    PlainText();
    // The sliders read their steps and limits from the guest image, so these must be in place
    // before a page is updated.
    image().F32(addr::kSpanFullFactor, kFine);
    image().F32(kTuneCoarseStep, kCoarse);
    image().F32(addr::kMinusOne, -1.0f);
    image().F32(addr::kOverlayPanelMarginY, kTuneScale);
    image().F32(addr::kFloat82000D98, kFraction);
    image().WideString(kPageSetText, u"ON");
    image().WideString(kPageClearText, u"OFF");
    hud_ = Alloc(sizeof(Hud));
    // The pages read the pad that operates the Hud; pad 0 is the one Press fills.
    H().ownerPad = 0;
    for (uint32_t k = 0; k < kDebugPageCount; ++k) {
      // The pages are not constructed here. A class table and the owner are enough for the virtual
      // calls to reach the page's own code and for that code to find the Hud.
      auto& p = g().ref<DebugPage>(Page(k));
      p.vtable = rex::ClassTableAddress(g(), kDebugPageClasses[k]);
      p.owner = hud_;
    }
    H().state.current = 40;  // a page state; the gates step from it
  }

  Hud& H() { return g().ref<Hud>(hud_); }
  // Neither outline nor drop shadow: one queued string per drawn text.
  TextObject& PlainText() {
    auto& t = g().ref<TextObject>(g().u32(kGlobalTextObject));
    t.outline = 0;
    t.shadow = 0;
    return t;
  }
  GuestAddr Page(uint32_t k) {
    // The pages sit inside the Hud block at places listed in a table, so a page's address is
    // looked up and not computed as k times a size.
    return hud_ + uint32_t(offsetof(Hud, debugPages)) + kDebugPageOffsets[k];
  }
  DebugPage& P(uint32_t k) { return g().ref<DebugPage>(Page(k)); }
  void Press(uint32_t pressed, uint32_t held = 0) {
    // Both words are written on each call, so buttons held in an earlier frame do not carry over
    // unless the test passes them again.
    H().padListeners[0].pad.pressed = pressed;
    H().padListeners[0].pad.held = held;
  }
  // One frame of page k's update with `pressed` newly pressed.
  void Update(uint32_t k, uint32_t pressed, uint32_t held = 0) {
    Press(pressed, held);
    rex::CallVirtual(g(), Page(k), DebugPage::kSlotUpdate);
  }
  SystemSwitches& Switches() { return g().ref<SystemSwitches>(GetSystemSwitches(g())); }
  ActorRecord& Actor(GuestAddr f) { return Object(f).actor; }

  // The strings page k's draw queued on the global text object.
  std::vector<Queued> Draw(uint32_t k) {
    GuestAddr text = g().u32(kGlobalTextObject);
    // The queue is emptied first, so the result holds only what this one draw added.
    ClearQueue(text);
    rex::CallVirtual(g(), Page(k), DebugPage::kSlotDraw);
    return QueuedOn(text);
  }
  // The value column's texts, one per line (lines whose value is empty queue nothing there).
  static std::vector<std::u16string> Values(const std::vector<Queued>& q, float labelX) {
    std::vector<std::u16string> out;
    for (size_t i = 0; i < q.size(); ++i) {
      if (q[i].x != labelX) continue;
      // A value belongs to the label queued just before it. For the sequence label, value, label,
      // label the result is the value, then two empty texts. This depends on the draw queueing
      // each value directly after its label.
      bool next = i + 1 < q.size() && q[i + 1].x != labelX;
      out.push_back(next ? q[i + 1].text : u"");
    }
    return out;
  }
  // The result points into the given vector, so the caller must keep that vector alive and
  // unchanged while using the labels.
  static std::vector<const Queued*> Labels(const std::vector<Queued>& q, float labelX) {
    std::vector<const Queued*> out;
    for (const Queued& n : q) {
      if (n.x == labelX) out.push_back(&n);
    }
    return out;
  }

  // A game-play scene made current, its slots recorded.
  GuestAddr MakeScene(std::vector<uint32_t>* slots) {
    GuestAddr scene = Alloc(sizeof(GamePlayScene));
    GuestAddr table = Alloc(4 * 16);
    for (uint32_t slot = 0; slot < 16; ++slot) {
      GuestAddr fake = NextFakeAddress();
      // The fakes hold the caller's pointer, so the vector must outlive every call made through
      // this scene.
      Fake(fake, [slots, slot](rex::Guest) { slots->push_back(slot); });
      g().set_u32(table + 4 * slot, fake);
    }
    // A scene's first word is its table address, so planting the fake table there sends its
    // virtual calls to the recorders.
    g().set_u32(scene, table);
    HandleRelease(g(), kCurrentSceneHandle, scene);
    return scene;
  }

  GuestAddr hud_ = 0;
};

// Page indices for Page, P, Update and Draw. They follow the order of the Hud's page tables; the
// page state is the index plus 33.
constexpr uint32_t kCollision = 0, kDisplay = 1, kSwitch = 2, kFighterEdit = 3, kStatus = 4,
                   kGraphics = 5, kScale = 6, kSceneWork = 7, kProfile = 8, kSound = 9;

// --- runner --------------------------------------------------------------------------------

TEST_F(DebugPagesTest, TheRunnerEntersOnlyOnEntryAndUpdatesEveryRun) {
  std::vector<uint32_t> slots;
  GuestAddr table = Alloc(4 * DebugPage::kTableSlots);
  for (uint32_t slot = 0; slot < DebugPage::kTableSlots; ++slot) {
    GuestAddr fake = NextFakeAddress();
    Fake(fake, [&slots, slot](rex::Guest) { slots.push_back(slot); });
    g().set_u32(table + 4 * slot, fake);
  }
  // Page 7 gets the recording table in place of its own, so only the calls made by the runner are
  // observed.
  P(7).vtable = table;
  H().state.changed = 1;
  // The state has just changed, so this run calls enter and then update. The next run, with the
  // mark cleared, calls update alone.
  EXPECT_EQ(Hud::RunDebugPage(g(), hud_, 7), 1u);
  H().state.changed = 0;
  EXPECT_EQ(Hud::RunDebugPage(g(), hud_, 7), 1u);
  EXPECT_EQ(slots, (std::vector<uint32_t>{DebugPage::kSlotEnter, DebugPage::kSlotUpdate,
                                          DebugPage::kSlotUpdate}));
  // The menu step reaches page state - 33 and answers done.
  slots.clear();
  // The pending state 40 becomes current during the step, and 40 - 33 = 7 selects the page holding
  // the recording table. Because the state changed, enter comes first.
  H().state.current = 39;
  H().state.pending = 40;
  EXPECT_EQ(Hud::RunMenuStep(g(), hud_), 1u);
  EXPECT_EQ(slots, (std::vector<uint32_t>{DebugPage::kSlotEnter, DebugPage::kSlotUpdate}));
}

// --- switch pages ----------------------------------------------------------------------------

TEST_F(DebugPagesTest, CursorsWrapAndTheNewLineActsInTheSameFrame) {
  P(kCollision).cursor = 6;
  Update(kCollision, kDown | kRight);
  EXPECT_EQ(P(kCollision).cursor, 0);
  EXPECT_EQ(uint32_t(Switches().boxViewSwitches), 0x01u);
  Switches().collisionEnabled = 1;
  // The same in the other direction: Up wraps from 0 to 6, and Left toggles the collision switch
  // on that line from 1 to 0.
  Update(kCollision, kUp | kLeft);
  EXPECT_EQ(P(kCollision).cursor, 6);
  EXPECT_EQ(Switches().collisionEnabled, 0);
  Update(kCollision, kStickLeft);  // toggles back whatever the direction
  EXPECT_EQ(Switches().collisionEnabled, 1);
  Update(kCollision, kStickDown);  // a move alone toggles nothing
  EXPECT_EQ(Switches().collisionEnabled, 1);
  EXPECT_EQ(uint32_t(Switches().boxViewSwitches), 0x01u);
  // A gate that requests a state (START: the top menu) leaves everything alone.
  H().state.pending = -1;
  Update(kCollision, kStart | kDown | kRight);
  EXPECT_EQ(H().state.pending, 5);
  // The stick move above had already wrapped the cursor from 6 to 0. It is still 0, so the Down
  // pressed together with START was not carried out.
  EXPECT_EQ(P(kCollision).cursor, 0);
  EXPECT_EQ(uint32_t(Switches().boxViewSwitches), 0x01u);
}

TEST_F(DebugPagesTest, DisplaySwitchLinesAndTheContinueCount) {
  struct Line {
    int16_t line;
    uint32_t bit;
  };
  for (Line l : {Line{5, 0x100}, Line{6, 0x200}, Line{4, 0x10}}) {
    P(kDisplay).cursor = l.line;
    Switches().displaySwitches = 992;
    Update(kDisplay, kRight);
    // The line toggles its bit and does not just set it. Bits 0x100 and 0x200 are part of 992 and
    // go off, while 0x10 is not and comes on, giving 1008.
    EXPECT_EQ(uint32_t(Switches().displaySwitches), 992u ^ l.bit) << l.line;
  }
  P(kDisplay).cursor = 8;
  Update(kDisplay, kLeft);
  P(kDisplay).cursor = 9;
  Update(kDisplay, kLeft);
  EXPECT_EQ(Switches().switchByteD, 1);
  EXPECT_EQ(Switches().switchByteE, 1);

  struct Case {
    uint8_t start;
    uint32_t pressed;
    uint8_t want;
  };
  // The count stays within 0 and 99 without wrapping. A shoulder button overrides the single step,
  // and RB is applied after LB: both together give 99, and Right with LB gives 0.
  const Case cases[] = {{99, kRight, 99},     {0, kLeft, 0},        {50, kRight, 51},
                        {50, kStickLeft, 49}, {50, kLB, 0},         {50, kRB, 99},
                        {50, kLB | kRB, 99},  {10, kRight | kLB, 0}};
  P(kDisplay).cursor = 7;
  for (const Case& c : cases) {
    State().runByte = c.start;
    Update(kDisplay, c.pressed);
    EXPECT_EQ(State().runByte, c.want) << int(c.start) << " " << std::hex << c.pressed;
  }
}

TEST_F(DebugPagesTest, SwitchPageEmptiesGaugesOverTheModesRangeAndMarksIt) {
  // The slots lie on both sides of each range's edges. Of these, mode 0 empties 7 and above, and
  // mode 1 empties 1 to 11, leaving 0, 12 and 31 alone.
  const uint32_t slots[] = {0, 1, 6, 7, 11, 12, 31};
  std::vector<GuestAddr> fighters;
  for (uint32_t s : slots) fighters.push_back(PlaceFighter(s, 3));
  auto& page = g().ref<DebugSwitchPage>(Page(kSwitch));
  struct Case {
    uint8_t mode;
    std::vector<bool> emptied;  // per entry of `slots`
  };
  const Case cases[] = {{0, {false, false, false, true, true, true, true}},
                        {1, {false, true, true, true, true, false, false}}};
  for (const Case& c : cases) {
    State().gameMode = c.mode;
    // Refilled for every case, since the case before has emptied some of these gauges.
    for (GuestAddr f : fighters) Actor(f).gaugeA = 50;
    page.cursor = 6;
    page.markA = 0;
    Update(kSwitch, kA);
    EXPECT_EQ(page.markA, 1);
    for (size_t i = 0; i < fighters.size(); ++i) {
      EXPECT_EQ(Actor(fighters[i]).gaugeA, c.emptied[i] ? 0 : 50)
          << "mode " << int(c.mode) << " slot " << slots[i];
    }
  }
  // A cursor move clears both marks at once; so does a failed gate.
  page.markB = 1;
  // markA is still 1 from the last case above, so this single move has both marks to clear.
  Update(kSwitch, kUp);
  EXPECT_EQ(page.cursor, 5);
  EXPECT_EQ(page.markA, 0);
  EXPECT_EQ(page.markB, 0);
  page.markA = 1;
  Update(kSwitch, 0x100000);  // the jump to the last page
  EXPECT_EQ(page.markA, 0);
}

TEST_F(DebugPagesTest, SwitchPageLineEightDetachesControllers) {
  State().gameMode = 1;
  // The second fighter has no controller, so the detaching also meets a handle that is already
  // empty.
  GuestAddr f = PlaceFighter(0, 3), bare = PlaceFighter(5, 3);
  GuestAddr controller = Alloc(sizeof(FighterController));
  GuestAddr link = f + uint32_t(offsetof(GameObject, controlLink));
  HandleRelease(g(), link, controller);
  auto& page = g().ref<DebugSwitchPage>(Page(kSwitch));
  page.cursor = 8;
  Update(kSwitch, kA);
  EXPECT_EQ(page.markB, 1);
  EXPECT_EQ(HandleGet(g(), link), 0u);
  EXPECT_EQ(HandleGet(g(), bare + uint32_t(offsetof(GameObject, controlLink))), 0u);
  Update(kSwitch, kDown);
  EXPECT_EQ(page.markB, 0);
  EXPECT_EQ(HandleGet(g(), link), 0u) << "the fighter keeps having no controller";
  // Lines 0 to 5 and 7.
  page.cursor = 0;
  for (int k = 0; k < 9; ++k) Update(kSwitch, kDown | kRight);  // lines 1 .. 8, then 0
  EXPECT_EQ(uint32_t(Switches().debugSwitches), 0x0Fu);
  EXPECT_EQ(Switches().refillGaugeA, 1);
  EXPECT_EQ(Switches().refillGaugeB, 1);
  EXPECT_EQ(Switches().switchByteC, 1);
}

// --- fighter pages ---------------------------------------------------------------------------

TEST_F(DebugPagesTest, StatusPageSeeksFightersFlipsItsViewAndFillsGauges) {
  auto& page = g().ref<DebugFighterStatusPage>(Page(kStatus));
  page.fighterSlot = 3;
  // The search has to end after one full round. Without that rule an empty table would keep it
  // running forever.
  Update(kStatus, kRight);  // no fighter anywhere: ends where it started
  EXPECT_EQ(uint32_t(page.fighterSlot), 3u);
  GuestAddr a = PlaceFighter(3, 1), b = PlaceFighter(17, 2);
  struct Step {
    uint32_t pressed;
    uint32_t want;
  };
  // Only slots 3 and 17 are taken, so a step in either direction skips the empty slots, wraps if
  // needed and lands on the other fighter.
  for (Step s : {Step{kRight, 17}, Step{kStickRight, 3}, Step{kLeft, 17}, Step{kLeft, 3}}) {
    Update(kStatus, s.pressed);
    EXPECT_EQ(uint32_t(page.fighterSlot), s.want);
  }
  // There are two views, so Down and Up both flip between them: two steps Down lead back to view
  // 0, and Up from 0 leads to 1.
  Update(kStatus, kDown);
  EXPECT_EQ(uint32_t(page.statusView), 1u);
  Update(kStatus, kDown);
  EXPECT_EQ(uint32_t(page.statusView), 0u);
  Update(kStatus, kUp);
  EXPECT_EQ(uint32_t(page.statusView), 1u);

  ActorRecord& f = Actor(a);
  f.gaugeA = 5;
  f.gaugeAMax = 80;
  f.gaugeB = 6;
  f.gaugeBMax = 90;
  Update(kStatus, kRB | kY);
  EXPECT_EQ(f.gaugeA, 80);
  EXPECT_EQ(f.gaugeB, 90);
  // With both shoulders pressed, emptying runs last and the gauge ends at 0. On the display page's
  // count, RB runs last instead.
  Update(kStatus, kRB | kLB | kX);  // LB after RB
  EXPECT_EQ(f.gaugeA, 0);
  EXPECT_EQ(f.gaugeB, 0);
  EXPECT_EQ(Actor(b).gaugeA, 0);
}

TEST_F(DebugPagesTest, EditLevelAndStatsDerivesTheGaugesOnlyWhenTheLevelChanges) {
  State().gameMode = 1;  // slot 0
  GuestAddr f = PlaceFighter(0, 3);
  ActorRecord& a = Actor(f);
  GuestAddr page = Page(kFighterEdit);
  a.level = 200;
  for (uint8_t& s : a.stats) s = 10;
  // 7 is a marker. If the maximum were derived again it would be replaced, so its survival shows
  // that the derivation was skipped.
  a.gaugeA = a.gaugeAMax = 7;
  // RB takes the level to 200 and the stats to 48. The level is already 200, so only the stats
  // change.
  Press(kRB);
  DebugFighterEditPage::EditLevelAndStats(g(), page);
  EXPECT_EQ(a.level, 200);
  for (uint8_t s : a.stats) EXPECT_EQ(s, 48);
  EXPECT_EQ(a.gaugeAMax, 7) << "the level did not change";

  // LB is applied after RB, so the level and the stats end at 1. This time the level changes and
  // the gauges are derived.
  Press(kRB | kLB);
  DebugFighterEditPage::EditLevelAndStats(g(), page);
  EXPECT_EQ(a.level, 1);
  for (uint8_t s : a.stats) EXPECT_EQ(s, 1);
  // The expected maxima use the stats as they stand after the call. The page must therefore store
  // the new stats before it derives the gauges.
  uint32_t level = 1, second = a.stats[1], fourth = a.stats[3];
  // The gauge fields are 16 bits wide, so the computed value is cut to its low half before
  // comparing.
  EXPECT_EQ(uint32_t(a.gaugeAMax), ComputeGaugeAMax(g(), f, level, second) & 0xFFFF);
  EXPECT_EQ(uint32_t(a.gaugeBMax), ComputeGaugeBMax(g(), f, level, fourth) & 0xFFFF);
  EXPECT_EQ(uint32_t(a.gaugeCMax), ComputeGaugeCMax(g(), f, level, fourth, second) & 0xFFFF);

  Press(kLeft);  // held at 1
  DebugFighterEditPage::EditLevelAndStats(g(), page);
  EXPECT_EQ(a.level, 1);
  Press(kRight);
  DebugFighterEditPage::EditLevelAndStats(g(), page);
  EXPECT_EQ(a.level, 2);
  EXPECT_EQ(a.stats[0], 1) << "Left / Right leave the stats alone";

  // Without the fighter of the mode's slot nothing happens.
  State().gameMode = 0;
  Press(kRB);
  DebugFighterEditPage::EditLevelAndStats(g(), page);
  EXPECT_EQ(a.level, 2);

  struct Stat {
    uint8_t start;
    uint32_t pressed;
    uint8_t want;
  };
  GuestAddr byte = Alloc(4);
  // A stat stays within 1 and 48. The shoulders override a direction pressed with them, and LB
  // wins over RB.
  for (Stat s : {Stat{48, kRight, 48}, Stat{1, kLeft, 1}, Stat{20, kRight, 21},
                 Stat{20, kLeft | kRB, 48}, Stat{20, kRB | kLB, 1}, Stat{20, 0, 20}}) {
    g().set_u8(byte, s.start);
    Press(s.pressed);
    DebugFighterEditPage::StepStatByte(g(), page, byte);
    EXPECT_EQ(g().u8(byte), s.want) << int(s.start) << " " << std::hex << s.pressed;
  }
}

TEST_F(DebugPagesTest, StepShortWithinRangeClampsWithoutWrapping) {
  struct Case {
    int16_t value;
    int32_t low, high;
    uint8_t up;
    int16_t want;
  };
  // The value moves by one and is then clamped: -105 goes up to -104 and ends at -100. For -32768
  // going down, the step must be computed in more than 16 bits; wrapped to 32767 it would clamp to
  // 100 instead of -100.
  const Case cases[] = {{-105, -100, 100, 1, -100},   {100, -100, 100, 1, 100},
                        {-100, -100, 100, 0, -100},   {0, -100, 100, 0, -1},
                        {-32768, -100, 100, 0, -100}, {5, 0, 9, 1, 6}};
  GuestAddr v = Alloc(4);
  for (const Case& c : cases) {
    g().set_u16(v, uint16_t(c.value));
    StepShortWithinRange(g(), v, c.low, c.high, c.up);
    EXPECT_EQ(g().s16(v), c.want) << c.value << " " << int(c.up);
  }
}

// --- sliders ---------------------------------------------------------------------------------

TEST_F(DebugPagesTest, TheSlidersStepClampAndJump) {
  GuestAddr page = Page(kGraphics), v = Alloc(4);
  struct Case {
    const char* what;
    float start;
    uint32_t pressed, held;
    float want;
  };
  // Only newly pressed directions move the value, and Right wins over Left. Clamping belongs to a
  // move: 7.0 stays put while nothing is pressed, even with directions held, but Left makes it
  // 6.75 and then 1.0.
  const Case unit[] = {
      {"right", 0.5f, kRight, 0, 0.75f},
      {"left and right", 0.5f, 0x0C, 0, 0.75f},
      {"coarse replaces", 0.25f, kLeft, kRB, 0.0f},
      {"top", 0.9f, kStickRight, 0, 1.0f},
      {"bottom", 0.1f, kLeft, 0, 0.0f},
      {"outside, no press", 7.0f, 0, 0x0C, 7.0f},
      {"outside pulled in", 7.0f, kLeft, 0, 1.0f},
  };
  for (const Case& c : unit) {
    g().set_f32(v, c.start);
    Press(c.pressed, c.held);
    HudPage::AdjustUnitFloat(g(), page, v);
    EXPECT_FLOAT_EQ(g().f32(v), c.want) << c.what;
  }
  // The range is -1 to 3 with a step of 0.5. Holding LB multiplies the step by kTuneScale, so 1.0
  // becomes 1.0 + 0.5 * 2 = 2.0. 2.8 would reach 3.3 and is held at 3.0.
  const Case range[] = {
      {"step", 1.0f, kRight, 0, 1.5f},
      {"step times the scale", 1.0f, kRight, kLB, 2.0f},
      {"high", 2.8f, kRight, 0, 3.0f},
      {"low", -0.8f, kLeft, 0, -1.0f},
  };
  for (const Case& c : range) {
    g().set_f32(v, c.start);
    Press(c.pressed, c.held);
    HudPage::AdjustFloatInRange(g(), page, v, -1.0f, 3.0f, 0.5f);
    EXPECT_FLOAT_EQ(g().f32(v), c.want) << c.what;
  }
  // The step here is kFraction: 0.5 + 0.125 = 0.625. RB jumps to the top and LB to the bottom, LB
  // last.
  const Case level[] = {
      {"none", 0.3f, 0, 0, 0.3f},
      {"right", 0.5f, kRight, 0, 0.625f},
      {"left clamps", 0.1f, kLeft, 0, 0.0f},
      {"RB top", 0.3f, kRB, 0, 1.0f},
      {"both shoulders: bottom", 0.3f, kRB | kLB, 0, 0.0f},
  };
  for (const Case& c : level) {
    Press(c.pressed, c.held);
    // Unlike the other sliders, this one takes the value and returns the new one; storing it is
    // left to the caller.
    EXPECT_FLOAT_EQ(HudPage::StepUnitLevel(g(), page, c.start), c.want) << c.what;
  }
  // The signed twin stops at -1.
  g().set_f32(v, -0.9f);
  Press(kLeft);
  HudPage::AdjustSignedFloat(g(), page, v);
  // -0.9 - 0.25 would be -1.15, which is held at -1; the unsigned slider would have stopped at 0.
  EXPECT_FLOAT_EQ(g().f32(v), -1.0f);
}

// --- tuning pages ----------------------------------------------------------------------------

TEST_F(DebugPagesTest, GraphicsPageMovesOrEditsAndAFailedGateShadesAtOnce) {
  auto& block = g().ref<GraphicsStateBlock>(GetGraphicsState(g()));
  block.adjust[0] = 0.5f;
  P(kGraphics).cursor = 19;
  // Down wraps from the last line, 19, to 0. The Right pressed with it is dropped here, whereas
  // the switch pages act on the new line in the same frame.
  Update(kGraphics, kDown | kRight);
  EXPECT_EQ(P(kGraphics).cursor, 0);
  EXPECT_FLOAT_EQ(block.adjust[0], 0.5f) << "a frame that moves the cursor edits nothing";
  Update(kGraphics, kRight);
  EXPECT_FLOAT_EQ(block.adjust[0], 0.75f);

  GuestAddr aux = Alloc(sizeof(CompositionContext));
  // Lines such as 14 edit the composition context, so one must be attached before they have a
  // value to change.
  g().set_u32(gfx::kCompositionContext, aux);
  auto& c = g().ref<CompositionContext>(aux);
  // Any value other than 0 counts as on: 5 toggles to 0, and the next press gives 1, not 5 again.
  c.secondaryGaussian = 5;
  P(kGraphics).cursor = 14;
  Update(kGraphics, kRight);
  EXPECT_EQ(uint32_t(c.secondaryGaussian), 0u);
  Update(kGraphics, kRight);
  EXPECT_EQ(uint32_t(c.secondaryGaussian), 1u);
  // Line 10 steps by the full level, up to its limit.
  P(kGraphics).cursor = 10;
  // Starting half a unit below the limit, a full step would pass it, so the result shows the
  // clamp.
  c.params.secondaryW = kGraphicsLimitC - 0.5f;
  Update(kGraphics, kRight);
  EXPECT_FLOAT_EQ(c.params.secondaryW, kGraphicsLimitC);
  P(kGraphics).cursor = 15;
  Update(kGraphics, kLeft);
  EXPECT_EQ(GetScreenFlagB(g()), 1);

  const Fader& fader0 = g().ref<Fader>(g().u32(gfx::kScreenFaderTable));
  PlainText().outline = 1;
  Update(kGraphics, kStart | kRight);
  EXPECT_FLOAT_EQ(fader0.colour[3], kShadeFactor);
  EXPECT_EQ(GetScreenFlagB(g()), 1);
  EXPECT_EQ(PlainText().outline, 0) << "font flags 0";
}

TEST_F(DebugPagesTest, ScalePageWrapsTheDepthAndTheSpanAndCallsTheSceneOnlyWhenThereIsOne) {
  auto& depth = g().ref<ScaleRecord>(GetScaleRecord(g())).stripStartDepth;
  P(kScale).cursor = 3;
  depth = 999;
  // The depth wraps within 0 to 999: one step up from 999 gives 0, and one step down from 0 gives
  // 999.
  Update(kScale, kRight);
  EXPECT_EQ(depth.get(), 0);
  Update(kScale, kLeft);
  EXPECT_EQ(depth.get(), 999) << "without a scene the value still changes";

  std::vector<uint32_t> slots;
  GuestAddr scene = MakeScene(&slots);
  auto& span = g().ref<GamePlayScene>(scene).layerProjection.stripSpan;
  Update(kScale, kRight);
  EXPECT_EQ(slots, std::vector<uint32_t>{5});
  P(kScale).cursor = 4;
  struct Case {
    float start;
    uint32_t pressed;
    float want;
  };
  // The span wraps instead of clamping. 1.9 + 0.25 = 2.15 passes the upper end of 2.0 and becomes
  // 0, and 0.1 - 0.25 falls below 0 and becomes 2.0.
  for (Case c :
       {Case{1.0f, kRight, 1.25f}, Case{1.9f, kRight, 0.0f}, Case{0.1f, kLeft, kTuneScale}}) {
    span = c.start;
    Update(kScale, c.pressed);
    EXPECT_FLOAT_EQ(span, c.want) << c.start;
  }
  // One call from the depth change and one from each of the three span changes.
  EXPECT_EQ(slots.size(), 4u);
  // Lines 0 to 2 switch the background layers.
  P(kScale).cursor = 0;
  Switches().displaySwitches = 992;
  Update(kScale, kDown | kRight);
  EXPECT_EQ(uint32_t(Switches().displaySwitches), 992u ^ 0x40u);
  // A failed gate shades the screen at once.
  Update(kScale, kStart);
  EXPECT_FLOAT_EQ(g().ref<Fader>(g().u32(gfx::kScreenFaderTable)).colour[3], kShadeFactor);
}

TEST_F(DebugPagesTest, SoundPageMutesSlidesAndStopsOnlyInAScene) {
  auto& page = g().ref<DebugSoundPage>(Page(kSound));
  SetSoundCategoryLevelA(g(), 0, 1, 0.5f);
  Update(kSound, kRight);
  EXPECT_FLOAT_EQ(GetSoundCategoryLevel(g(), 1), 0.0f);
  Update(kSound, kLeft);
  EXPECT_FLOAT_EQ(GetSoundCategoryLevel(g(), 1), 1.0f);
  // The cursor moves first and the new line acts in the same frame, so the level drops from 1.0 to
  // 0.875.
  Update(kSound, kDown | kLeft);  // line 1 slides category 1
  EXPECT_FLOAT_EQ(GetSoundCategoryLevel(g(), 1), 1.0f - kFraction);
  P(kSound).cursor = 3;
  SetSoundCategoryLevelA(g(), 0, 3, 0.5f);
  Update(kSound, kLB);
  EXPECT_FLOAT_EQ(GetSoundCategoryLevel(g(), 3), 0.0f);

  P(kSound).cursor = 4;
  Update(kSound, kA);
  EXPECT_EQ(page.stopMark, 0) << "no scene: nothing to stop";
  std::vector<uint32_t> slots;
  // The vector is not checked here, but the scene's fakes write to it, so it has to stay alive for
  // the rest of the test.
  MakeScene(&slots);
  // With a scene current the stop is carried out and marked. The next cursor move clears the mark
  // and takes the cursor from 4 to 3.
  Update(kSound, kA);
  EXPECT_EQ(page.stopMark, 1);
  Update(kSound, kUp);
  EXPECT_EQ(page.stopMark, 0);
  EXPECT_EQ(page.cursor, 3);
}

// --- draws -----------------------------------------------------------------------------------

TEST_F(DebugPagesTest, OnlyTheCursorLineChangesItsMiddleComponents) {
  P(kSwitch).cursor = 2;
  auto q = Draw(kSwitch);
  auto labels = Labels(q, 320.0f);
  ASSERT_EQ(labels.size(), 9u);
  for (size_t i = 0; i < labels.size(); ++i) {
    // The highlight differs from the normal colour only in components 1 and 2; components 0 and 3
    // are the same on all lines.
    float mid = i == 2 ? kPageHighlightColour : kPageNormalColour;
    EXPECT_EQ(labels[i]->colour[0], kPageNormalColour) << i;
    EXPECT_EQ(labels[i]->colour[1], mid) << i;
    EXPECT_EQ(labels[i]->colour[2], mid) << i;
    EXPECT_EQ(labels[i]->colour[3], kPageNormalColour) << i;
    EXPECT_EQ(labels[i]->text, std::u16string(page_texts::kSwitchLabels[i]));
  }
  P(kSwitch).cursor = 9;  // outside the lines: none highlighted
  // The draw result needs a name, because Labels returns pointers into it and a temporary would be
  // gone inside the loop.
  auto again = Draw(kSwitch);
  for (const Queued* l : Labels(again, 320.0f)) EXPECT_EQ(l->colour[1], kPageNormalColour);
  uint32_t flags = g().u32(kFrameTextFlags);
  EXPECT_EQ(flags & 4u, 0u) << "flag bit 2 cleared";
  EXPECT_EQ(flags & 3u, 1u) << "frame mode one";
}

TEST_F(DebugPagesTest, DefaultsShowAsTheirSwitchesAndTheMarksOnlyWhenSet) {
  auto switches = Values(Draw(kSwitch), 320.0f);
  EXPECT_EQ(switches, (std::vector<std::u16string>{u"OFF", u"OFF", u"OFF", u"OFF", u"OFF", u"OFF",
                                                   u"", u"OFF", u""}));
  g().ref<DebugSwitchPage>(Page(kSwitch)).markB = 1;
  Switches().debugSwitches = 0x04;
  switches = Values(Draw(kSwitch), 320.0f);
  EXPECT_EQ(switches[2], u"ON");
  EXPECT_EQ(switches[8], u"DONE");
  EXPECT_EQ(switches[6], u"");

  Switches().displaySwitches = 992;
  // The depth is shown as a signed halfword, so 0xFFFE reads -2.
  g().ref<ScaleRecord>(GetScaleRecord(g())).stripStartDepth = 0xFFFE;
  auto scale = Values(Draw(kScale), 320.0f);
  EXPECT_EQ(scale, (std::vector<std::u16string>{u"ON", u"ON", u"ON", u"-2", u""}))
      << "line 4 without a scene";
  std::vector<uint32_t> slots;
  g().ref<GamePlayScene>(MakeScene(&slots)).layerProjection.stripSpan = 1.5f;
  EXPECT_EQ(Values(Draw(kScale), 320.0f)[4], u"1.500");
}

TEST_F(DebugPagesTest, GroupsAddABlankStepBeforeTheirFirstLines) {
  struct Case {
    uint32_t page;
    float labelX;
    std::vector<size_t> blanks;
  };
  const float step = kLineHeight * kPageTextScale;
  // The listed lines are the first of a group and stand two steps below the line before them. On
  // the scene work page a group is one vector of three components, which is why its blanks come at
  // every third line.
  for (const Case& c :
       {Case{kGraphics, 280.0f, {3, 5, 15, 19}}, Case{kSceneWork, 320.0f, {3, 6, 9, 12, 15, 18}}}) {
    auto q = Draw(c.page);
    auto labels = Labels(q, c.labelX);
    for (size_t i = 1; i < labels.size(); ++i) {
      bool blank = std::find(c.blanks.begin(), c.blanks.end(), i) != c.blanks.end();
      EXPECT_FLOAT_EQ(labels[i]->y - labels[i - 1]->y, blank ? 2 * step : step)
          << "page " << c.page << " line " << i;
    }
  }
}

TEST_F(DebugPagesTest, SceneWorkAndGraphicsShowTheirFields) {
  auto& w = g().ref<SceneWork>(GetSceneWork(g()));
  for (uint32_t v = 0; v < 7; ++v) {
    // The value names its source: vector v, component c gives 10v + c, so 22 is component 2 of
    // vector 2.
    for (uint32_t c = 0; c < 3; ++c) w.vectors[v][c] = float(10 * v + c);
  }
  auto scene = Values(Draw(kSceneWork), 320.0f);
  ASSERT_EQ(scene.size(), 21u);
  EXPECT_EQ(scene[0], u"30.000");  // the fourth vector first
  EXPECT_EQ(scene[2], u"32.000");
  EXPECT_EQ(scene[3], u"0.000");
  EXPECT_EQ(scene[11], u"22.000");
  EXPECT_EQ(scene[12], u"40.000");
  EXPECT_EQ(scene[20], u"62.000");

  auto& block = g().ref<GraphicsStateBlock>(GetGraphicsState(g()));
  block.adjust[2] = 0.5f;
  block.rampEnd[3] = 0.25f;
  block.flagC = 1;
  auto none = Values(Draw(kGraphics), 280.0f);
  EXPECT_EQ(none[2], u"0.500");
  EXPECT_EQ(none[4], u"0.250");
  EXPECT_EQ(none[5], u"") << "without the auxiliary object";
  EXPECT_EQ(none[14], u"");
  EXPECT_EQ(none[18], u"ON");
  GuestAddr aux = Alloc(sizeof(CompositionContext));
  g().set_u32(gfx::kCompositionContext, aux);
  auto& c = g().ref<CompositionContext>(aux);
  c.params.prefilterX = 0.75f;
  c.params.compositeC1 = 1.5f;
  c.secondaryGaussian = 2;
  // Growing the queue also takes heap blocks. Drawing once before counting keeps that growth out
  // of the difference measured below.
  Draw(kGraphics);  // the queue's storage grown once
  uint32_t before = heap().live_blocks();
  auto q = Draw(kGraphics);
  // Only the queued copies of the long texts hold blocks now: each value's own storage was freed.
  uint32_t queuedOnHeap = 0;
  for (const Queued& n : q) queuedOnHeap += n.text.size() > stl::WString::kInline ? 1 : 0;
  EXPECT_GT(queuedOnHeap, 0u);
  EXPECT_EQ(heap().live_blocks(), before + queuedOnHeap);
  auto shown = Values(q, 280.0f);
  EXPECT_EQ(shown[5], u"0.750 / 1.000");  // longer than a string holds inline
  EXPECT_EQ(shown[13], u"1.500 / 1.000");
  EXPECT_EQ(shown[14], u"ON");
}

TEST_F(DebugPagesTest, ProfileValuesAreDrawnAsTextsNotAsFormats) {
  // The text for a set switch is replaced by one with a format mark in it. A draw that used the
  // value as its format would change the text or read a missing argument.
  image().WideString(kPageSetText, u"1%d");
  auto& r = State().profile;
  r.flags = 0x04;
  r.flagWord = 0x0401;  // bits 0 and 10
  State().difficulty = 1;
  auto v = Values(Draw(kProfile), 320.0f);
  ASSERT_EQ(v.size(), 15u);
  EXPECT_EQ(v[0], u"OFF");
  EXPECT_EQ(v[1], u"1%d") << "a '%' in a text is drawn as it stands";
  EXPECT_EQ(v[2], u"1%d");
  EXPECT_EQ(v[3], u"OFF");
  EXPECT_EQ(v[12], u"1%d");
  EXPECT_EQ(v[14], u"NORMAL");
  // Texts exist for 0 to 2. A value on either side must give an empty text; -1 checks that the
  // lower end is tested as well as the upper.
  for (int8_t outside : {int8_t(3), int8_t(-1)}) {
    State().difficulty = outside;
    EXPECT_EQ(Values(Draw(kProfile), 320.0f)[14], u"") << int(outside);
  }
}

}  // namespace
}  // namespace qf::test

namespace qf::test {
namespace {

// The fighter status columns: a fighter in slot 2 shown by page 4, the columns' origin and
// offsets planted, and the fighter's current action answered.
class StatusColumnsTest : public DebugPagesTest {
 protected:
  static constexpr float kOriginX = 100.0f, kOriginY = 50.0f;
  static constexpr float kColumn2X = 300.0f, kColumn3X = 500.0f;
  static constexpr uint32_t kAction = 42;

  StatusColumnsTest() {
    image().F32(kStatusTextOriginX, kOriginX);
    image().F32(kStatusTextOriginY, kOriginY);
    image().F32(kStatusColumn2Offset, kColumn2X);
    image().F32(kStatusColumn3Offset, kColumn3X);
    image().F32(kStatusColumn4Offset, 700.0f);
    GuestAddr action = NextFakeAddress();
    // A guest function returns its result in r3, so this fake answers the same action for any
    // fighter that asks.
    Fake(action, [](rex::Guest t) { t.ctx.r3.u64 = kAction; });
    g().set_u32(fighter_table_ + 4 * GameObject::kSlotCurrentAction, action);
    fighter_ = PlaceFighter(2, 5);
    g().ref<DebugFighterStatusPage>(Page(kStatus)).fighterSlot = 2;
  }
  std::vector<Queued> Column(void (*draw)(rex::Guest, GuestAddr)) {
    GuestAddr text = g().u32(kGlobalTextObject);
    ClearQueue(text);
    // The column function is called directly and not through the page's draw slot, so the view the
    // page has selected plays no part.
    draw(g(), Page(kStatus));
    return QueuedOn(text);
  }
  static std::vector<std::u16string> Texts(const std::vector<Queued>& q) {
    std::vector<std::u16string> out;
    for (const Queued& n : q) out.push_back(n.text);
    return out;
  }
  Fighter& F() { return g().ref<Fighter>(fighter_); }
  GuestAddr fighter_ = 0;
};

TEST_F(StatusColumnsTest, TheBodyColumnPassesEachFormAsItsTypeSays) {
  BodyRecord& b = F().object.body;
  // A 16.16 fixed-point number: 0xFFFE8000 is -98304, and -98304 / 65536 = -1.5. The line shows
  // the upper half, which rounds down to -2, next to the raw word.
  b.position[0] = int32_t(0xFFFE8000);  // -1.5
  // The field's type is signed, but the line passes the halfword unsigned, so it reads 65535 and
  // not -1.
  b.spritePage = int16_t(0xFFFF);
  b.scaleX = 384;
  b.drawLayer = int16_t(0x8000);
  b.kind = 255;
  b.facing = 0xFF;
  auto q = Column(&DrawRecordViewColumn1);
  ASSERT_EQ(q.size(), 27u);
  auto t = Texts(q);
  EXPECT_EQ(t[1], u"X -2 FFFE8000");
  EXPECT_EQ(t[10], u"SPAWN A 65535 FFFF") << "a halfword read unsigned";
  EXPECT_EQ(t[13], u"SCALE X 384 00000180");
  EXPECT_EQ(t[17], u"LAYER -32768 -32768");
  EXPECT_EQ(t[23], u"KIND 255 255");
  EXPECT_EQ(t[24], u"FACING -1 -1") << "read signed";
  for (size_t i = 0; i < q.size(); ++i) {
    EXPECT_EQ(q[i].x, kOriginX);
    // The lines of this view follow each other at the plain line height, without the text scale
    // the other pages use.
    EXPECT_EQ(q[i].y, kOriginY + kLineHeight * float(i));
  }
  ActorRecord& a = F().object.actor;
  a.level = 200;
  a.stats[5] = 48;
  a.actionStarted = 0xFF;
  a.juggle = -3;
  // The number in a label is the byte's offset, so element 1 of bytes249 appears as BYTE 250, and
  // 0x80 read signed is -128.
  a.bytes249[1] = 0x80;
  auto c3 = Column(&DrawRecordViewColumn3);
  ASSERT_EQ(c3.size(), 22u);
  t = Texts(c3);
  EXPECT_EQ(t[0], u"LEVEL 200 200");
  EXPECT_EQ(t[6], u"STAT 6 48 48");
  EXPECT_EQ(t[7], u"STARTED -1 -1");
  EXPECT_EQ(t[18], u"JUGGLE -3 FFFFFFFD");
  EXPECT_EQ(t[21], u"BYTE 250 -128 -128");
  EXPECT_EQ(c3[0].x, kOriginX + kColumn3X);
  EXPECT_EQ(c3[0].y, kOriginY);
}

// Every line of the three columns, against the column tables as they are written: each field's
// type, the fields taken in order from the record's start (each at its own alignment), and what
// each type passes. Every byte of the fighter has its top bit set, so the signed types show it.
TEST_F(StatusColumnsTest, EveryLinePassesItsFieldAsItsTableTypes) {
  // The order matters: the size rule below compares with kS16, so the halfword types must come
  // before it or be it, and the byte types must follow it.
  enum Type { kFixed, kU16, kWord, kS16, kU8, kS8 };
  struct Run {
    int lines;
    Type type;
  };
  struct ColumnTable {
    const char* name;
    void (*draw)(rex::Guest, GuestAddr);
    PageText formats;
    GuestAddr start;  // the record the column walks
    std::vector<Run> runs;
  };
  GuestAddr object = rex::AddrOf(fighter_, &Fighter::object);
  // clang-format off
  const ColumnTable columns[] = {
      {"record view 1", &DrawRecordViewColumn1, PageText::kRecordColumn1, rex::AddrOf(object, &GameObject::body),
       {{1, kFixed}, {3, kFixed}, {3, kFixed}, {3, kFixed}, {2, kU16}, {5, kWord}, {6, kS16}, {1, kU8}, {3, kS8}}},
      {"record view 3", &DrawRecordViewColumn3, PageText::kRecordColumn3, rex::AddrOf(rex::AddrOf(object, &GameObject::actor), &ActorRecord::level),
       {{1, kU8}, {6, kU8}, {3, kS8}, {5, kU8}, {1, kS8}, {2, kU8}, {1, kWord}, {3, kS8}}},
      {"detail view 1", &DrawDetailViewColumn1, PageText::kDetailColumn1, rex::AddrOf(object, &GameObject::small), {{2, kS16}, {7, kU8}, {1, kS8}, {1, kU8}}},
  };
  // clang-format on
  for (uint32_t o = 0; o < sizeof(GameObject); ++o) g().set_u8(object + o, uint8_t(0x80 | o));
  for (const ColumnTable& c : columns) {
    SCOPED_TRACE(c.name);
    std::vector<std::u16string> expected;
    // Walks the record alongside the runs. Each field starts where the one before ended, after
    // alignment, so one wrong size shifts the fields that follow.
    GuestAddr at = c.start;
    uint32_t line = 0;
    for (const Run& r : c.runs) {
      for (int i = 0; i < r.lines; ++i, ++line) {
        // Each line's format shows its two values raw.
        GuestAddr format = DebugPageText(g(), c.formats, line);
        ASSERT_NE(format, 0u);
        // The real format is replaced by two plain hexadecimal fields, so the drawn text shows
        // exactly the two values passed. All of a column's formats must be replaced before it is
        // drawn.
        image().WideString(format, u"%08X %08X");
        // The two 4-byte types are picked out first. Of the rest, kU16 and kS16 are not above kS16
        // and take 2 bytes, and the later ones take 1.
        const uint32_t size = r.type == kFixed || r.type == kWord ? 4 : r.type <= kS16 ? 2 : 1;
        // Rounds the address up to the field's own size, which is a power of two. With size 4,
        // 0x13 becomes 0x14 and 0x14 stays.
        at = (at + size - 1) & ~(size - 1);
        uint32_t a = 0, b = 0;
        switch (r.type) {
          case kFixed:
            // The first value is the signed upper half and the second the whole word: 0x80818283
            // passes FFFF8081 and 80818283.
            b = g().u32(at), a = uint32_t(int32_t(b) >> 16);
            break;
          case kWord:
            a = b = g().u32(at);
            break;
          case kU16:
            a = b = g().u16(at);
            break;
          case kS16:
            // Widened with its sign, as a signed halfword argument is: 0x8485 is passed as
            // FFFF8485. The unsigned case above passes 00008485.
            a = b = uint32_t(int32_t(int16_t(g().u16(at))));
            break;
          case kU8:
            a = b = g().u8(at);
            break;
          case kS8:
            a = b = uint32_t(int32_t(int8_t(g().u8(at))));
            break;
        }
        // Two groups of eight digits, a space and the closing zero need 18 characters.
        char text[24];
        snprintf(text, sizeof(text), "%08X %08X", a, b);
        expected.emplace_back(text, text + strlen(text));
        at += size;
      }
    }
    EXPECT_EQ(Texts(Column(c.draw)), expected);
  }
}

TEST_F(StatusColumnsTest, TheDetailViewWithoutAControllerEndsAfterSixteenLines) {
  SmallRecord& s = F().object.small;
  s.half2 = -7;
  // Element 7 of bytes312 is byte 319 in the label, and its 0xFE is read as signed -2.
  s.bytes312[7] = 0xFE;
  auto d1 = Texts(Column(&DrawDetailViewColumn1));
  ASSERT_EQ(d1.size(), 11u);
  EXPECT_EQ(d1[1], u"SMALL 2 -7 -7");
  EXPECT_EQ(d1[9], u"BYTE 319 -2 -2");

  F().sprite.base.animation = 9;
  F().sprite.position.x = 1.5f;
  F().input.source = 0xFF;
  auto q = Column(&DrawDetailViewColumn2);
  ASSERT_EQ(q.size(), 16u);
  auto t = Texts(q);
  // The 42 is the answer of the fake action slot; the two 9s are the animation set on the sprite.
  EXPECT_EQ(t[1], u"ANIM 9 ACTION 42 9");
  EXPECT_EQ(t[3], u"POS 1.500 0.000");
  EXPECT_EQ(t[12], u"SOURCE -1");
  // The second columns of both views start at one x.
  EXPECT_EQ(q[0].x, kOriginX + kColumn2X);
  auto record2 = Column(&DrawRecordViewColumn2);
  ASSERT_FALSE(record2.empty());
  EXPECT_EQ(record2[0].x, q[0].x);
}

TEST_F(StatusColumnsTest, AnEmptyControllerHandleLeavesNoGap) {
  GuestAddr target = PlaceFighter(9, 5);
  g().ref<GameObject>(target).actor.slot = 9;
  F().object.actor.slot = 2;
  KindRecord(fighter_).name = 0x1234;
  KindRecord(target).name = 0x5678;
  GuestAddr c = Alloc(sizeof(FighterController));
  // The handles are set up before any is pointed at an object, so those left unlinked count as
  // empty and not as leftover memory.
  for (size_t h : {offsetof(FighterController, fighter), offsetof(FighterController, target),
                   offsetof(FighterController, third), offsetof(FighterController, fourth)}) {
    HandleInit(g(), c + uint32_t(h));
  }
  HandleRelease(g(), c + uint32_t(offsetof(FighterController, fighter)), fighter_);
  // The target handle, which stands between these two in the list above, stays empty. Its line
  // must be left out without leaving a blank row.
  HandleRelease(g(), c + uint32_t(offsetof(FighterController, third)), target);
  auto& controller = g().ref<FighterController>(c);
  controller.parameter = int16_t(0xFFFF);
  HandleRelease(g(), fighter_ + uint32_t(offsetof(GameObject, controlLink)), c);
  auto q = Column(&DrawDetailViewColumn2);
  ASSERT_EQ(q.size(), 24u);  // 16, then 6, then two of the three handles
  auto t = Texts(q);
  EXPECT_EQ(t[16], u"PARAM 65535 65535");
  // The line prints the fighter handle's own two words as one 64-bit number, the table address in
  // the upper half and the holder in the lower.
  uint64_t own =
      (uint64_t(uint32_t(controller.fighter.vtable)) << 32) | uint32_t(controller.fighter.holder);
  char want[32];
  snprintf(want, sizeof(want), "OWN %016llX", static_cast<unsigned long long>(own));
  EXPECT_EQ(t[17], std::u16string(want, want + strlen(want)));
  EXPECT_EQ(q[16].y - q[15].y, 2 * kLineHeight) << "one empty line";
  EXPECT_EQ(t[22], u"OWN SLOT 2 00001234");
  EXPECT_EQ(t[23], u"NEAREST SLOT 9 00005678");
  // The two handles that are linked stand on neighbouring rows although an empty one lies between
  // them: the row advances only when a line is drawn.
  EXPECT_EQ(q[23].y - q[22].y, kLineHeight);
}

TEST_F(StatusColumnsTest, WithoutTheFighterTheColumnsDrawNothing) {
  // Slot 3 is empty. The columns must look the fighter up and stop before reading through a
  // missing one, with nothing queued.
  g().ref<DebugFighterStatusPage>(Page(kStatus)).fighterSlot = 3;
  for (auto draw : {&DrawRecordViewColumn1, &DrawRecordViewColumn3, &DrawDetailViewColumn1,
                    &DrawDetailViewColumn2}) {
    EXPECT_TRUE(Column(draw).empty());
  }
}

}  // namespace
}  // namespace qf::test
