// The trail, line and ribbon builders and their one dot stepper: empty and two-point trails, the
// display mode choosing the array, the stepper's axes, directions and least count, its bound on
// an endless segment, the line's words copied as they stand, and ribbons of one and two samples.
#include "world/display/trail_displays.h"

#include <limits>
#include <utility>
#include <vector>

#include "core/composition/composition_area.h"
#include "core/sprites/vector16.h"
#include "tests/world/display/display_fixture.h"
#include "world/display/display_effect_constants.h"
#include "world/display/vector12.h"

namespace qf::test {
namespace {

using rex::GuestAddr;
using namespace display_effects;
using Dots = std::vector<std::pair<float, float>>;

class Trails : public DisplayTest {
 protected:
  Trails() {
    image().F32(addr::kFloat82000E7C, 1.0f);  // a step where the coordinate rises
    image().F32(kDotStepBack, -1.0f);
    image().F32(comp::kTintStep, 1.0f);       // one dot per unit of length
    image().F32(addr::kKernelFactor, 0.5f);   // the strip's v range
    image().F32(addr::kFloat82000D98, 0.5f);  // the strip's half-width
    image().F32(kTrailAngleFactor, 1.0f);
    image().F32(comp::kSecondPassAngle, 0.0f);
    image().F32(kFloat82012378, 0.0f);
    image().Floats(kTrailStyleCells, {1, 2, 3, 6, 8, 0, 0, 0});
  }
  // A guest vector at `vector` holding `values` (floats, `per` to an element).
  void Fill(GuestAddr vector, const std::vector<float>& values) {
    GuestAddr block = values.empty() ? 0 : Alloc(4 * uint32_t(values.size()));
    for (size_t i = 0; i < values.size(); ++i) g().set_f32(block + 4 * uint32_t(i), values[i]);
    image().Words(
        vector, {block, block + 4 * uint32_t(values.size()), block + 4 * uint32_t(values.size())});
  }
  Dots DotsAt(GuestAddr list) {
    Dots out;
    const auto& v = g().ref<Vector12>(list);
    for (GuestAddr p = v.first; p < v.last; p += 12) {
      const auto& d = g().ref<PointVertex>(p);
      EXPECT_EQ(d.colour, kWhitePoint);
      out.push_back({d.x, d.y});
    }
    return out;
  }
  Dots Segment(float px, float py, float qx, float qy) {
    GuestAddr list = Alloc(16), scratch = Alloc(12);
    StepDottedSegment(g(), list, scratch, DotSteps::Read(g()), px, py, qx, qy);
    return DotsAt(list);
  }
  GuestAddr Trail() {
    GuestAddr o = MakeObject(212);
    image().U32(o + DisplayObject57::kStyle, 0x08000000);  // masked to style 0
    return o;
  }
  void Rebuild(GuestAddr o) { rex::CallGuest<void>(g(), DisplayObject57::RebuildTrailAddress, o); }
  uint32_t StripSize(GuestAddr o) { return Vector16Size(g(), o + 160); }
  // One element in each array, so that emptying shows.
  void Prefill(GuestAddr o, uint32_t dots) {
    GuestAddr e = Alloc(16);
    Vector16Push(g(), o + 160, e);
    if (dots) Vector12PushBack(g(), o + dots, e);
  }
};

TEST_F(Trails, FewerThanTwoPointsEmptyBothArraysAndKeepTheirBlocks) {
  for (int mode : {0, 1}) {
    SetDisplayMode(uint8_t(mode));
    for (const std::vector<float>& points : {std::vector<float>{}, std::vector<float>{5, 5}}) {
      GuestAddr o = Trail();
      Prefill(o, DisplayObject57::kDots);
      GuestAddr strip = g().u32(o + 160), dots = g().u32(o + DisplayObject57::kDots);
      Fill(o + DisplayObject57::kPoints, points);
      Rebuild(o);
      EXPECT_EQ(StripSize(o), 0u);
      EXPECT_EQ(Vector12Size(g(), o + DisplayObject57::kDots), 0u);
      EXPECT_EQ(g().u32(o + 160), strip);
      EXPECT_EQ(g().u32(o + DisplayObject57::kDots), dots);
    }
  }
}

TEST_F(Trails, TwoPointsGiveFourVerticesOnTheOneSegmentsAngle) {
  GuestAddr o = Trail();
  Fill(o + DisplayObject57::kPoints, {0, 0, 10, 0});
  Rebuild(o);
  ASSERT_EQ(StripSize(o), 4u);
  GuestAddr s = g().u32(o + 160);
  V v[4] = {Vertex(s, 0), Vertex(s, 1), Vertex(s, 2), Vertex(s, 3)};
  EXPECT_EQ(v[0].v, 2.0f);
  EXPECT_EQ(v[2].v, 2.0f + (6.0f - 2.0f) * 0.5f);
  EXPECT_EQ(v[0].u, 1.0f);
  EXPECT_EQ(v[1].u, 3.0f);
  // The last point keeps the segment's angle: the same edge offsets at both points.
  EXPECT_NEAR(v[2].x - 10.0f, v[0].x, 1e-5);
  EXPECT_EQ(v[2].y, v[0].y);
  EXPECT_EQ(v[3].y, v[1].y);
  EXPECT_NEAR(v[0].y, 4.0f, 1e-5);  // the half-width across the segment
  EXPECT_EQ(Vector12Size(g(), o + DisplayObject57::kDots), 0u);
}

TEST_F(Trails, TheDisplayModeOfEachRebuildEmptiesTheOtherArray) {
  GuestAddr o = Trail();
  Fill(o + DisplayObject57::kPoints, {0, 0, 10, 0, 10, 3});
  Rebuild(o);
  EXPECT_EQ(StripSize(o), 6u);
  SetDisplayMode(1);
  Rebuild(o);
  EXPECT_EQ(StripSize(o), 0u);
  Dots dots = DotsAt(o + DisplayObject57::kDots);
  ASSERT_EQ(dots.size(), 10u + 3u);
  EXPECT_EQ(dots[10], std::make_pair(10.0f, 0.0f));  // the second segment starts at its point
  SetDisplayMode(2);
  Rebuild(o);
  EXPECT_EQ(Vector12Size(g(), o + DisplayObject57::kDots), 0u);
  EXPECT_EQ(StripSize(o), 6u);
}

TEST_F(Trails, StepperRunsAlongTheMajorAxis) {
  struct Case {
    const char* what;
    float px, py, qx, qy;
    Dots dots;
  };
  const Case cases[] = {
      {"x-major", 0, 0, 4, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {"falling x", 4, 0, 0, 0, {{4, 0}, {3, 0}, {2, 0}, {1, 0}}},
      // y-major: the x step waits for the ratio dy / dx = 4 (the accumulator starts at 0.25).
      {"y-major", 0, 0, 2, 8, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}}},
      {"coincident points", 3, 3, 3, 3, {{3, 3}}},
      {"shorter than one dot", 0, 0, 0.5f, 0, {{0, 0}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Segment(c.px, c.py, c.qx, c.qy), c.dots) << c.what;
}

TEST_F(Trails, AnEndlessSegmentStopsAtTheBound) {
  logs().Clear();
  for (int k = 0; k < 2; ++k) {
    Dots dots = Segment(0, 0, std::numeric_limits<float>::infinity(), 1);
    EXPECT_EQ(dots.size(), kMaxDotsPerSegment);
  }
  EXPECT_EQ(logs().Count("10000 dots"), 1u);
  EXPECT_EQ(Segment(0, 0, 4, 0).size(), 4u);  // ordinary segments are unchanged
}

TEST_F(Trails, DotsThatFindNoMemoryAreDroppedAndTheListKeepsItsBlock) {
  SetDisplayMode(1);
  GuestAddr o = Trail();
  Fill(o + DisplayObject57::kPoints, {0, 0, 4, 0});
  Rebuild(o);
  GuestAddr block = g().u32(o + DisplayObject57::kDots);
  ASSERT_EQ(Vector12Size(g(), o + DisplayObject57::kDots), 4u);
  Fill(o + DisplayObject57::kPoints, {0, 0, 8, 0});
  heap().FailAll(true);
  logs().Clear();
  Rebuild(o);
  EXPECT_EQ(g().u32(o + DisplayObject57::kDots), block);
  EXPECT_EQ(DotsAt(o + DisplayObject57::kDots), (Dots{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
  EXPECT_EQ(logs().Count("the element is dropped"), 4u);  // one line for each dot dropped
}

TEST_F(Trails, LineCopiesItsEndsAsWordsOrSteps) {
  GuestAddr o = MakeObject(216);
  Prefill(o, DisplayObject58::kDots);
  image().Words(o + DisplayObject58::kPointA, {0x7FC01234, 0x80000000});
  image().Words(o + DisplayObject58::kPointB, {0x3F800001, 0xFF800000});
  image().U32(o + 168, 0x11223344);
  image().U32(o + 180, 0x55667788);
  rex::CallGuest<void>(g(), DisplayObject58::RebuildLineAddress, o);
  EXPECT_EQ(Vector12Size(g(), o + DisplayObject58::kDots), 0u);
  std::vector<uint32_t> words;
  for (uint32_t w = 160; w < 184; w += 4) words.push_back(g().u32(o + w));
  EXPECT_EQ(words, (std::vector<uint32_t>{0x7FC01234, 0x80000000, 0x11223344, 0x3F800001,
                                          0xFF800000, 0x55667788}));
  SetDisplayMode(1);
  image().Floats(o + DisplayObject58::kPointA, {0, 0, 3, 0});
  rex::CallGuest<void>(g(), DisplayObject58::RebuildLineAddress, o);
  EXPECT_EQ(DotsAt(o + DisplayObject58::kDots), (Dots{{0, 0}, {1, 0}, {2, 0}}));
  EXPECT_EQ(g().u32(o + 160), 0x7FC01234u);  // the line's vertices are no longer refreshed
}

TEST_F(Trails, RibbonsOfOneAndTwoSamples) {
  image().Floats(kGlowCell, {1, 2, 3, 6});
  GuestAddr o = MakeObject(196);
  image().U32(o + DisplayObject59::kCell, kGlowCell);
  Prefill(o, 0);
  Fill(o + DisplayObject59::kSamples, {0, 1, 2, 3, 0.5f});
  rex::CallGuest<void>(g(), DisplayObject59::BuildRibbonAddress, o);
  EXPECT_EQ(StripSize(o), 0u);
  Fill(o + DisplayObject59::kSamples, {0, 1, 2, 3, 0.5f, 10, 11, 12, 13, 2.0f});
  rex::CallGuest<void>(g(), DisplayObject59::BuildRibbonAddress, o);
  ASSERT_EQ(StripSize(o), 4u);
  GuestAddr s = g().u32(o + 160);
  V v[4] = {Vertex(s, 0), Vertex(s, 1), Vertex(s, 2), Vertex(s, 3)};
  EXPECT_EQ(v[0].x, 0.0f);
  EXPECT_EQ(v[1].y, 3.0f);
  EXPECT_EQ(v[2].x, 10.0f);
  EXPECT_EQ(v[3].y, 13.0f);
  EXPECT_EQ(v[0].u, 1.0f);
  EXPECT_EQ(v[1].u, 3.0f);
  EXPECT_EQ(v[0].v, 4.0f);   // halfway along 2 .. 6
  EXPECT_EQ(v[3].v, 10.0f);  // t = 2 goes past the range
}

}  // namespace
}  // namespace qf::test
