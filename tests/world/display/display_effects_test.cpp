// The timed effect members: the fade-spin steps over a countdown slot, the burst of twenty sparks,
// the twelve burst particles and their two holders, the countdown fades and the mirrored pairs.
// The default callback table is planted as the drawing fixture plants it (each tick lowers the
// mark by one) and the image's default float is not zero.
#include <cmath>
#include <vector>

#include "core/records/settings.h"
#include "core/sprites/sprite_object_a.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/world/display/display_fixture.h"
#include "world/display/countdown_fades.h"
#include "world/display/display_construction.h"
#include "world/display/display_effect_constants.h"
#include "world/display/display_placement.h"
#include "world/display/fade_spin_effects.h"
#include "world/display/number_layouts.h"
#include "world/fighter_services/view_projection.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;
using namespace display_effects;

// Gives the effect tests planted constants with easy arithmetic, so that each step's result can be
// compared exactly. A test makes an object, prepares its countdown slot, resets the effect and
// then steps it, reading the fields back from guest memory after each step. Particles extends this
// fixture with the constants and the member table of the burst.
class Effects : public DisplayTest {
 protected:
  Effects() {
    image().F32(addr::kFixedPitchWide, 2.0f);  // the turn per step
    image().F32(addr::kFloat8200F544, 0.5f);
    image().F32(addr::kKernelFactor, 0.0f);  // DisplayObject44's scale end: factor = t
  }
  // A callback table whose tick records its call and lowers nothing.
  GuestAddr QuietTable() {
    // tick_ holds only the latest table's tick, so a call count read after a second QuietTable()
    // no longer covers the first. As this tick leaves the mark alone, an unwanted call shows in
    // the count of calls and not in the mark.
    tick_ = NextFakeAddress();
    Fake(tick_, [](rex::Guest) {});
    GuestAddr table = Alloc(16);
    image().VTable(table, {tick_});
    return table;
  }
  // Goes through the guest address, so the test also covers the registration of the function there
  // and not just its C++ body.
  void Run(GuestAddr address, GuestAddr o) { rex::CallGuest<uint32_t>(g(), address, o); }
  TimedCallbackSlot& Slot(GuestAddr at) { return g().ref<TimedCallbackSlot>(at); }
  GuestAddr tick_ = 0;
};

TEST_F(Effects, FadeSpinRunsThirtyTwoStepsAfterAReset) {
  GuestAddr o = MakeObject(sizeof(DisplayObject44));
  TimedCallbackSlot::Init(g(), AddrOf(o, &DisplayObject44::slot));
  DisplayObject44::ResetFadeSpin(g(), o);
  auto& d = g().ref<DisplayObject44>(o);
  // Step k leaves the mark at 32 - k. After the first, t = 31/32, the alpha is 0.484375 +
  // 0.0078125 = 0.4921875 and the angle 2.25. Dividing by 32 is exact in a float, which is why
  // plain equality works here.
  for (int k = 1; k <= 32; ++k) {
    Run(kFadeSpinSteps[0].address, o);
    float t = float(32 - k) / 32.0f;
    ASSERT_EQ(d.scaleFactor.x, t) << k;
    EXPECT_EQ(d.scaleFactor.y, t);
    EXPECT_EQ(d.alpha, t * 0.5f + 0.25f * (1.0f - t)) << k;
    EXPECT_EQ(d.angle, 0.25f + 2.0f * float(k));
    EXPECT_EQ(d.finished, k == 32 ? 1 : 0) << k;
  }
  // It keeps running after the end: the mark stays at its floor, the angle turns.
  Run(kFadeSpinSteps[0].address, o);
  // The 33rd step finds the mark at its floor and leaves it there, but still adds its turn of 2:
  // 33 * 2 = 66.
  EXPECT_EQ(d.slot.count, 0);
  EXPECT_EQ(d.angle, 0.25f + 66.0f);
}

