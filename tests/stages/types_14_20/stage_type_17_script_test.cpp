// Stage type 17: the event scripts of events 1 (the enemies and the view's move back), 2 (the view
// following slot 0, the arrivals and the hand-over) and 3 (the closing, the lines of a player of
// character 2, the progress marks and the stage result).
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "core/records/global_startup.h"
#include "rex/ppc/numeric.h"
#include "tests/stages/types_14_20/stage_type_17_fixture.h"

namespace qf::test {
namespace {

// --- Event 1 ------------------------------------------------------------------------------------

TEST_F(Type17Test, Event1SpawnsItsEightEnemiesAndPlacesThem) {
  // WithTask puts a task straight into one state and StepOnly runs a single step of it; Requested
  // then reads the state it asked for. A state entered this way needs its countdown and window
  // values set by hand.
  WithTask<StageType17Task1>(0);
  StepOnly<StageType17Task1>();
  const auto spawns = Spawns();
  ASSERT_EQ(spawns.size(), 8u);
  // k = 0 to 7 stands for slots 8 to 15: the first five are kind 15 at level 18, the last three
  // kind 20 at level 20. All spawn at 0, 0, because command 5, found in their slots below, gives
  // them their places.
  for (size_t k = 0; k < spawns.size(); ++k) {
    const bool first = k < 5;
    EXPECT_EQ(
        (std::tuple{spawns[k].kind, spawns[k].slot, spawns[k].x, spawns[k].z, int(spawns[k].level),
                    int(spawns[k].value)}),
        (std::tuple{first ? 15u : 20u, uint32_t(8 + k), 0, 0, first ? 18 : 20, first ? 1 : 0}))
        << k;
  }
  // Slots 7 and 16 lie just outside the eight and must stay at 0.
  EXPECT_EQ(As({7, 8, 12, 13, 15, 16}), (std::vector<int32_t>{0, 5, 5, 5, 5, 0}));
  // State 1 waits for the fader.
  S().stageFader.idle = 0;
  StepOnly<StageType17Task1>();
  EXPECT_EQ(Requested(), 1);
  S().stageFader.idle = 1;
  StepOnly<StageType17Task1>();
  // Only the first group moves on to command 8; slot 13 keeps command 5. The 160 is the countdown
  // that state 2 then runs through.
  EXPECT_EQ((std::tuple{As({8, 12, 13}), N(), Requested()}),
            (std::tuple{std::vector<int32_t>{8, 8, 5}, 160, int16_t(2)}));
  EXPECT_EQ(StepsIn<StageType17Task1>(2), 160);
  // Slots 8 and 12 now hold command 9, which bursts when B runs out, so unequal counts stagger the
  // enemies: slot 12 with 56 comes 8 calls before slot 8 with 64.
  EXPECT_EQ(Bs({8, 9, 10, 11, 12, 13, 14, 15}),
            (std::vector<int32_t>{64, 40, 48, 72, 56, 1, 64, 24}));
  EXPECT_EQ(As({8, 12, 13, 15}), (std::vector<int32_t>{9, 9, 11, 11}));
}

TEST_F(Type17Test, Event1State3SoundsOnFrames48And66AndMovesTheViewBackOnThe96th) {
  HearSoundEffects();
  WithTask<StageType17Task1>(3);
  Block().tickCountdown = 96;
  Window().targetCentre = Fixed16(1280);
  std::vector<std::pair<int, int32_t>> heard;
  int frame = 0;
  // The bound of 200 ends the loop if the state never leaves; the check for 96 frames then fails
  // instead of the test hanging.
  while (Requested() == 3 && frame < 200) {
    // Played() keeps every sound so far, so the size before the step tells which ones belong to
    // this frame.
    const size_t before = Played().size();
    StepOnly<StageType17Task1>();
    ++frame;
    for (size_t k = before; k < Played().size(); ++k) heard.push_back({frame, Played()[k].id});
  }
  EXPECT_EQ(frame, 96);
  EXPECT_EQ(heard, (std::vector<std::pair<int, int32_t>>{{48, 428}, {66, 427}}));
  EXPECT_EQ((std::tuple{As({0, 1, 2}), int32_t(Window().targetCentre)}),
            (std::tuple{std::vector<int32_t>{5, 5, 5}, Fixed16(704)}));
  // The frame counter stays where state 3 left it.
  StepOnly<StageType17Task1>();
  EXPECT_EQ(TaskAs<StageType17Task1>().frames, 96);
}

TEST_F(Type17Test, Event1EndsWithTheEventClearedAndByte947) {
  WithTask<StageType17Task1>(5);
  const GuestAddr busy = Put(3);
  // Slot 3 is not one of the event's own enemies, yet its fighter being out of idle holds state 5:
  // the wait covers more than slots 8 to 15.
  actions_[busy] = 5;
  StepOnly<StageType17Task1>();
  EXPECT_EQ(Requested(), 5);
  actions_[busy] = stage_fighter::kIdleAction;
  // Set by hand, since the task was not made through its phase; otherwise the 0 expected at the
  // end would prove nothing.
  State().stageEvent = 1;
  StepOnly<StageType17Task1>();
  EXPECT_EQ((std::tuple{As({8, 12}), N()}), (std::tuple{std::vector<int32_t>{9, 9}, 40}));
  EXPECT_EQ(StepsIn<StageType17Task1>(6), 40);
  EXPECT_EQ((std::tuple{int(State().stageEvent), int(State().scriptByte947), Requested()}),
            (std::tuple{0, 255, int16_t(7)}));
}

// --- Event 2 ------------------------------------------------------------------------------------

TEST_F(Type17Test, Event2State2FollowsSlot0UpToB19ThenBringsItsArrivals) {
  WithTask<StageType17Task2>(2);
  Window().targetCentre = Fixed16(1000);
  // The limit of the follow. The view aims 128.0 ahead of slot 0, so it is reached at x = 1384, as
  // 1384 + 128 = 1512.
  Block().parameters[19] = Fixed16(1512);
  StepOnly<StageType17Task2>();  // no slot-0 fighter: the state waits
  EXPECT_EQ((std::tuple{Requested(), int32_t(Window().targetCentre)}),
            (std::tuple{int16_t(2), Fixed16(1000)}));
  // 871 + 128 = 999 lies behind the centre of 1000.0, and the view must not go back.
  const GuestAddr f0 = At(0, Fixed16(871));
  StepOnly<StageType17Task2>();  // more than 128.0 behind: nothing
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(1000));
  // 872 gives exactly 1000, the first x that counts, and 1383 gives 1511, one short of the limit,
  // so the state still stays at 2 and nothing is spawned.
  for (int32_t x : {Fixed16(872), Fixed16(1200), Fixed16(1383)}) {
    O(f0).body.position[0] = x;
    StepOnly<StageType17Task2>();
    EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), Requested()}),
              (std::tuple{x + Fixed16(128), int16_t(2)}));
  }
  EXPECT_TRUE(Spawns().empty());
  // A line still in the window must not hold up the arrivals: the step asks the window to advance
  // and spawns in the same call.
  Busy();
  O(f0).body.position[0] = Fixed16(1384);
  StepOnly<StageType17Task2>();
  EXPECT_EQ(S().messageWindow.advanceRequested, 1);
  const auto spawns = Spawns();
  ASSERT_EQ(spawns.size(), 3u);
  // The arrivals are placed from the limit, out ahead of the view: 1896 = 1512 + 384 for slot 18
  // and 1768 = 1512 + 256 for slots 13 and 14.
  EXPECT_EQ((std::tuple{spawns[0].kind, spawns[0].slot, spawns[0].x, spawns[0].z}),
            (std::tuple{10u, 18u, Fixed16(1896), 0}));
  EXPECT_EQ(
      (std::tuple{int(O(spawns[0].fighter).small.boxLists), int(O(spawns[0].fighter).body.facing)}),
      (std::tuple{255, 1}));
  EXPECT_EQ((std::tuple{spawns[1].slot, spawns[1].x, spawns[1].z, spawns[2].slot, spawns[2].x,
                        spawns[2].z}),
            (std::tuple{13u, Fixed16(1768), 0, 14u, Fixed16(1768), Fixed16(48)}));
  EXPECT_EQ((std::tuple{As({0, 1, 2, 13, 14}), Bs({13, 14}), N(), Requested()}),
            (std::tuple{std::vector<int32_t>{1, 1, 1, 17, 17}, std::vector<int32_t>{16, 20}, 64,
                        int16_t(3)}));
  EXPECT_EQ(StepsIn<StageType17Task2>(3), 64);  // the arrivals' countdown, to the frame
}

