// Stage type 34's event-1 script: the opening's spawns and the view's target, the four routes by
// the variant (and the variants that stay in state 5), the countdowns that wait for slot 7, the
// music fade, the kind-25 entrance with its fused ramp, and the fighters it waits on.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "core/packs/text_lookup.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/stage_banner.h"
#include "tests/stages/types_34_50/stage_type_34_fixture.h"
#include "world/fighters/fighter.h"

namespace qf::test {
namespace {

// Steps the event-1 task's script from chosen states and checks what each state hands out. InState
// plants a state and its countdown, and Step1 runs the task once. The script directs fighters by
// writing command and B words into stage slots, read back with As, Bs, A and B, and it learns of
// their departure from the task's result words, which SlotGone plants. Route tests set
// nextStageType first, since state 5 branches on it. Requested gives the state the script has
// asked for next.
class Type34ScriptTest : public Type34Test {
 protected:
  Type34ScriptTest() { HearSoundEffects(); }
  // Planting the countdown by hand lets a test enter a counting state partway, without running the
  // states that would have set it.
  void InState(int16_t state, int32_t n = 0) {
    WithTask<StageType34Task1>(state);
    Block().tickCountdown = n;
  }
  // -1 is what the command interpreter answers for an empty slot. For a fighter still there any
  // other value would do, so the result's own index is used.
  void SlotGone(uint32_t result, bool gone) { T1().results[result] = gone ? -1 : int32_t(result); }
  // Runs the script with the window taken idle, the banner done, slots 7 and 8 gone and no sound
  // cooling down before each step; the states it passes through until it rests.
  std::vector<int16_t> Trace() {
    // Each state is noted once however long it lasts, and the final state is noted before the loop
    // breaks, so traces end in 28 or 29. A script that gets stuck returns a short trace after 3000
    // steps.
    std::vector<int16_t> seen;
    for (int i = 0; i < 3000; ++i) {
      const int16_t state = Requested();
      if (seen.empty() || seen.back() != state) seen.push_back(state);
      if (state >= StageType34Task1::kResultState) break;
      TakeMessages();
      S().banner.state.current = StageBanner::kIdle;
      SlotGone(StageType34Task1::kSlot7, true);
      SlotGone(StageType34Task1::kSlot8, true);
      QuietCooldowns();
      Step1();
    }
    return seen;
  }
};

TEST_F(Type34ScriptTest, State0BringsKinds11And10OnAndSendsThePartyIn) {
  InState(0);
  Step1();
  const auto spawns = Spawns();
  ASSERT_EQ(spawns.size(), 2u);
  EXPECT_EQ((std::tuple{spawns[0].kind, spawns[0].slot, spawns[0].x, spawns[0].z, spawns[0].level}),
            (std::tuple{11u, 8u, Fixed16(1408), 0, uint8_t(10)}));
  EXPECT_EQ((std::tuple{spawns[1].kind, spawns[1].slot, spawns[1].x}),
            (std::tuple{10u, 7u, Fixed16(1408)}));
  // Command 6 places the three party slots by the window's centre and sets them moving right.
  EXPECT_EQ(As({0, 1, 2}), (std::vector<int32_t>{6, 6, 6}));
  EXPECT_EQ(Requested(), 1);
}

TEST_F(Type34ScriptTest, State1KeepsTheTargetAheadOfSlot0UntilIt1136ThenJumpsTo1408) {
  InState(1);
  Window().targetCentre = Fixed16(500);
  Step1();  // slot 0 empty: the target keeps its value and the state waits
  EXPECT_EQ((std::tuple{Window().targetCentre.get(), Requested()}),
            (std::tuple{Fixed16(500), int16_t(1)}));
  const GuestAddr f = At(0, Fixed16(700));
  // The target runs 96.0 ahead of the fighter. At 1039 it is 1135.0, one short of the limit; at
  // 1040 it reaches 1136.0 and the script jumps it to 1408.0.
  for (int32_t x : {700, 900, 1039}) {
    O(f).body.position[0] = Fixed16(x);
    Step1();
    EXPECT_EQ(Window().targetCentre, Fixed16(x + 96));
    EXPECT_EQ(Requested(), 1);
  }
  O(f).body.position[0] = Fixed16(1040);
  Step1();
  EXPECT_EQ((std::tuple{Window().targetCentre.get(), Requested()}),
            (std::tuple{Fixed16(1408), int16_t(2)}));
  // Slots 7 and 8 get their set-up command 8 only now, after the target has become 1408.0, because
  // that command places them relative to it.
  EXPECT_EQ(As({0, 1, 2, 7, 8}), (std::vector<int32_t>{4, 4, 4, 8, 8}));
}

TEST_F(Type34ScriptTest, TheOpeningWaitsForTheViewThenShowsItsMessagesBannerAndRange) {
  InState(2);
  Window().targetCentre = Fixed16(1408);
  Step1();
  EXPECT_EQ(Requested(), 2);
  // State 2 compares where the view is with where it was sent. The target alone was not enough in
  // the step before.
  Window().currentCentre = Fixed16(1408);
  Step1();
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{1, 2}));
  Step1();  // state 3
  EXPECT_EQ(As({0, 1, 2, 7}), (std::vector<int32_t>{7, 7, 7, 5}));
  EXPECT_EQ(Sounds(), std::vector<int32_t>{1001});
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{3});
  image().Words(kTextListTableA + 8 * 9, {Alloc(4), 1});  // banner 9 has a text
  Step1();                                                // state 4
  // The play range is opened in state 4, from 256.0 to 1128.0.
  EXPECT_EQ((std::tuple{View().scrollLeft.get(), View().scrollRight.get()}),
            (std::tuple{Fixed16(256), Fixed16(1000) + Fixed16(128)}));
  EXPECT_EQ(S().banner.kind, 9);
  EXPECT_EQ(Requested(), 5);
}