TEST_F(Effects, FadeSpinSlotAtOrBelowItsFloorAndWithoutLength) {
  GuestAddr o = MakeObject(sizeof(DisplayObject44));
  DisplayObject44::ResetFadeSpin(g(), o);
  auto& d = g().ref<DisplayObject44>(o);
  // Replaced after the reset, so that the steps below meet the table that counts its ticks.
  d.slot.table = QuietTable();
  // One mark exactly at the floor and one below it: the tick needs a mark strictly above the
  // floor.
  for (int32_t mark : {5, 3}) {
    d.slot.count = mark;
    d.slot.floor = 5;
    Run(kFadeSpinSteps[0].address, o);
    EXPECT_EQ(CallCount(tick_), 0u);
    EXPECT_EQ(d.slot.count, mark);  // not raised to the floor either
  }
  d.slot.total = 0;  // t is the default float, no division
  Run(kFadeSpinSteps[0].address, o);
  // The scale's end is planted as 0, so the x scale equals t itself and shows the value that
  // stands in for the division.
  EXPECT_EQ(d.scaleFactor.x, kLow);
}

TEST_F(Effects, MirroredFadeSpinTurnsItsAnglesApart) {
  // Both rows step the same class, so each gets a fresh object and must give the same angles.
  for (const auto& row : {kFadeSpinSteps[1], kFadeSpinSteps[2]}) {
    GuestAddr o = MakeObject(sizeof(DisplayObject45));
    TimedCallbackSlot::Init(g(), AddrOf(o, &DisplayObject45::slot));
    DisplayObject45::ResetFadeSpin(g(), o);
    auto& d = g().ref<DisplayObject45>(o);
    EXPECT_EQ(d.mirroredAngle, 0.0f);
    // Direction 1 lowers the mirrored angle and raises the plain one by 2 per step, giving -4 and
    // 4 after two steps. Direction 0 turns both back, so the third step ends at -2 and 2.
    d.direction = 1;
    Run(row.address, o);
    Run(row.address, o);
    EXPECT_EQ(d.mirroredAngle, -4.0f) << int(row.classNumber);
    EXPECT_EQ(d.plainAngle, 4.0f);
    d.direction = 0;
    Run(row.address, o);
    EXPECT_EQ(d.mirroredAngle, -2.0f);
    EXPECT_EQ(d.plainAngle, 2.0f);
  }
}

TEST_F(Effects, BurstResetDrawsAngleSpeedAndCellPerSpark) {
  using B = DisplayObject46Burst;
  image().F32(kSparkSpacing, 10.0f);
  image().F32(addr::kKernelFactor, 0.5f);   // the jitter J
  image().F32(addr::kFloat82008814, 2.0f);  // the spread W
  image().F32(kBannerLabelGapMode1, 4.0f);  // the spark speed
  std::vector<uint32_t> draws;
  // Each spark takes three random values in a fixed order: angle, speed, cell. Twenty sparks use
  // 60, and a change in that order would shift every later value.
  for (uint32_t i = 0; i < 20; ++i) {
    draws.push_back(i % 2 ? 0u : 0x80000000u);  // r = 0 or P / 2
    draws.push_back(0x40000000u);               // a quarter of the speed range
    draws.push_back(i % 2 ? 0xFFFFFFFFu : 0u);  // the last cell or the first
  }
  ScriptRandom(draws);
  GuestAddr o = MakeObject(DisplayObject46::kSize);
  rex::CallGuest<void>(g(), DisplayObject46::ResetBurstAddress, o);
  EXPECT_EQ(DrawsTaken(), 60u);
  for (uint32_t i = 0; i < 20; ++i) {
    // With P = 10, J = 0.5 and W = 2, r = 0 gives 10 * 2 = 20 and r = 5 gives (10 - 2.5) * 2 = 15.
    // Each spark then adds 10 times its index, so spark 3 starts at 20 + 30 = 50.
    float jitter = i % 2 ? 20.0f : 15.0f;  // (P - r J) W
    EXPECT_EQ(g().f32(o + B::kAngles + 4 * i), jitter + 10.0f * float(i)) << i;
    // The planted 4.0 plus a quarter of it.
    EXPECT_EQ(g().f32(o + B::kSpeeds + 4 * i), 5.0f);
    // The lowest random value picks cell 1 and the highest picks cell 6, so the range includes
    // both ends and does not start at 0.
    EXPECT_EQ(g().u32(o + B::kCells + 4 * i), i % 2 ? 6u : 1u);
    EXPECT_EQ(g().f32(o + DisplayObject46::kOffsets + 8 * i + 4), kLow);
  }
  EXPECT_EQ(g().f32(o + B::kAlpha), 0.5f);
  // The reset fills in count and total by itself; this test never calls Init on the slot.
  EXPECT_EQ(Slot(o + DisplayObject46::kSlot).count, 32);
  EXPECT_EQ(Slot(o + DisplayObject46::kSlot).total, 32);
  EXPECT_EQ(g().u8(o + B::kFinished), 0);
}

