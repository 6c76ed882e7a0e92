/*
 * Runs the launch routines, which throw a struck fighter with a speed built from the hit strength
 * and the weight of its kind. The expected speeds and accelerations are computed here from
 * constants and compared exactly, truncation included. Routines are called by guest address, and
 * the fixture's slot 9 hook records the fighter as its action starts, so the order of writes is
 * tested along with the result. Later tests turn on the rule option or use floor actions and
 * extreme strengths and weights.
 */
#include "tests/world/reactions/reaction_fixture.h"
#include "world/reactions/reaction_starts.h"

namespace qf::test {
namespace {

// Weight 100: the kind's deceleration and gravity, and E and F, their 64ths.
constexpr int32_t kAx = 0x300000 / 228;
// The divisor is 128 plus the weight, 228 here. 0x300000 / 228 truncates to 13797 and a 64th of
// that to 215; 0x480000 / 228 gives 20695 and then 323.
constexpr int32_t kAy = 0x480000 / 228;
constexpr int32_t kE = 215;
constexpr int32_t kF = 323;
// The launch factors of strength 40.
constexpr int32_t kD2 = 5120, kD3 = 3413, kD4 = 2560, kD6 = 1706;

// The launches as their table and examples give them (not the code's rows), for +236 = 40,
// weight 100 and the rule option off: entry, launched before slot 9, action, command, and the
// motion left, +188 all bits or not.
struct Expected {
  GuestAddr address;
  // True when the launch is already in place as slot 9 is called; false when slot 9 still sees
  // cleared motion.
  bool launchFirst;
  int32_t action;
  uint8_t command;
  // A speed is a launch factor times a 64th of an acceleration. The factor is strength * 256 over
  // 2, 3, 4 or 6: 10240 / 6 truncates to 1706, so the first row leaves at -(1706 * 215) = -366790.
  int32_t v24, v28, a36, a40;
  bool allHit;
};
// clang-format off
constexpr Expected kExpected[] = {
    {0x82473E88, true, 100, 9, -(kD6 * kE), -(kD6 * kF), kAx, kAy, false},
    {0x82473FC8, true, 100, 9, kD6 * kE, -(kD6 * kF), -kAx, kAy, false},
    {0x824742A8, true, 111, 9, -(kD3 * kE), -(kD3 * kF), kAx, kAy, false},
    {0x82474420, true, 111, 9, kD3 * kE, -(kD3 * kF), -kAx, kAy, false},
    {0x82474A28, false, 111, 10, -(kD4 * kE), -(kD4 * kF), kAx, kAy, false},
    {0x82474B18, false, 111, 10, kD4 * kE, -(kD4 * kF), -kAx, kAy, false},
    {0x82474C28, false, 111, 11, -(kD6 * kE), -(kD6 * kF), kAx, kAy, false},
    {0x82474D18, false, 111, 11, kD6 * kE, -(kD6 * kF), -kAx, kAy, false},
    {0x824745B8, false, 102, 9, -(kD2 * kE), -8 * kAy, kAx, kAy / 2, false},
    {0x824746B0, false, 113, 9, kD2 * kE, -8 * kAy, -kAx, kAy / 2, false},
    {0x824747B0, false, 103, 9, 0, -(kD3 * kF), 0, kAy, false},
    {0x824748C8, false, 104, 9, 0, kD3 * kF, 0, kAy, false},
    {0x82475470, false, 117, 9, -(kD3 * kE), -(kD6 * kF), kAx, kAy, true},
};
// clang-format on
constexpr GuestAddr k100Back = 0x82473E88;
constexpr GuestAddr k100Forward = 0x82473FC8;
constexpr GuestAddr k111StrongBack = 0x824742A8;
constexpr GuestAddr k103Up = 0x824747B0;
constexpr GuestAddr k104Down = 0x824748C8;

class Launches : public ReactionTest {
 protected:
  Launches() {
    Actor().hitStrength = 40;
    Weigh(100);
  }
};

TEST_F(Launches, EveryMemberLaunchesByItsRow) {
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(testing::Message() << std::hex << e.address);
    RunPrimed(e.address);
    EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{uint32_t(e.action)});
    ExpectReset();
    EXPECT_EQ(Actor().command, e.command);
    EXPECT_EQ(Actor().actionStarted, 0);
    EXPECT_EQ(Body().velocity[0], e.v24);
    EXPECT_EQ(Body().velocity[1], e.v28);
    EXPECT_EQ(Body().acceleration[0], e.a36);
    EXPECT_EQ(Body().acceleration[1], e.a40);
    EXPECT_EQ(Body().velocity[2], 0);
    EXPECT_EQ(Body().acceleration[2], 0);
    EXPECT_EQ(Body().actionTimer, 0);
    EXPECT_EQ(Actor().pushVelocityX, 0);
    EXPECT_EQ(Actor().hitMask, e.allHit ? 0xFFFFFFFFu : 0u);
    ASSERT_EQ(at9_.size(), 1u);
    EXPECT_EQ(at9_[0].command, 0x77) << "the command follows slot 9";
    // Launched before slot 9, or the kind's accelerations come after it.
    EXPECT_EQ(at9_[0].motion[0], e.launchFirst ? e.v24 : 0);
    EXPECT_EQ(at9_[0].motion[3], e.launchFirst ? e.a36 : 0);
  }
}

