// Stage type 25's event scripts: event 1's spawns and end, event 2's entry sound, the turn on line
// 10, the hand-over and its countdown, and event 3's two branches, sound 1032 and the mark.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "core/records/global_startup.h"
#include "core/sound/sound_globals.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "tests/stages/types_21_33/stage_type_25_fixture.h"

namespace qf::test {
namespace {

using T1 = StageType25Task1;
using T2 = StageType25Task2;
using T3 = StageType25Task3;

// Runs single states of the three event tasks. WithTask puts a task in a chosen state, StepOnly
// runs its script once, and Requested tells which state the script asks for; an unchanged number
// means it is waiting. The tests write slot results, countdowns and the shown line by hand before
// a step, then read the commands given to the slots, the sounds and the new countdown. The boss
// and its controller come from the fixture, and the controller's state picks the branch in event
// 3.
class Type25ScriptTest : public Type25Test {
 protected:
  Type25ScriptTest() { HearSoundEffects(); }
  // Changes only which line is shown; whether the window is busy is set apart from it, by Busy.
  void ShowLine(uint32_t id) { S().messageWindow.currentId = id; }
  std::tuple<int16_t, std::vector<int32_t>, std::vector<int32_t>> Branch(int16_t state);
};

TEST_F(Type25ScriptTest, Event1SpawnsThreeAndEndsOnlyWhenSlot10IsGone) {
  WithTask<T1>(0);
  StepOnly<T1>();
  const auto spawns = Spawns();
  ASSERT_EQ(spawns.size(), 3u);
  EXPECT_EQ((std::tuple{spawns[0].slot, spawns[1].slot, spawns[2].slot, spawns[2].level}),
            (std::tuple{8u, 9u, 10u, uint8_t(30)}));
  EXPECT_EQ(Displays(), 2u);  // slots 8 and 9 only
  EXPECT_EQ(As({2, 1, 0, 10, 9, 8}), (std::vector<int32_t>(6, 5)));
  WithTask<T1>(2);
  StepOnly<T1>();
  // All three get command 7 with staggered delays in B: slot 10's 0 takes the branch without a
  // delay, while slots 8 and 9 count down from 16 and 24.
  EXPECT_EQ((std::tuple{As({10, 9, 8}), Bs({10, 9, 8})}),
            (std::tuple{std::vector<int32_t>(3, 7), std::vector<int32_t>{0, 24, 16}}));
  WithTask<T1>(3);
  State().stageEvent = 1;
  TaskAs<T1>().results[T1::kSlot10] = 1;
  StepOnly<T1>();
  EXPECT_EQ(Requested(), 3);
  // -1 is the answer of an empty slot. A fighter that answers 1 is done with its command but still
  // there, which does not end the event.
  TaskAs<T1>().results[T1::kSlot10] = -1;
  StepOnly<T1>();
  EXPECT_EQ((std::tuple{Requested(), int(State().stageEvent)}), (std::tuple{int16_t(4), 0}));
}

TEST_F(Type25ScriptTest, Event2Plays1030OnceWhenItsEntryCountdownRunsOut) {
  WithTask<T2>(2);
  TaskAs<T2>().entryCountdown = 3;
  Block().tickCountdown = 100;  // holds the state
  // Six steps go well past the countdown of 3, so a second playing would show up in the list.
  for (int i = 0; i < 6; ++i) StepOnly<T2>();
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{1030}));
  // The counter, then slot 7 done: the lines of roles 1 and 2.
  Block().tickCountdown = 0;
  TaskAs<T2>().results[T2::kSlot7] = 1;
  StepOnly<T2>();
  EXPECT_EQ((std::tuple{Requested(), A(1), A(2)}), (std::tuple{int16_t(3), 12, 12}));
}

TEST_F(Type25ScriptTest, TheBossTurnsOnLine10AndTheFiveLeaveOnceAnotherLineShows) {
  WithTask<T2>(3);
  ShowLine(9);
  StepOnly<T2>();
  EXPECT_EQ(Requested(), 3);
  ShowLine(10);
  StepOnly<T2>();
  EXPECT_EQ((std::tuple{Requested(), A(7), B(7)}), (std::tuple{int16_t(4), 2, Fixed16(1000)}));
  Busy();
  StepOnly<T2>();  // busy on line 10: waits
  EXPECT_EQ(Requested(), 4);
  ShowLine(11);  // still busy, another line: goes on
  StepOnly<T2>();
  // B is the delay before each exit walk: slot 12 leaves at once and slot 8 last, after 32.
  EXPECT_EQ((std::tuple{Requested(), Bs({8, 9, 10, 11, 12}), As({8, 12}), Sounds()}),
            (std::tuple{int16_t(5), std::vector<int32_t>{32, 16, 8, 24, 0},
                        std::vector<int32_t>{15, 15}, std::vector<int32_t>{1031}}));
}