TEST_F(Effects, BurstStepMovesEachSparkAlongItsAngle) {
  using B = DisplayObject46Burst;
  image().F32(kSparkSpeedDecay, 0.5f);
  ScriptRandom({});
  GuestAddr o = MakeObject(DisplayObject46::kSize);
  TimedCallbackSlot::Init(g(), o + DisplayObject46::kSlot);
  DisplayObject46::ResetBurst(g(), o);
  // Set after the reset, which would overwrite them. Only spark 0 is checked, so the random start
  // of the others does not matter.
  g().set_f32(o + B::kAngles, 0.0f);  // straight up the screen
  g().set_f32(o + B::kSpeeds, 6.0f);
  DisplayObject46::StepBurst(g(), o);
  EXPECT_EQ(g().f32(o + DisplayObject46::kOffsets), kLow);
  EXPECT_EQ(g().f32(o + DisplayObject46::kOffsets + 4), kLow - 6.0f);
  // The speed is halved after the move: the spark travels the full 6 in this step and 3 is left
  // for the next.
  EXPECT_EQ(g().f32(o + B::kSpeeds), 3.0f);
  float t = 31.0f / 32.0f;
  // The alpha starts at 0.5 and approaches the default float as t falls from 1 to 0.
  EXPECT_EQ(g().f32(o + B::kAlpha), (1.0f - t) * kLow + 0.5f * t);
  // Thirty-one more steps, 32 with the one above, bring the mark to 0 and set the finished byte.
  for (int k = 1; k < 32; ++k) DisplayObject46::StepBurst(g(), o);
  EXPECT_EQ(g().u8(o + B::kFinished), 1);
}

// --- The burst particles ------------------------------------------------------------------------

class Particles : public Effects {
 protected:
  Particles() {
    image().F32(kCentreScaleFactor, 0.5f);
    image().F32(kPictureScale, 0.25f);  // the growing step
    image().F32(kParticleShrinkStep, 0.125f);
    image().F32(kGlowCoefficientB, 1.0f);  // the distance factor
    image().F32(kParticleSizeFactor, 0.5f);
    image().F32(kSpanFullFactor, 1.0f);  // the speed step
    image().F32(kParticleStretchScale, 1.0f);
    image().F32(kParticleScale, 1.0f);
    member_slot9_ = NextFakeAddress();
    Fake(member_slot9_, [](rex::Guest) {});
    member_table_ = Alloc(64);
    // Slot 9 is the member function that building the quads calls; the fake only records the call.
    image().U32(member_table_ + 4 * 9, member_slot9_);
  }
  // `at` is where the burst starts inside its holder, 0 when the object is the burst itself.
  GuestAddr MakeBurst(uint32_t size, uint32_t at) {
    GuestAddr o = MakeObject(size);
    g().set_u32(o + at + DisplayObject19::kMember, member_table_);
    // All twelve start in phase 4, so a test sees only the particles it sets up itself.
    for (uint32_t i = 0; i < 12; ++i) P(o + at, i).phase = 4;  // still, unless a test sets one
    return o;
  }
  // Takes the address of the burst, not of its holder: a caller with an embedded burst has to add
  // the offset first.
  DisplayParticle& P(GuestAddr burst, uint32_t i) {
    return g().ref<DisplayParticle>(burst + DisplayObject19::kParticles + 28 * i);
  }
  // Expected stretch while growing, for the counter before its decrement: 4 gives v = 1 and the
  // default float, and lower counters move towards 0.5. The fused multiply-add rounds once, and
  // the tests compare for exact equality.
  static float Growing(int c) {
    float v = float(c) * 0.25f;
    return std::fmaf(1.0f - v, 0.5f, v * kLow);
  }
  // The way back: counter 8 gives o = 1 and exactly 0.5, and lower counters move towards the
  // default float.
  static float Shrinking(int c) {
    float o = float(c) * 0.125f;
    return (1.0f - o) * kLow + o * 0.5f;
  }
  GuestAddr member_table_ = 0, member_slot9_ = 0;
};

