// Stage type 15: the three event scripts (the opening with its companions, the passage with the
// passing fighters and the music fades, the closing with the arrivals of slots 7 and 8).
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "core/sound/sound_globals.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "tests/stages/types_14_20/stage_type_15_fixture.h"

namespace qf::test {
namespace {

// Steps the three event tasks of stage type 15 one state at a time and checks what each state
// leaves behind. A test puts a task in a chosen state, plants the countdown, slots, window or
// answers that state reads, steps it, then reads back slot commands, spawns, messages, sounds and
// music levels. StepOnly leaves planted result words alone, while Step also runs the slot
// commands, which write those words. StepsIn gives the number of steps a state lasts. The step of
// 1/128 serves the music expectations, except in the fade-out that has its own.
constexpr float kStep = 1.0f / 128;

// --- Event 1 ------------------------------------------------------------------------------------

TEST_F(Type15Test, Event1PlacesThenBringsTheCompanionsOnceTheFaderIsActive) {
  WithTask<StageType15Task1>(0);
  EXPECT_EQ(N(), 16);
  EXPECT_EQ(StepsIn<StageType15Task1>(0), 16);  // the countdown to exactly 0
  EXPECT_EQ(As({0, 1, 2}), (std::vector<int32_t>{3, 3, 3}));
  // State 1 waits on the fader without limit.
  S().stageFader.idle = 0;
  GoTo(1);
  // Fifty steps are more than the 16 of the state before and the 48 of the next, so a hidden
  // countdown would show here as an early spawn.
  for (int i = 0; i < 50; ++i) StepOnly<StageType15Task1>();
  EXPECT_TRUE(spawned_.empty());
  EXPECT_EQ(Requested(), 1);
  HearSoundEffects();
  S().stageFader.idle = 1;
  StepOnly<StageType15Task1>();
  const auto spawns = Spawns();
  ASSERT_EQ(spawns.size(), 3u);
  // The companions share x 0 and stand 96.0 apart in depth: slot 9 at z 0, slot 10 at 96.0, slot
  // 11 at 192.0.
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ((std::tuple{spawns[k].kind, spawns[k].slot, spawns[k].x, spawns[k].z,
                          int(spawns[k].level)}),
              (std::tuple{44u, uint32_t(9 + k), 0, Fixed16(96) * int32_t(k), 10}));
  }
  EXPECT_EQ(As({0, 1, 2, 9, 10, 11}), (std::vector<int32_t>{9, 9, 9, 3, 3, 3}));
  // The 48 is the countdown of the next state, set in the same step as the spawns and the sound.
  EXPECT_EQ((std::tuple{N(), Sounds()}), (std::tuple{48, std::vector<int32_t>{1001}}));
}

TEST_F(Type15Test, Event1CountsOnlyWhileAllStandIdleAndEndsAfterSlot9Is32FramesDone) {
  HearSoundEffects();
  WithTask<StageType15Task1>(2);
  Block().tickCountdown = 3;
  const GuestAddr busy = Put(0, 0);
  // A fighter in action 22 is not idle, so the countdown must stay at 3 through both steps.
  actions_[busy] = 22;
  StepOnly<StageType15Task1>();
  StepOnly<StageType15Task1>();
  EXPECT_EQ(N(), 3);
  // Emptying the slot is enough to let the count go on: an empty slot counts as idle, and the
  // three frames left then take exactly three steps.
  PlaceInSlot(0, 0);
  EXPECT_EQ(StepsIn<StageType15Task1>(2), 3);
  EXPECT_EQ(As({9, 10, 11}), (std::vector<int32_t>{9, 9, 9}));
  EXPECT_EQ((std::tuple{N(), Sounds()}), (std::tuple{32, std::vector<int32_t>{1002}}));
  // State 3: slot 9's command 1, then 32 frames.
  GoTo(3);
  State().stageEvent = 1;
  // Only the answer 1 means that slot 9's command is done. With 2 the countdown keeps its full 32,
  // so the frames are counted from the moment of the answer and not from the state's start.
  TaskAs<StageType15Task1>().results[StageType15Task1::kSlot9] = 2;
  StepOnly<StageType15Task1>();
  EXPECT_EQ(N(), 32);
  TaskAs<StageType15Task1>().results[StageType15Task1::kSlot9] = 1;
  EXPECT_EQ(StepsIn<StageType15Task1>(3), 32);
  // Clearing the event number is what ends the event for the stage; state 4 is the one the task
  // counts as finished.
  EXPECT_EQ((std::tuple{int(State().stageEvent), Requested()}), (std::tuple{0, int16_t(4)}));
  StepOnly<StageType15Task1>();  // state 4 rests
  EXPECT_EQ(T().step.current, 4);
}

// --- Event 2 ------------------------------------------------------------------------------------

TEST_F(Type15Test, Event2FormsTheLineAndSendsInThePassingFighters) {
  WithTask<StageType15Task2>(0);
  StepOnly<StageType15Task2>();
  // All eight slots get command 8 in one step and differ only in its second word, so a mix-up of
  // slots shows here and not in the commands.
  EXPECT_EQ(Bs({0, 1, 2, 7, 9, 10, 11, 12}), (std::vector<int32_t>{0, 8, 8, 1, 16, 20, 24, 24}));
  EXPECT_EQ(As({0, 1, 2, 7, 9, 10, 11, 12}), (std::vector<int32_t>(8, 8)));
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{9});
  // State 1: the window idle and slot 7's command done.
  HearSoundEffects();
  // The two conditions are broken one at a time. First the answer is 1 with the window busy, then
  // the window is idle with the answer 8; neither may spawn anything. The spawns come only once
  // both hold.
  Busy();
  TaskAs<StageType15Task2>().results[StageType15Task2::kSlot7] = 1;
  StepOnly<StageType15Task2>();
  StepOnly<StageType15Task2>();
  EXPECT_TRUE(spawned_.empty());
  TakeMessages();
  TaskAs<StageType15Task2>().results[StageType15Task2::kSlot7] = 8;
  StepOnly<StageType15Task2>();
  EXPECT_TRUE(spawned_.empty());
  TaskAs<StageType15Task2>().results[StageType15Task2::kSlot7] = 1;
  StepOnly<StageType15Task2>();
  struct Row {
    uint32_t kind, slot;
    int32_t x, z;
  };
  // Slot 13 is passed over, and kind 41 comes twice, in slots 16 and 19. The rows keep the order
  // of spawning, as the comparison goes by index.
  const std::vector<Row> rows{{39, 14, Fixed16(1192), 0},
                              {40, 15, Fixed16(1128), Fixed16(96)},
                              {41, 16, Fixed16(1192), Fixed16(192)},
                              {42, 17, Fixed16(1256), Fixed16(192)},
                              {43, 18, Fixed16(1256), Fixed16(96)},
                              {41, 19, Fixed16(1256), 0}};
  const auto spawns = Spawns();
  ASSERT_EQ(spawns.size(), rows.size());
  for (size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ((std::tuple{spawns[k].kind, spawns[k].slot, spawns[k].x, spawns[k].z,
                          int(spawns[k].level)}),
              (std::tuple{rows[k].kind, rows[k].slot, rows[k].x, rows[k].z, 3}))
        << k;
    // Each goes under the stage's own controller.
    const GuestAddr c = HandleGet(g(), rex::AddrOf(spawns[k].fighter, &GameObject::controlLink));
    // The first word of a controller is its table, which tells the stage's own kind 49 from the
    // others. That controller later marks a passing fighter finished once it is far enough to the
    // left.
    ASSERT_NE(c, 0u);
    EXPECT_EQ(g().u32(c), kStageType15ControllerKind49Table);
  }
  EXPECT_EQ((std::tuple{N(), Sounds()}), (std::tuple{64, std::vector<int32_t>{488}}));
}

