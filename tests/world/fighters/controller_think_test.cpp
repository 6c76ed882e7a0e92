/*
 * Runs the controller's approach routines on one fighter and its target and checks the input words
 * they write. A test places both fighters, scripts the random draws in the order the routine takes
 * them, calls a Think routine and reads the held and pressed words. The fixture fills both words
 * with a marker, so a routine that writes nothing can be told from one that writes 0.
 */
#include "tests/world/support/slot_fighter_fixture.h"

namespace qf::test {
namespace {

constexpr int32_t kUnit = 0x10000;
constexpr uint32_t kUntouched = 0xABC;

class ThinkTest : public SlotFighterTest {
 protected:
  ThinkTest() : SlotFighterTest({Fighter::kSlotActionNumber, Fighter::kSlotRequestInputSequence}) {
    // Actions come from action_, and a fighter without an entry is in action 0.
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr f) { return action_[f]; });
    own_ = NewFighter(1);
    target_ = NewFighter(2);
    c_ = NewController(own_, target_);
    ScriptDraws({});  // no random event unless a test scripts one
    F(own_).input.pad.held = kUntouched;
    F(own_).input.pad.pressed = kUntouched;
  }
  void Place(GuestAddr f, int32_t x, int32_t z) {
    F(f).object.body.position[0] = x;
    F(f).object.body.position[2] = z;
  }
  uint32_t InputA() { return F(own_).input.pad.held; }
  uint32_t InputB() { return F(own_).input.pad.pressed; }
  // Count and total in this slot show whether a walk primed the sequence directly, without the
  // virtual call.
  TimedCallbackSlot& Sequence(uint32_t i) { return F(own_).sequences[i].output; }

  GuestAddr own_, target_, c_;
  std::map<GuestAddr, uint32_t> action_;
};

TEST_F(ThinkTest, StopsNearTheGoalAndWaitsOnAnEdgeOfDepth) {
  Place(own_, 10 * kUnit, 20 * kUnit);
  Place(target_, 10 * kUnit, 20 * kUnit);
  FighterController::ThinkApproach(g(), c_);
  EXPECT_EQ(InputA(), kUntouched) << "stop test";
  Place(target_, 10 * kUnit, 28 * kUnit);  // dz = 8.0: no alignment, no stop, at goal x
  FighterController::ThinkApproach(g(), c_);
  EXPECT_EQ(InputA(), kUntouched);
  EXPECT_EQ(InputB(), kUntouched);
}

TEST_F(ThinkTest, DepthStepByTheOwnLane) {
  struct Case {
    int32_t z;
    std::vector<uint32_t> draws;
    uint32_t input;
  };
  // Up to z 96.0 the step is 0x20 and beyond it 0x10. Exactly on 96.0 a second draw decides: a
  // scripted 0 gives 0x10, and without one the step stays 0x20.
  for (const Case& c : {Case{0, {0}, 0x20}, Case{-5, {0}, 0x20}, Case{96 * kUnit, {0, 0}, 0x10},
                        Case{96 * kUnit, {0}, 0x20}, Case{96 * kUnit + 1, {0}, 0x10}}) {
    Place(own_, 0, c.z);
    Place(target_, 0, c.z);
    ScriptDraws(c.draws);
    FighterController::ThinkApproachNear(g(), c_);
    EXPECT_EQ(InputA(), c.input) << c.z;
  }
}

TEST_F(ThinkTest, FarWalksPrimeTheRecogniserOnlyBeyondTheFarDistance) {
  F(own_).sequences[2].outputLength = 5;
  Place(own_, 300 * kUnit, 0);
  Place(target_, 0, 0);
  FighterController::ThinkApproach(g(), c_);
  EXPECT_EQ(InputA(), Fighter::kInputLeft);
  EXPECT_EQ(Sequence(2).count, 0) << "300.0 is within 384.0";
  // The near form has a shorter far distance, so the same 300.0 now primes sequence 2.
  FighterController::ThinkApproachNear(g(), c_);
  EXPECT_EQ(InputA(), Fighter::kInputLeft);
  // The count is outputLength + 1, here 5 + 1 = 6.
  EXPECT_EQ(Sequence(2).count, 6);
  EXPECT_EQ(Sequence(2).total, 6);

  // -1 + 1 = 0, so nothing is primed for the walk to the right, although the distance is again
  // 300.0.
  F(own_).sequences[1].outputLength = -1;
  Place(own_, -300 * kUnit, 0);
  FighterController::ThinkApproachNear(g(), c_);
  EXPECT_EQ(InputA(), Fighter::kInputRight);
  EXPECT_EQ(Sequence(1).count, 0);
  EXPECT_TRUE(CallsOf(Fighter::kSlotRequestInputSequence).empty());
}

