/*
 * Checks how a fighter's place and size in the world become screen values. The fixture sets up the
 * image constants, the scale record and one fighter at scale 1.0. Expected values come from P,
 * which calls the game's own ratio routine, and Screen, which doubles the result and adds the
 * screen centre, so the tests pin down what goes into the projection.
 */
#include "world/fighter_services/view_projection.h"

#include <cmath>

#include "core/image_constants.h"
#include "core/records/play_work.h"
#include "core/records/settings.h"
#include "platform/guest_addresses.h"
#include "tests/world/support/slot_fighter_fixture.h"

namespace qf::test {
namespace {

constexpr int32_t kUnit = 0x10000;

class ProjectionTest : public SlotFighterTest {
 protected:
  ProjectionTest() {
    image().F32(addr::kFloat82000E7C, 2.0f);
    image().F32(addr::kScreenCentreX, 320.0f);
    image().F32(addr::kScreenCentreY, 240.0f);
    image().F32(kDepthScale, 0.001f);
    image().F32(kSpanSlope, 0.25f);
    image().F32(kSpanFullFactor, 0.5f);
    Scale().halfWidth = 512 * kUnit;
    Scale().ratio = 300.0f;
    Settings_().scaleOption = 2;
    o_ = NewFighter();
    Body().scaleX = 256;
    Body().scaleY = 256;
    out_ = Alloc(8);
  }
  ScaleRecord& Scale() {
    return g().ref<ScaleRecord>(GlobalRecordAddress(GlobalRecord::kScaleRecord));
  }
  Settings& Settings_() { return g().ref<Settings>(GlobalRecordAddress(GlobalRecord::kSettings)); }
  PlayWork& Work() { return g().ref<PlayWork>(GlobalRecordAddress(GlobalRecord::kPlayWork)); }
  CountdownRecord& Shake() {
    return g().ref<CountdownRecord>(GlobalRecordAddress(GlobalRecord::kPlayCounters));
  }
  BodyRecord& Body() { return F(o_).object.body; }
  // The projection of v at depth d, and a coordinate's screen value, by the game's own steps.
  float P(int32_t v, int32_t d) {
    return RecordValueRatio(g(), GlobalRecordAddress(GlobalRecord::kScaleRecord), v, d);
  }
  // The product is not rounded before the centre is added, and the sum is narrowed to float once.
  // Exact comparisons depend on this.
  static float Screen(float p, float origin) { return float(std::fma(double(p), 2.0, origin)); }
  float Out(uint32_t i) { return g().f32(out_ + 4 * i); }

  GuestAddr o_, out_;
};

TEST_F(ProjectionTest, PositionSubtractsTheViewOriginAndTheShakeAndAddsTheOffsets) {
  Body().position[0] = 100 * kUnit;
  Body().position[1] = 10 * kUnit;
  Body().position[2] = 20 * kUnit;
  Body().shakeOffset = int8_t(0xFF);  // signed: one scaled unit back
  Work().centreX = 30 * kUnit;
  Work().heightY = 2 * kUnit;
  Work().depthZ = 4 * kUnit;
  Shake().displacement = 3 * kUnit;
  ComputeObjectViewPosition(g(), o_, out_, kUnit / 2, -kUnit);
  // Depth is the body's z plus the view's: 20 + 4 = 24 units.
  int32_t d = 24 * kUnit;
  // 100 - 1 - 30 + 0.5 = 69.5 units. The 1 is the body's own shake offset.
  EXPECT_EQ(Out(0), Screen(P(100 * kUnit - kUnit - 30 * kUnit + kUnit / 2, d), 320.0f));
  EXPECT_EQ(Out(1), Screen(P(10 * kUnit - 2 * kUnit - 3 * kUnit - kUnit, d), 240.0f));
}

TEST_F(ProjectionTest, TheShakeAppliesFromYZeroUpScaledByTheSetting) {
  struct Case {
    int32_t y;
    uint8_t option;
    int32_t word;
    int32_t v;
  };
  // Below y 0 the shake is left out. Option 2 applies it whole, option 1 halves it towards zero,
  // so -3 becomes -1, and option 0 drops it.
  for (const Case& c : {Case{-1, 2, 8 * kUnit, 0}, Case{0, 2, 8 * kUnit, 8 * kUnit},
                        Case{0, 1, -3, -1}, Case{0, 0, 8 * kUnit, 0}}) {
    Body().position[1] = c.y;
    Settings_().scaleOption = c.option;
    Shake().displacement = c.word;
    EXPECT_EQ(ComputeObjectViewPositionC(g(), o_), Screen(P(0 - c.v, 0), 240.0f))
        << c.y << " " << int(c.option);
  }
}

TEST_F(ProjectionTest, AZeroDivisorDividesByOne) {
  // The divisor is halfWidth plus depth, and -5 + 5 = 0. With 1 in its place x is 7 x 300 x 2 +
  // 320 = 4520.
  Scale().halfWidth = uint32_t(-5 * kUnit);
  Body().position[2] = 5 * kUnit;
  Body().position[0] = 7;
  ComputeObjectViewPosition(g(), o_, out_, 0, 0);
  EXPECT_NEAR(Out(0), 7 * 300.0f * 2.0f + 320.0f, 0.01f);
  EXPECT_TRUE(std::isfinite(Out(1)));
}

TEST_F(ProjectionTest, SizeDependsOnlyOnDepthAndScales) {
  Body().scaleX = 512;
  Body().scaleY = 128;
  Body().position[2] = 9 * kUnit;
  ComputeObjectViewPositionB(g(), o_, out_);
  float w = Out(0), h = Out(1);
  Body().position[0] = 77 * kUnit;
  Body().position[1] = -77 * kUnit;
  Work().centreX = 5 * kUnit;
  ComputeObjectViewPositionB(g(), o_, out_);
  EXPECT_EQ(Out(0), w);
  EXPECT_EQ(Out(1), h);
  // Scale 512 is 2.0 and 128 is 0.5, each projected as a length: neither the doubling nor the
  // screen centre is applied.
  EXPECT_EQ(w, P(2 * kUnit, 9 * kUnit));
  EXPECT_EQ(h, P(kUnit / 2, 9 * kUnit));
}

TEST_F(ProjectionTest, SpanFactorRunsFromOneToTheFullHeightFactor) {
  struct Case {
    int32_t d;
    float expected;
  };
  // n = 2: t = 0.5, result 0.5 x 0.5 + 0.5.
  for (const Case& c : {Case{0, 1.0f}, Case{-1, 1.0f}, Case{2 * kUnit, 0.75f},
                        Case{100 * kUnit, 0.5f}, Case{-kUnit - 1, 1.125f}}) {
    Body().familyWord = 1000;
    Body().position[1] = 1000 + c.d;
    EXPECT_EQ(RecordSpanToFloat(g(), o_), c.expected) << c.d;
  }
}

}  // namespace
}  // namespace qf::test