TEST_F(Type15Test, Event2CountsDownToZeroOrBelowAndTurnsTheLine) {
  View().scrollRight = Fixed16(3000);
  // The state counts down first and then tests for zero or below. So 64 lasts 64 steps and 1 lasts
  // one, but 0 and -4 also last one; a test for exactly zero would let those two run on.
  for (int32_t start : {64, 1, 0, -4}) {
    WithTask<StageType15Task2>(2);
    Block().tickCountdown = start;
    const int expected = start > 1 ? start : 1;
    // One fighter among slots 9 to 12 is enough for message 11; the end of this test takes the
    // fighter away to show the other case.
    Put(10);
    EXPECT_EQ(StepsIn<StageType15Task2>(2), expected) << start;
    // The second word of command 2 is the view's right scroll limit, here 3000.0, read when the
    // countdown ends. A new limit therefore moves the goal of all five slots.
    EXPECT_EQ(Bs({7, 9, 10, 11, 12}), (std::vector<int32_t>(5, Fixed16(3000))));
    EXPECT_EQ(As({7, 9, 10, 11, 12}), (std::vector<int32_t>(5, 2)));
    EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{10, 11}));
    EXPECT_EQ(N(), 192);
    PlaceInSlot(10, 0);
  }
  // Nobody in slots 9 to 12: message 11 is left out.
  WithTask<StageType15Task2>(2);
  Block().tickCountdown = 1;
  StepOnly<StageType15Task2>();
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{10}));
}

