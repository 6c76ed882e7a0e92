/*
 * Drives, frame by frame, the steps in which button presses add up until a fighter breaks out of a
 * reaction, on the ground and in the air. A step returns 1 while the action goes on and 0 on the
 * frame it ends; escapes and landings show up as recorded slot calls. Presses collect in byte241
 * and frames in actionTimer, so the tests set these between cases. The rule option changes which
 * inputs count and when, and a negative gauge overrides the presses.
 */
#include "world/reactions/mash_escapes.h"
#include "tests/world/reactions/reaction_fixture.h"

namespace qf::test {
namespace {

using namespace reaction_slot;

// The air members as their table gives them: entry, first frame of the late bonus, the bonus, the
// threshold the count must exceed, y set before the hurt sound at landing.
struct AirMember {
  GuestAddr address;
  int16_t lateFrom;
  uint8_t bonus;
  // A strict bound: with 6, the sixth press keeps the fighter in the air and the seventh frees it.
  uint8_t escapeAbove;
  bool floorFirst;
};
constexpr AirMember kAirMembers[] = {{0x8246FC90, 19, 6, 6, true}, {0x8246FE68, 25, 8, 8, false}};

class MashEscapes : public ReactionTest {
 protected:
  // The base fixture fills motion, timer and byte241 with junk. These steps add to those fields,
  // so they have to start from zero here.
  MashEscapes() {
    for (auto& w : Body().velocity) w = 0;
    for (auto& w : Body().acceleration) w = 0;
    Actor().byte241 = 0;
    Body().actionTimer = 0;
  }
  uint32_t Ground() { return Fighter::StepMashEscapeGround(g(), f_); }
  uint32_t Air(const AirMember& m) { return rex::CallGuest<uint32_t>(g(), m.address, f_); }
  void Press(uint32_t bits) { V().input.pad.pressed = bits; }
};

// Odd frames press a pad button and even frames use frozenInput, so the ninth frame ends the
// action only if both sources are counted.
TEST_F(MashEscapes, GroundWithoutTheRuleOptionEndsOnTheNinthCountedFrame) {
  Body().velocity[0] = kOne;
  Body().velocity[1] = 2;
  Body().facing = 1;
  for (int frame = 1; frame <= 9; ++frame) {
    Reset();
    Press(frame % 2 ? 0x2000u : 0u);  // every counted bit of the fourteen
    V().frozenInput = frame % 2 ? 0u : 0x0001u;
    uint32_t r = Ground();
    EXPECT_EQ(slot_calls_.front().slot, Fighter::kSlotStepHook) << frame;
    EXPECT_EQ(r, frame < 9 ? 1u : 0u) << frame;
    EXPECT_EQ(CallsOf(kLandedOnBack).size(), frame < 9 ? 0u : 1u) << frame;
  }
  // Facing 1 mirrors the movement: a speed of +kOne takes x down by kOne a frame. The frame that
  // ends the action still moves the fighter, hence nine steps.
  EXPECT_EQ(Body().position[0], -9 * kOne) << "moved along the facing, speeds unchanged";
  EXPECT_EQ(Body().position[1], 9 * 2);
  EXPECT_EQ(Body().velocity[0], kOne);
  EXPECT_EQ(Body().actionTimer, 0) << "frames are counted only under the rule option";
  // A bit outside the fourteen does not count.
  Actor().byte241 = 0;
  Press(0x4000);
  for (int frame = 1; frame <= 12; ++frame) EXPECT_EQ(Ground(), 1u);
  EXPECT_EQ(Actor().byte241, 0);
}

// One count from frame 1 is enough, but it takes effect only on frame 12. The low four pad bits
// add nothing under the option, while a pressed bit and a held bit in one frame add two.
TEST_F(MashEscapes, GroundUnderTheRuleOptionEndsPastFrame11WithOnePress) {
  RuleOption(true);
  struct Case {
    uint32_t pressed, held;
    uint8_t count;
  } cases[] = {{0x100, 0, 1}, {0, 0x1000, 1}, {0x400, 0x1000, 2}, {0x0F, 0, 0}};
  for (const Case& c : cases) {
    Actor().byte241 = 0;
    Body().actionTimer = 0;
    Press(c.pressed);
    V().input.pad.held = c.held;
    EXPECT_EQ(Ground(), 1u);
    EXPECT_EQ(Actor().byte241, c.count) << c.pressed << " " << c.held;
    Press(0);
    V().input.pad.held = 0;
    for (int frame = 2; frame <= 11; ++frame) EXPECT_EQ(Ground(), 1u) << frame;
    Reset();
    EXPECT_EQ(Ground(), c.count ? 0u : 1u) << "frame 12";
    EXPECT_EQ(CallsOf(kLandedOnBack).size(), c.count ? 1u : 0u);
  }
}

TEST_F(MashEscapes, GroundEndsWhenTheActionEndsOrGaugeCIsNegative) {
  for (bool option : {false, true}) {
    RuleOption(option);
    Reset();
    AnswerConst(Fighter::kSlotActionDone, 1);
    EXPECT_EQ(Ground(), 0u);
    // Back to unfinished, so that the next 0 can come from gauge C alone.
    AnswerConst(Fighter::kSlotActionDone, 0);
    Reset();
    Actor().gaugeC = -1;
    EXPECT_EQ(Ground(), 0u) << "at once, whatever the presses";
    EXPECT_EQ(CallsOf(kLandedOnBack).size(), 1u);
    Actor().gaugeC = 0;
  }
}

// Tries the last frame before the bonus and the first frame with it. A late press counts 1 + 6 = 7
// against a threshold of 6, or 1 + 8 = 9 against 8, and so is enough by itself.
TEST_F(MashEscapes, AirLatePressesCountMoreUnderTheRuleOption) {
  for (const AirMember& m : kAirMembers) {
    for (bool option : {false, true}) {
      for (int16_t frame : {int16_t(m.lateFrom - 1), m.lateFrom}) {
        Reset();
        RuleOption(option);
        Actor().byte241 = 0;
        Body().actionTimer = frame;
        Body().position[1] = 0;
        V().bufferedInput = 5;
        Press(0x0004);
        uint32_t r = Air(m);
        bool late = option && frame >= m.lateFrom;
        SCOPED_TRACE(testing::Message()
                     << std::hex << m.address << std::dec << " " << option << " " << frame);
        EXPECT_EQ(Actor().byte241, late ? 1 + m.bonus : 1);
        EXPECT_EQ(r, late ? 0u : 1u) << "one late press escapes";
        EXPECT_EQ(CallsOf(kFollowUp).size(), late ? 1u : 0u);
        EXPECT_EQ(V().bufferedInput, late ? 0u : 5u);
      }
    }
  }
}

TEST_F(MashEscapes, AirEscapesOncePressesPassTheThreshold) {
  for (const AirMember& m : kAirMembers) {
    Actor().byte241 = 0;
    Body().position[1] = 0;
    Body().actionTimer = 0;
    Press(0x1000);
    for (int press = 1; press <= m.escapeAbove + 1; ++press) {
      Reset();
      EXPECT_EQ(Air(m), press <= m.escapeAbove ? 1u : 0u) << press;
    }
    // The escaping frame does not advance the timer: the first member takes seven steps and stops
    // at 6.
    EXPECT_EQ(Body().actionTimer, m.escapeAbove) << "frames in the air";
  }
}

TEST_F(MashEscapes, AirWithoutGaugesFallsToTheFloorAndSoundsItsHurt) {
  AnswerConst(kHurtSound, 300);
  for (const AirMember& m : kAirMembers) {
    struct Case {
      int16_t gaugeA, gaugeC;
      bool sound;
    } cases[] = {{-1, 0, true}, {0, -1, false}};
    for (const Case& c : cases) {
      Reset();
      int32_t y_at_sound = 0;
      AnswerWith(kHurtSound, [this, &y_at_sound](GuestAddr) {
        y_at_sound = Body().position[1];
        return 300u;
      });
      Actor().gaugeA = c.gaugeA;
      Actor().gaugeC = c.gaugeC;
      // 100 is far past both thresholds, so a slot order without kFollowUp shows that a negative
      // gauge bars the escape.
      Actor().byte241 = 100;
      // Landing goes by position, not direction: from 5 below the floor the fighter rises to 4
      // below, and still lands.
      Body().position[1] = kFloor + 5;
      Body().velocity[1] = -1;  // rising
      Press(0x01);
      EXPECT_EQ(Air(m), 0u);
      std::vector<uint32_t> order;
      if (c.sound) order.push_back(kHurtSound);
      order.push_back(kLanded);
      EXPECT_EQ(SlotOrder(), order) << c.gaugeA;
      EXPECT_EQ(Played(300), c.sound);
      EXPECT_EQ(Body().position[1], kFloor);
      if (c.sound) {
        EXPECT_EQ(y_at_sound, m.floorFirst ? kFloor : kFloor + 4) << std::hex << m.address;
      }
    }
  }
}

// The x deceleration applies from a speed of kOne in either direction; 0xFFFF is just under it and
// stays. Gravity is picked from the y speed before it changes: 0 and -5 keep 0x200, while 1
// switches to 0x4000, which already acts on that frame.
TEST_F(MashEscapes, AirMotion) {
  struct Case {
    int32_t vx, ax, vy, ay;
    int32_t vxAfter, vyAfter, ayAfter;
  } cases[] = {
      {0xFFFF, -0x100, 0, 0x200, 0xFFFF, 0x200, 0x200},            // slow drift, rising: kept
      {kOne, -0x100, 1, 0x200, kOne - 0x100, 1 + 0x4000, 0x4000},  // falling: 0.25
      {-kOne, 0x100, -5, 0x200, -kOne + 0x100, -5 + 0x200, 0x200},
  };
  const AirMember& m = kAirMembers[0];
  for (const Case& c : cases) {
    Body().position[0] = 0;
    Body().position[1] = 0;
    Body().velocity[0] = c.vx;
    Body().acceleration[0] = c.ax;
    Body().velocity[1] = c.vy;
    Body().acceleration[1] = c.ay;
    EXPECT_EQ(Air(m), 1u);
    EXPECT_EQ(Body().velocity[0], c.vxAfter) << c.vx;
    EXPECT_EQ(Body().position[0], c.vxAfter) << "moved by the new speed";
    EXPECT_EQ(Body().velocity[1], c.vyAfter) << c.vx;
    EXPECT_EQ(Body().acceleration[1], c.ayAfter) << c.vx;
    EXPECT_EQ(Body().position[1], c.vyAfter);
  }
}

}  // namespace
}  // namespace qf::test
