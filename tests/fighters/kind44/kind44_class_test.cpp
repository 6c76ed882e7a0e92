// The kind-44 class: construction and set-up, the dispatch, the starts, the window's arming, step
// and release, the burst, the frame effects, the jump and the charge beam.
#include <gtest/gtest.h>

#include <vector>

#include "core/input/sequence_records.h"
#include "core/timing/state_latch.h"
#include "fighters/kind44/fighter_kind44.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/actions/command_dispatch.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using K = FighterKind44;
// One whole unit in 16.16 fixed point, 0x10000: 100 * U is 100.0, and the raw 0x8000 used below is
// half a unit.
constexpr int32_t U = Fixed16(1);

class Kind44Test : public KindFighterTest {
 protected:
  Kind44Test() {
    ObjectRegistry::Init(g(), 2);
    HearSoundEffects();
  }
  // A fighter standing on its ground: familyWord is the floor height, and y is set to the same
  // 100.0. Construct writes the class's own table, so the fixture's table has to go in after it,
  // or slot calls would bypass the recorder and the scripted answers. A scale of 256 stands for
  // 1.0.
  GuestAddr Kind44(uint8_t facing = 0) {
    GuestAddr f = NewKind(sizeof(FighterKind44));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    Body(f).facing = facing;
    Body(f).scale = 256;
    Body(f).scaleX = 256;
    Body(f).scaleY = 256;
    Body(f).familyWord = uint32_t(100 * U);
    Place(f, 100 * U, 100 * U, 0);
    return f;
  }
  // The window sits at byte 1884, straight after the part that kinds 40 to 43 consist of entirely.
  SequenceTimer& W(GuestAddr f) { return g().ref<SequenceTimer>(f + 1884); }
};

TEST_F(Kind44Test, ConstructionBuildsTheWindowAndInitCopiesTheKindData) {
  // Junk instead of zeros, so a field the constructor sets can be told from one that merely
  // started clear, and a write past the class's size shows.
  GuestAddr block = JunkBlock(sizeof(FighterKind44));
  EXPECT_EQ(K::Construct(g(), block), block);
  EXPECT_EQ(g().u32(block), 0x8215DA78u);
  EXPECT_EQ(W(block).vtable, 0x820B5B74u);
  ExpectJunkTailUntouched(block, sizeof(FighterKind44));
  EXPECT_EQ(kFighterKindClasses[44].bytes, sizeof(FighterKind44));
  EXPECT_EQ(kFighterKindClasses[44].constructor, K::ConstructAddress);
  EXPECT_EQ(ControllerKindRowOf(30).bytes, sizeof(ControllerKind30));
  EXPECT_EQ(ControllerKindRowOf(30).constructor, ControllerKind30::ConstructAddress);

  image().U32(kKindViewFactor, 0x7FC00001);  // raw bits, a NaN kept as it is
  // 0x3F400000 is 0.75 as a single float. ReturnFloatConstant must give it back below, which shows
  // that it reads the image.
  image().U32(addr::kFloat8200F544, 0x3F400000);
  GuestAddr f = Kind44();
  K::Init(g(), f);
  // Compared as a word: a NaN is unequal even to itself as a float, and the point is that its
  // exact bits survive the copy.
  EXPECT_EQ(g().u32(rex::AddrOf(f, &Fighter::viewScale)), 0x7FC00001u);
  EXPECT_EQ(F(f).object.actor.descriptor, 0x820164A0u);
  EXPECT_EQ(F(f).animations, 0x82168938u);
  // 1.5 in units of 256, replacing the 1.0 that the helper set.
  EXPECT_EQ(Body(f).scale, 384);
  EXPECT_EQ(K::ReturnFloatConstant(g(), f), 0.75f);
}