TEST_F(Type34ScriptTest, EachVariantTakesItsRouteAndTheOthersStayInState5) {
  // Variants 44 and 49 end in state 28, leaving -1 in the script byte and the event at 1. Variants
  // 46 and 47 end in state 29 with both at 0.
  const struct {
    uint8_t variant;
    std::vector<int16_t> trace;
    int8_t result;
    uint8_t event;
    std::vector<int32_t> sounds;  // the route's, in order (582: the kind-25 entrance)
  } cases[] = {
      {44, {3, 4, 5, 6, 7, 8, 9, 10, 11, 28}, -1, 1, {1001, 543, 445, 1001}},
      {46, {3, 4, 5, 12, 13, 14, 15, 16, 17, 18, 29}, 0, 0, {1001, 580, 582}},
      {47, {3, 4, 5, 19, 20, 21, 22, 23, 24, 29}, 0, 0, {1001, 580, 582, 543, 445}},
      {49, {3, 4, 5, 25, 26, 27, 28}, -1, 1, {1001, 580, 543, 445}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.variant));
    State().nextStageType = c.variant;
    // The byte starts at 0 and the event at 1, so the -1 of one ending and the cleared event of
    // the other are both visible changes.
    State().scriptByte945 = 0;
    State().stageEvent = 1;
    InState(3);
    EXPECT_EQ(SoundsHeardIn([&] { EXPECT_EQ(Trace(), c.trace); }), c.sounds);
    EXPECT_EQ((std::tuple{State().scriptByte945, State().stageEvent}),
              (std::tuple{c.result, c.event}));
  }
  // 45 and 48 lie between the routed variants, 0 and 50 outside them.
  for (uint8_t variant : {45, 48, 0, 50}) {
    SCOPED_TRACE(int(variant));
    State().nextStageType = variant;
    InState(5);
    for (int i = 0; i < 20; ++i) {
      // The banner is made idle before every step, so it cannot be what holds the script in state
      // 5.
      S().banner.state.current = StageBanner::kIdle;
      Step1();
    }
    EXPECT_EQ(Requested(), 5);
  }
}