TEST_F(Type25ScriptTest, TheHandOverWaitsForTheBossAndLeavesTheCounterAt512) {
  WithTask<T2>(5);
  State().stageEvent = 2;
  // Marks slot 8 as gone, with the answer an empty slot gives.
  TaskAs<T2>().results[T2::kSlot8] = -1;
  StepOnly<T2>();
  StepOnly<T2>();  // no boss: waits, 761 only once
  EXPECT_EQ((std::tuple{Requested(), Sounds()}),
            (std::tuple{int16_t(5), std::vector<int32_t>{761}}));
  const GuestAddr boss = Boss(0);
  // Planted non-zero so that the clearing at the hand-over can be seen.
  O(boss).actor.areaFlags = 2;
  StepOnly<T2>();
  EXPECT_EQ((std::tuple{Requested(), N(), int(State().stageEvent), int(O(boss).actor.secondRange),
                        int(O(boss).actor.areaFlags), Displays()}),
            (std::tuple{int16_t(6), 512, 0, 1, 0, size_t(1)}));
  EXPECT_EQ(Sounds().size(), 1u);
}

// Event 3's state 2 with the boss's controller in `state`: the state requested and the commands
// of slots 10 to 12, after a first call without the boss (which waits).
std::tuple<int16_t, std::vector<int32_t>, std::vector<int32_t>> Type25ScriptTest::Branch(
    int16_t state) {
  WithTask<T3>(2);
  // Slot 7 is still empty in this call, so the state must hold. The sounds returned at the end
  // cover both calls, so the expected pair also shows that the waiting call added none.
  StepOnly<T3>();
  EXPECT_EQ(Requested(), 2);
  Boss(state);
  StepOnly<T3>();
  return {Requested(), As({10, 11, 12}), Sounds()};
}

TEST_F(Type25ScriptTest, Event3WithTheBossWornDownGoesToTheLinesWith1030And990) {
  // Controller state 2 sends slots 10 to 12 to the right formation with command 11. State 3, in
  // the next test, gives them command 13 and skips ahead to state 6.
  EXPECT_EQ(Branch(2),
            (std::tuple{int16_t(3), std::vector<int32_t>(3, 11), std::vector<int32_t>{1030, 990}}));
  EXPECT_EQ(N(), 32);
}

TEST_F(Type25ScriptTest, Event3WithTheBossBeatenKeepsTheThreeWith1030And990) {
  EXPECT_EQ(Branch(3),
            (std::tuple{int16_t(6), std::vector<int32_t>(3, 13), std::vector<int32_t>{1030, 990}}));
}

TEST_F(Type25ScriptTest, Event3Plays1032OnItsThirtiethCallFrom144AndMarksKind54) {
  WithTask<T3>(7);
  Block().tickCountdown = 144;
  int calls = 0;
  while (Sounds().empty() && calls < 200) {
    StepOnly<T3>();
    ++calls;
  }
  EXPECT_EQ((std::tuple{calls, Sounds()}), (std::tuple{30, std::vector<int32_t>{1032}}));
  // The sound leaves the countdown alone: with 30 calls used, state 7 lasts another 114.
  EXPECT_EQ(StepsIn<T3>(7), 144 - 30);
  EXPECT_EQ((std::tuple{Requested(), N(), A(0), A(1), B(0)}),
            (std::tuple{int16_t(8), 96, 15, 17, 8}));
  State().difficulty = 1;
  // Codes are two bytes each, so this is the entry of kind 54. It has to be planted before state 9
  // runs.
  image().U16(kKindProgressCodes + 2 * 54, 54);
  WithTask<T3>(9);
  StepOnly<T3>();
  EXPECT_TRUE(Marked(54));
  EXPECT_EQ((std::tuple{int(State().scriptByte945), Requested()}), (std::tuple{-1, int16_t(10)}));
}

TEST_F(Type25ScriptTest, Event3WaitsForTheBossToFallThenRaisesTheMusic) {
  HearMusicLevels(kType25FadeStep);
  WithTask<T3>(0);
  Block().tickCountdown = 0;
  const GuestAddr boss = Boss(3);
  g().set_u32(kCurrentMusicTrack, uint32_t(-1));
  StepOnly<T3>();
  EXPECT_EQ(Requested(), 0);  // the boss still stands
  EXPECT_EQ(g().s32(kCurrentMusicTrack), 8) << "the closing's track comes first";
  // 101 is the action the boss's controller starts when the boss falls; until the boss shows it,
  // state 0 waits.
  actions_[boss] = 101;
  StepOnly<T3>();
  EXPECT_EQ((std::tuple{Requested(), int32_t(Window().targetCentre), N()}),
            (std::tuple{int16_t(1), Fixed16(728), 0}));
  // Drops the levels heard during state 0, so the comparison holds only what the two steps in
  // state 1 produce.
  music_levels_.clear();
  GoTo(1);
  StepOnly<T3>();
  StepOnly<T3>();
  EXPECT_EQ(music_levels_, MusicLevels(1, 2, kType25FadeStep));
}

}  // namespace
}  // namespace qf::test