TEST_F(Type17Test, Event2State6SpawnsSlot7AndSkipsItsWritesWhenTheSpawnFails) {
  for (bool fails : {false, true}) {
    // Both passes share these lists, so without clearing them the failing pass would still see the
    // spawn and the action of the first.
    spawned_.clear();
    slot_calls_.clear();
    WithTask<StageType17Task2>(6);
    At(18, Fixed16(2000));
    Window().targetCentre = Fixed16(10);
    // The heap fails only around the step: the task and the slot-18 fighter above must still be
    // made, and the next pass needs it working again.
    if (fails) heap().FailAll(true);
    StepOnly<StageType17Task2>();
    heap().FailAll(false);
    // These writes do not depend on the new fighter, so they are expected in both passes: slot 18
    // gets command 3, the centre goes to its x at a speed of 1.0, and the state moves on.
    EXPECT_EQ((std::tuple{A(18), int32_t(Window().targetCentre), int32_t(Window().centreSpeed),
                          Requested()}),
              (std::tuple{3, Fixed16(2000), 0x10000, int16_t(7)}));
    if (fails) {
      EXPECT_TRUE(ActionsStarted().empty());
      continue;
    }
    const auto spawns = Spawns();
    ASSERT_EQ(spawns.size(), 1u);
    // The new fighter stands 32.0 beyond slot 18: 2000 + 32 = 2032.
    EXPECT_EQ((std::tuple{spawns[0].kind, spawns[0].slot, spawns[0].x, int(spawns[0].level),
                          int(O(spawns[0].fighter).small.boxLists)}),
              (std::tuple{24u, 7u, Fixed16(2032), 30, 255}));
    EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{0});
  }
}