TEST_F(ThinkTest, BehindAimsAtThePointBehindTheTarget) {
  Place(target_, 500 * kUnit, 0);
  Place(own_, 500 * kUnit, 0);
  // The goal lies 96.0 from the target, on the side its facing bit selects: 500 + 96 here and 500
  // - 96 for facing 0.
  F(target_).object.body.facing = 1;  // goal 596.0
  FighterController::ThinkApproachBehind(g(), c_);
  EXPECT_EQ(InputA(), Fighter::kInputRight);
  F(target_).object.body.facing = 0;  // goal 404.0
  FighterController::ThinkApproachBehind(g(), c_);
  EXPECT_EQ(InputA(), Fighter::kInputLeft);
  EXPECT_TRUE(CallsOf(Fighter::kSlotRequestInputSequence).empty());

  // The goal is still 404.0, so the fighter is 596.0 away on one side and then 404.0 on the other.
  // Both are far enough for a request through the virtual slot, which 96.0 was not.
  Place(own_, 1000 * kUnit, 0);
  FighterController::ThinkApproachBehind(g(), c_);
  Place(own_, 0, 0);
  FighterController::ThinkApproachBehind(g(), c_);
  std::vector<std::pair<GuestAddr, uint32_t>> behind;
  for (const SlotCall& c : CallsOf(Fighter::kSlotRequestInputSequence))
    behind.emplace_back(c.fighter, c.r4);
  EXPECT_EQ(behind, (std::vector<std::pair<GuestAddr, uint32_t>>{{own_, 3}, {own_, 2}}));
  EXPECT_EQ(DrawsMade(), 0u) << "no random depth wandering";
}

TEST_F(ThinkTest, SecondInputWordInPressingActionsOnAChance) {
  Place(own_, 0, 0);
  Place(target_, 0, 0);
  // 112 has to come first: the pressed word is not reset between the rounds, and 113 overwrites
  // the marker.
  for (uint32_t action : {112u, 113u}) {
    action_[own_] = action;
    ScriptDraws({0xFFFFFFFF, 0xFFFFFFFF, 0});  // no depth step; the difficulty draw 0 succeeds
    FighterController::ThinkApproach(g(), c_);
    EXPECT_EQ(InputB(), action == 113 ? 0x100u : kUntouched) << action;
  }
}

TEST_F(ThinkTest, AlignmentTowardsTheTargetLane) {
  struct Case {
    int32_t z, tz;
    uint32_t input;
  };
  // 0x20 raises z and 0x10 lowers it. In the last two cases the target's z is -20.0 and 193.0, and
  // the step is 0x20 although the target has the smaller z.
  for (const Case& c :
       {Case{0, 50 * kUnit, 0x20}, Case{100 * kUnit, 50 * kUnit, 0x10},
        Case{100 * kUnit, -20 * kUnit, 0x20}, Case{300 * kUnit, 193 * kUnit, 0x20}}) {
    Place(own_, 0, c.z);
    Place(target_, 4 * kUnit, c.tz);
    ScriptDraws({0xFFFFFFFF, 0xFFFFFFFF, 0});  // dx < 8.0: RandomBelow(2) = 0
    FighterController::ThinkApproach(g(), c_);
    EXPECT_EQ(InputA(), c.input) << c.z << " " << c.tz;
  }
  action_[target_] = 51;  // a target in action 50 or 51 is not aligned with
  Place(own_, 0, 0);
  Place(target_, 4 * kUnit, 50 * kUnit);
  ScriptDraws({0xFFFFFFFF, 0xFFFFFFFF, 0});
  FighterController::ThinkApproach(g(), c_);
  // With alignment ruled out the same draws lead to a plain walk along x, towards the target at
  // 4.0.
  EXPECT_EQ(InputA(), Fighter::kInputRight);
}

TEST_F(ThinkTest, WithoutATargetNothingIsRead) {
  GuestAddr lone = NewController(own_, 0);
  FighterController::ThinkApproach(g(), lone);
  // The other half of the rule: a controller with a target but no fighter of its own.
  FighterController::ThinkApproachBehind(g(), NewController(0, target_));
  EXPECT_EQ(InputA(), kUntouched);
  EXPECT_EQ(DrawsMade(), 0u);
}

}  // namespace
}  // namespace qf::test