TEST_F(Type34ScriptTest, Variant44BringsThreeKind19FightersAndWaitsForSlot11ToLand) {
  State().nextStageType = 44;
  InState(6);
  Window().targetCentre = Fixed16(1408);
  Step1();
  EXPECT_EQ((std::tuple{A(7), B(7)}), (std::tuple{2, Fixed16(1408)}));
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{9});
  Step1();  // state 7
  std::vector<std::tuple<uint32_t, uint32_t, int32_t, int32_t, uint8_t>> got;
  for (const auto& s : Spawns()) got.emplace_back(s.kind, s.slot, s.x, s.z, s.level);
  EXPECT_EQ(got, (std::vector<std::tuple<uint32_t, uint32_t, int32_t, int32_t, uint8_t>>{
                     {19, 11, Fixed16(1256), Fixed16(96), 15},
                     {19, 12, Fixed16(1128), 0, 15},
                     {19, 13, Fixed16(1384), Fixed16(192), 15}}));
  // Slot 8 is told to wait for a hit on its gauge (19), and the three new fighters walk to their
  // places (7).
  EXPECT_EQ(As({8, 11, 12, 13}), (std::vector<int32_t>{19, 7, 7, 7}));
  // State 8: slot 11's fighter rising or above its ground holds the state.
  const GuestAddr f = SlotFighter(g(), 11);
  ASSERT_NE(f, 0u);
  // The smallest upward speed is enough to hold the state, and the input word stays 0 while the
  // fighter rises.
  O(f).body.velocity[1] = -1;
  Step1();
  Step1();
  EXPECT_EQ(Requested(), 8);
  EXPECT_EQ(g().u32(Fighter::InputWord2Address(g(), f)), 0u);
  O(f).body.velocity[1] = 0;
  // Negative y is up, so -10.0 is 5.0 above the ground level of -5.0 held in familyWord. No longer
  // rising but still in the air, the fighter is given input 0x200.
  O(f).body.position[1] = Fixed16(-10);
  O(f).body.familyWord = uint32_t(Fixed16(-5));
  Step1();
  EXPECT_EQ(Requested(), 8);
  EXPECT_EQ(g().u32(Fighter::InputWord2Address(g(), f)), 0x200u);
  O(f).body.position[1] = Fixed16(-5);
  // The landing place is moved to 1300.0 to show that slot 7 is turned toward slot 11's actual x,
  // while the view's target moves from 1408.0 to 1472.0.
  O(f).body.position[0] = Fixed16(1300);
  Step1();
  EXPECT_EQ(Requested(), 9);
  EXPECT_EQ((std::tuple{A(7), B(7), Window().targetCentre.get()}),
            (std::tuple{2, Fixed16(1300), Fixed16(1408 + 64)}));
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{29});
  // With slot 11 empty, state 8 waits.
  PlaceInSlot(11, 0);
  GoTo(8);
  Step1();
  EXPECT_EQ(Requested(), 8);
}

TEST_F(Type34ScriptTest, States10And16CountOnlyWhileSlot7IsGone) {
  for (int16_t state : {10, 16}) {
    SCOPED_TRACE(state);
    InState(state, 3);
    SlotGone(StageType34Task1::kSlot7, false);
    // Four steps are more than the count of 3, so a countdown that ignored slot 7 would have run
    // out here.
    for (int i = 0; i < 4; ++i) Step1();
    EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{3, state}));
    SlotGone(StageType34Task1::kSlot7, true);
    Step1();
    Step1();
    EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{1, state}));
    Step1();
    EXPECT_EQ(Requested(), state + 1);
  }
}

TEST_F(Type34ScriptTest, TheMusicFadeRunsFromTheCountdownAndAFadeAt0GoesStraightOn) {
  constexpr float kStep = 1.0f / 256;
  HearMusicLevels(kStep);
  InState(14, 3);
  SlotGone(StageType34Task1::kSlot8, true);
  Step1();
  Step1();
  EXPECT_EQ(Requested(), 14);
  Step1();
  // One level is set for each count of 3, 2 and 1, and the step that uses the last one also moves
  // on to state 15 with a new count of 64.
  EXPECT_EQ(music_levels_, MusicLevels(3, 1, kStep));
  EXPECT_EQ((std::tuple{Requested(), N()}), (std::tuple{int16_t(15), 64}));
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{31});
  // At 0 no level is set; slot 8 still there holds the state.
  music_levels_.clear();
  InState(14, 0);
  SlotGone(StageType34Task1::kSlot8, false);
  // A count of 0 skips the fade but not the wait for slot 8, so the two conditions are separate.
  Step1();
  EXPECT_EQ((std::tuple{Requested(), music_levels_.empty()}), (std::tuple{int16_t(14), true}));
  SlotGone(StageType34Task1::kSlot8, true);
  Step1();
  EXPECT_EQ(Requested(), 15);
}