TEST_F(Particles, AWaitingParticleShowsAndMovesInTheSameCall) {
  GuestAddr o = MakeBurst(DisplayObject19::kSize, 0);
  DisplayParticle& p = P(o, 0);
  p = {};
  // The last waiting tick. The same call enters phase 1 with a counter of 4, uses that 4 for the
  // stretch and then lowers it to 3.
  p.counter = 1;
  p.size = 2.0f;
  p.speed = 3.0f;
  p.angle = 0.0f;
  DisplayObject19::StepParticles(g(), o);
  EXPECT_EQ(p.phase, 1);
  EXPECT_EQ(p.visible, 1);
  EXPECT_EQ(p.counter, 3);
  EXPECT_EQ(p.alpha, Growing(4));
  // The offset uses the values from before the step, 2 * 3 * 1 = 6. Only afterwards is the size
  // halved to 1 and the speed lowered by 1 to 2.
  EXPECT_EQ(p.offset.x, 6.0f);  // size x speed x distance, along the angle
  EXPECT_EQ(p.offset.y, 0.0f);
  EXPECT_EQ(p.size, 1.0f);
  EXPECT_EQ(p.speed, 2.0f);
}

TEST_F(Particles, StretchFollowsTheCounterBeforeEachDecrement) {
  GuestAddr o = MakeBurst(DisplayObject19::kSize, 0);
  DisplayParticle& p = P(o, 0);
  p = {};
  p.phase = 1;
  p.counter = 4;
  p.visible = 1;
  // The stretch is computed before the decrement, so the four growing steps use 4, 3, 2, 1 and
  // never 0.
  for (int c = 4; c >= 1; --c) {
    DisplayObject19::StepParticles(g(), o);
    EXPECT_EQ(p.alpha, Growing(c)) << c;
  }
  EXPECT_EQ(p.phase, 2);
  // Phase 2 also lasts four steps. The first shrinking value below is the one for 8, so the phase
  // changed on the fourth step and not earlier.
  for (int k = 0; k < 4; ++k) DisplayObject19::StepParticles(g(), o);
  EXPECT_EQ(p.phase, 3);
  for (int c = 8; c >= 1; --c) {
    // Checked before the step, because the last shrinking step clears the flag as it enters phase
    // 4.
    EXPECT_EQ(p.visible, 1);
    DisplayObject19::StepParticles(g(), o);
    EXPECT_EQ(p.alpha, Shrinking(c)) << c;
  }
  EXPECT_EQ(p.phase, 4);
  EXPECT_EQ(p.visible, 0);
}

TEST_F(Particles, AFinishedPhaseKeepsItsCounterAndStretchButMoves) {
  GuestAddr o = MakeBurst(DisplayObject19::kSize, 0);
  DisplayParticle& p = P(o, 3);
  p = {};
  // A phase above 4 matches none of the timed ones, so counter and stretch stay as set, while the
  // offset still moves by 1 * 1 * 1.
  p.phase = 5;
  p.counter = 7;
  p.visible = 1;
  p.alpha = 9.0f;
  p.size = 1.0f;
  p.speed = 1.0f;
  DisplayObject19::StepParticles(g(), o);
  EXPECT_EQ(p.counter, 7);
  EXPECT_EQ(p.alpha, 9.0f);
  EXPECT_EQ(p.offset.x, 1.0f);
}

