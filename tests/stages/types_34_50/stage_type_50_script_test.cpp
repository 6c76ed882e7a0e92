// Stage type 50's event-1 script: the three routes by the variant (and the variants that stay in
// state 5), the opening's spawns and the view's target on slot 0, the waits on slots 8 to 12, and
// the narrowed view of variant 61.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "rex/ppc/numeric.h"
#include "scenes/stage/stage_banner.h"
#include "tests/stages/types_34_50/stage_type_50_fixture.h"
#include "world/fighters/fighter.h"

namespace qf::test {
namespace {

class Type50ScriptTest : public Type50Test {
 protected:
  Type50ScriptTest() { HearSoundEffects(); }
  void InState(int16_t state, int32_t n = 0) {
    WithTask<StageType50Task1>(state);
    Block().tickCountdown = n;
  }
  // Runs the script with the window taken idle, the view and the banner done, slots 9 to 12
  // finished and slot 8 gone before each step; the states it passes through until it rests.
  std::vector<int16_t> Trace() {
    std::vector<int16_t> seen;
    for (int i = 0; i < 3000; ++i) {
      const int16_t state = Requested();
      if (seen.empty() || seen.back() != state) seen.push_back(state);
      if (state >= StageType50Task1::kResultState) break;
      TakeMessages();
      S().banner.state.current = StageBanner::kIdle;
      Window().currentCentre = Window().targetCentre.get();
      for (uint32_t slot : {9u, 10u, 11u, 12u}) Answer(slot, 1);
      Answer(8, -1);
      Step1();
    }
    return seen;
  }
};

TEST_F(Type50ScriptTest, EachVariantTakesItsRouteAndTheOthersStayInState5) {
  View().edgeLeft = Fixed16(2000);
  View().edgeRight = Fixed16(2600);
  At(0, Fixed16(2500));  // within 192.0 of state 21's right edge (2000.0 + 512.0)
  const struct {
    uint8_t variant;
    std::vector<int16_t> trace;
    int8_t result;
    uint8_t event;
    std::vector<int32_t> sounds;  // the route's, in order
  } cases[] = {
      {57, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 24, 25, 26, 27}, -2, 1, {}},
      {59, {0, 1, 2, 3, 4, 5, 12, 13, 14, 15, 28}, 0, 0, {1040}},
      {61,
       {0, 1, 2, 3, 4, 5, 16, 17, 18, 19, 20, 21, 22, 23, 28},
       0,
       0,
       {253, 543, 545, 445, 1040}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.variant));
    State().nextStageType = c.variant;
    State().scriptByte945 = 0;
    State().stageEvent = 1;
    View().scrollLeft = 0;
    View().scrollRight = 0;
    InState(0);
    EXPECT_EQ(SoundsHeardIn([&] { EXPECT_EQ(Trace(), c.trace); }), c.sounds);
    EXPECT_EQ((std::tuple{State().scriptByte945, State().stageEvent}),
              (std::tuple{c.result, c.event}));
    if (c.variant == 57) {
      EXPECT_EQ((std::tuple{S().exitFadeAlternate, A(1), A(2)}), (std::tuple{uint8_t(1), 24, 24}));
    } else {
      // The end of the event: play from 1152.0 left of the view to 128.0 right of it.
      EXPECT_EQ((std::tuple{View().scrollLeft.get(), View().scrollRight.get()}),
                (std::tuple{Fixed16(2000 - 1152), Fixed16(2600 + 128)}));
    }
    S().exitFadeAlternate = 0;
  }
  for (uint8_t variant : {58, 60, 0, 255}) {
    SCOPED_TRACE(int(variant));
    State().nextStageType = variant;
    InState(5);
    spawned_.clear();
    for (int i = 0; i < 20; ++i) {
      S().banner.state.current = StageBanner::kIdle;
      Step1();
    }
    EXPECT_EQ((std::tuple{Requested(), Kinds().size(), TakeMessages().size()}),
              (std::tuple{int16_t(5), size_t(0), size_t(0)}));
  }
}