TEST_F(Kind44Test, TheDispatchSendsCommands35To37ToTheirSlotsAndTheRestToTheBase) {
  GuestAddr f = Kind44();
  // 34 and 38 are the neighbours on either side of the class's own range. They may call other
  // slots through the base, so for them the test asks just that 257 to 259 stay untouched.
  for (uint8_t command = 34; command <= 38; ++command) {
    slot_calls_.clear();
    F(f).object.actor.command = command;
    rex::CallGuest<uint32_t>(g(), K::DispatchCommandAddress, f);
    bool own = command >= 35 && command <= 37;
    bool reached = false;
    for (const SlotCall& c : slot_calls_) reached |= c.slot >= 257 && c.slot <= 259;
    EXPECT_EQ(reached, own) << int(command);
    if (own) {
      // The slot follows from the command: 36 gives 257 + 36 - 35 = 258, and nothing else is
      // called.
      EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{uint32_t(257 + command - 35)});
    }
  }
}

TEST_F(Kind44Test, TheStartsRunTheirRows) {
  struct Case {
    GuestAddr address;
    bool hooks;
    int32_t action;
    uint8_t command;
    int32_t sound;
  };
  const Case cases[] = {{0x8253C970, true, 161, 35, 1190},
                        {0x8253CA18, false, 176, 36, 1191},
                        {0x8253CA90, false, 216, 37, 1192}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    GuestAddr f = Kind44();
    // Fills the motion fields with a marker value, so that a start which resets them differs
    // visibly from one which leaves them alone.
    SetMidAction(f);
    // The start of action 216 draws on this gauge and is refused if it cannot pay.
    F(f).object.actor.gaugeB = 1000;
    slot_calls_.clear();
    QuietCooldowns();
    size_t played = Played().size();
    EXPECT_EQ(RunAt(c.address, f), 1u);
    ExpectStartSlots(c.hooks, c.action, c.hooks);
    EXPECT_EQ(F(f).object.actor.command, c.command);
    ASSERT_EQ(Played().size(), played + 1);
    EXPECT_EQ(Played().back().id, c.sound);
    if (c.action == 176) {
      // No per-action reset: +24 .. +44 as they were.
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Body(f).velocity[i], kMidAction);
        EXPECT_EQ(Body(f).acceleration[i], kMidAction);
      }
    } else {
      EXPECT_EQ(Body(f).velocity[0], 0);
    }
    if (c.action == 216) {
      EXPECT_EQ(F(f).object.actor.actionStarted, 1);
      // The beam's opening charge. It is kept in the z acceleration, where the beam tests below
      // read and overwrite it.
      EXPECT_EQ(Body(f).acceleration[2], 128 * U);
      EXPECT_EQ(F(f).object.actor.pushVelocityX, 0);
      EXPECT_LT(F(f).object.actor.gaugeB, 1000);
    }
  }
  // A refused gauge start changes nothing.
  GuestAddr f = Kind44();
  // gaugeB is not raised for this fighter, unlike in the cases above, so the start must answer 0
  // before it touches the command, the draw layer or a slot.
  F(f).object.actor.command = 7;
  Body(f).drawLayer = 5;
  slot_calls_.clear();
  EXPECT_EQ(RunAt(0x8253CA90, f), 0u);
  EXPECT_EQ(F(f).object.actor.command, 7);
  EXPECT_EQ(Body(f).drawLayer, 5);
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Kind44Test, TheWindowArmsFor300OnlyAtKindByte3AndReleasesWithItsFacing) {
  GuestAddr f = Kind44();
  K::ArmSequence(g(), f, 300, 1);
  EXPECT_EQ(W(f).output.count, 0);  // kind byte 0: no mask with 1024
  K::SetSequenceModes(g(), f);
  EXPECT_EQ(W(f).kind, 3);
  // 299 and 301 pin the code to exactly 300, now that the kind byte no longer stands in the way.
  for (int32_t code : {3, 100, 299, 301}) {
    K::ArmSequence(g(), f, code, 1);
    EXPECT_EQ(W(f).output.count, 0) << code;
  }
  K::ArmSequence(g(), f, 300, 1);
  EXPECT_EQ(W(f).output.count, 9);
  EXPECT_EQ(W(f).outputSide, 1);
  // The gate shut: nothing; open: slot 260, the stored facing, the window reset.
  EXPECT_EQ(K::ReleaseWindowMove(g(), f), 0u);
  open_gates_ = {0};
  slot_calls_.clear();
  EXPECT_EQ(K::ReleaseWindowMove(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotWindowMove});
  // The fighter was made facing 0 and the window armed with side 1, so this 1 can only have come
  // from the window.
  EXPECT_EQ(Body(f).facing, 1);
  EXPECT_EQ(W(f).output.count, 0);
  // Releasing uses the arming up: a second move needs a new ArmSequence.
  EXPECT_EQ(K::ReleaseWindowMove(g(), f), 0u);
}