// Up is negative, so a count of 3 strengthens the launch by 3 * 0xA000 = 122880, from -1102399 to
// -1225279. The count is signed: -2 weakens the launch by 81920.
TEST_F(Launches, JuggleLiftUnderTheRuleOption) {
  RuleOption(true);
  struct Case {
    GuestAddr address;
    int16_t count;
    int32_t v28;
  } cases[] = {{k111StrongBack, 3, -(kD3 * kF) - 3 * 0xA000},
               {k111StrongBack, -2, -(kD3 * kF) + 2 * 0xA000},
               {k111StrongBack, 0, -(kD3 * kF)},
               {k103Up, 3, -(kD3 * kF) - 3 * 0xA000},
               {k100Back, 3, -(kD6 * kF)}};  // no lift in this member
  for (const Case& c : cases) {
    Actor().juggleCount = c.count;
    Run(c.address);
    EXPECT_EQ(Body().velocity[1], c.v28) << std::hex << c.address << std::dec << " " << c.count;
  }
}

// The cap is 250: 0x300000 / (128 + 250) = 8322, while the full 300 gives 0x300000 / 428 = 7349.
// Event 2 lifts the cap again even with the option on.
TEST_F(Launches, WeightIsCappedOnlyUnderTheRuleOption) {
  Weigh(300);
  struct Case {
    bool flag;
    uint8_t event;
    int32_t ax, ay;
  } cases[] = {{false, 0, 7349, 11024}, {true, 0, 8322, 12483}, {true, 2, 7349, 11024}};
  for (const Case& c : cases) {
    RuleOption(c.flag);
    Event(c.event);
    Run(k100Back);
    EXPECT_EQ(Body().acceleration[0], c.ax) << c.flag << " " << int(c.event);
    EXPECT_EQ(Body().acceleration[1], c.ay) << c.flag << " " << int(c.event);
    EXPECT_EQ(Body().velocity[0], -(kD6 * (c.ax / 64)));
  }
}

// With the option on, this launch falls at twice its table speed and gains a sideways speed it
// otherwise lacks. Code 19 flips the sign of that speed alone; the acceleration stays +kAx for
// both codes.
TEST_F(Launches, DownwardLaunchGoesForwardForCode19UnderTheRuleOption) {
  RuleOption(true);
  struct Case {
    uint8_t code;
    int32_t v24;
  } cases[] = {{19, kD3 * kE}, {18, -(kD3 * kE)}};
  for (const Case& c : cases) {
    Actor().reactionCode = c.code;
    Run(k104Down);
    EXPECT_EQ(Body().velocity[1], 2 * kD3 * kF) << int(c.code);
    EXPECT_EQ(Body().velocity[0], c.v24) << int(c.code);
    EXPECT_EQ(Body().acceleration[0], kAx) << int(c.code);
  }
}

// In actions 101 and 112 a fixed launch takes the place of the computed one: 0x40000 sideways and
// up, no x deceleration, and a gravity of 0x4000.
TEST_F(Launches, PopUpInTheFloorActions) {
  RuleOption(true);
  Actor().juggleCount = 3;  // the pop-up replaces the lift too
  struct Case {
    GuestAddr address;
    int32_t action;
    bool popup;
    size_t asked;  // slot 7 calls
  } cases[] = {{k100Back, 101, true, 1},    {k100Back, 112, true, 2},
               {k100Forward, 101, true, 1}, {k111StrongBack, 112, true, 2},
               {k100Back, 100, false, 2},   {k100Back, 111, false, 2}};
  for (const Case& c : cases) {
    Reset();
    InAction(c.action);
    Run(c.address);
    SCOPED_TRACE(testing::Message() << std::hex << c.address << std::dec << " in " << c.action);
    // Action 101 is settled by one call of slot 7; 112 and the ordinary actions take a second
    // call.
    EXPECT_EQ(CallsOf(Fighter::kSlotActionNumber).size(), c.asked);
    if (c.popup) {
      EXPECT_EQ(Body().acceleration[0], 0);
      EXPECT_EQ(uint32_t(Body().velocity[0].get()),
                c.address == k100Forward ? 0x40000u : 0xFFFC0000u);
      EXPECT_EQ(uint32_t(Body().velocity[1].get()), 0xFFFC0000u);
      EXPECT_EQ(Body().acceleration[1], 0x4000);
    } else {
      EXPECT_EQ(Body().velocity[0], -(kD6 * kE));
      EXPECT_EQ(Body().acceleration[1], kAy);
    }
  }
}

TEST_F(Launches, WeakHitsAndWeightlessKinds) {
  Actor().hitStrength = 1;
  Run(k100Back);
  // 256 / 6 truncates to 42, so even strength 1 moves the fighter.
  EXPECT_EQ(Body().velocity[0], -(42 * kE));
  EXPECT_EQ(Body().velocity[1], -(42 * kF));
  Actor().hitStrength = 0;
  Run(k100Back);
  EXPECT_EQ(Body().velocity[0], 0);
  EXPECT_EQ(Body().acceleration[0], kAx) << "the accelerations still come from the weight";

  // Weight -128 divides by zero: the guest's checks trap, and nothing is launched.
  Actor().hitStrength = 40;
  // The divisor 128 + weight is now 0. Both accelerations stay 0, and so do the speeds, which are
  // derived from them, yet action 111 still starts.
  Weigh(-128);
  logs().Clear();
  Run(k111StrongBack);
  EXPECT_EQ(Body().velocity[0], 0);
  EXPECT_EQ(Body().velocity[1], 0);
  EXPECT_EQ(Body().acceleration[0], 0);
  EXPECT_EQ(Body().acceleration[1], 0);
  EXPECT_EQ(ActionsStarted().back(), 111u);
  EXPECT_EQ(logs().Count("trap"), 2u) << "the kind's two divisions, logged";
}

}  // namespace
}  // namespace qf::test
