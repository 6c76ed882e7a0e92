#include <cstdint>
#include <vector>

#include "core/initialisers/sprite_cell.h"
#include "core/random/random_generator.h"
#include "core/records/game_state.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/numeric.h"
#include "tests/world/effects/effect_fixture.h"
#include "world/display/display_effect_constants.h"
#include "world/display/frame_animators.h"
#include "world/effects/effect_steps.h"

namespace qf::test {

using rex::ppc::Fixed16;
namespace {

constexpr int32_t kStart = 0x100000;

class EffectStepTest : public EffectTest {
 protected:
  // A sprite effect at (1.0, 1.0, 1.0) x 16 facing left, speed (1, 2, 3), acceleration
  // (1/16, 2/16, 3/16) and floor 17.0 (below the start, above every one-frame move down).
  GuestAddr Moving() {
    GuestAddr o = NewSpriteEffect();
    EffectBody& b = EffectBody::Of(Body(o));
    for (int i = 0; i < 3; ++i) {
      b.position[i] = kStart;
      b.velocity[i] = kUnit * (i + 1);
      b.acceleration[i] = 0x1000 * (i + 1);
    }
    b.facing = 1;
    b.floorHeight() = uint32_t(kStart + kUnit);
    g().set_u32(o + kDisplay + 216, 100);  // the display's table timer: no frame ends yet
    return o;
  }
  std::vector<int32_t> Position(GuestAddr o) {
    const EffectBody& b = EffectBody::Of(Body(o));
    return {b.position[0], b.position[1], b.position[2]};
  }
  void Run(GuestAddr address, GuestAddr o) { rex::CallGuest<void>(g(), address, o); }
};

// The display-driven steps, written out by hand: the display step
// each runs (a table animator is known by the duration its table gives frame 1; a counter by the
// word it counts), the done byte, the motion and whether a floor ends it.
enum class Probe { kTable, kCounterAt232, kCounterAt236, kFrameAt208, kBurstCountdownAt212 };
struct DrivenRow {
  const char* name;
  GuestAddr address;
  Probe probe;
  GuestAddr table;  // the animator's table, for kTable
  uint32_t done;
  std::vector<int32_t> moved;  // the position after one frame from Moving()
  bool floor;
};
constexpr int32_t kX = kStart, kY = kStart, kZ = kStart;
const std::vector<int32_t> kStill = {kX, kY, kZ};
const std::vector<int32_t> kM1 = {kX + 0x10000, kY + 0x20000, kZ + 0x30000};
const std::vector<int32_t> kM2 = {kX - 0x10000, kY + 0x20000, kZ + 0x30000};
const std::vector<int32_t> kM3 = {kX - 0x10000, kY + 0x20000, kZ};
const std::vector<int32_t> kM4 = {kX - 0x11000, kY + 0x22000, kZ};

const std::vector<DrivenRow>& DrivenRows() {
  static const std::vector<DrivenRow> kRows = {
      {"DriftWhileAnimatingStep", DriftWhileAnimatingStepAddress, Probe::kTable, 0x82013E20, 1136,
       kM1, false},
      {"MoveWhileAnimatingStep", MoveWhileAnimatingStepAddress, Probe::kTable, 0x82013EB4, 1136,
       kM2, false},
      {"MoveWhileAnimatingStepXY", MoveWhileAnimatingStepXYAddress, Probe::kTable, 0x82013C78, 1136,
       kM3, false},
      {"MoveWhileAnimatingStepB", MoveWhileAnimatingStepBAddress, Probe::kTable, 0x82013C94, 1136,
       kM2, false},
      {"AnimateOnceStepA", AnimateOnceStepAAddress, Probe::kTable, 0x82013C78, 1136, kStill, false},
      {"FallWhileAnimatingStepA", FallWhileAnimatingStepAAddress, Probe::kTable, 0x82013C78, 1136,
       kM3, true},
      {"FallWhileAnimatingStepB", FallWhileAnimatingStepBAddress, Probe::kCounterAt232, 0, 1152,
       kM3, true},
      {"AnimateOnceStepB", AnimateOnceStepBAddress, Probe::kCounterAt232, 0, 1152, kStill, false},
      {"AnimateOnceStepC", AnimateOnceStepCAddress, Probe::kTable, 0x82013E64, 1136, kStill, false},
      {"AnimateOnceStepD", AnimateOnceStepDAddress, Probe::kBurstCountdownAt212, 0, 1132, kStill,
       false},
      {"AnimateOnceStepE", AnimateOnceStepEAddress, Probe::kTable, 0x82013C58, 1136, kStill, false},
      {"AnimateOnceStepF", AnimateOnceStepFAddress, Probe::kTable, 0x82013E9C, 1136, kStill, false},
      {"AnimateOnceStepG", AnimateOnceStepGAddress, Probe::kTable, 0x82013E78, 1136, kStill, false},
      {"AnimateOnceStepH", AnimateOnceStepHAddress, Probe::kTable, 0x82013EA8, 1136, kStill, false},
      {"FallWhileAnimatingStepC", FallWhileAnimatingStepCAddress, Probe::kCounterAt236, 0, 1156,
       kM4, true},
      {"AnimateOnceStepI", AnimateOnceStepIAddress, Probe::kFrameAt208, 0, 1132, kStill, false},
  };
  return kRows;
}

class DisplayDrivenStepTest : public EffectStepTest {
 protected:
  DisplayDrivenStepTest() {
    // Every animator table: animation 0 of five frames, frame 1 lasting the table's low bits.
    std::vector<GuestAddr> tables = {display_effects::kBurstAnimationTable};
    for (const TableAnimator& t : kTableAnimators) tables.push_back(t.table);
    for (GuestAddr table : tables) {
      GuestAddr frames = Alloc(sizeof(AnimationFrame) * 5);
      g().ref<AnimationFrame>(frames + sizeof(AnimationFrame)).duration = int16_t(table & 0xFFF);
      g().ref<AnimationTableEntry>(table) = {frames, 5};
    }
    for (GuestAddr limit : {kCounterLimitA, kCounterLimitB, kCounterLimitC, kClampCounterLimit,
                            display_effects::kBurstIndexLimit}) {
      image().U32(limit, 100);
    }
  }
  // The display about to step: table timers at 1 (frame 0 ends now), counters at 10.
  void Prime(GuestAddr o) {
    GuestAddr d = o + kDisplay;
    g().set_u32(d + 216, 1);
    g().set_u32(d + 232, 10);
    g().set_u32(d + 236, 10);
  }
  int32_t ProbeValue(GuestAddr o, Probe p) {
    GuestAddr d = o + kDisplay;
    switch (p) {
      case Probe::kTable:
        return int32_t(g().u32(d + 216));
      case Probe::kCounterAt232:
        return int32_t(g().u32(d + 232));
      case Probe::kCounterAt236:
        return int32_t(g().u32(d + 236));
      case Probe::kFrameAt208:
        return int32_t(g().u32(d + 208));
      case Probe::kBurstCountdownAt212:
        return int32_t(g().u32(d + 212));
    }
    return 0;
  }
  static int32_t Expected(const DrivenRow& r) {
    switch (r.probe) {
      case Probe::kTable:
        return int32_t(r.table & 0xFFF);
      case Probe::kCounterAt232:
      case Probe::kCounterAt236:
        return 9;
      case Probe::kFrameAt208:
        return 1;
      case Probe::kBurstCountdownAt212:
        return 2;  // run out at once: two frames for index 1
    }
    return 0;
  }
};

TEST_F(DisplayDrivenStepTest, EachRowStepsItsDisplayThenMovesOrFallsBelowItsFloor) {
  for (const DrivenRow& r : DrivenRows()) {
    GuestAddr o = Moving();
    Prime(o);
    Run(r.address, o);
    EXPECT_EQ(ProbeValue(o, r.probe), Expected(r)) << r.name << ": the wrong display step";
    EXPECT_EQ(Position(o), r.moved) << r.name;
    EXPECT_EQ(Obj(o).finished, r.floor ? 1 : 0) << r.name << ": the floor";
    if (r.moved == kM4) {
      EXPECT_EQ(Body(o).velocity[0], 0x11000) << r.name << ": the new speeds stored";
      EXPECT_EQ(Body(o).velocity[1], 0x22000) << r.name;
    }
  }
}

TEST_F(DisplayDrivenStepTest, ADoneDisplayFinishesTheEffectWhereItIsOnTheFirstFrame) {
  for (const DrivenRow& r : DrivenRows()) {
    GuestAddr o = Moving();
    Prime(o);
    g().set_u8(o + r.done, 1);
    EffectBody::Of(Body(o)).floorHeight() =
        uint32_t(kStart - kUnit);  // a floor it already is below
    Run(r.address, o);
    EXPECT_EQ(ProbeValue(o, r.probe), Expected(r)) << r.name << ": the display still steps";
    EXPECT_EQ(Obj(o).finished, 1) << r.name;
    EXPECT_EQ(Position(o), kStill) << r.name << ": no motion in the finishing frame";
    EXPECT_EQ(Body(o).velocity[0], kUnit) << r.name;
  }
}

TEST_F(EffectStepTest, TheDisplayUpdatesAt388FinishOnTheirDoneByteElseScale) {
  struct Case {
    const char* name;
    GuestAddr address;
    uint32_t done;  // object offset
  };
  for (const Case& c : {Case{"AnimateAndScaleUpdateA", AnimateAndScaleUpdateAAddress, 644},
                        Case{"AnimateAndScaleUpdateB", AnimateAndScaleUpdateBAddress, 596}}) {
    for (uint8_t done : {0, 1}) {
      GuestAddr o = NewEffect(kSpriteEffectSize);
      std::memset(g().host(o + 388), 0, 400);
      // The fade's countdown still runs (it is done at a mark of 0).
      g().ref<TimedCallbackSlot>(o + 388 + DisplayObject43::kSlot).count = 5;
      g().set_u8(o + c.done, done);
      Body(o).scale = 512;
      Run(c.address, o);
      EXPECT_EQ(Obj(o).finished, done) << c.name;
      EXPECT_EQ(Body(o).scaleX, done ? 256 : 512) << c.name;
    }
  }
}

TEST_F(EffectStepTest, CountersEndAtZeroOrBelowZeroByTheirRule) {
  // TimedStep counts +78 and ends at 0 or less; TimedFallStep counts +80 and ends below 0.
  GuestAddr timed = Moving(), falling = Moving();
  Body(timed).actionTimer = 1;
  EffectBody::Of(Body(falling)).life() = 1;
  EffectBody::Of(Body(falling)).floorHeight() = uint32_t(0x7FFFFFFF);
  std::vector<int> timed_end, fall_end;
  for (int frame = 1; frame <= 2; ++frame) {
    TimedStep(g(), timed);
    TimedFallStep(g(), falling);
    if (Obj(timed).finished && timed_end.empty()) timed_end.push_back(frame);
    if (Obj(falling).finished && fall_end.empty()) fall_end.push_back(frame);
  }
  EXPECT_EQ(timed_end, std::vector<int>{1});
  EXPECT_EQ(fall_end, std::vector<int>{2});
  EXPECT_EQ(EffectBody::Of(Body(falling)).life(), -1);

  // A counter at the bottom of its 16 bits wraps to the top and lives on.
  GuestAddr wrapped = Moving();
  Body(wrapped).actionTimer = INT16_MIN;
  TimedStep(g(), wrapped);
  EXPECT_EQ(Body(wrapped).actionTimer, INT16_MAX);
  EXPECT_EQ(Obj(wrapped).finished, 0);
}

TEST_F(EffectStepTest, TimedFallStepStepsItsDisplayOnlyInFramesItSurvives) {
  GuestAddr o = Moving();
  EffectBody::Of(Body(o)).life() = 5;
  EffectBody::Of(Body(o)).floorHeight() = uint32_t(0x7FFFFFFF);
  g().set_u32(o + kDisplay + 216, 10);  // StepFrameAnimationP's timer
  TimedFallStep(g(), o);
  EXPECT_EQ(g().u32(o + kDisplay + 216), 9u);
  EXPECT_EQ(Obj(o).finished, 0);
  EffectBody::Of(Body(o)).floorHeight() = uint32_t(kStart);  // the next move lands below it
  TimedFallStep(g(), o);
  EXPECT_EQ(Obj(o).finished, 1);
  EXPECT_EQ(g().u32(o + kDisplay + 216), 9u) << "not stepped in the frame it fell through";
}

TEST_F(EffectStepTest, ShrinkingStopsBelowSixteenAndOnlyInTheLastSixteenFrames) {
  struct Case {
    int16_t life;
    int32_t scale, after;
  };
  for (const Case& c : {Case{17, 256, 256}, Case{16, 256, 240}, Case{3, 15, 15}, Case{3, 16, 15},
                        Case{3, -32, -30}}) {
    for (auto step : {&ShrinkingFallStep, &ShrinkingVerticalStep}) {
      GuestAddr o = Moving();
      EffectBody::Of(Body(o)).life() = c.life;
      Body(o).scale = c.scale;
      EffectBody::Of(Body(o)).floorHeight() = uint32_t(0x7FFFFFFF);
      step(g(), o);
      EXPECT_EQ(Body(o).scale, c.after) << c.life << " " << c.scale;
    }
  }
  // The vertical one moves y only, with the new speed; the falling one as M5.
  GuestAddr v = Moving(), f = Moving();
  EffectBody::Of(Body(v)).life() = EffectBody::Of(Body(f)).life() = 20;
  EffectBody::Of(Body(f)).floorHeight() = uint32_t(0x7FFFFFFF);
  ShrinkingVerticalStep(g(), v);
  ShrinkingFallStep(g(), f);
  EXPECT_EQ(Position(v), (std::vector<int32_t>{kX, kY + 0x22000, kZ}));
  EXPECT_EQ(Position(f), (std::vector<int32_t>{kX - 0x11000, kY + 0x22000, kZ + 0x33000}));
}

TEST_F(EffectStepTest, HomingArcSwingsAroundARaisedAim) {
  GuestAddr o = Moving();
  EffectBody& b = EffectBody::Of(Body(o));
  b.facing = 0;
  // Target 0x40000 to the right and level with it: distance 4.0, aim raised by 0.5.
  b.position[0] = 0, b.position[1] = 0, b.position[2] = 0;
  b.velocity[0] = 0x30000, b.velocity[1] = 0, b.velocity[2] = Fixed16(-3);
  b.acceleration[0] = 0x40000, b.acceleration[1] = 0, b.acceleration[2] = 0;
  b.actionTimer = 7;
  HomingArcStep(g(), o);
  // x: 3.0 short of its target but at the cap, so unchanged; y: 0 is below the raised aim (-0.5:
  // y grows downward), so the speed turns up; z: short of its target, so it speeds toward it.
  EXPECT_EQ(Position(o), (std::vector<int32_t>{0x30000, 0, -0x30000}));
  EXPECT_EQ(b.velocity[0], 0x30000);
  EXPECT_EQ(b.velocity[1], -0x8000);
  EXPECT_EQ(b.velocity[2], -0x28000);
  EXPECT_EQ(b.actionTimer, 8);
  // Past the target it turns back.
  b.position[0] = Fixed16(5);
  HomingArcStep(g(), o);
  EXPECT_EQ(b.velocity[0], 0x28000);
  EXPECT_EQ(Obj(o).finished, 0);
  g().set_u8(o + 1136, 1);
  HomingArcStep(g(), o);
  EXPECT_EQ(Obj(o).finished, 1);
  EXPECT_EQ(b.actionTimer, 9) << "no swing in the finishing frame";
}

TEST_F(EffectStepTest, HomingShrinkEndsOnArrivalOrOnItsLife) {
  GuestAddr o = Moving();
  EffectBody& b = EffectBody::Of(Body(o));
  b.facing = 0;
  b.velocity[0] = 0x80000, b.velocity[1] = 0, b.velocity[2] = 0;
  b.acceleration[0] = kStart + 0x200000 + 0x80000;  // 32.0 beyond the first move on x
  b.acceleration[1] = kStart, b.acceleration[2] = kStart;
  b.life() = 100;
  HomingShrinkStep(g(), o);
  EXPECT_EQ(Obj(o).finished, 0) << "32.0 away is not there yet";
  EXPECT_EQ(b.velocity[0], 0x80000) << "at the cap of 8.0";
  EXPECT_EQ(b.velocity[1], -0x8000) << "y at its target turns back";
  HomingShrinkStep(g(), o);
  EXPECT_EQ(Obj(o).finished, 1) << "arrived with life left";
  EXPECT_EQ(b.life(), 98);

  GuestAddr lost = Moving();
  Body(lost).acceleration[0] = Fixed16(16384);
  EffectBody::Of(Body(lost)).life() = 0;
  HomingShrinkStep(g(), lost);
  EXPECT_EQ(Obj(lost).finished, 1) << "its life ran out far from the target";
}

TEST_F(EffectStepTest, BounceStepBouncesOnceAtTwoThirdsThenEndsAtTheSecondLanding) {
  GuestAddr o = NewSpriteEffect();
  EffectBody& b = EffectBody::Of(Body(o));
  b.floorHeight() = 0;
  b.position[1] = Fixed16(-0.5);
  b.velocity[0] = 0x30001, b.velocity[1] = 0x10000, b.velocity[2] = -0x30001;
  b.acceleration[1] = Fixed16(0.125);
  BounceStep(g(), o);
  EXPECT_EQ(SlotOrder(),
            (std::vector<uint32_t>{EffectObject::kSlotPreStep, EffectObject::kSlotFinishedTest}));
  EXPECT_EQ(b.velocity[0], 2 * (0x30001 / 3));
  EXPECT_EQ(b.velocity[1], 2 * (0x12000 / -3));
  EXPECT_EQ(b.velocity[2], 2 * (-0x30001 / 3));
  EXPECT_EQ(b.acceleration[2], 1);
  EXPECT_EQ(b.position[1], 0xA000) << "not pushed back";
  EXPECT_EQ(Obj(o).finished, 0);
  // Rising through the floor changes nothing; the next landing ends it.
  BounceStep(g(), o);
  EXPECT_EQ(Obj(o).finished, 0);
  b.velocity[1] = 0x100;
  BounceStep(g(), o);
  EXPECT_EQ(Obj(o).finished, 1);

  GuestAddr told = NewSpriteEffect();
  AnswerSlot(EffectObject::kSlotFinishedTest,
             [told](GuestAddr x) { return x == told ? 0x100u : 1u; });
  BounceStep(g(), told);
  EXPECT_EQ(Obj(told).finished, 0) << "only the low byte counts";
  AnswerSlot(EffectObject::kSlotFinishedTest, [](GuestAddr) { return 1u; });
  int32_t y = Body(told).position[1];
  BounceStep(g(), told);
  EXPECT_EQ(Obj(told).finished, 1);
  EXPECT_EQ(Body(told).position[1], y);
}

TEST_F(EffectStepTest, RandomLoopDrawsFacingThenAnimationAndGrowsEveryFourthFrame) {
  GuestAddr o = NewSpriteEffect();
  GiveSpriteAnimations(o + 388, std::vector<uint16_t>(15, 2));
  // StepFrameAnimationI's table (0x82013E00): animations 0 and 1 of one frame each.
  for (int32_t a = 0; a < 2; ++a) {
    GuestAddr frames = Alloc(sizeof(AnimationFrame));
    g().ref<AnimationFrame>(frames).duration = int16_t(30 + a);
    g().ref<AnimationTableEntry>(0x82013E00 + 8 * a) = {frames, 1};
  }
  struct Case {
    std::vector<uint32_t> draws;
    uint8_t facing;
    int32_t displayAnimation, spriteAnimation;
  };
  // The facing is drawn first: a draw of half the range answers 1.
  for (const Case& c : {Case{{0x80000000u, 0}, 1, 1, 14}, Case{{0, 0x80000000u}, 0, 0, 13}}) {
    g().set_u8(o + 1136, 1);
    g().set_u32(o + kDisplay + 216, 5);
    ScriptDraws(c.draws);
    RandomLoopStep(g(), o);
    EXPECT_EQ(Body(o).facing, c.facing);
    EXPECT_EQ(g().u32(o + kDisplay + 208), uint32_t(c.displayAnimation));
    EXPECT_EQ(g().u32(o + kDisplay + 216), uint32_t(30 + c.displayAnimation));
    EXPECT_EQ(g().u8(o + 1136), 0);
    EXPECT_EQ(Sprite(o).base.animation, c.spriteAnimation);
    EXPECT_EQ(Obj(o).finished, 0) << "it never finishes";
  }
  // +52 grows by one in frames whose count is a multiple of four, up to 512.
  struct Growth {
    uint32_t frames;
    int32_t scale, after;
  };
  for (const Growth& c :
       {Growth{8, 256, 257}, Growth{9, 256, 256}, Growth{4, 511, 512}, Growth{4, 512, 512}}) {
    State().stageFrames = c.frames;
    Body(o).scale = c.scale;
    RandomLoopStep(g(), o);
    EXPECT_EQ(Body(o).scale, c.after) << c.frames << " " << c.scale;
  }
}

TEST_F(EffectStepTest, GrowingUpdatesScaleAndHoldTheirSpriteFrame) {
  GuestAddr o = Moving();
  GiveSpriteAnimations(o + 388, {4});
  Body(o).actionTimer = 2;
  Body(o).scaleFactorY = -1;
  GrowingSpriteUpdate(g(), o);
  EXPECT_EQ(Body(o).scale, 272);
  EXPECT_EQ(Body(o).scaleX, 272);
  EXPECT_EQ(Body(o).scaleY, -1) << "rounded toward zero";
  EXPECT_EQ(Sprite(o).base.frame, 1);
  GrowingSpriteUpdate(g(), o);
  EXPECT_EQ(Obj(o).finished, 1);
  EXPECT_EQ(Body(o).scale, 272);

  // The trail's sprite sits at +584; its growth is the word +44.
  GuestAddr t = NewEffect(kSpriteEffectSize);
  SpriteObject::Construct(g(), t + kGrowingTrailSprite);
  GiveSpriteAnimations(t + kGrowingTrailSprite, {8});
  EffectBody& b = EffectBody::Of(Body(t));
  b.acceleration[2] = 32;
  b.life() = 1;
  b.facing = 1;
  b.velocity[0] = kUnit, b.velocity[1] = 2 * kUnit, b.velocity[2] = 3 * kUnit;
  GrowingTrailUpdate(g(), t);
  EXPECT_EQ(b.scale, 288);
  EXPECT_EQ(b.position[0], -kUnit);
  EXPECT_EQ(b.position[1], 2 * kUnit);
  EXPECT_EQ(b.position[2], 3 * kUnit);
  EXPECT_EQ(g().ref<SpriteObject>(t + kGrowingTrailSprite).frame, 5);
  GrowingTrailUpdate(g(), t);
  EXPECT_EQ(Obj(t).finished, 1);
}

}  // namespace
}  // namespace qf::test