TEST_F(Particles, QuadsMoveTheCentreAndTurnOnlyVisibleParticles) {
  PlantCell(kGlowCell, 4, 2, -2, -1);
  GuestAddr o = MakeBurst(DisplayObject19::kSize, 0);
  Place(o, 10, 20, 2, 3);
  g().set_f32(o + DisplayObject19::kCentreScale, 0.5f);
  // Marks the area of all twelve quads, 12 * 64 = 768 bytes, so that a write for an invisible
  // particle would be noticed.
  for (uint32_t w = 160; w < 928; w += 4) g().set_u32(o + w, 0xA5A5A5A5u);
  DisplayObject19::BuildParticleQuads(g(), o);
  EXPECT_EQ(CallCount(member_slot9_), 1u);
  EXPECT_EQ(calls().back().r3, o + DisplayObject19::kMember);
  const auto& centre = g().ref<DisplayObject>(o + DisplayObject19::kMember);
  EXPECT_EQ(centre.position.x, 10.0f);
  // The object's scales 2 and 3 times the centre scale 0.5.
  EXPECT_EQ(centre.scale.x, 1.0f);
  EXPECT_EQ(centre.scale.y, 1.5f);
  for (uint32_t w = 160; w < 928; w += 4) ASSERT_EQ(g().u32(o + w), 0xA5A5A5A5u) << w;

  // Particle 1 at the object's x scale; particle 4, a fourth, stretched in y.
  for (uint32_t i : {1u, 4u}) {
    DisplayParticle& p = P(o, i);
    p.visible = 1;
    p.size = 1.0f;
    p.angle = 0.0f;
    p.alpha = 3.0f;
    p.offset = {1.0f, 1.0f};
  }
  DisplayObject19::BuildParticleQuads(g(), o);
  V a0 = Vertex(o + 160 + 64, 0), a2 = Vertex(o + 160 + 64, 2);
  // The centre is the object's position plus the particle's offset, 10 + 1 = 11. The cell's left
  // edge of -2 at scale 2 gives 7 and its right edge gives 15.
  EXPECT_EQ(a0.x, 11.0f - 4.0f);
  // The height follows the x scale too: -1 * 2 around 21, although the object's y scale is 3.
  EXPECT_EQ(a0.y, 21.0f - 2.0f);
  EXPECT_EQ(a2.x, 11.0f + 4.0f);
  EXPECT_EQ(a2.y, 21.0f + 2.0f);
  EXPECT_EQ(a2.u, 3.0f);
  EXPECT_EQ(a2.v, 4.0f);
  // Particle 4 reaches 3 above and below its centre, where particle 1 with the same fields reaches
  // 2.
  EXPECT_EQ(Vertex(o + 160 + 4 * 64, 0).y, 21.0f - 3.0f);
  EXPECT_EQ(Vertex(o + 160 + 4 * 64, 3).y, 21.0f + 3.0f);
}

TEST_F(Particles, CounterHolderCountsTwoFramesThenFourAndEndsAtTheLimit) {
  image().U32(kBurstIndexLimit, 5);
  GuestAddr o = MakeBurst(1700, DisplayObject20::kMember);
  // A countdown of 1 runs out in the first step, so the index moves at once.
  g().set_u32(o + DisplayObject20::kCountdown, 1);
  std::vector<uint32_t> countdowns;
  // The 40 only keeps a holder that never finishes from hanging the test.
  for (int frame = 0; frame < 40 && g().u8(o + DisplayObject20::kDone) == 0; ++frame) {
    uint32_t index = g().u32(o + DisplayObject20::kIndex);
    Run(DisplayObject20::StepBurstAddress, o);
    if (g().u32(o + DisplayObject20::kIndex) != index) {
      countdowns.push_back(g().u32(o + DisplayObject20::kCountdown));
    }
  }
  // The new countdown is read after each change of index: indices 1, 2 and 3 get two frames, index
  // 4 gets four, and the wrap to 0 at the limit of 5 also loads 4.
  EXPECT_EQ(countdowns, (std::vector<uint32_t>{2, 2, 2, 4, 4}));
  EXPECT_EQ(g().u32(o + DisplayObject20::kIndex), 0u);
  EXPECT_EQ(g().u8(o + DisplayObject20::kDone), 1);
}

