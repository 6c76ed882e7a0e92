#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "core/containers/guest_containers.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/ui/support/element_fixture.h"
#include "ui/elements/element_constants.h"
#include "ui/elements/stateful_sprite.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;

// A sprite on a pack of three animations: 0 two frames of one tick, 1 a hold frame then a frame
// of one tick, 2 one long frame.
class StatefulSpriteTest : public ElementTest {
 protected:
  StatefulSpriteTest() {
    pack_ = Pack({{4, 4, 0, 0}}, {{{0, 1}, {0, 1}}, {{0, 255}, {0, 1}}, {{0, 50}}});
    sprite_ = Alloc(sizeof(StatefulSprite));
    for (uint32_t i = 0; i < sizeof(StatefulSprite); ++i) g().set_u8(sprite_ + i, 0xA5);
    EXPECT_EQ(StatefulSprite::Construct(g(), sprite_), sprite_);
    SpriteObjectBindPack(g(), sprite_, pack_, 2, -1);
  }
  StatefulSprite& S() { return g().ref<StatefulSprite>(sprite_); }
  void SetSteps(const std::vector<SequenceStep>& steps) {
    GuestAddr v = AddrOf(sprite_, &StatefulSprite::steps);
    GuestVectorClear(g(), v);
    GuestAddr rec = Alloc(sizeof(SequenceStep));
    for (const SequenceStep& s : steps) {
      g().ref<SequenceStep>(rec) = s;
      GuestVectorPush(g(), v, rec, sizeof(SequenceStep));
    }
  }
  static SequenceStep Step(int16_t animation, int16_t duration, uint8_t resume = 0,
                           int16_t frame = 0) {
    SequenceStep s{};
    s.animation = animation;
    s.startFrame = frame;
    s.autoResume = resume;
    s.duration = duration;
    return s;
  }
  // What the owning menus do.
  void Play(uint32_t from = 0) {
    S().stepIndex = from;
    S().state.pending = kSequenceChoose;
    S().state.first = 1;
  }
  void Update(int frames = 1) {
    for (int i = 0; i < frames; ++i) StatefulSprite::Update(g(), sprite_);
  }
  const SpriteObject& Base() { return S().sprite.base; }

  GuestAddr pack_ = 0, sprite_ = 0;
};

TEST_F(StatefulSpriteTest, APlayToTheEndStepReplaysFromItsStartFrame) {
  SetSteps({Step(0, 0)});
  Play();
  Update();
  EXPECT_EQ(S().state.current, kSequenceToEnd);
  EXPECT_EQ(Base().animation, 0);
  EXPECT_EQ(Base().loop, 0);
  Update(2);
  EXPECT_EQ(Base().finished, 1);  // the step that showed the last frame
  Update();
  EXPECT_EQ(Base().finished, 0);  // restarted in the next update
  EXPECT_EQ(Base().frame, 0);
  EXPECT_EQ(S().state.current, kSequenceToEnd);
  EXPECT_EQ(S().stepIndex, 0u);
}

TEST_F(StatefulSpriteTest, ATimedStepLastsItsFramesAndTheListWraps) {
  SetSteps({Step(0, 3), Step(2, 1), Step(1, -1, 1)});
  Play();
  std::vector<uint32_t> index;
  for (int i = 0; i < 6; ++i) {
    Update();
    index.push_back(S().stepIndex);
  }
  EXPECT_EQ(index, (std::vector<uint32_t>{0, 0, 0, 1, 2, 2}));
  EXPECT_EQ(S().state.current, kSequenceForever);
  EXPECT_EQ(Base().animation, 1);
  EXPECT_EQ(Base().loop, 1);
  // A step that lasts for ever stays until the owner changes the state.
  Update(40);
  EXPECT_EQ(S().stepIndex, 2u);
  // After the last step the list goes on with the first.
  SetSteps({Step(2, 1), Step(2, 1)});
  Play(1);
  index.clear();
  for (int i = 0; i < 4; ++i) {
    Update();
    index.push_back(S().stepIndex);
  }
  EXPECT_EQ(index, (std::vector<uint32_t>{1, 0, 1, 0}));
  // Idle holds the index at 0.
  S().state.pending = kSequenceIdle;
  Update();
  EXPECT_EQ(S().stepIndex, 0u);
}

TEST_F(StatefulSpriteTest, HoldFramesAreLeftOnlyWithAutoResume) {
  SetSteps({Step(1, -1, 1)});
  Play();
  Update(2);
  EXPECT_EQ(Base().frame, 1);  // the hold frame was left in the next update
  SetSteps({Step(1, 0, 0)});
  Play();
  Update(20);
  EXPECT_EQ(Base().frame, 0);  // held, and the play-to-the-end step never ends
  EXPECT_EQ(Base().hold, 1);
  EXPECT_EQ(S().state.current, kSequenceToEnd);
}

TEST_F(StatefulSpriteTest, AnEmptyListIsNotPlayedNorAnimated) {
  Play();
  int32_t timer = Base().timer;
  Update(3);
  EXPECT_EQ(S().state.current, kSequenceIdle);
  EXPECT_EQ(Base().timer, timer);
}

TEST_F(StatefulSpriteTest, AStartPastTheListBeginsAtTheFirstStep) {
  SetSteps({Step(0, 5), Step(2, 5)});
  Play(7);
  Update();
  EXPECT_EQ(S().stepIndex, 0u);
  EXPECT_EQ(Base().animation, 0);
  EXPECT_EQ(logs().Count("starting at step 0"), 1u);
}

TEST_F(StatefulSpriteTest, TheWobbleSwingsTheAxesOppositeWaysOver32Calls) {
  for (uint32_t k = 0; k < 1024; ++k) {
    double v = std::round(32767.0 * std::sin(2.0 * 3.14159265358979 * k / 1024.0));
    image().U16(addr::kSineTable + 2 * k, uint16_t(int16_t(v)));
  }
  std::vector<std::pair<float, float>> scales;
  for (int i = 0; i < 33; ++i) {
    StatefulSprite::StepWobble(g(), sprite_);
    scales.push_back({S().sprite.scale.x, S().sprite.scale.y});
  }
  EXPECT_EQ(scales[0], std::make_pair(1.0f, 1.0f));  // sin 0, and sin of half a turn
  // Phase 32: sin = 6393, 6393 / 1024 = 6 (and -6 half a turn later, truncated towards zero).
  EXPECT_EQ(scales[1], std::make_pair(262 * ui::kWobbleScaleUnit, 250 * ui::kWobbleScaleUnit));
  EXPECT_EQ(S().phase, 33u * 32u);
  EXPECT_EQ(scales[32], scales[0]);
  EXPECT_GT(scales[8].first, 1.0f);  // a quarter turn: widest and flattest
  EXPECT_LT(scales[8].second, 1.0f);
}

TEST_F(StatefulSpriteTest, StepStorageComesFromAllocateArray8) {
  EXPECT_EQ(AllocateArray8(g(), 0, 0), 0u);
  GuestAddr block = AllocateArray8(g(), 0, 3);
  EXPECT_GE(heap().BlockSize(block), 24u);
  EXPECT_EQ(AllocateArray8(g(), 0, 0x20000000u), 0u);
  heap().FailAll(true);
  EXPECT_EQ(AllocateArray8(g(), 0, 2), 0u);
  heap().FailAll(false);
  EXPECT_EQ(logs().Count("8-byte records"), 2u);
}

}  // namespace
}  // namespace qf::test
