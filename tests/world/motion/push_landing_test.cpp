/*
 * Checks how a fighter is pushed along x, lands, aims a jump and turns, by setting fields in guest
 * memory, making one call and reading the fields back. The actor, the body and the global records
 * are shared between the cases of a test, so a case first sets again the fields its result depends
 * on. Calls through the fighter's slots are answered and recorded by the fixture, and Reset
 * precedes the cases that count them. Speeds and positions are 16.16 fixed point, so 0x10000 is
 * 1.0.
 */
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "tests/world/motion/motion_fixture.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf::test {
namespace {

class PushLanding : public MotionTest {
 protected:
  int32_t Push() { return int32_t(Actor().pushVelocityX); }
  const CountdownRecord& Shake() {
    return g().ref<CountdownRecord>(GlobalRecordAddress(GlobalRecord::kPlayCounters));
  }
};

// A positive push below 1.0 counts as spent, whereas a negative one keeps moving the body until
// the decay lifts it past zero: -0x2000 plus 0x3000 leaves 0x1000, which is itself spent. The move
// uses the speed from before the decay.
TEST_F(PushLanding, PushSpeedsMoveXAndDieOutUntilSpent) {
  struct Case {
    int32_t p;
    int32_t y;  // relative to the floor
    int32_t xAfter, pAfter;
  } cases[] = {
      {kOne, 0, kOne, 0xD000},   // on the floor: -0.1875
      {kOne, -1, kOne, 0xF000},  // in the air: -0.0625
      {0xD000, 0, 0, 0xD000},    // spent: neither moves nor decays
      {0x8000, 0, 0, 0x8000},
      {-0x8000, 0, -0x8000, -0x5000},  // a negative one is never spent
      {-0x2000, 0, -0x2000, 0x1000},   // crosses zero and keeps the remainder
  };
  for (const Case& c : cases) {
    Body().position[0] = 0;
    Body().position[1] = kFloor + c.y;
    Actor().pushVelocityX = c.p;
    Actor().pushVelocityX2 = 0;
    Fighter::StepPushVelocities(g(), f_);
    EXPECT_EQ(Body().position[0], c.xAfter) << c.p << " " << c.y;
    EXPECT_EQ(Push(), c.pAfter) << c.p << " " << c.y;
  }
  // The second push speed decays by 0.625 and adds to the first.
  Body().position[0] = 0;
  // 1.0 and -2.0 together move x by -1.0, again before the decay, which then takes the second
  // speed from -0x20000 to -0x16000.
  Actor().pushVelocityX = kOne;
  Actor().pushVelocityX2 = -2 * kOne;
  Fighter::StepPushVelocities(g(), f_);
  EXPECT_EQ(Body().position[0], -kOne);
  EXPECT_EQ(int32_t(Actor().pushVelocityX2), -2 * kOne + 0xA000);
}

// The limit of 16.0 holds for both signs, and a velocity beyond it leaves the push as it was, here
// 0.
TEST_F(PushLanding, CarryReplacesOnlyAPushWithoutAWholePart) {
  struct Case {
    int32_t p, v;
    uint8_t facing;
    int32_t after;
  } cases[] = {
      {-0xFFFF, 3, 0, 3},          // whole part 0: replaced
      {-0x10000, 3, 0, -0x10000},  // -1.0: kept
      {0x10000, 3, 0, 0x10000},
      {0, 0x100000, 0, 0x100000},  // 16.0 exactly is copied
      {0, 0x100001, 0, 0},         // just above is ignored
      {0, -0x100000, 0, -0x100000},
      {0, -0x100001, 0, 0},
      {0, 5, 1, -5},  // facing left: world x the other way
  };
  for (const Case& c : cases) {
    Actor().pushVelocityX = c.p;
    Body().velocity[0] = c.v;
    Body().facing = c.facing;
    Fighter::CarryVelocityIntoPush(g(), f_);
    EXPECT_EQ(Push(), c.after) << c.p << " " << c.v;
  }
}

// Weights up to 10 land without dust, 11 and over raise it, and 151 adds the thud. The sound
// depends on the kind as well: at weight 11 kind 45 gives 868, kinds 7 and 60 give 28, and kind 9
// gives none.
TEST_F(PushLanding, LandingDustAndSoundsFollowWeightAndKind) {
  struct Case {
    int16_t weight;
    uint8_t kind;
    bool dust;
    int32_t sound;  // 0: none
    int32_t thud;   // strength handed to the hit sound, 0: none
  } cases[] = {
      {10, 6, false, 877, 0}, {10, 34, false, 877, 0}, {10, 7, false, 0, 0},  {11, 9, true, 0, 0},
      {11, 7, true, 28, 0},   {11, 45, true, 868, 0},  {11, 60, true, 28, 0}, {150, 7, true, 28, 0},
      {151, 9, true, 0, 2},   {-5, 6, false, 877, 0},
  };
  GuestAddr rec = NewKindRecord(f_);
  for (const Case& c : cases) {
    Reset();
    // Zeroed so that the amplitude read after the landing comes from this case; a thud of 2 must
    // leave 2 << 15, which is 0x10000.
    g().ref<CountdownRecord>(GlobalRecordAddress(GlobalRecord::kPlayCounters)).amplitude = 0;
    Kind(rec).accelerationBase = c.weight;
    Body().kind = c.kind;
    Body().position[0] = 3 * kOne;
    // Starts above the floor, so dust expected at kFloor shows that the landing corrects y before
    // it places the dust.
    Body().position[1] = kFloor - 9;
    Body().position[2] = 4 * kOne;
    Body().scale = 0x180;
    // The dust carries this layer as 16 bits without sign extension, so -2 is expected as 0xFFFE.
    Body().drawLayer = -2;
    Fighter::LandOnGround(g(), f_);
    EXPECT_EQ(Body().position[1], kFloor);
    if (c.dust) {
      EXPECT_EQ(trio_, (std::vector<Dust>{{3 * kOne, kFloor, 4 * kOne, 0x180, 0xFFFEu}}))
          << c.weight << " kind " << int(c.kind);
    } else {
      EXPECT_TRUE(trio_.empty()) << c.weight << " kind " << int(c.kind);
    }
    // When c.sound is 0 no id matches it, so all three must have stayed silent.
    for (int32_t id : {877, 868, 28}) {
      EXPECT_EQ(Played(id), id == c.sound) << c.weight << " kind " << int(c.kind) << " " << id;
    }
    EXPECT_EQ(Shake().amplitude, c.thud << 15) << c.weight;
  }
}

// Weight 0 lies in the range up to 10, hence sound 877 for kind 6 and no dust.
TEST_F(PushLanding, LandingWithoutAKindRecordReadsWeightZero) {
  Body().kind = 6;
  Fighter::LandOnGround(g(), f_);
  EXPECT_TRUE(trio_.empty());
  EXPECT_TRUE(Played(877));
}

// The count is read as a signed 16-bit number and raised to at least 1: 0x10005 gives 5, 0x8000 is
// negative and gives 1, and 0 cannot become a divisor. For 5 frames x gets 100 / 5 = 20, z gets -7
// / 5 = -1 by truncation, and y gets -(12289 * 5 / 2) = -30722.
TEST_F(PushLanding, AimJumpTakesTheLowHalfOfTheFrameCount) {
  struct Case {
    int32_t frames, n;
  } cases[] = {{5, 5}, {0x10005, 5}, {0x8000, 1}, {0, 1}, {-3, 1}};
  for (const Case& c : cases) {
    Body().position[0] = kOne;
    Body().position[2] = 0;
    Body().acceleration[1] = 0x3001;
    Fighter::AimJumpAt(g(), f_, kOne + 100, -7, c.frames);
    EXPECT_EQ(Body().velocity[0], 100 / c.n) << c.frames;
    EXPECT_EQ(Body().velocity[2], -7 / c.n) << c.frames;
    EXPECT_EQ(Body().velocity[1], -((0x3001 * c.n) / 2)) << c.frames;
  }
}

// A target left of the fighter asks for facing 1, one at the same x or to the right asks for 0.
// Facing 2 differs from 1, so it still turns for a target on the left.
TEST_F(PushLanding, FacingTurnsThroughSlot55WhichSeesTheOldFacing) {
  struct Case {
    uint8_t facing;
    int32_t target;
    bool turns;
    uint8_t after;
  } cases[] = {
      {2, -1, true, 1}, {1, -1, false, 1}, {1, 0, true, 0}, {0, 0, false, 0}, {0, 5, false, 0}};
  for (const Case& c : cases) {
    Reset();
    Body().position[0] = 0;
    Body().facing = c.facing;
    AnswerWith(Fighter::kSlotTurning, [this, c](GuestAddr) {
      // Runs inside the slot call, so it proves that the new facing is not yet written at that
      // time.
      EXPECT_EQ(Body().facing, c.facing);
      return 0u;
    });
    Fighter::FaceTowardX(g(), f_, c.target);
    EXPECT_EQ(CallsOf(Fighter::kSlotTurning).size(), c.turns ? 1u : 0u) << c.target;
    EXPECT_EQ(Body().facing, c.after) << int(c.facing) << " " << c.target;
  }
}

// Facing and input are set against each other to show which one a forwarder reads: facing 0 with
// left held gives 0 from the first and 1 from the second. The value is reduced to 0 or 1, so
// facing 2 is passed as 1.
TEST_F(PushLanding, ForwardersSetOnlyR5AndPassEverythingElse) {
  struct Case {
    void (*forward)(PPCContext&, uint8_t*);
    uint8_t facing;
    uint32_t held;
    uint32_t r5;
  } cases[] = {
      {&Fighter::ForwardSlot118WithFacing, 2, Fighter::kInputLeft, 1},
      {&Fighter::ForwardSlot118WithFacing, 0, Fighter::kInputLeft, 0},
      {&Fighter::ForwardSlot118WithLeftInput, 0, Fighter::kInputLeft, 1},
      {&Fighter::ForwardSlot118WithLeftInput, 1, Fighter::kInputRight, 0},
  };
  AnswerConst(Fighter::kSlotWithSide, 0x55);
  for (const Case& c : cases) {
    Reset();
    Body().facing = c.facing;
    V().input.pad.held = c.held;
    ctx().r3.u64 = f_;
    ctx().r4.u64 = 0x1234;
    ctx().r5.u64 = 0x99;
    ctx().r6.u64 = 0x77;
    c.forward(ctx(), base());
    EXPECT_EQ(CallsOf(Fighter::kSlotWithSide),
              (std::vector<SlotCall>{{Fighter::kSlotWithSide, f_, 0x1234, c.r5, 0x77}}));
    EXPECT_EQ(ctx().r3.u64, 0x55u);
  }
}

}  // namespace
}  // namespace qf::test