TEST_F(Type17Test, Event2State9CountsOnlyWhileSlot18ReportsDone) {
  WithTask<StageType17Task2>(9);
  Block().tickCountdown = 64;
  Block().parameters[19] = Fixed16(3000);
  auto& results = TaskAs<StageType17Task2>().results;
  for (int k = 0; k < 10; ++k) {
    // The test writes slot 18's answer itself: 22 is the command still running, 1 its end. Ten
    // steps with 22 leave all 64 counts in place.
    results[StageType17Task2::kSlot18] = 22;
    StepOnly<StageType17Task2>();
  }
  EXPECT_EQ(N(), 64);
  int runs = 0;
  while (Requested() == 9 && runs < 100) {
    results[StageType17Task2::kSlot18] = 1;
    StepOnly<StageType17Task2>();
    ++runs;
  }
  // Exactly 64 steps with the answer 1 use up the countdown, and the view ends on the limit kept
  // in parameters[19].
  EXPECT_EQ((std::tuple{runs, int32_t(Window().targetCentre)}), (std::tuple{64, Fixed16(3000)}));
}

TEST_F(Type17Test, Event2EndsWithTheViewsRangeAndSlot7BackInTheWindow) {
  WithTask<StageType17Task2>(11);
  View().edgeLeft = Fixed16(1000);
  View().edgeRight = Fixed16(1600);
  const GuestAddr f7 = Put(7);
  O(f7).actor.areaFlags = 9;
  // A busy window holds state 11, and taking the messages below frees it.
  Busy();
  StepOnly<StageType17Task2>();
  EXPECT_EQ(Requested(), 11);
  TakeMessages();
  State().stageEvent = 2;
  const size_t displays = Displays();
  StepOnly<StageType17Task2>();
  // The scroll range becomes the view's edges widened by 512.0 on each side: 1000 - 512 = 488 and
  // 1600 + 512 = 2112.
  EXPECT_EQ((std::tuple{int(State().stageEvent), int32_t(View().scrollLeft),
                        int32_t(View().scrollRight), Requested()}),
            (std::tuple{0, Fixed16(488), Fixed16(2112), int16_t(12)}));
  EXPECT_EQ((std::tuple{int(O(f7).actor.areaFlags), int(O(f7).actor.secondRange), Displays()}),
            (std::tuple{0, 1, displays + 1}));
}