TEST_F(Kind44Test, TheBurstEndsTheFighterAndMakesItsAttackOnStepOneOnly) {
  GuestAddr f = Kind44();
  // Step 0 with every draw answering n - 1: no line, no burst.
  ScriptDraws({});
  std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(K::RunBurstMove(g(), f), 1u);
  EXPECT_TRUE(MadeSince(before).empty());
  EXPECT_EQ(DrawsMade(), 3u);  // the two line draws and the burst draw, independent
  // Step 1 without slot 249: nothing; with it: one attack object on no side.
  frame_ = 1;
  before = Objects();
  K::RunBurstMove(g(), f);
  EXPECT_TRUE(MadeSince(before).empty());
  new_frame_ = true;
  K::RunBurstMove(g(), f);
  std::vector<GuestAddr> made = MadeSince(before);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(g().ref<GameObject>(made[0]).actor.team, 254);
  EXPECT_EQ(g().ref<GameObject>(made[0]).actor.teamB, 254);
  // This covers the whole test, so the runs that made no attack were silent too.
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{24});
  // The end finishes the fighter and answers 1.
  finished_ = true;
  // Unlike the frame effects, which answer 0 and call the end slot, the burst answers 1 and marks
  // the object finished itself.
  EXPECT_EQ(K::RunBurstMove(g(), f), 1u);
  EXPECT_EQ(g().ref<GameObject>(f).finished, 1);
}