TEST_F(Type50ScriptTest, State0BringsTheThreeOpponentsOnAndSendsThePartyIn) {
  InState(0);
  Step1();
  std::vector<std::tuple<uint32_t, uint32_t, int32_t, int32_t, uint8_t>> got;
  for (const auto& s : Spawns()) got.emplace_back(s.kind, s.slot, s.x, s.z, s.level);
  EXPECT_EQ(got, (std::vector<std::tuple<uint32_t, uint32_t, int32_t, int32_t, uint8_t>>{
                     {9, 7, Fixed16(1408), 0, 30},
                     {12, 8, Fixed16(1408), 0, 30},
                     {44, 10, Fixed16(1408), 0, 30}}));
  EXPECT_EQ(As({0, 1, 2}), (std::vector<int32_t>{8, 8, 8}));
  EXPECT_EQ(Requested(), 1);
}

TEST_F(Type50ScriptTest, State1FollowsSlot0At96AheadUntil1152ThenFixesTheTargetAt1408) {
  InState(1);
  Window().targetCentre = Fixed16(500);
  Step1();  // slot 0 empty: the target keeps its value and the state waits
  EXPECT_EQ((std::tuple{Window().targetCentre.get(), Requested()}),
            (std::tuple{Fixed16(500), int16_t(1)}));
  const GuestAddr f = At(0, Fixed16(700));
  for (int32_t x : {700, 1000, 1055}) {
    O(f).body.position[0] = Fixed16(x);
    Step1();
    EXPECT_EQ((std::tuple{Window().targetCentre.get(), Requested()}),
              (std::tuple{Fixed16(x + 96), int16_t(1)}));
  }
  O(f).body.position[0] = Fixed16(1056);
  Step1();
  EXPECT_EQ((std::tuple{Window().targetCentre.get(), Requested(), N()}),
            (std::tuple{Fixed16(1408), int16_t(2), 48}));
  EXPECT_EQ(As({0, 1, 2, 7, 8, 10}), (std::vector<int32_t>{3, 3, 3, 9, 9, 9}));
}

TEST_F(Type50ScriptTest, State2CountsOnlyOnceTheViewHasArrived) {
  InState(2, 48);
  Window().targetCentre = Fixed16(1408);
  Window().currentCentre = Fixed16(1400);
  for (int i = 0; i < 5; ++i) Step1();
  EXPECT_EQ((std::tuple{Requested(), N()}), (std::tuple{int16_t(2), 48}));
  Window().currentCentre = Fixed16(1408);
  EXPECT_EQ(StepsIn<StageType50Task1>(2), 48);
  EXPECT_EQ(As({1, 2}), (std::vector<int32_t>{13, 13}));
  Step1();  // state 3
  EXPECT_EQ(As({0, 1, 2}), (std::vector<int32_t>{10, 10, 10}));
  Busy();
  Step1();  // state 4 waits for the window
  EXPECT_EQ(Requested(), 4);
}

TEST_F(Type50ScriptTest, States7And8And17And18WaitForSlot9ToAnswerExactly1) {
  for (int16_t state : {7, 8, 17, 18}) {
    SCOPED_TRACE(state);
    InState(state, 1);
    for (int32_t answer : {-1, 0, 17, 2}) {
      Answer(9, answer);
      Step1();
      EXPECT_EQ((std::tuple{Requested(), N()}), (std::tuple{state, 1}));
    }
    Answer(9, 1);
    Step1();
    EXPECT_EQ(Requested(), state + 1);
  }
  // What 8 and 18 leave: slot 9 crouches after 32 ticks, slot 8 goes toward it, a message each.
  EXPECT_EQ((std::tuple{A(9), B(9), A(8), N()}), (std::tuple{2, 32, 19, 64}));
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{8, 11}));  // states 8 and 18
}

TEST_F(Type50ScriptTest, Variant59WaitsForItsThreeOpponentsThenSendsSlots7And8Off) {
  InState(13);
  Window().targetCentre = Fixed16(1408);
  for (uint32_t slot : {10u, 11u, 12u}) Answer(slot, 1);
  Answer(11, -1);
  Step1();
  EXPECT_EQ(Requested(), 13);
  Answer(11, 1);
  Step1();
  EXPECT_EQ(As({1, 2, 10, 11}), (std::vector<int32_t>{25, 25, 26, 26}));
  EXPECT_EQ((std::tuple{Window().targetCentre.get(), Requested()}),
            (std::tuple{Fixed16(1408 - 192), int16_t(14)}));
  Window().currentCentre = Fixed16(1408 - 192);
  Step1();
  EXPECT_EQ((std::tuple{A(7), B(7), A(8), B(8), N()}), (std::tuple{27, 4, 27, 8, 128}));
  // State 15 waits for slot 8's fighter to be gone, then counts the 128 down.
  Answer(8, 0);
  Step1();
  EXPECT_EQ((std::tuple{Requested(), N()}), (std::tuple{int16_t(15), 128}));
  Answer(8, -1);
  EXPECT_EQ(StepsIn<StageType50Task1>(15), 128);
  EXPECT_EQ(Requested(), StageType50Task1::kFinished);
}