// --- Event 3 ------------------------------------------------------------------------------------

TEST_F(Type17Test, Event3WithoutAPlayerOfCharacter2GoesStraightToTheLastCountdown) {
  // Gives kinds 7 and 24 their own codes, so that Marked can tell one mark from the other.
  ProgressCounts({7, 24});
  WithTask<StageType17Task3>(2);
  State().slotEntries[1] = 0;
  // 23 is the hand-over command still running in slot 7; the state leaves only when the answer
  // becomes 1.
  TaskAs<StageType17Task3>().results[StageType17Task3::kSlot7] = 23;
  StepOnly<StageType17Task3>();
  EXPECT_EQ(Requested(), 2);
  TaskAs<StageType17Task3>().results[StageType17Task3::kSlot7] = 1;
  StepOnly<StageType17Task3>();
  // With a choice other than 2 the request jumps from state 2 to 7, past the lines and the mark of
  // kind 7 made in states 3 to 6.
  EXPECT_EQ((std::tuple{As({1, 2}), N(), Requested(), Track()}),
            (std::tuple{std::vector<int32_t>{15, 15}, 48, int16_t(7), 12}));
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(StepsIn<StageType17Task3>(7), 48);
  // Only kind 24 is marked at the end, and words[3] gains no bits on this path.
  EXPECT_EQ((std::tuple{Marked(7), Marked(24), uint32_t(State().words[3]),
                        int(uint8_t(State().scriptByte945))}),
            (std::tuple{false, true, 0u, 255}));
}

TEST_F(Type17Test, Event3WithAPlayerOfCharacter2SpeaksMarksAndSetsBothBits) {
  ProgressCounts({7, 24});
  WithTask<StageType17Task3>(2);
  State().slotEntries[1] = 2;
  // A bit already set shows that the result is merged and not overwritten: 0x100 with 0x02 and
  // 0x04 added gives 0x106.
  State().words[3] = 0x100;
  TaskAs<StageType17Task3>().results[StageType17Task3::kSlot7] = 1;
  StepOnly<StageType17Task3>();
  EXPECT_EQ((std::tuple{TakeMessages(), Requested()}),
            (std::tuple{std::vector<uint32_t>{19}, int16_t(3)}));
  StepOnly<StageType17Task3>();
  EXPECT_EQ(A(2), 25);  // role 2's principal slot
  TaskAs<StageType17Task3>().results[StageType17Task3::kRole2] = 25;
  StepOnly<StageType17Task3>();
  EXPECT_EQ(Requested(), 4);
  TaskAs<StageType17Task3>().results[StageType17Task3::kRole2] = 1;
  StepOnly<StageType17Task3>();
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{20});
  StepOnly<StageType17Task3>();
  // Command 27 puts slot 7 in the place of role 2's fighter, so the two slots get their commands
  // in the same step.
  EXPECT_EQ((std::tuple{As({2, 7}), N()}), (std::tuple{std::vector<int32_t>{26, 27}, 128}));
  EXPECT_EQ(StepsIn<StageType17Task3>(6), 128);
  // This path ends with the same countdown of 48 that the short path starts at once.
  EXPECT_EQ((std::tuple{TakeMessages(), Marked(7), uint32_t(State().words[3]), N()}),
            (std::tuple{std::vector<uint32_t>{21}, true, 0x106u, 48}));
}

