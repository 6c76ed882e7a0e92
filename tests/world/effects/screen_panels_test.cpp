/*
 * Checks three panel classes, which are viewed through the EffectC28 layout, and the slide-in
 * display EffectC51, by running their states frame by frame. PanelTest counts each panel's
 * updates, notes the frame in which a sound is played, and looks at the unfolding scales, at
 * forced states and at the shared draw. SlideInTest drives EffectC51 by its step and its tick, and
 * follows the wait, the slide from the start word to the resting word, the rest and the drawn
 * position.
 */
#include <cstdint>
#include <vector>

#include "core/composition/composition_area.h"
#include "rex/ppc/numeric.h"
#include "tests/world/effects/member_effect_fixture.h"
#include "world/display/trig_ease.h"
#include "world/effects/screen_panels.h"

namespace qf::test {
namespace {

using rex::ppc::MulS;

class PanelTest : public MemberEffectTest {
 protected:
  static constexpr float kSpriteScale = 0.625f;
  PanelTest() {
    HearSoundEffects();
    image().F32(kPanelSpriteScale, kSpriteScale);
  }
  // Serves all three panel classes. The members lie end to end: the sprite from 388 to 916, the
  // display from there to 1128, then the latch and the timer.
  GuestAddr NewPanel() {
    GuestAddr o = NewEffect(sizeof(EffectC28));
    PlantSprite(o + 388);
    // 25 animations make 24 the highest index, which the second panel of EffectC28 asks for.
    GiveSpriteAnimations(o + 388, std::vector<uint16_t>(25, 2));
    PlantDisplay(o + 916, 212);
    PlantLatchAndTimer(o + 1128, o + 1140);
    return o;
  }
  EffectC28& P(GuestAddr o) { return g().ref<EffectC28>(o); }
};

TEST_F(PanelTest, PanelsLiveTheirStatesAndPlayTheirSoundsWhenTheTablesSay) {
  struct Case {
    GuestAddr update;
    int32_t lives;
    std::vector<std::pair<int32_t, int32_t>> sounds;  // {frame, id}
  };
  // Frames count from 1, the update that enters state 0. EffectC28 plays its second sound in frame
  // 92, the entry of its state 3.
  for (const Case& c : {Case{EffectC28::UpdateAddress, 135, {{1, 175}, {92, 176}}},
                        Case{EffectC29::UpdateAddress, 116, {{31, 882}}},
                        Case{EffectC30::UpdateAddress, 116, {{1, 881}}}}) {
    SCOPED_TRACE(c.lives);
    GuestAddr o = NewPanel();
    const size_t before = Played().size();
    std::vector<std::pair<int32_t, int32_t>> sounds;
    int32_t frame = 0;
    while (!Obj(o).finished && frame < 300) {
      ++frame;
      // Played() keeps growing from case to case, so its size before each update marks where that
      // update's sounds begin.
      const size_t heard = Played().size();
      rex::CallGuest<void>(g(), c.update, o);
      for (size_t i = heard; i < Played().size(); ++i) sounds.push_back({frame, Played()[i].id});
      if (frame == 1) {
        EXPECT_EQ(P(o).display.scale.y, 0.0f) << "entry frame: the growing axis at zero";
        EXPECT_EQ(P(o).display.scale.x, 1.0f);
      }
      if (frame == 65) {
        EXPECT_EQ(P(o).display.scale.y, 1.0f) << "last unfold frame: full";
      }
    }
    EXPECT_EQ(frame, c.lives);
    EXPECT_EQ(sounds, c.sounds);
    EXPECT_GE(Played().size(), before);
  }
}

TEST_F(PanelTest, TheSecondPanelOfEffectC28UnfoldsInXWithPictureOneAndAnimation24) {
  GuestAddr o = NewPanel();
  P(o).picture = 0;
  for (int i = 0; i < 91; ++i) EffectC28::Update(g(), o);
  EXPECT_EQ(P(o).picture, 0u);
  P(o).display.base.colourA[3] = 0.125f;
  EffectC28::Update(g(), o);  // the entry of state 3
  EXPECT_EQ(P(o).latch.current, 3);
  EXPECT_EQ(P(o).picture, 1u);
  EXPECT_EQ(g().ref<SpriteObject>(o + 388).animation, 24);
  EXPECT_EQ(P(o).display.base.colourA[3], 1.0f);
  EXPECT_EQ(P(o).display.scale.x, 0.0f);
  EXPECT_EQ(P(o).display.scale.y, 1.0f);
  for (int i = 0; i < 16; ++i) EffectC28::Update(g(), o);
  EXPECT_EQ(P(o).display.scale.x, 1.0f);
}

TEST_F(PanelTest, TheFinishingStateEndsWithoutATickAndStatesPastTheTableOnlyTick) {
  GuestAddr o = NewPanel();
  EffectC29::Update(g(), o);  // state 0 entered
  // Asks for the finishing state directly; the next update commits it, ends the panel and leaves
  // count and alpha as they are.
  P(o).latch.pending = 3;
  P(o).timer.count = 5;
  const float alpha = P(o).display.base.colourA[3];
  EffectC29::Update(g(), o);
  EXPECT_EQ(Obj(o).finished, 1);
  EXPECT_EQ(P(o).timer.count, 5) << "no tick in the finishing frame";
  EXPECT_EQ(P(o).display.base.colourA[3], alpha);

  GuestAddr past = NewPanel();
  EffectC30::Update(g(), past);
  P(past).latch.pending = -1;  // 65535 unsigned: past the table
  P(past).timer.count = 5;
  P(past).display.scale.y = 0.5f;
  for (int i = 0; i < 3; ++i) EffectC30::Update(g(), past);
  EXPECT_EQ(Obj(past).finished, 0);
  EXPECT_EQ(P(past).timer.count, 2);
  EXPECT_EQ(P(past).display.scale.y, 0.5f);
}

TEST_F(PanelTest, TheSharedDrawPreparesBothMembersAndRegistersOneByDisplayMode) {
  GuestAddr o = NewPanel();
  P(o).display.position = {100.0f, 50.0f};
  P(o).display.scale = {0.5f, 0.75f};
  // A marker, since the draw takes position and scale from the display as they stand and computes
  // no key. The sprite's scale becomes 0.5 * 0.625 = 0.3125 in x and 0.75 * 0.625 = 0.46875 in y.
  P(o).display.base.sortKey = 77;
  for (uint8_t mode : {0, 1, 2}) {
    SetDisplayMode(mode);
    object_calls_.clear();
    EffectC28::Draw(g(), o);
    const SpriteObjectA& s = g().ref<SpriteObjectA>(o + 388);
    EXPECT_EQ(s.position.x, 100.0f);
    EXPECT_EQ(s.position.y, 50.0f);
    EXPECT_EQ(s.scale.x, MulS(0.5f, kSpriteScale));
    EXPECT_EQ(s.scale.y, MulS(0.75f, kSpriteScale));
    EXPECT_EQ(P(o).display.base.sortKey, 77) << "the draw keeps the constructed sort key";
    EXPECT_EQ(ObjectCallsOf(GraphicsObject::kSlotUpdateVertices).size(), 1u);
    EXPECT_EQ(ObjectCallsOf(Fighter::kSpriteSlotPrepareDraw).size(), 1u);
    EXPECT_EQ(Registered(), std::vector<GuestAddr>{mode == 1 ? o + 388 : o + 916});
  }
}

// --- The slide-in display ------------------------------------------------------------------------

class SlideInTest : public MemberEffectTest {
 protected:
  SlideInTest() { image().F32(comp::kSecondPassAngle, 1.5707964f); }
  GuestAddr NewSlideIn(int32_t wait, int32_t rest_x, int32_t rest_y) {
    GuestAddr o = NewEffect(sizeof(EffectC51));
    PlantDisplay(o + 388, 220);
    PlantLatchAndTimer(o + 1168, o + 1180);
    BodyRecord& b = Body(o);
    b.velocity[0] = rest_x, b.velocity[1] = rest_y;
    // velocity holds the resting point and acceleration the start, 640 units to the left. The
    // subtraction is unsigned because a signed one could overflow, which is undefined. A rest of
    // 0x01234567 gives a start of -0x015CBA99.
    b.acceleration[0] = int32_t(uint32_t(rest_x) - 640u * 0x10000u), b.acceleration[1] = rest_y;
    b.position[0] = b.acceleration[0].get(), b.position[1] = rest_y, b.position[2] = 0;
    g().ref<EffectC51>(o).wait = wait;
    return o;
  }
  // The class's update: the step until it answers non-zero, then the tick. Answers the steps run.
  int Frame(GuestAddr o) {
    // Starts at 1 because the step that ends the loop, the one answering non-zero, counts too. An
    // answer of 0 lets the state just asked for run in the same frame.
    int steps = 1;
    while (EffectC51::StepSlideIn(g(), o) == 0) ++steps;
    // One tick a frame, after the steps: the slide starts with a count of 20, and its first frame
    // leaves 19.
    TimedCallbackSlot::Invoke(g(), o + 1180);
    return steps;
  }
  EffectC51& S(GuestAddr o) { return g().ref<EffectC51>(o); }
};

TEST_F(SlideInTest, NoWaitStartsTheSlideInTheFirstFrame) {
  for (int32_t wait : {0, -5}) {
    GuestAddr o = NewSlideIn(wait, 0x01234567, 0x00500000);
    const int32_t start = Body(o).acceleration[0];
    EXPECT_EQ(Frame(o), 2) << "the wait's entry asks for the slide, whose entry and first frame "
                              "run in the same frame";
    EXPECT_EQ(S(o).latch.current, 1);
    EXPECT_EQ(S(o).timer.count, 19);
    // A ratio of 1 is the start of the slide, as its first frame still has the full count, 20 of
    // 20.
    EXPECT_EQ(Body(o).position[0],
              rex::ppc::ToInt32(TrigEaseLerp(g(), float(0x01234567), float(start), 1.0f)));
  }
}

TEST_F(SlideInTest, AWaitThenTwentyOneSlideFramesEndingExactlyAtRest) {
  // A resting x that single precision cannot hold.
  GuestAddr o = NewSlideIn(3, 0x01234567, -0x00280000);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Frame(o), 1);
    EXPECT_EQ(S(o).latch.current, 0);
  }
  for (int i = 0; i < 20; ++i) Frame(o);
  EXPECT_EQ(S(o).latch.current, 1) << "the slide frames at marks 20 .. 1";
  EXPECT_EQ(Frame(o), 2) << "the 21st slide frame, then the rest's entry";
  EXPECT_EQ(S(o).latch.current, 2);
  // The resting word has to be copied as an integer: 19088743 needs 25 bits and comes back from a
  // float as 19088744.
  EXPECT_EQ(Body(o).position[0], 0x01234567);
  EXPECT_EQ(Body(o).position[1], -0x00280000);
  EXPECT_NE(rex::ppc::ToInt32(float(0x01234567)), 0x01234567) << "the float path alone is off";
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Frame(o), 1);
  EXPECT_EQ(Body(o).position[0], 0x01234567);
}

