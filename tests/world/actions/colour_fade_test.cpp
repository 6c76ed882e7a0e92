/*
 * Checks the two things one colour step does to a fighter: it moves the sprite colour along a
 * timed fade and multiplies and offsets a darkening factor. Starters store a start colour, a
 * target and a length in the fighter; each later step counts down and blends into the sprite. The
 * constants the code reads from the image are planted by the fixture, with values that binary
 * floats hold exactly, so results can be compared for equality.
 */
#include <cmath>

#include "core/image_constants.h"
#include "core/records/save_blocks.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/guest_addresses.h"
#include "tests/world/support/slot_fighter_fixture.h"
#include "world/actions/fighter_colour.h"
#include "world/display/display_placement.h"

namespace qf::test {
namespace {

// Darkening levels: while down x * 0.5 + 0.25, while not x * 0.25 + 0.125.
constexpr float kDownA = 0.5f, kDownB = 0.25f, kClearA = 0.25f, kClearB = 0.125f;

class ColourFadeTest : public SlotFighterTest {
 protected:
  ColourFadeTest() {
    // The fade timer finds its tick through a callback table. Both halves are needed: the table's
    // first word names the countdown tick here, and the fighter's tintFade is pointed at that
    // table below.
    image().U32(addr::kDefaultCallbackTable, CountdownTickAddress);
    image().F32(addr::kCoordLow, 0.0f);
    image().F32(kPulseFactor, kDownA);
    image().F32(kDownDarkeningAddend, kDownB);
    image().F32(addr::kFloat8200F544, kClearA);
    image().F32(addr::kFloat82000D98, kClearB);
    f_ = NewFighter();
    F(f_).tintFade.table = addr::kDefaultCallbackTable;
    F(f_).darkeningFactor = 1.0f;
    SetSprite(1, 1, 1, 1);
  }
  void SetSprite(float r, float gr, float b, float a) {
    auto& c = F(f_).sprite.colourB;
    c[0] = r, c[1] = gr, c[2] = b, c[3] = a;
  }
  float Sprite(int i) { return F(f_).sprite.colourB[i]; }
  void DisplayMode(uint8_t m) {
    g().ref<Settings>(GlobalRecordAddress(GlobalRecord::kSettings)).displayMode = m;
  }
  void Step() { Fighter::StepColourFade(g(), f_); }