TEST_F(Kind44Test, TheFrameEffectsComeOnStepsOneToEightWithSlot249) {
  GuestAddr f = Kind44();
  new_frame_ = true;
  for (frame_ = 0; frame_ <= 9; ++frame_) {
    std::vector<GuestAddr> before = Objects();
    EXPECT_EQ(K::RunFrameEffects(g(), f), 1u);
    // Four objects on steps 1 to 4, two on steps 5 to 8, none on 0 and 9.
    size_t expected = frame_ >= 1 && frame_ <= 4 ? 4 : frame_ <= 8 && frame_ >= 5 ? 2 : 0;
    EXPECT_EQ(MadeSince(before).size(), expected) << frame_;
  }
  frame_ = 3;
  new_frame_ = false;
  std::vector<GuestAddr> before = Objects();
  K::RunFrameEffects(g(), f);
  EXPECT_TRUE(MadeSince(before).empty());
  finished_ = true;
  EXPECT_EQ(K::RunFrameEffects(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
}

TEST_F(Kind44Test, TheFrameEffectsStandInFrontOfTheFacing) {
  // Step 3: C41 16 and 56 ahead, 24 up; C42 72 and 112 ahead on the fighter's line (x scale 2.0).
  for (uint8_t facing : {0, 1}) {
    SCOPED_TRACE(int(facing));
    GuestAddr f = Kind44(facing);
    // Doubles the x offsets alone; scaleY stays at 256, so the heights are not stretched.
    Body(f).scaleX = 512;
    new_frame_ = true;
    frame_ = 3;
    std::vector<GuestAddr> before = Objects();
    K::RunFrameEffects(g(), f);
    std::vector<GuestAddr> made = MadeSince(before);
    ASSERT_EQ(made.size(), 4u);
    int32_t ahead = facing ? -1 : 1;
    const int32_t xs[] = {16, 56, 72, 112};
    const int32_t ys[] = {76, 76, 100, 100};
    for (size_t i = 0; i < 4; ++i) {
      // The first object, 16 ahead at x scale 2.0, stands at 100 + 32 = 132 when facing 0 and at
      // 100 - 32 = 68 when facing 1. Y grows downward, so 24 up is 76.
      EXPECT_EQ(GameObject::Body(g(), made[i]).position[0], (100 + ahead * 2 * xs[i]) * U) << i;
      EXPECT_EQ(GameObject::Body(g(), made[i]).position[1], ys[i] * U) << i;
    }
  }
}

TEST_F(Kind44Test, TheJumpAnswersZeroAndLandsOnEveryUpdateAtTheFloor) {
  GuestAddr f = Kind44(1);
  Body(f).velocity[0] = 2 * U;
  Body(f).velocity[1] = -U;
  Body(f).acceleration[1] = Fixed16(0.5);
  Body(f).position[1] = 100 * U;
  EXPECT_EQ(K::JumpTick(g(), f), 0u);
  // Facing 1 mirrors the forward speed: 2.0 takes x from 100.0 to 98.0.
  EXPECT_EQ(Body(f).position[0], 98 * U);
  // Gravity is added before the move: -1.0 + 0.5 = -0.5, so y becomes 99.5 and not 99.0.
  EXPECT_EQ(Body(f).position[1], 100 * U - 0x8000);
  EXPECT_EQ(CountOf(kind_slot::kFinishAction), 0u);
  for (int i = 0; i < 4; ++i) K::JumpTick(g(), f);
  // The speeds of these four ticks are 0, 0.5, 1.0 and 1.5. The first stays at 99.5, the second
  // reaches 100.0, and from there each tick finishes the action again, because landing is not
  // remembered.
  EXPECT_EQ(CountOf(kind_slot::kFinishAction), 3u);  // y back at 100.0, then below
}

// Starts from a fighter that has really gone through the start of action 216, so the charge is
// 128.0 and the state machine is set up. The gauge must be filled first or that start is refused.
// The start's slot calls are then dropped.
class Kind44BeamTest : public Kind44Test {
 protected:
  Kind44BeamTest() {
    f_ = Kind44();
    F(f_).object.actor.gaugeB = 1000;
    RunAt(0x8253CA90, f_);
    slot_calls_.clear();
  }
  uint32_t Run() { return K::RunChargeBeam(g(), f_); }
  int16_t State() { return F(f_).actionState.current; }
  // The next run enters `state` (its changed flag set by the commit).
  void Enter(int16_t state) {
    // Current must differ from pending, or the commit sees no change and the state's entry work is
    // skipped, as when a test enters the same state twice. Enter(0) makes current -1, which the
    // signed type allows.
    F(f_).actionState.current = int16_t(state - 1);
    F(f_).actionState.pending = state;
  }
  GuestAddr f_ = 0;
};

TEST_F(Kind44BeamTest, AButtonReleasesTheChargeFromItsSixthFrame) {
  Enter(2);
  // Down from the first frame on, so the wait comes from the timer and not from a late press.
  F(f_).input.pad.pressed = 0x400;
  size_t heard = Played().size();
  for (int frame = 1; frame <= 5; ++frame) EXPECT_EQ(Run(), 1u) << frame;
  EXPECT_EQ(PlayedIds(heard), std::vector<int32_t>{46}) << "on the charge's entry";
  EXPECT_EQ(Body(f_).actionTimer, 5);
  // The timer stands at 5 after five runs; the sixth is the first to heed the button.
  EXPECT_EQ(Run(), 0u);
  EXPECT_EQ(F(f_).actionState.pending, 3);
  // The charge grows by ((stat + 1) << 19) / 24 a frame: 6 frames at stat 0 on 128.0.
  EXPECT_EQ(Body(f_).acceleration[2], 128 * U + 6 * ((1 << 19) / 24));
}

TEST_F(Kind44BeamTest, ANegativeGaugeEndsTheChargeOnItsThirdFrameUnlessTheOption) {
  for (bool ruled : {false, true}) {
    SCOPED_TRACE(ruled);
    RuleOption(ruled);
    Enter(2);
    F(f_).object.actor.gaugeB = -5;
    // Counts the runs that answer 1, so an end on the third run leaves 2. The limit of 20 stops
    // the loop when the option keeps the charge going.
    int frames = 0;
    while (Run() == 1 && frames < 20) ++frames;
    if (!ruled) {
      EXPECT_EQ(Body(f_).actionTimer, 2);
      EXPECT_EQ(frames, 2);
    } else {
      EXPECT_EQ(frames, 20);
    }
  }
}

TEST_F(Kind44BeamTest, TheBeamFramesFollowTheChargeCappedAt254) {
  struct Case {
    int32_t charge;
    int16_t frames;
  };
  // Four units of charge buy one frame: 1012 / 4 = 253, 1016 / 4 = 254, while 2000 / 4 = 500 is
  // cut to 254.
  const Case cases[] = {{1016 * U, 254}, {2000 * U, 254}, {1012 * U, 253}, {40 * U, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.charge);
    Enter(3);
    // Written between Enter and Run, because the entry frame is what turns the charge into speed
    // and frames.
    Body(f_).acceleration[2] = c.charge;
    EXPECT_EQ(Run(), 1u);
    EXPECT_EQ(Body(f_).acceleration[1], c.charge / 8);
    EXPECT_EQ(Body(f_).actionTimer, c.frames - 1);  // counted once on the entry frame
    // The attack signal carries 20 more than the beam's frames: 30 for a charge of 40.0.
    EXPECT_EQ(CallsOf(kind_slot::kSignalAttack).back().r4, uint32_t(c.frames + 20));
  }
}

TEST_F(Kind44BeamTest, EachStateHoldsOneStepBeforeItsOwnAndTheBeamItsFramesPlusOne) {
  // The wind-up moves on at step 4, the charge at 5, the beam (into the end) at 6.
  struct Case {
    int16_t state;
    int32_t step;
  };
  // The start left a charge of 128.0, worth 32 frames, so in two runs the beam cannot run out and
  // the step alone moves it on.
  for (const Case c : {Case{1, 4}, Case{2, 5}, Case{3, 6}}) {
    SCOPED_TRACE(c.state);
    Enter(c.state);
    frame_ = c.step - 1;
    EXPECT_EQ(Run(), 1u);
    EXPECT_EQ(F(f_).actionState.pending, c.state);
    frame_ = c.step;
    EXPECT_EQ(Run(), 0u);
    EXPECT_EQ(F(f_).actionState.pending, c.state + 1);
  }
  // A charge of 40.0 buys 10 frames: the beam holds for 10 runs and hands over to the end on
  // its 11th.
  frame_ = 0;
  // At step 0 the step rule cannot fire, which leaves the frame count as the beam's way out.
  Enter(3);
  Body(f_).acceleration[2] = 40 * U;
  for (int run = 1; run <= 10; ++run) EXPECT_EQ(Run(), 1u) << run;
  EXPECT_EQ(F(f_).actionState.pending, 3);
  // The entry run already counts one off, leaving 9; the tenth run leaves 0, and the eleventh
  // finds it used up.
  EXPECT_EQ(Run(), 0u);
  EXPECT_EQ(F(f_).actionState.pending, 4);
}

TEST_F(Kind44BeamTest, AZeroScaleTrapsAndTakesTheQuotientAsZero) {
  Body(f_).scale = 0;
  Enter(3);
  // A nonzero charge, so the extent of 0 must come from the failed division by the scale. The trap
  // is logged and the run carries on.
  Body(f_).acceleration[2] = 100 * U;
  EXPECT_EQ(Run(), 1u);
  EXPECT_EQ(F(f_).spawnParams.extent, 0);
  EXPECT_TRUE(logs().Contains("trap"));
}

TEST_F(Kind44BeamTest, TheTailSparksOnSteps4And5InEveryStateButTheFirst) {
  // State 1 (the wind-up) advances at step 4 itself, so it sparks only in later states; state 4
  // (the end) sparks at steps 4 and 5 too.
  for (int32_t step : {3, 4, 5, 6}) {
    SCOPED_TRACE(step);
    Enter(4);
    frame_ = step;
    std::vector<GuestAddr> before = Objects();
    EXPECT_EQ(Run(), 1u);
    EXPECT_EQ(MadeSince(before).size(), step == 4 || step == 5 ? 1u : 0u);
  }
  // State 0 advances at once, without the tail.
  Enter(0);
  // Step 4 would spark in state 4, so an empty result here means the tail was skipped, not that no
  // spark was due.
  frame_ = 4;
  std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(Run(), 0u);
  EXPECT_TRUE(MadeSince(before).empty());
}

}  // namespace
}  // namespace qf::test