TEST_F(Type15Test, Event2FadesOutWithItsOwnLevelAndSkipsTheFadeAtZero) {
  HearMusicLevels(kStep);
  // The fade-out reads this step and not the one planted for the other fades. Giving the two
  // different values, 1/256 and 1/128, makes the list of levels fail if the wrong one is used.
  image().F32(kStageAlphaPerFrame, kType15FadeOutStep);
  WithTask<StageType15Task2>(3);
  Block().tickCountdown = 192;
  EXPECT_EQ(StepsIn<StageType15Task2>(3), 192);
  // One level is set in each of the 192 frames, for the counts 192 down to 1. No level is set for
  // a count of 0.
  EXPECT_EQ(music_levels_, MusicLevels(192, 1, kType15FadeOutStep));
  EXPECT_EQ(Bs({7, 9, 10, 11, 12}), (std::vector<int32_t>(5, 0)));
  EXPECT_EQ(As({7, 9, 10, 11, 12}), (std::vector<int32_t>(5, 10)));
  EXPECT_EQ(N(), 32);
  // A countdown already at 0 or below must set no level at all, yet the state still gives its
  // commands and the next countdown in that single step.
  for (int32_t start : {0, -3}) {
    music_levels_.clear();
    WithTask<StageType15Task2>(3);
    Block().tickCountdown = start;
    StepOnly<StageType15Task2>();
    EXPECT_TRUE(music_levels_.empty());
    EXPECT_EQ((std::tuple{Requested(), A(7), N()}), (std::tuple{int16_t(4), 10, 32}));
  }
}

TEST_F(Type15Test, Event2WaitsForSlots9To12AndSlot7ThenBringsFourArrivalsToTheFadeIn) {
  HearMusicLevels(kStep);
  image().F32(kMusicTrackFactor, 1.0f);
  WithTask<StageType15Task2>(4);
  Block().tickCountdown = 32;
  Put(12);
  // The answer -1 means an empty slot. Slot 7 is gone here, so only the fighter in slot 12 holds
  // the countdown.
  TaskAs<StageType15Task2>().results[StageType15Task2::kSlot7] = -1;
  for (int i = 0; i < 10; ++i) StepOnly<StageType15Task2>();
  EXPECT_EQ(N(), 32);  // slot 12 still alive, even with slot 7 empty
  PlaceInSlot(12, 0);
  // Any answer but -1 means that slot 7 is still occupied; the 12 has nothing to do with slot 12.
  TaskAs<StageType15Task2>().results[StageType15Task2::kSlot7] = 12;
  StepOnly<StageType15Task2>();
  EXPECT_EQ(N(), 32);  // slot 7 still there
  TaskAs<StageType15Task2>().results[StageType15Task2::kSlot7] = -1;
  EXPECT_EQ(StepsIn<StageType15Task2>(4), 32);
  EXPECT_EQ(Track(), 8);
  EXPECT_EQ(music_levels_, std::vector<float>{0.0f});
  const auto spawns = Spawns();
  ASSERT_EQ(spawns.size(), 4u);
  // The four arrivals share one spot, (1192.0, 96.0), and differ only in their slots, 9 to 12.
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ((std::tuple{spawns[k].kind, spawns[k].slot, spawns[k].x, spawns[k].z,
                          int(spawns[k].level), int(spawns[k].value)}),
              (std::tuple{15u, uint32_t(9 + k), Fixed16(1192), Fixed16(96), 20, 5}));
  }
  EXPECT_EQ(As({9, 10, 11, 12}), (std::vector<int32_t>(4, 1)));
  // The countdown word is set to 0 because state 5 uses it to count upwards.
  EXPECT_EQ(N(), 0);
  // State 5: the fade-in over 112 frames, then the event's end.
  music_levels_.clear();
  State().stageEvent = 2;
  // Frames 0 to 111 set the 112 levels; the 113th step finds the count complete and ends the event
  // without setting one.
  EXPECT_EQ(StepsIn<StageType15Task2>(5), 113);
  EXPECT_EQ(music_levels_, MusicLevels(0, 111, kStep));
  EXPECT_EQ((std::tuple{int(State().stageEvent), Requested()}), (std::tuple{0, int16_t(6)}));
}

