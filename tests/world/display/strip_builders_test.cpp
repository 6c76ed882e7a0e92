// The bar of DisplayObject2 and the ribbon of DisplayObject1, at angle 0 where their geometry is
// plain: the start cap by flag and display mode, the short-bar rule, the mirror, the ribbon's first
// section without sway, the sway of each section from the one before, and the amplitude and
// half-width caps.
#include "world/display/strip_builders.h"

#include <numbers>

#include "core/composition/composition_area.h"
#include "core/image_constants.h"
#include "core/records/settings.h"
#include "tests/world/display/display_fixture.h"
#include "world/display/display_effect_constants.h"

namespace qf::test {
namespace {

using rex::GuestAddr;
using namespace display_effects;

class Bar : public DisplayTest {
 protected:
  Bar() {
    image().F32(comp::kStartCompositeX, 1.0f);  // the same width in every mode
    image().F32(kBarCapLength, 1.0f);
    image().F32(addr::kStateC, 0.5f);  // the cap without a start cap
    image().F32(addr::kKernelFactor, 1.0f);
    image().F32(addr::kHalf, 0.5f);
    image().F32(kSoundLevelStep, 0.25f);
    // Body: 8 x 40 from x -4; cap: 8 x 2 from x -4.
    image().Floats(kBarStripCells, {1, 2, 3, 4, 8, 40, -4, 0});
    image().Floats(kBarStripCells + 32, {5, 6, 7, 8, 8, 2, -4, 0});
    o_ = MakeObject(sizeof(DisplayObject2));
    Place(o_, 100, 200);
    Bar2().angle = 0.0f;
    Bar2().startCap = 1;
  }
  DisplayObject2& Bar2() { return g().ref<DisplayObject2>(o_); }
  V Edge(uint32_t record, uint32_t side) { return Vertex(o_ + 160 + 32 * record, side); }
  void Build() { rex::CallGuest<void>(g(), DisplayObject2::BuildBarStripAddress, o_); }
  GuestAddr o_;
};

TEST_F(Bar, StartCapThenSevenBodySectionsThenEndCap) {
  Build();
  // Cap length 2, body spacing 0.25 x (40 - 2) = 9.5, running up the screen at angle 0.
  EXPECT_EQ(Edge(0, 0).x, 96.0f);
  EXPECT_EQ(Edge(0, 1).x, 104.0f);
  EXPECT_EQ(Edge(0, 0).y, 200.0f);
  EXPECT_EQ(Edge(0, 0).u, 5.0f);
  EXPECT_EQ(Edge(0, 0).v, 8.0f);
  for (uint32_t j = 0; j < 7; ++j) {
    EXPECT_EQ(Edge(1 + j, 0).y, 198.0f - 9.5f * float(j)) << j;
    EXPECT_EQ(Edge(1 + j, 1).u, 3.0f);
    EXPECT_EQ(Edge(1 + j, 0).v, j % 2 ? 2.0f : 4.0f);
  }
  EXPECT_EQ(Edge(8, 0).y, 198.0f - 57.0f - 2.0f);
  EXPECT_EQ(Edge(8, 1).u, 7.0f);

  // Without the start cap flag: a half-length cap on the increasing-y side, the body from P0 and
  // spaced by 0.25 x (40 - 1).
  Bar2().startCap = 0;
  Build();
  EXPECT_EQ(Edge(0, 0).y, 201.0f);
  EXPECT_EQ(Edge(1, 0).y, 200.0f);
  EXPECT_EQ(Edge(2, 0).y, 200.0f - 9.75f);
  EXPECT_EQ(Edge(8, 0).y, 200.0f - 9.75f * 6.0f - 1.0f);
}

TEST_F(Bar, DisplayModeOneLeavesOutTheStartCapButNotItsLength) {
  Build();
  V mode0[9][2];
  for (uint32_t r = 0; r < 9; ++r) mode0[r][0] = Edge(r, 0), mode0[r][1] = Edge(r, 1);
  for (uint32_t w = 416; w < 448; w += 4) g().set_u32(o_ + w, 0xA5A5A5A5u);
  SetDisplayMode(1);
  Build();
  for (uint32_t r = 0; r < 8; ++r) {
    EXPECT_EQ(Edge(r, 0).x, mode0[r + 1][0].x) << r;
    EXPECT_EQ(Edge(r, 0).y, mode0[r + 1][0].y) << r;
    EXPECT_EQ(Edge(r, 1).y, mode0[r + 1][1].y) << r;
  }
  for (uint32_t w = 416; w < 448; w += 4) EXPECT_EQ(g().u32(o_ + w), 0xA5A5A5A5u) << w;
}

TEST_F(Bar, AShortBarSpacesItsBodyByTheDefaultAndMirrorsWithFlipX) {
  image().F32(kBarStripCells + 20, 1.0f);  // H = 1, not above Kfit x L = 2
  g().ref<DisplayObject>(o_).flipX = 1;
  Build();
  EXPECT_EQ(Edge(0, 0).x, 104.0f);  // mirrored
  EXPECT_EQ(Edge(0, 1).x, 96.0f);
  EXPECT_EQ(Edge(1, 0).y, 200.0f - 0.5f);  // the cap length H x Kshort
  for (uint32_t j = 1; j < 7; ++j) {
    EXPECT_EQ(Edge(1 + j, 0).y - Edge(j, 0).y, -0.25f * kLow) << j;
  }
}

class Ribbon : public DisplayTest {
 protected:
  Ribbon() {
    image().F32(addr::kStateC, 1.0f);           // W0 = width
    image().F32(addr::kLevelWeight, 0.5f);      // pulse P = width / 2
    image().F32(kFloat82012378, 10.0f);         // the half-width cap
    image().F32(comp::kSecondPassAngle, 0.0f);  // the first edge straight down
    image().F32(kRibbonSegment, 1.0f);
    image().F32(addr::kOverlayPanelExtraHeight, 0.0f);  // the phase stays
    image().F32(addr::kProfilerDisplayScale, 1.0f);     // amplitude growth
    image().F32(addr::kKernelFactor, 1.0f);
    image().Floats(kTrailStyleCells, {1, 2, 3, 4, 8, 0, 0, 0});
    o_ = MakeObject(sizeof(DisplayObject1));
    Place(o_, 100, 200);
    auto& d = g().ref<DisplayObject1>(o_);
    d.angle = 0.0f;
    d.style = 0u;
    d.vOffset = 0.0f;
    d.phase = std::numbers::pi_v<float>;  // the sway at its height: sin(phase x 0.5) = 1
  }
  GuestAddr o_;
};

TEST_F(Ribbon, SwayAndHalfWidthFollowTheSectionBeforeAndTheirCaps) {
  rex::CallGuest<void>(g(), DisplayObject1::BuildWaveRibbonAddress, o_);
  // Section 0: no sway, the centre at the position plus the default, the plain half-width 8.
  V first = Vertex(o_ + 160, 0);
  EXPECT_EQ(first.x, 100.0f + kLow);
  EXPECT_EQ(first.y, 200.0f + 8.0f + kLow);
  EXPECT_EQ(first.u, 1.0f);
  EXPECT_EQ(first.v, 2.0f);
  // Section k: the step along the angle, the sway of amplitude min(4 + (k - 1), 8), the pulsed
  // half-width 8 + 4 capped at 10.
  for (uint32_t k = 1; k < DisplayObject1::kSections; ++k) {
    V v = Vertex(o_ + 160 + 32 * k, 0);
    float amplitude = std::min(4.0f + float(k - 1), 8.0f);
    EXPECT_EQ(v.x, (100.0f + kLow * float(k)) + amplitude) << k;
    EXPECT_EQ(v.y, 210.0f) << k;
    EXPECT_EQ(v.v, 2.0f + 2.0f * float(k)) << k;
    EXPECT_EQ(Vertex(o_ + 160 + 32 * k, 1).u, 3.0f);
  }
}

}  // namespace
}  // namespace qf::test
