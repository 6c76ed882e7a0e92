/*
 * Runs the step that starts a hop to a point and the step that approaches a point, on one bare
 * fighter. A case places the body, calls the Fighter function directly, then reads back the body
 * and actor records, the recorded slot calls and the sound guards. Reset clears the recordings but
 * not the fighter, so the table cases write again the fields they depend on. Slot answers also
 * survive Reset, which lets one answer serve a whole table.
 */
#include <limits>

#include "tests/world/motion/motion_fixture.h"

namespace qf::test {
namespace {

class HopApproach : public MotionTest {
 protected:
  HopApproach() { Mode(0); }
  // The action numbers in call order, read from r4 of the recorded calls, so an empty list means
  // that no action was started.
  std::vector<uint32_t> Started() const {
    std::vector<uint32_t> out;
    for (const SlotCall& c : CallsOf(Fighter::kSlotStartAction)) out.push_back(c.r4);
    return out;
  }
  int32_t VoiceCooldown() {
    return g().ref<ObjectRegistryBlock>(kObjectRegistryBlock).voiceCooldown;
  }
};

TEST_F(HopApproach, HopFramesFromTheDistanceAndTheArc) {
  struct Case {
    int32_t dx, dz;
    // The rows fit one frame per 8.0 of distance, 16 more below 256.0 and another 16 when the
    // depth differs: 10.0 gives 1 + 16 = 17, or 33 with a depth change, and 300.0 gives 37. 2000.0
    // would give 250 but comes out as 128.
    int32_t frames;  // derived F
    std::vector<uint32_t> actions;
  } cases[] = {
      {10 * kOne, 0, 17, {28}},          {10 * kOne, kOne, 33, {28, 50}},
      {-10 * kOne, -kOne, 33, {28, 51}}, {10 * kOne, 32, 33, {28}},  // |dz| below F: no depth speed
      {300 * kOne, 0, 37, {28}},                                     // 256.0 and more: no +16
      {2000 * kOne, 0, 128, {28}},
  };
  for (const Case& c : cases) {
    Reset();
    Body().position[0] = 50 * kOne;
    Body().position[1] = kFloor;
    Body().position[2] = 7 * kOne;
    // A leftover value, so that the zero expected below proves the hop clears it.
    Body().acceleration[0] = 99;
    int32_t result = Fighter::StartHopToPoint(g(), f_, 50 * kOne + c.dx, 7 * kOne + c.dz, 0, 0);
    EXPECT_EQ(result, c.frames - 1) << c.dx << " " << c.dz;
    EXPECT_EQ(Started(), c.actions) << c.dx << " " << c.dz;
    EXPECT_EQ(Body().facing, c.dx < 0 ? 1 : 0);
    // The speed is a magnitude and facing carries the direction. The division truncates, so 10.0
    // over 33 frames gives 655360 / 33 = 19859.
    EXPECT_EQ(Body().velocity[0], (c.dx < 0 ? -c.dx : c.dx) / c.frames);
    // Depth speed keeps its sign. With dz 32 and 33 frames it truncates to 0, and the second
    // action (50 or 51) is not started, though the frame count still includes the depth share.
    EXPECT_EQ(Body().velocity[2], c.dz / c.frames);
    // A lift of F * 4096 against a gravity of 0x2000 (8192) is used up after F / 2 frames, so rise
    // and fall together take F frames.
    EXPECT_EQ(Body().velocity[1], -c.frames * 4096);
    EXPECT_EQ(Body().acceleration[0], 0);
    EXPECT_EQ(Body().acceleration[1], 0x2000);
    // This field holds a position, not an acceleration; StepJumpToDepth reads it as the depth to
    // stop at and to land on.
    EXPECT_EQ(Body().acceleration[2], 7 * kOne + c.dz) << "the target depth";
    EXPECT_EQ(Actor().command, 18);
  }
  // The worked example, in its own numbers.
  Body().position[0] = 0;
  Body().position[2] = 0;
  EXPECT_EQ(Fighter::StartHopToPoint(g(), f_, 0xA0000, 0, 0, 0), 16);
  // 0xA0000 is 10.0, and 655360 / 17 truncates to 38550.
  EXPECT_EQ(Body().velocity[0], 38550);
  EXPECT_EQ(Body().velocity[1], -69632);
}

TEST_F(HopApproach, HopResetsTheActionLiftsToTheFloorAndTakesTheCallersFrames) {
  Actor().byte241 = 5;
  V().actionByte1870 = 5;
  // y grows downward, so this starts 3.0 below the floor and the hop has to raise the body first.
  Body().position[1] = kFloor + 3 * kOne;
  EXPECT_EQ(Fighter::StartHopToPoint(g(), f_, 10 * kOne, 0, 5, 0), 4);
  EXPECT_EQ(Actor().byte241, 0);
  EXPECT_EQ(V().actionByte1870, 0);
  EXPECT_EQ(V().sprite.base.loop, 1);
  EXPECT_EQ(Body().position[1], kFloor);
  // 10.0 spread over the caller's 5 frames.
  EXPECT_EQ(Body().velocity[0], 2 * kOne);
  EXPECT_EQ(Body().velocity[1], -5 * 4096);
  // A caller's count is used without the bound.
  EXPECT_EQ(Fighter::StartHopToPoint(g(), f_, 0, 0, 500, 0), 499);
}

TEST_F(HopApproach, HopDividingTheMostNegativeDistanceByMinusOneTrapsAndGoesOnWithZero) {
  Body().position[0] = 0;
  logs().Clear();
  // The distance has no positive counterpart in 32 bits, so its quotient by -1 overflows. The
  // answer is still frames - 1, that is -1 - 1 = -2.
  EXPECT_EQ(Fighter::StartHopToPoint(g(), f_, std::numeric_limits<int32_t>::min(), 0, -1, 0), -2);
  EXPECT_EQ(Body().velocity[0], 0);
  EXPECT_EQ(Body().facing, 1);
  EXPECT_TRUE(logs().Contains("tw/td trap hit (type 0)"));
}

TEST_F(HopApproach, HopVoiceOnlyInMode0OffCooldownWithTheFlagAndAVoicedKind) {
  struct Case {
    uint8_t mode;
    // Zero and below count as off cooldown, as the -3 row shows.
    int32_t cooldown;
    uint8_t flag;
    uint8_t kind;
    int32_t voice;  // 0: none
  } cases[] = {
      {0, 0, 1, 1, 697}, {0, -3, 1, 3, 108}, {0, 0, 1, 7, 946}, {0, 0, 1, 5, 353}, {1, 0, 1, 1, 0},
      {0, 1, 1, 1, 0},   {0, 0, 0, 1, 0},    {0, 0, 1, 6, 0},   {0, 0, 1, 8, 0},
  };
  for (const Case& c : cases) {
    Reset();
    Mode(c.mode);
    g().ref<ObjectRegistryBlock>(kObjectRegistryBlock).voiceCooldown = c.cooldown;
    Body().kind = c.kind;
    Body().position[0] = 0;
    Body().position[2] = 0;
    Fighter::StartHopToPoint(g(), f_, 10 * kOne, 0, 0, c.flag);
    // Checks the other voices as well, so a row fails if a wrong voice plays beside or instead of
    // the expected one.
    for (int32_t id : {697, 946, 108, 133, 353}) EXPECT_EQ(Played(id), id == c.voice) << id;
    // A spoken voice restarts the cooldown at 15; a silent hop leaves the old value alone.
    EXPECT_EQ(VoiceCooldown(), c.voice ? 15 : c.cooldown) << int(c.kind);
  }
  // A hop that changes depth never speaks.
  Reset();
  Mode(0);
  g().ref<ObjectRegistryBlock>(kObjectRegistryBlock).voiceCooldown = 0;
  Body().kind = 1;
  Fighter::StartHopToPoint(g(), f_, 10 * kOne, kOne, 0, 1);
  EXPECT_FALSE(Played(697));
}

TEST_F(HopApproach, ApproachClassesWalkRunAndArrival) {
  struct Case {
    // Only the size of the distance picks the band: below 4.0 has arrived, from 4.0 up to just
    // under 32.0 walks, and 32.0 runs. 0x1FFFFF is the last value that still walks.
    int32_t d;  // fighter x - target x
    uint32_t result;
    std::vector<uint32_t> actions;
    int32_t speed;
    uint8_t facing;
  } cases[] = {
      {0x3FFFF, 0, {}, 0, 0},                                             // arrived: slot 53
      {0x40000, 1, {22}, 0x18000, 1},                                     // 4.0: walk
      {-0x1FFFFF, 1, {22}, 0x18000, 0}, {0x200000, 2, {23}, 0x40000, 1},  // 32.0: run
      {0x700000, 3, {23}, 0x40000, 1},                                    // 112.0: far run
  };
  for (const Case& c : cases) {
    Reset();
    V().input.pad.held = 0;
    // Command, actionStarted and the vertical speed start non-zero so that the clearing checked
    // below is visible.
    Actor().command = 7;
    Actor().actionStarted = 1;
    Body().velocity[1] = 5;
    Body().position[0] = 100 * kOne + c.d;
    Body().position[2] = 0;
    EXPECT_EQ(Fighter::ApproachPoint(g(), f_, 100 * kOne, 0), c.result) << c.d;
    EXPECT_EQ(Started(), c.actions) << c.d;
    if (c.actions.empty()) {
      EXPECT_EQ(CallsOf(Fighter::kSlotEndStanding).size(), 1u);
      continue;
    }
    EXPECT_EQ(Body().velocity[0], c.speed);
    EXPECT_EQ(Body().velocity[1], 0);
    EXPECT_EQ(Actor().command, 0);
    EXPECT_EQ(Actor().actionStarted, 0);
    EXPECT_EQ(Body().facing, c.facing);
    // Only the walk presses the direction toward the target.
    uint32_t pressed = c.result == 1 ? (c.facing ? Fighter::kInputLeft : Fighter::kInputRight) : 0;
    EXPECT_EQ(V().input.pad.held, pressed) << c.d;
  }
}

TEST_F(HopApproach, ApproachPullsInHandsDepthToSlot116AndKeepsAMoveInProgress) {
  // 1000.0 to the right at another depth: pulled to 768.0 and running whatever the depth.
  Body().position[0] = 1000 * kOne;
  Body().position[2] = 5;
  EXPECT_EQ(Fighter::ApproachPoint(g(), f_, 0, 0), 3u);
  // The limit is measured from the target at 0, and the body itself is moved there before the run
  // starts.
  EXPECT_EQ(Body().position[0], 768 * kOne);
  EXPECT_EQ(Started(), std::vector<uint32_t>{23});
  // 50.0 away at another depth: slot 116, answer 0, x untouched.
  Reset();
  Body().position[0] = 50 * kOne;
  EXPECT_EQ(Fighter::ApproachPoint(g(), f_, 0, 9), 0u);
  EXPECT_EQ(CallsOf(Fighter::kSlotDepthMove),
            (std::vector<SlotCall>{{Fighter::kSlotDepthMove, f_, 0, 9, 0}}));
  EXPECT_EQ(Body().position[0], 50 * kOne);
  // Already walking with no command: the direction is pressed again, nothing restarts.
  Reset();
  Actor().command = 0;
  Body().position[0] = 0;
  Body().position[2] = 0;
  // An unrelated bit that has to survive, since the direction is added to the held bits and does
  // not replace them.
  V().input.pad.held = 0x100;
  AnswerConst(Fighter::kSlotActionNumber, 22);
  EXPECT_EQ(Fighter::ApproachPoint(g(), f_, 10 * kOne, 0), 1u);
  EXPECT_TRUE(Started().empty());
  EXPECT_EQ(V().input.pad.held, 0x100u | Fighter::kInputRight);
}

TEST_F(HopApproach, KindNineteenRunCallsSlot137And138InMode0Only) {
  Body().kind = 19;
  Actor().command = 0;
  // The fighter reports that it is already running, so a start action in the rows below means a
  // change to the walk.
  AnswerConst(Fighter::kSlotActionNumber, 23);
  struct Case {
    uint8_t mode;
    int32_t d;
    // At 50.0 the run goes on through slot 137 alone. At 10.0 it drops to a walk, and at 0 it has
    // arrived; in mode 0 slot 138 comes before either change.
    std::vector<uint32_t> slots;  // 137, 138 and 9, in order
  } cases[] = {
      {0, 50 * kOne, {Fighter::kSlotRunOn}},
      {0, 10 * kOne, {Fighter::kSlotRunStop, Fighter::kSlotStartAction}},
      {1, 10 * kOne, {Fighter::kSlotStartAction}},
      {0, 0, {Fighter::kSlotRunStop, Fighter::kSlotEndStanding}},
  };
  for (const Case& c : cases) {
    Reset();
    Mode(c.mode);
    Actor().command = 0;
    Body().position[0] = c.d;
    Body().position[2] = 0;
    Fighter::ApproachPoint(g(), f_, 0, 0);
    std::vector<uint32_t> seen;
    for (uint32_t s : Slots()) {
      // Queries for the current action number only read state, so they are left out of the
      // compared order.
      if (s != Fighter::kSlotActionNumber) seen.push_back(s);
    }
    EXPECT_EQ(seen, c.slots) << int(c.mode) << " " << c.d;
  }
}

}  // namespace
}  // namespace qf::test
