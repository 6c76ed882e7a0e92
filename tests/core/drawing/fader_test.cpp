// Colour faders and the screen faders: the interpolation schedule of a timed fade, the immediate
// requests, what is drawn, the progress ratio and the two screen faders.
#include "core/drawing/fader.h"

#include <gmock/gmock.h>

#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "tests/core/support/draw_fixture.h"

namespace qf::test {
namespace {

using rex::GuestAddr;

class Faders : public DrawTest {
 protected:
  GuestAddr NewFader() {
    GuestAddr f = Alloc(sizeof(Fader));
    FaderInit(g(), f);
    return f;
  }
  float Alpha(GuestAddr f) { return g().f32(f + 12); }
  const Fader& View(GuestAddr f) { return g().ref<Fader>(f); }
};

TEST_F(Faders, ANewFaderSettlesInItsFirstUpdate) {
  GuestAddr f = NewFader();
  EXPECT_EQ(View(f).latch.current, kFaderFresh);
  EXPECT_EQ(View(f).idle, 1u);
  EXPECT_EQ(Alpha(f), 1.0f);
  EXPECT_EQ(View(f).quad.header.layer, 13u);
  EXPECT_EQ(View(f).quad.rectangle.scale.x, 1280.0f);
  EXPECT_EQ(View(f).countdown.table, 0x82001008u);
  FaderUpdate(g(), f);
  EXPECT_EQ(View(f).latch.current, kFaderSettled);
  EXPECT_EQ(View(f).idle, 1u);
}

TEST_F(Faders, ATimedFadeInterpolatesWithTOneFirstAndEndsInUpdateNPlus1) {
  GuestAddr f = NewFader();
  FaderUpdate(g(), f);
  FaderFadeToColour(g(), f, 4, 0.2f, 0.4f, 0.6f, 0.0f);
  // The hue switches at once; alpha moves from 1 to 0.
  EXPECT_EQ(View(f).colour[0], 0.2f);
  EXPECT_EQ(View(f).idle, 0u);
  std::vector<float> alphas;
  for (int update = 1; update <= 4; ++update) {
    FaderUpdate(g(), f);
    alphas.push_back(Alpha(f));
    EXPECT_EQ(View(f).idle, 0u) << update;
  }
  // t = count / total before each tick: 4/4, 3/4, 2/4, 1/4; alpha = target x (1 - t) + start x t.
  EXPECT_EQ(alphas, (std::vector<float>{1.0f, 0.75f, 0.5f, 0.25f}));
  FaderUpdate(g(), f);  // update N + 1
  EXPECT_EQ(Alpha(f), 0.0f);
  EXPECT_EQ(View(f).colour[2], 0.6f);
  EXPECT_EQ(View(f).idle, 1u);
  EXPECT_EQ(View(f).latch.current, kFaderSettled);
  EXPECT_EQ(View(f).countdown.count, 0);  // the tick of that update called nothing
}

TEST_F(Faders, ImmediateRequests) {
  GuestAddr f = NewFader();
  FaderUpdate(g(), f);
  FaderFadeToColour(g(), f, 0, 0.1f, 0.2f, 0.3f, 0.4f);
  EXPECT_EQ(Alpha(f), 0.4f);
  EXPECT_EQ(View(f).target[3], 1.0f);  // the target stays as it was
  EXPECT_EQ(View(f).idle, 1u);

  FaderFadeToClear(g(), f, 0);
  EXPECT_EQ(Alpha(f), 0.0f);
  EXPECT_EQ(View(f).idle, 1u);
  // Already clear: a timed request takes the immediate path too.
  FaderFadeToClear(g(), f, 8);
  EXPECT_EQ(View(f).idle, 1u);
  EXPECT_EQ(View(f).latch.pending, kFaderSettled);

  // A negative frame count ends at the next step with the target colour.
  FaderFadeToColour(g(), f, -3, 0.5f, 0.5f, 0.5f, 0.5f);
  FaderUpdate(g(), f);
  EXPECT_EQ(Alpha(f), 0.5f);
  EXPECT_EQ(View(f).idle, 1u);
}

TEST_F(Faders, OnlyAFaderAboveTheLowAlphaIsDrawn) {
  GuestAddr f = NewFader();
  for (float alpha : {0.0f, -0.5f, 1e-7f}) {
    image().F32(f + 12, alpha);
    FaderSubmitQuad(g(), f);
  }
  GuestAddr list = gfx::kDrawLayerLists + 12 * 13;
  ASSERT_EQ(ListValues(list), (std::vector<uint32_t>{f + 80}));
  EXPECT_EQ(g().f32(f + 80 + 24), 1e-7f);  // the quad got the fader's colour
  DrawDispatch(g());
  ASSERT_EQ(rec().draws().size(), 1u);
  EXPECT_EQ(rec().draws()[0].X(1), 1280.0f);
  EXPECT_EQ(rec().draws()[0].Y(2), 720.0f);
  EXPECT_EQ(rec().draws()[0].Constant(0)[3], 1e-7f);
}

TEST_F(Faders, ProgressRatio) {
  GuestAddr slot = Alloc(16);
  struct Case {
    int32_t count, total;
    float ratio;
  } cases[] = {{3, 12, 0.25f}, {5, 0, 0.0f}, {-2, 8, -0.25f}, {7, 7, 1.0f}};
  for (const auto& c : cases) {
    image().Words(slot, {0x82001008, uint32_t(c.count), uint32_t(c.total), 0});
    EXPECT_EQ(GetProgressRatio(g(), slot), c.ratio) << c.count << "/" << c.total;
  }
}

TEST_F(Faders, ScreenFaders) {
  ScreenFadersCreate(g());
  GuestAddr f0 = g().u32(gfx::kScreenFaderTable), f1 = g().u32(gfx::kScreenFaderTable + 4);
  EXPECT_EQ(View(f0).quad.header.layer, 11u);
  EXPECT_EQ(Alpha(f0), 0.0f);
  EXPECT_EQ(View(f0).latch.pending, kFaderSettled);
  EXPECT_EQ(View(f1).quad.header.layer, 13u);
  EXPECT_EQ(View(f1).latch.current, kFaderFresh);

  // Before any update fader 1 is drawn as FaderInit left it; fader 0 is not drawn.
  ScreenFadersSubmit(g());
  EXPECT_EQ(ListValues(gfx::kDrawLayerLists + 12 * 13), (std::vector<uint32_t>{f1 + 80}));
  EXPECT_EQ(ListCount(gfx::kDrawLayerLists + 12 * 11), 0u);
  DrawDispatch(g());

  ScreenFadeToClear(g(), 8, 1);
  EXPECT_EQ(ScreenFaderIsIdle(g(), 1), 0u);
  for (int i = 0; i < 8; ++i) ScreenFadersUpdate(g());
  EXPECT_EQ(ScreenFaderIsIdle(g(), 1), 0u);
  ScreenFadersUpdate(g());
  EXPECT_EQ(ScreenFaderIsIdle(g(), 1), 1u);
  EXPECT_EQ(Alpha(f1), 0.0f);

  ScreenFadeToColourDefault(g(), 0, 0, 0.5f);
  EXPECT_EQ(View(f0).colour[0], 0.0f);
  EXPECT_EQ(Alpha(f0), 0.5f);
  ScreenFadeToInitialColour(g(), 0, 0, 0.75f);
  EXPECT_EQ(View(f0).colour[1], 1.0f);

  // Callers elsewhere in the game name screen faders up to index 4; only two exist.
  ScreenFadeToColour(g(), 0, 3, 1.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(ScreenFaderIsIdle(g(), 4), 1u);
  EXPECT_TRUE(logs().Contains("screen fader 3 does not exist"));
}

}  // namespace
}  // namespace qf::test
