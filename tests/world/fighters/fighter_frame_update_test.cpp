/*
 * Exercises a fighter's per-update routine: the number of steps taken, the frame data applied in
 * them, freezing, gauges, knock-back and the order of the hooks. The class constructor links one
 * fighter to a two-frame animation, and each test sets fields or hook answers, calls `Update` and
 * reads the fields back. State carries over between updates within a test, so later expectations
 * build on earlier ones. With speed stat 0 an update takes one step, which most of the counts here
 * rely on.
 */
#include "core/records/game_state.h"
#include "core/sound/cue_slot.h"
#include "core/sprites/sprite_object.h"
#include "tests/world/support/slot_fighter_fixture.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter_animation.h"

namespace qf::test {
namespace {

// Positions count 0x10000 for one unit of a frame's forward or vertical step, so a step of 3 moves
// the fighter by 0x30000.
constexpr int32_t kUnit = 0x10000;
constexpr int32_t kSpriteTimer = 1000;

class FrameUpdateTest : public SlotFighterTest {
 protected:
  // Names the table slots whose calls are to be observed and whose answers the tests can set.
  FrameUpdateTest()
      : SlotFighterTest(
            {Fighter::kSlotActionNumber, Fighter::kSlotLastHook, Fighter::kSlotStep,
             Fighter::kSlotStepFirst, Fighter::kSlotAfterStepsB, Fighter::kSlotFrameFlags,
             Fighter::kSlotMode3Action114, Fighter::kSlotPinGaugeA, Fighter::kSlotNotFrozen,
             Fighter::kSlotAfterStepsA, Fighter::kSlotGaugeCRules, Fighter::kSlotAnimationNumber,
             Fighter::kSlotNewFrameA, Fighter::kSlotNewFrameB}) {
    HearSoundEffects();
    f_ = NewFighter();
    // The sprite's frame lasts longer than any test runs, so its steps only count down.
    Sprite().timer = kSpriteTimer;
    F(f_).frameSounds = 1;
    // An answer of 0 would set gauge C and its maximum to 9999 and hide the draining and refilling
    // that the tests look at.
    AnswerConst(Fighter::kSlotGaugeCRules, 1);
    // Animation 0 has two frames; the sprite stays on frame 0 unless a test moves it.
    frames_ = Alloc(2 * sizeof(FighterFrameRecord));
    // The frames are reached in stages: the fighter holds the table, the table points to the
    // animation array, and entry 0 of that points to the frames.
    GuestAddr array = Alloc(sizeof(AnimationEntry));
    g().ref<AnimationEntry>(array).frames = frames_;
    GuestAddr table = Alloc(sizeof(FrameBoxTable));  // no shape sets: the frames have no boxes
    g().ref<FrameBoxTable>(table).animations = array;
    F(f_).animations = table;
  }
  FighterFrameRecord& Frame(uint32_t i) {
    return g().ref<FighterFrameRecord>(frames_ + sizeof(FighterFrameRecord) * i);
  }
  ActorRecord& Actor() { return F(f_).object.actor; }
  BodyRecord& Body() { return F(f_).object.body; }
  SpriteObject& Sprite() { return F(f_).sprite.base; }
  void Update() { Fighter::FrameUpdate(g(), f_); }
  // Makes both new-frame hooks answer 1, which counts as entering the frame. Without it a frame's
  // hit mask, motion and sounds are not applied.
  void EnterFrames() {
    AnswerConst(Fighter::kSlotNewFrameA, 1);
    AnswerConst(Fighter::kSlotNewFrameB, 1);
  }
  // Replaces the whole flags word, so other profile flags are cleared too.
  void RuleFlag() { State().profile.flags = ProfileRecord::kCollidable; }

