#include <cstdint>
#include <vector>

#include "core/drawing/fader.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/world/effects/member_effect_fixture.h"
#include "world/effects/effect_steps.h"

namespace qf::test {
namespace {

using rex::ppc::DivS;
using rex::ppc::MulS;
using rex::ppc::SubS;

class FadePhaseTest : public MemberEffectTest {
 protected:
  static constexpr float kFull = 0.8f;
  FadePhaseTest() { image().F32(addr::kFloat8200F544, kFull); }

  GuestAddr NewC38(int32_t fade_in, int32_t hold, int32_t fade_out) {
    GuestAddr o = NewEffect(sizeof(EffectC38));
    EffectC38& e = g().ref<EffectC38>(o);
    e.fadeIn = fade_in, e.hold = hold, e.fadeOut = fade_out;
    PlantLatchAndTimer(o + 416, o + 428);
    e.alpha = 0.25f;
    return o;
  }
  GuestAddr NewC34(int32_t hold, int32_t fade_out) {
    GuestAddr o = NewEffect(sizeof(EffectC34));
    std::memset(g().host(o + 388), 0, sizeof(Fader));
    EffectC34& e = g().ref<EffectC34>(o);
    e.fader.colour[3] = 1.0f;
    e.hold = hold, e.fadeOut = fade_out;
    PlantLatchAndTimer(o + 628, o + 640);
    return o;
  }
  // The classes' updates: the step until it answers non-zero, then the tick. Answers the steps.
  template <typename Effect>
  int Frame(GuestAddr o) {
    int steps = 1;
    while (Effect::StepPhase(g(), o) == 0 && steps < 100) ++steps;
    TimedCallbackSlot::Invoke(g(), rex::AddrOf(o, &Effect::timer));
    return steps;
  }
};

TEST_F(FadePhaseTest, EffectC38WithNoLengthsEndsInItsFirstFrameKeepingItsAlpha) {
  GuestAddr o = NewC38(0, 0, 0);
  EXPECT_EQ(Frame<EffectC38>(o), 4);
  EXPECT_EQ(g().ref<EffectC38>(o).latch.current, 3);
  EXPECT_EQ(Obj(o).finished, 1);
  EXPECT_EQ(g().ref<EffectC38>(o).alpha, 0.25f);
}

TEST_F(FadePhaseTest, EffectC38FadesInHoldsAndFadesOutByTheCountdownRatio) {
  GuestAddr o = NewC38(4, 2, 3);
  EffectC38& e = g().ref<EffectC38>(o);
  std::vector<float> alphas, expected;
  for (int i = 0; i < 4 + 2 + 4; ++i) {
    Frame<EffectC38>(o);
    alphas.push_back(e.alpha);
  }
  for (float m : {4.0f, 3.0f, 2.0f, 1.0f})
    expected.push_back(MulS(kFull, SubS(1.0f, DivS(m, 4.0f))));
  // The hold: entered in the frame the fade-in ended, then its second frame; the frame it ends
  // enters the fade-out.
  expected.insert(expected.end(), {kFull, kFull});
  for (float m : {3.0f, 2.0f, 1.0f}) expected.push_back(MulS(kFull, DivS(m, 3.0f)));
  expected.push_back(0.0f);  // the fade-out's end
  EXPECT_EQ(alphas, expected);
  EXPECT_EQ(e.latch.current, 3);
  EXPECT_EQ(Obj(o).finished, 1);
}

TEST_F(FadePhaseTest, EffectC34WithANegativeHoldNeverFadesOut) {
  GuestAddr o = NewC34(-1, 10);
  EffectC34& e = g().ref<EffectC34>(o);
  e.fader.idle = 0;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Frame<EffectC34>(o), 1) << "waiting for the fade-in";
  e.fader.idle = 1;
  EXPECT_EQ(Frame<EffectC34>(o), 3);
  EXPECT_EQ(e.latch.current, 3);
  for (int i = 0; i < 100; ++i) Frame<EffectC34>(o);
  EXPECT_EQ(Obj(o).finished, 0);
  EXPECT_EQ(e.fader.latch.pending, 0) << "no fade was asked for";
  EXPECT_EQ(e.fader.idle, 1);
}

TEST_F(FadePhaseTest, EffectC34HoldsThenFadesToClearAndFinishesWhenTheFaderIsDone) {
  for (int32_t hold : {0, 2}) {
    SCOPED_TRACE(hold);
    GuestAddr o = NewC34(hold, 10);
    EffectC34& e = g().ref<EffectC34>(o);
    e.fader.idle = 1;
    Frame<EffectC34>(o);
    for (int i = 0; i < hold; ++i) {
      EXPECT_EQ(e.latch.current, 1);
      Frame<EffectC34>(o);
    }
    EXPECT_EQ(e.latch.current, 2) << "a hold of 0 fades out in the frame the fade-in ended";
    EXPECT_EQ(e.fader.latch.pending, kFaderFading);
    EXPECT_EQ(e.fader.idle, 0);
    EXPECT_EQ(Obj(o).finished, 0);
    e.fader.idle = 1;
    Frame<EffectC34>(o);
    EXPECT_EQ(Obj(o).finished, 1);
  }
}

}  // namespace
}  // namespace qf::test