TEST_F(Type50ScriptTest, State20CapsTheRightEdge512PastTheLeftOne) {
  const struct {
    const char* name;
    bool slot9;
    int32_t x9;
    int32_t right;
  } cases[] = {
      {"slot 9 empty", false, 0, Fixed16(800 + 512)},
      {"slot 9 within", true, Fixed16(1000), Fixed16(1000)},
      {"slot 9 at 512.0 exactly", true, Fixed16(1312), Fixed16(1312)},
      {"slot 9 beyond", true, Fixed16(1313), Fixed16(1312)},
      {"slot 9 far left", true, Fixed16(100), Fixed16(1312)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InState(20);
    Block().parameters[13] = Fixed16(800);
    if (c.slot9) At(9, c.x9);
    Answer(8, 0);  // slot 8 still there: the edges only
    Step1();
    EXPECT_EQ((std::tuple{View().x[0].get(), View().x[1].get(), Requested()}),
              (std::tuple{Fixed16(800), c.right, int16_t(20)}));
    PlaceInSlot(9, 0);
  }
  // Slot 8 gone: the pair comes on, the party walks in, the right edge kept in B[13].
  View().edgeRight = Fixed16(1700);
  Answer(8, -1);
  Step1();
  EXPECT_EQ(Kinds(), (std::vector<uint32_t>{44, 44}));
  EXPECT_EQ(As({0, 1, 2, 11, 12}), (std::vector<int32_t>{16, 16, 16, 9, 9}));
  EXPECT_EQ(Bs({0, 1, 2, 13}), (std::vector<int32_t>{4, 0, 4, Fixed16(1312)}));
  EXPECT_EQ((std::tuple{Window().targetCentre.get(), Requested()}),
            (std::tuple{Fixed16(1700), int16_t(21)}));
}

TEST_F(Type50ScriptTest, State21WaitsForSlot0Within192OfTheRightEdgeThenNarrowsTheView) {
  InState(21);
  Block().parameters[13] = Fixed16(1312);
  View().centreX = Fixed16(1200);
  Step1();  // slot 0 empty: it waits
  EXPECT_EQ(Requested(), 21);
  const GuestAddr f = At(0, Fixed16(1119));
  Step1();
  EXPECT_EQ((std::tuple{View().x[0].get(), View().x[1].get(), Requested()}),
            (std::tuple{Fixed16(1119), Fixed16(1312), int16_t(21)}));
  O(f).body.position[0] = Fixed16(1120) + 1;  // 191.99998 left of it
  Step1();
  EXPECT_EQ(Requested(), 22);
  EXPECT_EQ(As({0, 1, 2, 11, 12}), (std::vector<int32_t>{3, 3, 3, 12, 12}));
  EXPECT_EQ(Sounds(), std::vector<int32_t>{1040});
  // The half-width is half the gap, rounded toward zero.
  EXPECT_EQ((std::tuple{Window().targetCentre.get(), Window().targetHalfWidth.get(),
                        Window().currentCentre.get(), N()}),
            (std::tuple{Fixed16(1200), (Fixed16(192) - 1) / 2, Fixed16(1200), 32}));
}

TEST_F(Type50ScriptTest, Variant57BringsItsNewcomerOnKeepingItsSide) {
  InState(6, 1);
  Window().targetCentre = Fixed16(1408);
  Step1();
  ASSERT_EQ(Spawns().size(), 1u);
  const Spawn s = Spawns()[0];
  EXPECT_EQ((std::tuple{s.kind, s.slot, s.x, s.z, s.level}),
            (std::tuple{10u, 9u, Fixed16(1000 + 256), Fixed16(96), uint8_t(1)}));
  EXPECT_EQ(O(s.fighter).actor.team, 24);
  EXPECT_EQ((std::tuple{A(9), B(9), A(8), B(8)}), (std::tuple{17, 0, 18, 48}));
  EXPECT_EQ((std::tuple{Window().targetCentre.get(), N()}), (std::tuple{Fixed16(1472), 64}));
}

}  // namespace
}  // namespace qf::test