// --- Event 3 ------------------------------------------------------------------------------------

TEST_F(Type15Test, Event3CentresOnFighter0AndRunsItsActionSequence) {
  HearMusicLevels(kStep);
  HearSoundEffects();
  At(0, Fixed16(640), 0, 0);
  WithTask<StageType15Task3>(0);
  Block().tickCountdown = 3;
  // The fade here goes down with the countdown: from 3 the levels are those for 3, 2 and 1, and
  // the new track starts only when they are through.
  EXPECT_EQ(StepsIn<StageType15Task3>(0), 3);
  EXPECT_EQ(music_levels_, MusicLevels(3, 1, kStep));
  EXPECT_EQ(Track(), 19);
  // The right limit 0x70000000 is 28672.0 in 16.16 fixed point, which leaves the view practically
  // unbounded on that side. The new centre is fighter 0's own x.
  EXPECT_EQ((std::tuple{int32_t(View().scrollLeft), int32_t(View().scrollRight),
                        int32_t(Window().targetCentre)}),
            (std::tuple{0, 0x70000000, Fixed16(640)}));
  // State 1 waits for the view to arrive.
  StepOnly<StageType15Task3>();
  EXPECT_EQ(Requested(), 1);
  // Moving the current centre by hand stands for the window's travel, as the steps here do not
  // move it.
  Window().currentCentre = Fixed16(640);
  StepOnly<StageType15Task3>();
  EXPECT_EQ(As({0, 1, 2}), (std::vector<int32_t>{5, 4, 4}));
  EXPECT_EQ((std::tuple{N(), Sounds()}), (std::tuple{256, std::vector<int32_t>{1003}}));
  // State 2: the level first at 127 (111 passes), last at 17 (1 pass); track 17 at 0.
  music_levels_.clear();
  EXPECT_EQ(StepsIn<StageType15Task3>(2), 256);
  // Of the 256 frames only those with the countdown from 127 to 17 set a level, that of the
  // countdown less 16: 127 gives 111 and 17 gives 1.
  EXPECT_EQ(music_levels_, MusicLevels(111, 1, kStep));
  EXPECT_EQ((std::tuple{Track(), A(0)}), (std::tuple{17, 6}));
  // State 3: slot 0's command done, then the principal lines.
  StepOnly<StageType15Task3>();
  EXPECT_EQ(Requested(), 3);
  Command(0, 1);
  // A full Step is needed here, so that slot 0's answer comes from running its command and not
  // from a planted word.
  Step();
  EXPECT_EQ(As({1, 2}), (std::vector<int32_t>{7, 7}));
}

TEST_F(Type15Test, Event3WithoutFighter0KeepsTheCentre) {
  WithTask<StageType15Task3>(0);
  Window().targetCentre = Fixed16(321);
  // With nobody in slot 0 there is no x to centre on. The state must still move on and leave the
  // old centre of 321.0.
  StepOnly<StageType15Task3>();
  EXPECT_EQ((std::tuple{Requested(), int32_t(Window().targetCentre)}),
            (std::tuple{int16_t(1), Fixed16(321)}));
}