TEST_F(SlideInTest, TheSlideSaturatesWordsBeyondTheIntegerRange) {
  GuestAddr o = NewSlideIn(0, 0x7FFFFFF0, 0);
  Body(o).acceleration[0] = 0x7FFFFFF0;  // a start as far right as the rest
  // As a float, 0x7FFFFFF0 rounds up to 2^31, one more than an int32_t can hold.
  Frame(o);
  EXPECT_EQ(Body(o).position[0], 0x7FFFFFFF) << "2^31 saturates instead of wrapping";
}

TEST_F(SlideInTest, TheDrawUsesTheSignedIntegerPartsOfThePosition) {
  GuestAddr o = NewSlideIn(0, 0, 0);
  // -0x8000 is -0.5 and 0x38000 is 3.5; the upper 16 bits read as a signed number give -1 and 3.
  // Truncation toward zero would give 0 for x.
  Place(o, -0x8000, 0x00038000, 0x40, 0x2E);
  SetDisplayMode(1);
  EffectC51::Draw(g(), o);
  const DisplayObject& d = S(o).display;
  EXPECT_EQ(d.position.x, -1.0f) << "-0.5 draws at its floor";
  EXPECT_EQ(d.position.y, 3.0f);
  EXPECT_EQ(d.base.sortKey, 0x40 - 0x2E);
  EXPECT_EQ(Registered(), std::vector<GuestAddr>{o + 388});
}

}  // namespace
}  // namespace qf::test