TEST_F(Type34ScriptTest, TheKind25EntranceRampsTheirGlowFusedThenStartsAction3) {
  InState(21);
  const size_t displays = Displays();
  Step1();
  const auto spawns = Spawns();
  ASSERT_EQ(spawns.size(), 2u);
  EXPECT_EQ((std::tuple{spawns[0].kind, spawns[0].slot, spawns[0].x, spawns[0].z, spawns[0].level}),
            (std::tuple{25u, 9u, Fixed16(1504), 0, uint8_t(40)}));
  EXPECT_EQ((std::tuple{spawns[1].slot, spawns[1].z}), (std::tuple{10u, Fixed16(192)}));
  EXPECT_EQ(Sounds(), std::vector<int32_t>{582});
  EXPECT_EQ((std::tuple{Track(), N()}), (std::tuple{3, 64}));
  const GuestAddr a = spawns[0].fighter, b = spawns[1].fighter;
  for (GuestAddr f : {a, b}) {
    EXPECT_EQ(Glow(f), kStart);
    EXPECT_EQ(O(f).body.facing, 1);
    // The spawn value is planted as 12 so that its copy into spritePage at the end of the ramp can
    // be recognised.
    O(f).body.spawnValue = 12;
  }
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{1, 1}));
  std::vector<float> seen;
  bool differs = false;
  while (Requested() == 22 && seen.size() < 100) {
    const int32_t n = N();
    // Working in double and converting once gives the result of a fused multiply-subtract; the
    // plain float expression on the next line rounds the product as well.
    const float fused = float(double(kFull) - double(n) * double(kRampStep));
    differs |= fused != kFull - float(n) * kRampStep;
    Step1();
    seen.push_back(Glow(a));
    EXPECT_EQ(Glow(b), Glow(a));
    // The step that leaves state 22 writes full glow in place of the ramp's value, which for a
    // count of 1 would be 0.9877, so it is left out of this comparison.
    if (Requested() == 22) {
      EXPECT_EQ(Glow(a), fused) << n;
    }
  }
  EXPECT_TRUE(differs);  // the operands tell the fused ramp from the unfused one
  ASSERT_EQ(seen.size(), 64u);
  // The ramp begins at 1 - 64 x 0.0123 = 0.2128 and rises by 0.0123 with each count.
  EXPECT_EQ(seen.front(), float(double(kFull) - 64.0 * double(kRampStep)));
  EXPECT_EQ(seen.back(), kFull);  // the last counted tick ends on full
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{1, 1, 3, 3}));
  for (GuestAddr f : {a, b}) {
    EXPECT_EQ((std::tuple{O(f).body.spritePage.get(), O(f).actor.command}),
              (std::tuple{int16_t(12), uint8_t(2)}));
  }
  EXPECT_EQ(Displays(), displays + 2);
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{37});
}

TEST_F(Type34ScriptTest, TheRampWithSlots9And10EmptyStillCountsAndState17GivesItsCommands) {
  // Slots 9 and 10 hold no fighters here, and the count of 2 still runs out on the second step.
  InState(17, 2);
  Step1();
  EXPECT_EQ(Requested(), 17);
  Step1();
  EXPECT_EQ(Requested(), 18);
  EXPECT_EQ(As({0, 1, 2}), (std::vector<int32_t>{3, 17, 17}));
  // B is 1 for slots 1 and 2, so their command 17 will end in command 3, the one slot 0 is given
  // directly.
  EXPECT_EQ(Bs({1, 2}), (std::vector<int32_t>{1, 1}));
}

}  // namespace
}  // namespace qf::test