TEST_F(Type15Test, Event3BringsSlots7And8InAndTheViewWidensAndNarrows) {
  // The maximum is set while the fighter is being spawned, so it is already known when the script
  // works out the gauge floor from it.
  AnswerWith(Fighter::kSlotSpawned, [this](GuestAddr f) {
    O(f).actor.gaugeAMax = 100;
    return 0u;
  });
  WithTask<StageType15Task3>(4);
  Window().targetCentre = Fixed16(500);
  Busy();
  StepOnly<StageType15Task3>();
  EXPECT_TRUE(spawned_.empty());
  TakeMessages();
  StepOnly<StageType15Task3>();
  auto spawns = Spawns();
  ASSERT_EQ(spawns.size(), 2u);
  EXPECT_EQ((std::tuple{spawns[0].kind, spawns[0].slot, spawns[0].x, spawns[0].z,
                        int(spawns[0].level), int(spawns[0].value)}),
            (std::tuple{10u, 7u, Fixed16(1128), 0, 35, 0}));
  EXPECT_EQ((std::tuple{spawns[1].kind, spawns[1].slot, spawns[1].x, spawns[1].z,
                        int(spawns[1].level), int(spawns[1].value)}),
            (std::tuple{46u, 8u, Fixed16(1096), Fixed16(96), 15, 5}));
  const GameObject& f7 = O(spawns[0].fighter);
  // The division drops the fraction: 100 / 16 is 6.25, and the floor becomes 6.
  EXPECT_EQ((std::tuple{int(f7.body.facing), int(f7.actor.gaugeFloorOn), int(f7.actor.gaugeFloor)}),
            (std::tuple{1, 1, 6}));  // 100 / 16
  EXPECT_EQ(O(spawns[1].fighter).body.facing, 1);
  const auto starts = CallsOf(Fighter::kSlotStartAction);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ((std::tuple{starts[0].fighter, starts[0].r4}), (std::tuple{spawns[0].fighter, 1u}));
  // The centre moves 96.0 to the right of where it stood, 500.0 to 596.0, while the half-width
  // starts at 96.0 and opens to 256.0, both by 1.0 a frame.
  EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), int32_t(Window().centreSpeed),
                        int32_t(Window().currentHalfWidth), int32_t(Window().targetHalfWidth),
                        int32_t(Window().halfWidthSpeed)}),
            (std::tuple{Fixed16(596), Fixed16(1), Fixed16(96), Fixed16(256), Fixed16(1)}));
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{7});
  // State 5: the window idle and the half-width arrived.
  StepOnly<StageType15Task3>();
  // The window is idle already, so the half-width, still 96.0 against its target of 256.0, is all
  // that holds the state.
  EXPECT_EQ(Requested(), 5);
  Window().currentHalfWidth = Fixed16(256);
  StepOnly<StageType15Task3>();
  // The centre goes back by the same 96.0, from 596.0 to 500.0, and the half-width target returns
  // to 0.
  EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), int32_t(Window().targetHalfWidth)}),
            (std::tuple{Fixed16(500), 0}));
  // State 6: the centre arrived; four arrivals, the event's end, slot 7 kept in view.
  StepOnly<StageType15Task3>();
  EXPECT_EQ(Requested(), 6);
  Window().currentCentre = Fixed16(500);
  State().stageEvent = 3;
  Type15GaugeAlert(S()) = 1;
  // The event number, the alert and these flags are given values other than 0 first, so that the
  // script's clearing of them can be seen.
  O(spawns[0].fighter).actor.areaFlags = 7;
  StepOnly<StageType15Task3>();
  spawns = Spawns();
  ASSERT_EQ(spawns.size(), 6u);
  // The first two entries are still slots 7 and 8 from state 4, so the arrivals start at index 2:
  // 7 + 2 is slot 9 and 7 + 5 is slot 12.
  for (size_t k = 2; k < 6; ++k) {
    EXPECT_EQ((std::tuple{spawns[k].kind, spawns[k].slot, spawns[k].x, int(spawns[k].level),
                          int(spawns[k].value)}),
              (std::tuple{15u, uint32_t(7 + k), Fixed16(1256), 15, 3}));
  }
  EXPECT_EQ((std::tuple{int(State().stageEvent), int(State().scriptByte947), Alert(),
                        int(O(spawns[0].fighter).actor.areaFlags),
                        int(O(spawns[0].fighter).actor.secondRange), Requested()}),
            (std::tuple{0, 255, 0, 0, 1, int16_t(7)}));
}

}  // namespace
}  // namespace qf::test