  GuestAddr f_, frames_;
};

TEST_F(FrameUpdateTest, SpeedFollowsTheSpeedStat) {
  struct Case {
    uint8_t stat;
    bool rule;
    uint8_t event;
    int32_t speed;
  };
  // 32 is worth one step per update and is the lowest speed here. A stage event brings even stat
  // 255 down to it, while the rule flag slows stat 64 from 62 to 51 and leaves stat 6 with no
  // gain.
  for (const Case& c : {Case{0, false, 0, 32}, Case{64, false, 0, 62}, Case{64, true, 0, 51},
                        Case{255, false, 0, 157}, Case{255, true, 1, 32}, Case{6, true, 0, 32}}) {
    Actor().stats[4] = c.stat;
    State().profile.flags = c.rule ? ProfileRecord::kCollidable : 0;
    State().stageEvent = c.event;
    EXPECT_EQ(ComputeFighterFrameSpeed(g(), f_), c.speed) << int(c.stat);
  }
}

TEST_F(FrameUpdateTest, StepsPerUpdateFollowTheSpeed) {
  Update();
  EXPECT_EQ(F(f_).stepsThisUpdate, 1u) << "stat 0: one step";
  EXPECT_EQ(Body().frameSpeed, 0);

  Actor().stats[4] = 64;  // speed 62
  uint32_t total = 0;
  std::vector<uint32_t> steps;
  // At 32 per step, 32 updates at speed 62 are worth 62 * 32 / 32 = 62 steps. The fraction carries
  // over between updates, so the first takes two steps and the last only one.
  for (int i = 0; i < 32; ++i) {
    Update();
    steps.push_back(F(f_).stepsThisUpdate);
    total += F(f_).stepsThisUpdate;
  }
  EXPECT_EQ(total, 62u);
  EXPECT_EQ(steps.front(), 2u);
  EXPECT_EQ(steps.back(), 1u);
  // These two count steps: 1 from the first update plus 62. The counter checked after them counts
  // updates, 1 + 32 = 33.
  EXPECT_EQ(Actor().frameCounter, 63);
  EXPECT_EQ(F(f_).stepCounter.count, 63);
  EXPECT_EQ(F(f_).updateCounterA.count, 33);

  State().stageEvent = 3;  // an event forces one step per update
  Actor().stats[4] = 255;
  Actor().eventCleared = 9;
  Update();
  EXPECT_EQ(F(f_).stepsThisUpdate, 1u);
  EXPECT_EQ(Actor().eventCleared, 0);
}

TEST_F(FrameUpdateTest, EnteringAHitActiveFrameSetsTheMaskMovesAndPlaysItsSounds) {
  Frame(0).flagBytes[2] = 0x10;
  Frame(0).forwardStep = 3;
  Frame(0).verticalStep = -2;
  Frame(0).sounds[0] = 7;
  Frame(0).sounds[2] = 9;
  // The fighter takes 0x05 from this word, so the upper byte must be dropped. That happens even
  // when the frame is not entered.
  Frame(0).frameFlags = 0x1F05;
  Update();  // not entered: no mask, no motion, no sound
  EXPECT_EQ(Actor().hitMask, 0u);
  EXPECT_EQ(Body().position[0], 0);
  EXPECT_TRUE(PlayedIds().empty());
  EXPECT_EQ(F(f_).frameFlags, 0x05);

  EnterFrames();
  Update();
  EXPECT_EQ(Actor().hitMask, 0xFFFFFFFFu);
  EXPECT_EQ(Body().position[0], 3 * kUnit);
  EXPECT_EQ(Body().position[1], -2 * kUnit);
  // Sound entry 1 was left at 0 and is skipped, not played as id 0.
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{7, 9}));

  // Mirroring negates the forward step: 3 units forward and 3 back end at 0.
  Body().facing = 1;  // mirrored
  F(f_).frameSounds = 0;
  Update();
  EXPECT_EQ(Body().position[0], 0);
  EXPECT_EQ(PlayedIds().size(), 2u) << "frame sounds switched off";
}

TEST_F(FrameUpdateTest, WithoutFrameDataTheFlagsComeFromTheBodyWord) {
  F(f_).animations = 0;
  Body().familyWord = 5;
  Body().position[1] = 4;
  // With y below the body word (+8) the flags take 0x18, else 0x07.
  Update();
  EXPECT_EQ(F(f_).frameFlags, 0x18);
  // Equal to the body word is not below it, so 5 against 5 already takes the other flags.
  Body().position[1] = 5;
  Update();
  EXPECT_EQ(F(f_).frameFlags, 0x07);
  EXPECT_EQ(CallsOf(Fighter::kSlotAnimationNumber).size(), 6u)
      << "asked twice a step and once by the frame boxes";
}