TEST_F(Particles, AnimatedHolderIsDoneWhenItsAnimationWraps) {
  GuestAddr frames = Alloc(24);
  // Two records of 12 bytes, each with a 1 at +2, so every step moves on by one frame.
  image().U16(frames + 2, 1);
  image().U16(frames + 14, 1);
  image().Words(kBurstAnimationTable, {frames, 2});
  GuestAddr o = MakeBurst(1704, DisplayObject21::kMember);
  image().Words(o + 208, {0, 0, 1});
  Run(DisplayObject21::StepBurstAddress, o);
  EXPECT_EQ(g().u32(o + 212), 1u);
  EXPECT_EQ(g().u8(o + DisplayObject21::kDone), 0);
  Run(DisplayObject21::StepBurstAddress, o);
  // The index at +212 goes from 0 to 1 and back to 0; the wrap sets the done byte, not the arrival
  // at the last frame.
  EXPECT_EQ(g().u32(o + 212), 0u);
  EXPECT_EQ(g().u8(o + DisplayObject21::kDone), 1);
}

// --- Countdown fades and mirrored pairs ---------------------------------------------------------

TEST_F(Effects, FadeAtItsFloorCallsNothingAndEndsAtZero) {
  image().F32(display_build::kHalfScale, 0.5f);
  GuestAddr o = MakeObject(240);
  auto& slot = Slot(o + DisplayObject43::kSlot);
  TimedCallbackSlot::Init(g(), o + DisplayObject43::kSlot);
  // The counting table is kept, because the second half needs a tick that really lowers the mark.
  GuestAddr counting = slot.table;
  slot.table = QuietTable();
  slot.count = 4;
  slot.total = 20;
  slot.floor = 4;
  Run(DisplayObject43::StepFadeAddress, o);
  EXPECT_EQ(CallCount(tick_), 0u);
  EXPECT_EQ(slot.count, 4);
  // Standing at the floor is not the end: the mark is still 4, so the fade is not done.
  EXPECT_EQ(g().u8(o + DisplayObject43::kDone), 0);
  // The last tick: t = 0, both values become (one - 0) x the default.
  slot.table = counting;
  slot.count = 1;
  slot.floor = 0;
  Run(DisplayObject43::StepFadeAddress, o);
  EXPECT_EQ(g().f32(o + DisplayObject43::kScale), kLow);
  EXPECT_EQ(g().f32(o + DisplayObject43::kScale + 4), kLow);
  EXPECT_EQ(g().f32(o + DisplayObject43::kFactor), kLow);
  for (int k = 0; k < 2; ++k) {
    // Cleared by hand to show that a step finding the mark already at 0 sets the byte again,
    // without a tick.
    g().set_u8(o + DisplayObject43::kDone, 0);
    Run(DisplayObject43::StepFadeAddress, o);
    EXPECT_EQ(g().u8(o + DisplayObject43::kDone), 1);
  }
}