  GuestAddr f_;
};

TEST_F(ColourFadeTest, DefaultCountdownBlendsNineTenthsDownToOneTenthThenTheTarget) {
  // From the sprite's 1.0 to 0.0: the blend target * (1 - t) + start * t is t itself.
  Fighter::SetColourVectorsFromSetting(g(), f_, 0.0f, 0.0f, 0.0f, 10);
  EXPECT_EQ(F(f_).tintA.a, 1.0f) << "the fourth start component is the sprite's";
  // With length 10, the first step already counts down to 9 and shows 0.9; the tenth reaches 0 and
  // shows the target.
  for (int k = 9; k >= 1; --k) {
    Step();
    EXPECT_EQ(Sprite(0), float(k) / 10.0f) << k;
    EXPECT_EQ(F(f_).tintFade.count, k);
  }
  Step();
  EXPECT_EQ(Sprite(0), 0.0f);
  EXPECT_EQ(Sprite(3), 0.0f) << "+1820 as the constructor left it (zeroed here)";
  Step();
  EXPECT_EQ(F(f_).tintFade.count, 0) << "never below the floor";
}

TEST_F(ColourFadeTest, ZeroOrNegativeLengthCopiesTheTargetAtOnce) {
  for (int32_t n : {0, -3}) {
    SetSprite(1, 1, 1, 1);
    // The first three numbers are the start colour and the next three the target. With no length
    // to count, one step shows the target and nothing of the start.
    Fighter::SetTintFromSetting(g(), f_, 1.0f, 1.0f, 1.0f, 0.5f, 0.25f, 0.75f, n);
    Step();
    EXPECT_EQ(Sprite(0), 0.5f) << n;
    EXPECT_EQ(Sprite(1), 0.25f) << n;
    EXPECT_EQ(Sprite(2), 0.75f) << n;
  }
}

TEST_F(ColourFadeTest, StartersWriteNothingInDisplayModeOne) {
  F(f_).tintB.r = 0.5f;
  DisplayMode(1);
  Fighter::SetColourVectorsFromSetting(g(), f_, 0.0f, 0.0f, 0.0f, 10);
  Fighter::SetTintFromSetting(g(), f_, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 10);
  Fighter::FadeColourToDefault(g(), f_);
  EXPECT_EQ(F(f_).tintFade.count, 0);
  EXPECT_EQ(F(f_).tintB.r, 0.5f);
  EXPECT_EQ(F(f_).tintA.r, 0.0f);
  Step();
  EXPECT_EQ(Sprite(0), 0.5f) << "the step still copies the old target";

  // Leaving mode 1 lets the same starter write again: it sets a length of 4 and replaces the old
  // target of 0.5.
  DisplayMode(2);
  Fighter::FadeColourToDefault(g(), f_);
  EXPECT_EQ(F(f_).tintFade.total, 4);
  EXPECT_EQ(F(f_).tintB.r, 0.0f);
}

// SetTintFromSetting leaves tintA.a alone, while SetColourVectorsFromSetting loads it from the
// sprite. Halfway through a length of 2 the value is 0.75 * 0.5 = 0.375.
TEST_F(ColourFadeTest, TintKeepsTheFourthStartComponent) {
  F(f_).tintA.a = 0.75f;
  Fighter::SetTintFromSetting(g(), f_, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2);
  EXPECT_EQ(F(f_).tintA.a, 0.75f);
  Step();  // t = 1/2: the fourth fades from 0.75 toward +1820 (0)
  EXPECT_EQ(Sprite(3), 0.375f);
}

TEST_F(ColourFadeTest, DarkeningFollowsTheEffectiveDownFlag) {
  image().U8(kDownDarkeningKinds + 56, 1);
  image().U8(kDownDarkeningKinds + 3, 0);
  struct Case {
    uint8_t down, mode, event, kind;
    float factor;
  };
  // From a factor of 1.0 one step gives 0.75 while down and 0.375 while not. The factor feeds back
  // into itself, so the loop puts it back to 1.0 for each row.
  const float down = 1.0f * kDownA + kDownB, clear = 1.0f * kClearA + kClearB;
  for (const Case& c : {Case{0, 0, 0, 56, clear}, Case{1, 0, 0, 56, down},
                        Case{1, 0, 0, 60, down},    // kinds past 56 read entry 56
                        Case{1, 0, 0, 3, clear},    // a kind that does not darken
                        Case{1, 0, 2, 56, clear},   // a stage event in mode 0
                        Case{1, 2, 2, 3, down}}) {  // other modes take the flag as it is
    F(f_).darkeningFactor = 1.0f;
    F(f_).down = c.down;
    F(f_).object.body.kind = c.kind;
    Mode(c.mode);
    Event(c.event);
    Step();
    EXPECT_EQ(F(f_).darkeningFactor, c.factor)
        << int(c.down) << " " << int(c.mode) << " " << int(c.event) << " " << int(c.kind);
  }
}

// x squared is 1 + 2^-11 + 2^-24. Rounded to a float on its own it loses the last term, and adding
// -(1 + 2^-11) would leave 0; a fused multiply-add rounds once and keeps 2^-24.
TEST_F(ColourFadeTest, DarkeningIsOneFusedStep) {
  const float x = 1.0f + std::ldexp(1.0f, -12);
  image().F32(addr::kFloat8200F544, x);
  image().F32(addr::kFloat82000D98, -(1.0f + std::ldexp(1.0f, -11)));
  F(f_).darkeningFactor = x;
  Step();
  EXPECT_EQ(F(f_).darkeningFactor, std::ldexp(1.0f, -24)) << "two roundings would give 0";
}

}  // namespace
}  // namespace qf::test
