// Stage type 20's event scripts: event 1's spawns, waits and lines, and the endings' fade, walks,
// spawn for the first principal slot and progress marks.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "core/records/global_startup.h"
#include "rex/ppc/numeric.h"
#include "tests/stages/types_14_20/stage_type_20_fixture.h"

namespace qf::test {
namespace {

using T1 = StageType20Task1;
using T2 = StageType20Task2;

// State 0 does all of this in one step, so the spawns, the display, the commands and the move to
// state 1 are checked after a single StepOnly.
TEST_F(Type20Test, Event1SpawnsTheDuellistsWithTheirFloorsAndPlacesEveryone) {
  WithTask<T1>(0);
  StepOnly<T1>();
  const auto spawns = Spawns();
  ASSERT_EQ(spawns.size(), 3u);
  std::vector<std::tuple<uint32_t, uint32_t, int32_t, uint8_t>> got;
  for (const auto& s : spawns) got.emplace_back(s.kind, s.slot, s.x, s.level);
  EXPECT_EQ(
      got,
      (std::vector<std::tuple<uint32_t, uint32_t, int32_t, uint8_t>>{
          {27, 7, Fixed16(1536), 40}, {10, 8, Fixed16(1536), 40}, {28, 9, Fixed16(1536), 30}}));
  EXPECT_EQ(O(spawns[0].fighter).actor.gaugeFloorOn, 1);
  EXPECT_EQ(Displays(), 1u);  // the kind-28 fighter's
  // Command 6 places a fighter from the stage's place table. The three new fighters get it along
  // with slots 2, 1 and 0.
  EXPECT_EQ(As({9, 7, 8, 2, 1, 0}), (std::vector<int32_t>(6, 6)));
  EXPECT_EQ(Requested(), 1);
}

// The countdown of 2 needs two steps with slot 7's result at 1. The step with result 3 leaves it
// at 2, the next gives 1 and stays in state 3, and the last runs out and asks for state 4.
TEST_F(Type20Test, Event1CountsOnlyWhileSlot7IsDoneAndPicksItsLineByBit3) {
  for (bool alternate : {false, true}) {
    WithTask<T1>(3);
    State().words[4] = alternate ? 8u : 0u;
    Block().tickCountdown = 2;
    TaskAs<T1>().results[T1::kSlot7] = 3;  // slot 7 still busy: no count
    StepOnly<T1>();
    EXPECT_EQ(N(), 2);
    TaskAs<T1>().results[T1::kSlot7] = 1;
    StepOnly<T1>();
    EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{1, int16_t(3)}));
    StepOnly<T1>();
    EXPECT_EQ(Requested(), 4);
    EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{alternate ? 3u : 2u, 4u}));
  }
}

// State 9 is where this task's finished test holds, so this step is the last one that changes
// anything. It has to clear the event number as well as the fighter's area flags.
TEST_F(Type20Test, Event1EndsByHandingBothDuellistsBackToPlay) {
  WithTask<T1>(8);
  State().stageEvent = 1;
  const GuestAddr a = Put(7);
  O(a).actor.areaFlags = 3;
  Block().tickCountdown = 1;
  StepOnly<T1>();
  EXPECT_EQ((std::tuple{int(State().stageEvent), int(O(a).actor.secondRange),
                        int(O(a).actor.areaFlags), Displays(), Requested()}),
            (std::tuple{0, 1, 0, size_t(1), int16_t(9)}));  // slot 8 empty: passed over
}