TEST_F(Effects, RectPairStretchesInFadesOutAndIsDone) {
  GuestAddr o = MakeObject(sizeof(DisplayObject56));
  StateLatchInit(g(), AddrOf(o, &DisplayObject56::latch), 0);
  TimedCallbackSlot::Init(g(), AddrOf(o, &DisplayObject56::slot));
  auto& d = g().ref<DisplayObject56>(o);
  Run(DisplayObject56::StepAddress, o);
  EXPECT_EQ(d.latch.current, 0);
  EXPECT_EQ(d.slot.total, 4);
  EXPECT_EQ(d.slot.count, 3);  // armed and ticked in the first frame
  // The first frame was run above, so its state is entered here and `frames` starts at 1.
  std::vector<int16_t> states{0};
  int frames = 1;
  while (!d.done && frames < 100) {
    Run(DisplayObject56::StepAddress, o);
    states.push_back(d.latch.current);
    ++frames;
  }
  // Four frames of state 0, sixteen of state 1 and one of state 2, in which the pair is done: 21
  // in all.
  std::vector<int16_t> expected(4, 0);
  expected.insert(expected.end(), 16, 1);
  expected.push_back(2);
  EXPECT_EQ(states, expected);
  EXPECT_EQ(d.alpha, kLow);
  Run(DisplayObject56::StepAddress, o);
  // A step after the end leaves the state at 2 and does not start the effect over.
  EXPECT_EQ(d.latch.current, 2);
}

TEST_F(Effects, MirroredPairsMirrorThroughThePositionAndClearTheFlips) {
  image().F32(addr::kHalf, 0.5f);
  PlantCell(0x829AD898, 4, 6, 1, 2);
  PlantCell(kFadeSpinCellA, 4, 6, 1, 2);
  // Twice as wide as the other cell, so the width of a quad tells which of the two was used.
  PlantCell(kFadeSpinCellB, 8, 6, 1, 2);
  struct Case {
    const char* what;
    uint32_t size, first, second, corners;
    std::function<void(GuestAddr)> place;
  };
  const Case cases[] = {
      {"rectangles", sizeof(DisplayObject56), 160, 208, 3,
       [&](GuestAddr o) {
         auto& d = g().ref<DisplayObject56>(o);
         // Neutral scale and offset, so the corners depend only on the cell and the position.
         d.scaleFactor = {1.0f, 1.0f};
         d.offset = {0.0f, 0.0f};
         DisplayObject56::PlaceMirroredRectPair(g(), o);
       }},
      {"quads", sizeof(DisplayObject44), 160, 224, 4,
       [&](GuestAddr o) {
         auto& d = g().ref<DisplayObject44>(o);
         d.scaleFactor = {1.0f, 1.0f};
         d.angle = 0.0f;
         rex::CallGuest<void>(g(), DisplayObject44::PlaceMirroredPairAddress, o);
       }},
  };
  for (const Case& c : cases) {
    GuestAddr o = MakeObject(c.size);
    Place(o, 50, 60);
    // Set beforehand so that the check after placing proves the flag is cleared, not merely left
    // at 0.
    g().ref<DisplayObject>(o).flipX = 1;
    c.place(o);
    EXPECT_EQ(g().ref<DisplayObject>(o).flipX, 0) << c.what;
    EXPECT_EQ(g().ref<DisplayObject>(o).flipY, 0) << c.what;
    for (uint32_t k = 0; k < c.corners; ++k) {
      V m = Vertex(o + c.first, k), p = Vertex(o + c.second, k);
      // Corner k of one shape is compared with corner k of the other: an x of 47 in the first
      // needs 53 in the second, as both lie 3 from the position's 50.
      EXPECT_EQ(m.x - 50, 50 - p.x) << c.what << k;
      EXPECT_EQ(m.y - 60, 60 - p.y) << c.what << k;
      // Only the positions are mirrored; matching corners keep the same horizontal texture
      // coordinate.
      EXPECT_EQ(m.u, p.u);
    }
  }
  // DisplayObject44's selector: the half alpha and the other cell.
  GuestAddr o = MakeObject(sizeof(DisplayObject44));
  auto& d = g().ref<DisplayObject44>(o);
  d.scaleFactor = {1.0f, 1.0f};
  d.selector = 1;
  DisplayObject44::PlaceMirroredPair(g(), o);
  EXPECT_EQ(d.base.base.colourA[3], 0.5f);
  EXPECT_EQ(Vertex(o + 224, 1).x - Vertex(o + 224, 0).x, 8.0f);
}

}  // namespace
}  // namespace qf::test
