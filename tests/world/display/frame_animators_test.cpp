// The frame animators: timers, the end rules of the table steps (on both animator bases), the
// pause of K, the option of P, and the counters that run against limit words.
#include "world/display/frame_animators.h"

#include <string>
#include <vector>

#include "core/records/settings.h"
#include "tests/world/display/display_fixture.h"

namespace qf::test {
namespace {

using rex::GuestAddr;

class FrameAnimators : public DisplayTest {
 protected:
  // Animation `k` of `table` with one frame per duration (cell index = frame number).
  void PlantAnimation(GuestAddr table, uint32_t k, const std::vector<int16_t>& durations) {
    GuestAddr frames = Alloc(12 * uint32_t(durations.size()));
    for (uint32_t i = 0; i < durations.size(); ++i) {
      image().U16(frames + 12 * i, uint16_t(i));
      image().U16(frames + 12 * i + 2, uint16_t(durations[i]));
    }
    image().Words(table + 8 * k, {frames, uint32_t(durations.size())});
  }
  // An object at animation `k`, frame 0, with the first frame's timer.
  GuestAddr Start(uint32_t base, uint32_t k, int32_t timer) {
    GuestAddr o = MakeObject(400);
    image().Words(o + base, {k, 0, uint32_t(timer)});
    return o;
  }
  int32_t W(GuestAddr a) { return int32_t(g().u32(a)); }
};

TEST_F(FrameAnimators, TimerCountsTheFrameDuration) {
  const auto& row = kTableAnimators[0];  // StepFrameAnimationA
  PlantAnimation(row.table, 0, {5, 3});
  GuestAddr o = Start(208, 0, 5);
  for (int call = 1; call <= 4; ++call) {
    StepFrameAnimationA(g(), o);
    EXPECT_EQ(W(o + 212), 0) << call;
    EXPECT_EQ(W(o + 216), 5 - call) << call;
  }
  StepFrameAnimationA(g(), o);  // the fifth call advances and loads the next frame's duration
  EXPECT_EQ(W(o + 212), 1);
  EXPECT_EQ(W(o + 216), 3);
  // Timer 1: the very next call advances.
  GuestAddr p = Start(208, 0, 1);
  StepFrameAnimationA(g(), p);
  EXPECT_EQ(W(p + 212), 1);
}

TEST_F(FrameAnimators, EndRulesOfTheFamily) {
  struct Case {
    const char* what;
    size_t row;
    uint8_t option;  // byte +221
    std::vector<int16_t> durations;
    std::string frames;  // frame after each call
    std::string flags;   // looped flag after each call
  };
  // Durations of 1: every call advances.
  const Case cases[] = {
      {"wrap", 0, 0, {1, 1}, "1010", "0111"},
      {"wrap without flag", 2, 0, {1, 1}, "1010", "0000"},
      {"wrap at +224, no flag", 3, 0, {1, 1}, "1010", "0000"},
      {"hold", 6, 0, {1, 1}, "1111", "0111"},
      {"hold at +224, flag +240", 5, 0, {1, 1}, "1111", "0111"},
      {"count 1, wrap", 0, 0, {1}, "000", "111"},
      {"count 1, hold", 6, 0, {1}, "000", "111"},
      {"option clear holds", 15, 0, {1, 1}, "1111", "0111"},
      {"option set wraps", 15, 1, {1, 1}, "1010", "0111"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto& row = kTableAnimators[c.row];
    PlantAnimation(row.table, 0, c.durations);
    GuestAddr o = Start(row.base, 0, 1);
    image().U8(o + 221, c.option);
    uint32_t flag = row.base == 208 ? 220 : 240;
    std::string frames, flags;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      rex::CallGuest<uint32_t>(g(), row.address, o);
      frames += char('0' + W(o + row.base + 4));
      flags += char('0' + g().u8(o + flag));
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(flags, c.flags);
  }
}

// An animation whose count is 0 (or whose frame list is 0) reads no frame: not the one before
// the list (duration 7 here) nor the one it points at (9), but a frame of zeros; the end rule
// still runs on every step.
TEST_F(FrameAnimators, AnAnimationWithoutFramesReadsNoFrame) {
  struct Case {
    const char* what;
    size_t row;
    uint8_t option;
    bool list;  // the entry names a frame list
    int32_t frame;
    uint8_t flag;
  };
  const Case cases[] = {
      {"wrap", 0, 0, true, 0, 1},
      {"wrap without flag", 2, 0, true, 0, 0},
      {"hold", 6, 0, true, -1, 1},
      {"hold at +224", 5, 0, true, -1, 1},
      {"option clear", 15, 0, true, -1, 1},
      {"option set", 15, 1, true, 0, 1},
      {"no frame list", 15, 0, false, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto& row = kTableAnimators[c.row];
    GuestAddr frames = Alloc(24) + 12;
    image().U16(frames - 12 + 2, 7);
    image().U16(frames + 2, 9);
    if (c.list) {
      image().Words(row.table, {frames, 0});
    } else {
      image().Words(row.table, {0, 2});
    }
    GuestAddr o = Start(row.base, 0, 1);
    image().U8(o + 221, c.option);
    for (int call = 0; call < 2; ++call) rex::CallGuest<uint32_t>(g(), row.address, o);
    EXPECT_EQ(W(o + row.base + 8), 0);  // a frame of zeros: duration 0
    EXPECT_EQ(W(o + row.base + 4), c.frame);
    EXPECT_EQ(g().u8(o + (row.base == 208 ? 220 : 240)), c.flag);
  }
}

TEST_F(FrameAnimators, KWaitsOnAFrameOf255WhileTheOptionIsSet) {
  const auto& row = kTableAnimators[8];
  PlantAnimation(row.table, 0, {255, 4, 2});
  GuestAddr o = Start(208, 0, 255);
  image().U8(o + 221, 1);
  for (int i = 0; i < 3; ++i) StepFrameAnimationK(g(), o);
  EXPECT_EQ(W(o + 212), 0);
  EXPECT_EQ(W(o + 216), 255);
  image().U8(o + 221, 0);
  StepFrameAnimationK(g(), o);  // released: the next frame starts in this call
  EXPECT_EQ(W(o + 212), 1);
  EXPECT_EQ(W(o + 216), 4);
}

TEST_F(FrameAnimators, Counters) {
  image().U32(kWrapCounterLimit, 3);
  image().U32(kClampCounterLimit, 1);
  image().U32(kCounterLimitB, 2);
  image().U32(kCounterLimitA, 2);
  image().U32(kDriftCounterLimit, 2);
  image().F32(kSoundLevelStep, 0.5f);
  image().F32(kDriftStepY, -1.0f);

  GuestAddr o = MakeObject(1200);
  std::string seen;
  for (int i = 0; i < 4; ++i) StepFrameCounterWrapB(g(), o), seen += char('0' + W(o + 356));
  EXPECT_EQ(seen, "1201");

  StepFrameCounterClamp(g(), o);  // limit 1: the first call stores 0 and sets the flag
  EXPECT_EQ(W(o + 208), 0);
  EXPECT_EQ(g().u8(o + 216), 1);

  GuestAddr b = MakeObject(400);
  image().Words(b + 228, {0, 3});
  seen.clear();
  for (int i = 0; i < 6; ++i) StepFrameCounterGlobalB(g(), b), seen += char('0' + W(b + 228));
  EXPECT_EQ(seen, "001110");  // a new frame every third call; back to 0 at the limit
  EXPECT_EQ(g().u8(b + 236), 1);

  GuestAddr a = MakeObject(400);
  image().Words(a + 228, {0, 0, 1});
  StepFrameCounterGlobalA(g(), a);
  EXPECT_EQ(W(a + 228), 1);
  EXPECT_EQ(W(a + 236), 4);
  StepFrameCounterGlobalA(g(), a);
  EXPECT_EQ(W(a + 232), 1);  // the frame of the previous call

  GuestAddr l = MakeObject(400);
  image().Words(l + 208, {0, 1});
  seen.clear();
  std::string flags;
  for (int i = 0; i < 4; ++i) {
    StepFrameCounterLatchC(g(), l);
    seen += char('0' + W(l + 208));
    flags += char('0' + g().u8(l + 216));
  }
  EXPECT_EQ(seen, "1010");
  EXPECT_EQ(flags, "0111");

  GuestAddr d = MakeObject(1200);
  image().Floats(d + 1128, {1.0f, 1.0f});
  StepCounterAndDrift(g(), d);
  StepCounterAndDrift(g(), d);
  EXPECT_EQ(W(d + 1124), 0);
  EXPECT_EQ(g().f32(d + 1128), 2.0f);
  EXPECT_EQ(g().f32(d + 1132), -1.0f);
}

TEST_F(FrameAnimators, DelayedCounterWaitsOnceAndHoldsAt17) {
  GuestAddr o = MakeObject(400);
  StepDelayedFrameCounter18(g(), o);
  EXPECT_EQ(W(o + 208), 0);  // the first call only counts the delay
  for (int call = 2; call <= 18; ++call) StepDelayedFrameCounter18(g(), o);
  EXPECT_EQ(W(o + 208), 17);
  EXPECT_EQ(g().u8(o + 216), 0);
  StepDelayedFrameCounter18(g(), o);  // the nineteenth
  EXPECT_EQ(W(o + 208), 17);
  EXPECT_EQ(g().u8(o + 216), 1);
}

TEST_F(FrameAnimators, StartAndSet) {
  const auto& row = kTableAnimators[6];  // DisplayObject30's table
  PlantAnimation(row.table, 0, {7});
  PlantAnimation(row.table, 1, {9});
  GuestAddr o = MakeObject(400);
  image().Words(o + 208, {5, 5, 5});
  image().U8(o + 220, 1);
  StartFrameAnimation1(g(), o);
  EXPECT_EQ(W(o + 208), 1);
  EXPECT_EQ(W(o + 212), 0);
  EXPECT_EQ(W(o + 216), 9);
  EXPECT_EQ(g().u8(o + 220), 0);
  StartFrameAnimation0(g(), o);
  EXPECT_EQ(W(o + 216), 7);
  SetAnimationIndex3(g(), o);
  EXPECT_EQ(W(o + 208), 3);
  image().U32(o + 356, 9);
  ClearWordAt356(g(), o);
  EXPECT_EQ(W(o + 356), 0);
}

}  // namespace
}  // namespace qf::test
