/*
 * Checks a slide that slows down to a minimum speed, a fade that ends by marking the fighter for
 * removal, and the bounds that hold a fighter inside one or two ranges of x. The slide and the
 * fade count actionTimer down and finish when it runs out. The bounds read their limits from
 * PlayWork, while areaFlags remembers from one call to the next whether the fighter is held and at
 * which edge, so both must be set before a call.
 */
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "rex/ppc/numeric.h"
#include "tests/world/motion/motion_fixture.h"

namespace qf::test {

using rex::ppc::Fixed16;
namespace {

// 16.0, the distance by which the limits lie inside the values stored in PlayWork. The tests widen
// the stored values by it, so that L and R are the limits that take effect.
constexpr int32_t kMargin = 0x100000;

class SlideBounds : public MotionTest {
 protected:
  PlayWork& Work() { return g().ref<PlayWork>(GlobalRecordAddress(GlobalRecord::kPlayWork)); }
  void Ranges(int32_t l, int32_t r, int32_t l2, int32_t r2) {
    Work().scrollLeft = l;
    Work().scrollRight = r;
    Work().edgeLeft = l2;
    Work().edgeRight = r2;
  }
};

// A step takes off a sixteenth and then lifts the speed to at least 0x4000: 0x10000 loses 0x1000,
// 0x4000 would fall to 0x3C00 and is lifted back, and a negative speed comes out as 0x4000 too.
TEST_F(SlideBounds, DecayingSlideKeepsAQuarterAndEndsThroughSlot98) {
  struct Case {
    int32_t v, after;
  } cases[] = {{0x10000, 0xF000}, {0xF000, 0xE100}, {0x4000, 0x4000}, {-0x10000, 0x4000}};
  for (const Case& c : cases) {
    Body().position[0] = 0;
    Body().velocity[0] = c.v;
    Body().actionTimer = 5;
    EXPECT_EQ(Fighter::StepDecayingSlide(g(), f_), 1u);
    EXPECT_EQ(Body().velocity[0], c.after) << c.v;
    EXPECT_EQ(Body().position[0], c.after) << "moves with the new speed";
  }
  // Both timers end the slide, because the countdown leaves 0 or less. The speed runs along the
  // facing, so facing 1 turns the minimum speed into a move of -0x4000.
  for (int16_t timer : {1, 0}) {
    Reset();
    Body().position[0] = 0;
    Body().facing = 1;
    Body().actionTimer = timer;
    EXPECT_EQ(Fighter::StepDecayingSlide(g(), f_), 0u);
    EXPECT_EQ(Body().position[0], -0x4000) << "moves once more";
    EXPECT_EQ(Body().actionTimer, timer - 1);
    EXPECT_EQ(Slots(), std::vector<uint32_t>{Fighter::kSlotStepOver});
  }
}

TEST_F(SlideBounds, FadeOutScalesTheFourthComponentThenMarksForRemoval) {
  image().F32(kFadeOutColourStep, 0.25f);
  // Any leftover of this 9.0 would show: the expected 1.0 is the timer after its countdown, 4,
  // times the step of 0.25.
  V().vector1776.a = 9.0f;
  Body().actionTimer = 5;
  EXPECT_EQ(Fighter::StepFadeOut(g(), f_), 1u);
  EXPECT_EQ(float(V().vector1776.a), 1.0f);
  EXPECT_EQ(V().object.finished, 0);
  EXPECT_EQ(Slots(), std::vector<uint32_t>{Fighter::kSlotStepHook});
  Body().actionTimer = 1;
  EXPECT_EQ(Fighter::StepFadeOut(g(), f_), 1u) << "answers 1 even as it marks the removal";
  EXPECT_EQ(V().object.finished, 1);
  EXPECT_EQ(float(V().vector1776.a), 1.0f) << "left as it was";
}

// In areaFlags 0x80 means held, 0x01 at R and 0x02 at L. A fighter that is not held may stand
// outside and is not moved; once it has been strictly inside, later calls clamp it. Edge bits are
// renewed by each call on a held fighter, so 0x83 in the middle becomes 0x80.
TEST_F(SlideBounds, HoldingInsideTheFirstRange) {
  constexpr int32_t L = 100 * kOne, R = 300 * kOne;
  struct Case {
    uint8_t flags;
    int32_t x;
    int32_t xAfter;
    uint8_t flagsAfter;
  } cases[] = {
      {0x00, R, R, 0x00},          // on the edge, not inside: not held yet
      {0x00, R - 1, R - 1, 0x80},  // strictly inside: held from now on
      {0x00, L + 1, L + 1, 0x80},
      {0x00, L + 2 * R, L + 2 * R, 0x00},  // outside and free
      {0x82, R, R, 0x81},                  // held: on R is clamped, the old edge cleared
      {0x80, R + 5, R, 0x81},
      {0x81, L - 5, L, 0x82},
      {0x83, 200 * kOne, 200 * kOne, 0x80},
  };
  for (const Case& c : cases) {
    Ranges(L - kMargin, R + kMargin, 0, 0);
    Actor().areaFlags = c.flags;
    Body().position[0] = c.x;
    Fighter::KeepWithinPlayBounds(g(), f_, 0);
    EXPECT_EQ(Body().position[0], c.xAfter) << std::hex << int(c.flags) << " " << c.x;
    EXPECT_EQ(Actor().areaFlags, c.flagsAfter) << std::hex << int(c.flags) << " " << c.x;
  }
  // Narrower than two margins: both clamps fire, the fighter ends on L with edge 2.
  Ranges(0, kMargin, 0, 0);
  // The limits come out crossed, L at 16.0 and R at 0. R is applied first, so x goes from 5 to 0
  // and then to 16.0, and the edge bit of L replaces that of R.
  Actor().areaFlags = 0x80;
  Body().position[0] = 5;
  Fighter::KeepWithinPlayBounds(g(), f_, 0);
  EXPECT_EQ(Body().position[0], kMargin);
  EXPECT_EQ(Actor().areaFlags, 0x82);
}

// Bit 0x40 means held in the second range, and the call that sets it does not publish yet. The
// clamp comes before the points are taken, so x[0] is R2 and not R2 + 7.
TEST_F(SlideBounds, SecondRangeKeepsTheEdgeBitsAndPublishesTwoPoints) {
  constexpr int32_t L2 = 100 * kOne, R2 = 300 * kOne;
  Ranges(-1000 * kOne, 1000 * kOne, L2 - kMargin, R2 + kMargin);
  Actor().secondRange = 1;
  // Not held in the second range yet: held from the first call strictly inside.
  Actor().areaFlags = 0x80;
  Body().position[0] = 200 * kOne;
  Fighter::KeepWithinPlayBounds(g(), f_, 1);
  EXPECT_EQ(Actor().areaFlags, 0xC0);
  EXPECT_EQ(Work().count, 0) << "nothing published until held";
  // Held in both: the clamp to R2 sets edge 1; the point ahead is pulled into the range too.
  Body().position[0] = R2 + 7;
  Body().position[2] = 3 * kOne;
  Body().facing = 0;
  Fighter::KeepWithinPlayBounds(g(), f_, 1);
  EXPECT_EQ(Body().position[0], R2);
  EXPECT_EQ(Actor().areaFlags, 0xC1);
  ASSERT_EQ(Work().count, 2);
  EXPECT_EQ(Work().x[0], R2);
  EXPECT_EQ(Work().x[1], R2) << "64.0 ahead, pulled back to R2";
  EXPECT_EQ(Work().z[1], 3 * kOne);
  // Facing left from the middle: the point 64.0 behind in x, inside the range.
  Work().count = 0;
  Body().position[0] = 200 * kOne;
  Body().facing = 1;
  Fighter::KeepWithinPlayBounds(g(), f_, 1);
  EXPECT_EQ(Actor().areaFlags, 0xC0) << "the first range cleared the edge bits";
  ASSERT_EQ(Work().count, 2);
  EXPECT_EQ(Work().x[1], 136 * kOne);
  Work().count = 0;
  Body().position[0] = 110 * kOne;
  Fighter::KeepWithinPlayBounds(g(), f_, 0);
  EXPECT_EQ(Work().count, 0) << "no publishing without the flag";
}

// With the rule on, y goes from -512.0 to -384.0 (0xFE800000) even though areaExempt is set. The
// ranges are crossed here and would move x from 12345 to 16.0 if they applied.
TEST_F(SlideBounds, RuleOptionRaisesYEvenWhenNotHeld) {
  for (bool rule : {false, true}) {
    RuleOption(rule);
    Actor().areaExempt = 1;
    Body().position[1] = Fixed16(-512);
    Body().position[0] = 12345;
    Actor().areaFlags = 0x80;
    Ranges(0, kMargin, 0, 0);
    Fighter::KeepWithinPlayBounds(g(), f_, 1);
    EXPECT_EQ(Body().position[1], rule ? int32_t(0xFE800000) : int32_t(0xFE000000));
    EXPECT_EQ(Body().position[0], 12345) << "exempt from the ranges";
  }
}

}  // namespace
}  // namespace qf::test