TEST_F(FrameUpdateTest, AFrozenUpdateShakesAndCollectsButMovesNothing) {
  EnterFrames();
  Frame(0).flagBytes[0] = 0x10;
  Frame(0).forwardStep = 3;
  Frame(0).sounds[0] = 7;
  // Three updates bring the timer to 0. The first two are frozen, and the third already runs its
  // countdowns.
  Actor().freezeTimer = 3;
  Sprite().entered = 1;
  Actor().shakeAmplitude = 5;
  Actor().actionWindows[0] = 4;
  F(f_).countdown1864 = 2;
  F(f_).frozenInput = 0x1;
  F(f_).input.pad.pressed = 0x40;
  Update();
  EXPECT_EQ(Actor().freezeTimer, 2);
  // With the timer now at 2, which is even, the offset is minus half the amplitude: 5 / 2
  // truncates to 2, giving -2.
  EXPECT_EQ(Body().shakeOffset, -2);
  // Presses during the freeze are added to those already collected: 0x1 | 0x40 = 0x41. They are
  // cleared when the timer runs out.
  EXPECT_EQ(F(f_).frozenInput, 0x41u);
  EXPECT_EQ(Actor().hitMask, 0u);
  EXPECT_EQ(Body().position[0], 0);
  EXPECT_TRUE(PlayedIds().empty());
  EXPECT_EQ(Actor().actionWindows[0], 4);
  EXPECT_EQ(F(f_).countdown1864, 2);
  EXPECT_TRUE(CallsOf(Fighter::kSlotStep).empty());
  EXPECT_TRUE(CallsOf(Fighter::kSlotNotFrozen).empty());
  // The sprite steps with its hold flag: its frame neither counts down nor forgets it was entered.
  EXPECT_EQ(Sprite().timer, kSpriteTimer);
  EXPECT_EQ(Sprite().entered, 1);

  Update();
  EXPECT_EQ(Actor().freezeTimer, 1);
  EXPECT_EQ(Body().shakeOffset, 3);  // odd: a - a / 2
  Update();                          // reaches 0: counts as not frozen from the timers on
  EXPECT_EQ(Actor().freezeTimer, 0);
  EXPECT_EQ(F(f_).frozenInput, 0u);
  EXPECT_EQ(Actor().actionWindows[0], 3);
  EXPECT_EQ(F(f_).countdown1864, 1);
  Update();
  EXPECT_EQ(Actor().shakeAmplitude, 0);
  EXPECT_LT(Sprite().timer, kSpriteTimer) << "unfrozen, the sprite's frame counts down";
  EXPECT_EQ(Sprite().entered, 0);
}

TEST_F(FrameUpdateTest, GaugeCDrainsWithASoundEveryTwentyFourCountsAndRegenerates) {
  // The number rises by one for each 16 that the gauge gains between -64 and -16. The bounds are
  // inclusive: -16 gives 6 and -15 gives 7, and anything below -64 stays at 3.
  EXPECT_EQ(GaugeCEffectNumber(-64), 3u);
  EXPECT_EQ(GaugeCEffectNumber(-100), 3u);
  EXPECT_EQ(GaugeCEffectNumber(-48), 4u);
  EXPECT_EQ(GaugeCEffectNumber(-32), 5u);
  EXPECT_EQ(GaugeCEffectNumber(-16), 6u);
  EXPECT_EQ(GaugeCEffectNumber(-15), 7u);
  EXPECT_EQ(GaugeCEffectNumber(-1), 7u);

  Actor().gaugeC = -16;
  Actor().frameCounter = 24;
  Update();
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{41}));
  Actor().frameCounter = 25;
  // With the cooldown cleared, silence at count 25 can only come from the counter, which is no
  // longer a multiple of 24.
  std::memset(g().host(kSoundCooldownTable), 0, kSoundEffectIds);
  Update();
  EXPECT_EQ(PlayedIds().size(), 1u);

  Actor().gaugeC = 10;
  Actor().gaugeCMax = 130;
  Actor().frameCounter = 32;
  Update();
  EXPECT_EQ(Actor().gaugeC, 13);  // + 130 / 64 + 1
  // A gain of 3 would reach 132, so the gauge stops at its maximum of 130.
  Actor().gaugeC = 129;
  Actor().frameCounter = 16;
  Update();
  EXPECT_EQ(Actor().gaugeC, 130);

  AnswerConst(Fighter::kSlotGaugeCRules, 0);
  Update();
  EXPECT_EQ(Actor().gaugeC, 9999);
  EXPECT_EQ(Actor().gaugeCMax, 9999);
}