// The fade count and the wait for the fighters are separate conditions. After 112 steps the music
// is done but state 0 holds, because slot 8 is still in an action; the first step after that
// action ends sets up the walks.
TEST_F(Type20Test, TheEndingFadesFor112TicksThenSetsUpTheWalks) {
  HearMusicLevels(kType20FadeStep);
  WithTask<T2>(0);
  State().stageEvent = 2;
  At(7, Fixed16(800));
  const GuestAddr b = At(8, Fixed16(900));
  actions_[b] = 30;  // slot 8 busy: the walks wait
  for (int i = 0; i < 112; ++i) StepOnly<T2>();
  EXPECT_EQ(music_levels_, MusicLevels(112, 1, kType20FadeStep));
  EXPECT_EQ(Requested(), 0);
  actions_.erase(b);
  StepOnly<T2>();
  EXPECT_EQ(Requested(), 1);
  // The window centres 24 left of the fighter that the event number picks: 800 - 24 = 776 for slot
  // 7 under event 2. The negative B values are walk codes, offsets from that fighter rather than
  // plain parameters.
  EXPECT_EQ((std::tuple{Track(), int32_t(Window().targetCentre), A(7), A(8), B(7), B(8)}),
            (std::tuple{4, Fixed16(776), 10, 10, -1, -2}));
  EXPECT_EQ(As({14, 9, 2, 1, 0}), (std::vector<int32_t>(5, 9)));
  EXPECT_EQ((std::tuple{int32_t(View().scrollLeft), int32_t(View().scrollRight)}),
            (std::tuple{Fixed16(1), 0x70000000}));
  // Event 3: the other way round around fighter 8.
  WithTask<T2>(0);
  State().stageEvent = 3;
  // A zero countdown skips the fade, so one step reaches the walks. Both fighters still stand
  // where the first half put them, and slot 8 gives 900 - 24 = 876.
  Block().tickCountdown = 0;
  StepOnly<T2>();
  EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), B(7), B(8)}),
            (std::tuple{Fixed16(876), -2, -1}));
}

TEST_F(Type20Test, AnEmptyFirstPrincipalSlotGetsAKind1FighterAndTheLineComesEitherWay) {
  HearSoundEffects();
  View().edgeLeft = Fixed16(300);
  // The occupied pass runs first, so the spawn from the empty pass is still recorded for the
  // checks after the loop.
  for (bool occupied : {true, false}) {
    spawned_.clear();
    PlaceInSlot(1, occupied ? NewFighter() : 0);
    WithTask<T2>(2);
    StepOnly<T2>();
    EXPECT_EQ(Requested(), 3);
    EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{7}));
    EXPECT_EQ(Kinds().size(), occupied ? 0u : 1u);
  }
  const auto spawns = Spawns();
  // The newcomer starts 128 outside the view's left edge: 300 - 128 = 172.
  EXPECT_EQ((std::tuple{spawns[0].kind, spawns[0].slot, spawns[0].x, spawns[0].z}),
            (std::tuple{1u, 1u, Fixed16(172), Fixed16(96)}));
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{1007}));
}

TEST_F(Type20Test, TheEndingsPartAtState4AndEndWithTheMarks) {
  for (auto [event, next, line] : {std::tuple{2, 5, 12u}, std::tuple{3, 8, 13u}}) {
    WithTask<T2>(4);
    State().stageEvent = uint8_t(event);
    Block().tickCountdown = 1;
    StepOnly<T2>();
    EXPECT_EQ(Requested(), next);
    EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{11, line}));
  }
  // Event 3 sends fighter 8 off once its press has started an action.
  WithTask<T2>(8);
  const GuestAddr a = Put(7), b = Put(8);
  StepOnly<T2>();
  EXPECT_EQ((std::tuple{int(O(a).small.boxLists), int(O(b).small.boxLists), A(8)}),
            (std::tuple{247, 247, 12}));
  // The end: kinds 27 to 29 marked, the stage result written.
  State().difficulty = 1;
  // The progress codes are 16-bit entries indexed by kind. Each is planted as its own kind number,
  // so a mark can be traced back to the kind that set it.
  for (uint16_t kind : {27, 28, 29}) image().U16(kKindProgressCodes + 2 * kind, kind);
  WithTask<T2>(13);
  Block().tickCountdown = 1;
  StepOnly<T2>();
  EXPECT_TRUE(Marked(27) && Marked(28) && Marked(29));
  EXPECT_EQ((std::tuple{int(State().scriptByte945), Requested()}), (std::tuple{-1, int16_t(14)}));
}

}  // namespace
}  // namespace qf::test