TEST_F(Type17Test, Event3State7CountsOnlyWhileTheWindowIsIdle) {
  WithTask<StageType17Task3>(7);
  Block().tickCountdown = 3;
  Busy();
  for (int k = 0; k < 5; ++k) StepOnly<StageType17Task3>();
  EXPECT_EQ(N(), 3);
  TakeMessages();
  EXPECT_EQ(StepsIn<StageType17Task3>(7), 3);
  EXPECT_EQ(int(uint8_t(State().scriptByte945)), 255);
}

TEST_F(Type17Test, Event3State0WaitsForTheFadeThenTakesSlot7sXOrKeepsTheTarget) {
  HearMusicLevels(1.0f / 128);
  for (bool present : {true, false}) {
    WithTask<StageType17Task3>(0);
    if (present) At(7, Fixed16(2400), Fixed16(96));
    if (!present) PlaceInSlot(7, 0);
    Window().targetCentre = Fixed16(5);
    Window().targetHalfWidth = Fixed16(9);
    // With 2 the first step only fades and the second leaves the state; with 0 the first step
    // leaves at once.
    Block().tickCountdown = present ? 2 : 0;
    if (present) {
      StepOnly<StageType17Task3>();
      EXPECT_EQ(Requested(), 0);
    }
    StepOnly<StageType17Task3>();
    // Without a slot-7 fighter the centre keeps its 5.0, but everything else is written just the
    // same, down to the zero half width and the far right scroll limit.
    EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), int32_t(Window().targetHalfWidth),
                          As({0, 1, 2}), N(), int32_t(View().scrollRight), Requested()}),
              (std::tuple{present ? Fixed16(2400) : Fixed16(5), 0, std::vector<int32_t>{7, 7, 7}, 8,
                          0x70000000, int16_t(1)}));
  }
  // Only the first case adds levels, 2/128 and then 1/128; the case that starts at 0 adds none.
  EXPECT_EQ(music_levels_, MusicLevels(2, 1, 1.0f / 128));
}

// --- The countdowns, each to the frame ----------------------------------------------------------

// Event 2's music fade after its state 0 and event 3's after its construction (112 each, one
// level a frame from 112 down to 1), then event 3's countdown of 8 once no slot is busy.
TEST_F(Type17Test, TheFadesAndEvent3sShortCountdownRunTheirExactFrames) {
  HearMusicLevels(1.0f / 128);
  WithTask<StageType17Task2>(0);
  StepOnly<StageType17Task2>();
  EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{112, int16_t(1)}));
  EXPECT_EQ(StepsIn<StageType17Task2>(1), 112);
  EXPECT_EQ(music_levels_, MusicLevels(112, 1, 1.0f / 128));

  // Dropped so that the second comparison sees only event 3's 112 levels and not both fades in a
  // row.
  music_levels_.clear();
  WithTask<StageType17Task3>(0);
  At(7, Fixed16(2400), Fixed16(96));
  // The count is there before any step, so event 3 fades in state 0, while event 2 loads its count
  // in state 0 and fades in state 1.
  EXPECT_EQ(N(), 112);
  EXPECT_EQ(StepsIn<StageType17Task3>(0), 112);
  EXPECT_EQ(music_levels_, MusicLevels(112, 1, 1.0f / 128));
  EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{8, int16_t(1)}));
  EXPECT_EQ(StepsIn<StageType17Task3>(1), 8);
}

}  // namespace
}  // namespace qf::test