TEST_F(FrameUpdateTest, KnockBackOfAWholeUnitOrMoreIsAppliedAndDecays) {
  RuleFlag();
  struct Case {
    uint32_t v;
    int32_t x;
    uint32_t after;
  };
  // The threshold compares the velocity as unsigned: 0xFFFF8000 passes although it means -0x8000,
  // and 0x8000 does not. The decay then subtracts or adds 40960 towards the other sign, so -32768
  // + 40960 overshoots to 0x2000.
  for (const Case& c : {Case{0x8000, 0, 0x8000}, Case{0xFFFF8000, -0x8000, 0x2000},
                        Case{0x20000, 0x20000, 0x20000 - 40960}}) {
    Body().position[0] = 0;
    Actor().knockbackVelocity = c.v;
    Update();
    EXPECT_EQ(Body().position[0], c.x) << c.v;
    EXPECT_EQ(Actor().knockbackVelocity, c.after) << c.v;
  }
  // The hooks run once per update, including the one whose knock-back was too small to apply.
  EXPECT_EQ(CallsOf(Fighter::kSlotAfterStepsA).size(), 3u);
  EXPECT_EQ(CallsOf(Fighter::kSlotAfterStepsB).size(), 3u);
}

TEST_F(FrameUpdateTest, GaugesFollowTheSwitchesTheModesAndTheScales) {
  auto& sw = g().ref<SystemSwitches>(GlobalRecordAddress(GlobalRecord::kSystemSwitches));
  sw.refillGaugeA = 1;
  sw.refillGaugeB = 1;
  Actor().gaugeA = 1;
  Actor().gaugeAMax = 50;
  Actor().gaugeBMax = 70;
  Body().scale = 256;
  Body().scaleFactorX = -300;
  Body().scaleFactorY = 512;
  Update();
  EXPECT_EQ(Actor().gaugeA, 50);
  EXPECT_EQ(Actor().gaugeB, 70);
  EXPECT_EQ(Body().scaleX, -300);
  EXPECT_EQ(Body().scaleY, 512);
  // 3 * -300 / 256 is about -3.5. Rounding down would give -4, hence the check for -3.
  Body().scale = 3;
  Update();
  EXPECT_EQ(Body().scaleX, -3) << "truncated toward zero";

  State().gameMode = 2;
  Actor().gaugeA = -5;
  // With the refill still on, gauge A would return to its maximum and the raising of a negative
  // gauge to 0 would not show.
  sw.refillGaugeA = 0;
  Update();
  EXPECT_EQ(Actor().gaugeA, 0);

  State().gameMode = 0;
  AnswerConst(Fighter::kSlotPinGaugeA, 0x100);  // low byte 0: no pin
  Update();
  EXPECT_EQ(Actor().gaugeAMax, 50);
  AnswerConst(Fighter::kSlotPinGaugeA, 1);
  Update();
  EXPECT_EQ(Actor().gaugeA, 9999);
  EXPECT_EQ(Actor().gaugeAMax, 9999);
}

TEST_F(FrameUpdateTest, HooksRunInOrder) {
  State().gameMode = 3;
  // Mode 3 and action 114 together are what brings `kSlotMode3Action114` into the sequence.
  AnswerConst(Fighter::kSlotActionNumber, 114);
  RuleFlag();
  Update();
  std::vector<uint32_t> order;
  for (const SlotCall& c : slot_calls_) order.push_back(c.slot);
  const std::vector<uint32_t> expected = {
      Fighter::kSlotPinGaugeA, Fighter::kSlotGaugeCRules, Fighter::kSlotFrameFlags,
      Fighter::kSlotActionNumber, Fighter::kSlotMode3Action114, Fighter::kSlotNotFrozen,
      // The speed asks twice (114 lies in 96 .. 159: one step at speed 32), before each step.
      Fighter::kSlotActionNumber, Fighter::kSlotActionNumber, Fighter::kSlotStepFirst,
      Fighter::kSlotStep, Fighter::kSlotNewFrameA, Fighter::kSlotNewFrameB,
      Fighter::kSlotAnimationNumber, Fighter::kSlotActionNumber, Fighter::kSlotActionNumber,
      Fighter::kSlotAfterStepsA, Fighter::kSlotAfterStepsB, Fighter::kSlotLastHook,
      // The frame boxes, after the last hook.
      Fighter::kSlotAnimationNumber};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(CallsOf(Fighter::kSlotLastHook).front().r4, 1u);
}

}  // namespace
}  // namespace qf::test
