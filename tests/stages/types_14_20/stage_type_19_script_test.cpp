// Stage type 19: the event scripts of events 1 (the nine spawns, the timed commands and the
// view's move to slot 9), 2 (the slot-7 fighter's arrival) and 3 (the closing group, the lines
// and the stage result).
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "core/records/global_startup.h"
#include "rex/ppc/numeric.h"
#include "tests/stages/types_14_20/stage_type_19_fixture.h"

namespace qf::test {
namespace {

// Drives the three event tasks of stage type 19 one state at a time and checks what each state
// leaves behind: spawns, slot commands, countdowns, view and sound changes. A test plants a task
// in a chosen state with WithTask, sets up the window, view, fader or fighters that the state
// reads, and steps it. The command words, the countdown and the state asked for are then compared.
// Later steps in a test build on the earlier ones, so their order matters. The constant below is
// the level step that event 2's music fade is compared with.
constexpr float kStep = 1.0f / 128;

// --- Event 1 ------------------------------------------------------------------------------------

TEST_F(Type19Test, Event1SpawnsItsNineFightersAroundTheCentre) {
  WithTask<StageType19Task1>(0);
  // The x column of the rows is measured from this centre: slot 14 stands at 1280 + 128 = 1408.0
  // and slot 12 at 1280 - 432 = 848.0.
  Window().targetCentre = Fixed16(1280);
  const size_t displays = Displays();
  StepOnly<StageType19Task1>();
  const auto spawns = Spawns();
  struct Row {
    uint32_t kind, slot;
    int32_t x, z, y;
    int level, value;
  };
  const std::vector<Row> rows{{22, 14, Fixed16(1408), 0, Fixed16(-128), 5, 0},
                              {22, 15, Fixed16(1248), Fixed16(96), Fixed16(-64), 5, 0},
                              {22, 16, Fixed16(1536), Fixed16(192), Fixed16(-144), 5, 0},
                              {22, 17, Fixed16(1664), Fixed16(96), Fixed16(-80), 5, 0},
                              {15, 9, Fixed16(928), 0, 0, 25, 3},
                              {15, 10, Fixed16(976), Fixed16(96), 0, 25, 3},
                              {15, 11, Fixed16(928), Fixed16(192), 0, 25, 3},
                              {15, 12, Fixed16(848), 0, 0, 25, 3},
                              {15, 13, Fixed16(848), Fixed16(192), 0, 25, 3}};
  ASSERT_EQ(spawns.size(), rows.size());
  for (size_t k = 0; k < rows.size(); ++k) {
    const Row& r = rows[k];
    // The height is read from the created fighter's body, unlike x and z, which come from the
    // spawn record.
    EXPECT_EQ((std::tuple{spawns[k].kind, spawns[k].slot, spawns[k].x, spawns[k].z,
                          int32_t(O(spawns[k].fighter).body.position[1]), int(spawns[k].level),
                          int(spawns[k].value)}),
              (std::tuple{r.kind, r.slot, r.x, r.z, r.y, r.level, r.value}))
        << k;
  }
  EXPECT_EQ(Displays(), displays + 9);
  EXPECT_EQ((std::tuple{As({0, 1, 2, 3}), Requested()}),
            (std::tuple{std::vector<int32_t>{8, 8, 8, 0}, int16_t(1)}));
}

TEST_F(Type19Test, Event1TimesItsCommandsAndMovesTheViewToSlot9AndBack) {
  WithTask<StageType19Task1>(1);
  // State 1 waits for the fader and not for this count: 7 stays 7 while the fader is busy, and a
  // single call with the fader idle replaces it by 128.
  Block().tickCountdown = 7;
  S().stageFader.idle = 0;
  StepOnly<StageType19Task1>();
  EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{7, int16_t(1)}));  // no count
  S().stageFader.idle = 1;
  StepOnly<StageType19Task1>();
  EXPECT_EQ((std::tuple{As({10, 11}), Bs({10, 11}), N()}),
            (std::tuple{std::vector<int32_t>{9, 9}, std::vector<int32_t>{64, 144}, 128}));
  // The count left by state 1 runs out here: state 2 takes 128 calls, and the last of them gives
  // the next commands and the next count of 32.
  EXPECT_EQ(StepsIn<StageType19Task1>(2), 128);
  EXPECT_EQ((std::tuple{As({0, 1, 2}), N()}), (std::tuple{std::vector<int32_t>{3, 3, 3}, 32}));
  // Set before state 3 ends, because that step hands the left scroll bound to slots 0 to 2 as
  // their parameter.
  View().scrollLeft = Fixed16(512);
  EXPECT_EQ(StepsIn<StageType19Task1>(3), 32);
  EXPECT_EQ(
      (std::tuple{As({0, 1, 2, 9, 12, 13}), Bs({0, 1, 2, 9, 12, 13})}),
      (std::tuple{std::vector<int32_t>{2, 2, 2, 9, 9, 9},
                  std::vector<int32_t>{Fixed16(512), Fixed16(512), Fixed16(512), 16, 48, 32}}));
  EXPECT_EQ(StepsIn<StageType19Task1>(4), 32);
  EXPECT_EQ((std::tuple{As({0, 1, 2}), N()}), (std::tuple{std::vector<int32_t>{10, 10, 10}, 96}));
  // State 5 aims the view 64 to the right of slot 9's fighter: 700 + 64 = 764.0. The old target,
  // 1000.0, is kept in parameter 18 and is the target again once state 7 ends.
  At(9, Fixed16(700));
  Window().targetCentre = Fixed16(1000);
  EXPECT_EQ(StepsIn<StageType19Task1>(5), 96);
  EXPECT_EQ((std::tuple{B(18), int32_t(Window().targetCentre)}),
            (std::tuple{Fixed16(1000), Fixed16(764)}));
  Window().currentCentre = Fixed16(764);
  StepOnly<StageType19Task1>();
  EXPECT_EQ((std::tuple{A(10), N()}), (std::tuple{11, 64}));
  EXPECT_EQ(StepsIn<StageType19Task1>(7), 64);
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(1000));
  State().stageEvent = 1;
  StepOnly<StageType19Task1>();
  EXPECT_EQ(Requested(), 8);
  // State 8 lasts until the current centre has reached the restored target. The call above still
  // found 764.0 and asked for 8 again; this one matches, so the event number is cleared and the
  // last state, 9, is asked for.
  Window().currentCentre = Fixed16(1000);
  StepOnly<StageType19Task1>();
  EXPECT_EQ((std::tuple{int(State().stageEvent), Requested()}), (std::tuple{0, int16_t(9)}));
}

TEST_F(Type19Test, Event1State5KeepsTheTargetWithoutSlot9) {
  WithTask<StageType19Task1>(5);
  Block().tickCountdown = 1;
  // With nobody in slot 9 there is no position to aim at, so the target stays as it is. It is
  // still saved in parameter 18, and the script still goes on to state 6 and does not hang.
  Window().targetCentre = Fixed16(1000);
  StepOnly<StageType19Task1>();
  EXPECT_EQ((std::tuple{B(18), int32_t(Window().targetCentre), Requested()}),
            (std::tuple{Fixed16(1000), Fixed16(1000), int16_t(6)}));
}

// --- Event 2 ------------------------------------------------------------------------------------

TEST_F(Type19Test, Event2FadesThenRetriesWhileBusyAndMovesTheCentreOnce) {
  HearMusicLevels(kStep);
  WithTask<StageType19Task2>(0);
  Block().tickCountdown = 3;
  Window().targetCentre = Fixed16(1000);
  View().edgeLeft = Fixed16(640);
  const GuestAddr busy = Put(4);
  actions_[busy] = 5;
  // Six calls go past the count of 3, so what holds the task in state 0 at the end is slot 4's
  // fighter, still in action 5. Nothing may be spawned or moved during that wait.
  for (int k = 0; k < 6; ++k) StepOnly<StageType19Task2>();
  EXPECT_EQ(music_levels_, MusicLevels(3, 1, kStep));
  EXPECT_EQ((std::tuple{Requested(), int32_t(Window().targetCentre)}),
            (std::tuple{int16_t(0), Fixed16(1000)}));
  EXPECT_TRUE(Spawns().empty());
  actions_[busy] = stage_fighter::kIdleAction;
  StepOnly<StageType19Task2>();
  const auto spawns = Spawns();
  ASSERT_EQ(spawns.size(), 1u);
  const ActorRecord& a = O(spawns[0].fighter).actor;
  EXPECT_EQ((std::tuple{spawns[0].kind, spawns[0].slot, spawns[0].x, int(spawns[0].level)}),
            (std::tuple{10u, 7u, Fixed16(1448), 45}));
  // The centre moves 384 to the right, from 1000.0 to 1384.0, and the fighter appears 64 beyond it
  // at 1448.0. The left scroll bound is taken from the view's left edge, 640.0.
  EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), A(7), int32_t(View().scrollLeft),
                        int32_t(View().scrollRight), Track(), Requested()}),
            (std::tuple{Fixed16(1384), 4, Fixed16(640), 0x12500000, 17, int16_t(1)}));
  EXPECT_EQ(a.gaugeFloorOn, 1);
  // The floor is a quarter of the gauge's maximum, the same level at which the stage's phase 1
  // ends.
  EXPECT_EQ(int(int16_t(a.gaugeFloor)), int(int16_t(a.gaugeAMax)) / 4);
}

TEST_F(Type19Test, Event2EndsOnceSlot7StandsIdle) {
  WithTask<StageType19Task2>(4);
  StepOnly<StageType19Task2>();  // no slot-7 fighter: it waits
  EXPECT_EQ(Requested(), 4);
  const GuestAddr f7 = Put(7);
  // Starts non-zero so that the final check can show the flags being cleared.
  O(f7).actor.areaFlags = 3;
  actions_[f7] = 22;
  StepOnly<StageType19Task2>();
  EXPECT_EQ(Requested(), 4);
  actions_[f7] = stage_fighter::kIdleAction;
  State().stageEvent = 2;
  const size_t displays = Displays();
  StepOnly<StageType19Task2>();
  EXPECT_EQ((std::tuple{int(State().stageEvent), int(O(f7).actor.areaFlags),
                        int(O(f7).actor.secondRange), Displays(), Requested()}),
            (std::tuple{0, 0, 1, displays + 1, int16_t(5)}));
}

// --- Event 3 ------------------------------------------------------------------------------------

TEST_F(Type19Test, Event3BringsItsGroupOnceSlot7StandsIdle) {
  HearSoundEffects();
  WithTask<StageType19Task3>(0);
  // The count is already over, so the first call is held in state 0 by the empty slot 7 alone.
  Block().tickCountdown = 0;
  Window().targetCentre = Fixed16(2000);
  StepOnly<StageType19Task3>();  // no slot-7 fighter
  EXPECT_EQ(Requested(), 0);
  Put(7);
  StepOnly<StageType19Task3>();
  const auto spawns = Spawns();
  ASSERT_EQ(spawns.size(), 6u);
  // Slot 8 appears 512 to the right of the centre, 2000 + 512 = 2512.0, and slots 9 to 13 all
  // share the place 384 to the right, 2384.0.
  EXPECT_EQ((std::tuple{spawns[0].kind, spawns[0].slot, spawns[0].x, spawns[0].z}),
            (std::tuple{28u, 8u, Fixed16(2512), Fixed16(96)}));
  for (size_t k = 1; k < 6; ++k) {
    EXPECT_EQ((std::tuple{spawns[k].kind, spawns[k].slot, spawns[k].x, spawns[k].z}),
              (std::tuple{29u, uint32_t(8 + k), Fixed16(2384), Fixed16(96)}));
  }
  EXPECT_EQ(
      (std::tuple{As({0, 1, 2, 7, 8, 9, 10, 11}), Bs({8, 9, 10})}),
      (std::tuple{std::vector<int32_t>{6, 6, 6, 6, 7, 7, 7, 0}, std::vector<int32_t>{-10, 0, 0}}));
  EXPECT_EQ(
      (std::tuple{TakeMessages(), Sounds(), Track(), Requested()}),
      (std::tuple{std::vector<uint32_t>{8}, std::vector<int32_t>{1022, 1000}, 21, int16_t(1)}));
}

TEST_F(Type19Test, Event3PicksLine11ByBit8AndCounts64BeforeLookingAtTheWindow) {
  State().difficulty = 1;
  image().U16(kKindProgressCodes + 2 * 21, 21);
  // 0xF7 has each of the low eight bits but 0x08, and 0x0C has 0x08 with a neighbour. Together
  // they show that this one bit picks the line and that the others have no say.
  for (uint32_t flags : {0x08u, 0xF7u, 0x0Cu}) {
    WithTask<StageType19Task3>(1);
    State().words[4] = flags;
    StepOnly<StageType19Task3>();
    const bool bit = (flags & 0x08) != 0;
    EXPECT_EQ((std::tuple{TakeMessages(), A(8), B(8), N()}),
              (std::tuple{std::vector<uint32_t>{9, bit ? 11u : 10u}, 13, 32, 64}))
        << flags;
  }
  Busy();
  // The limit of 70 calls is longer than the count of 64. The last calls therefore find the count
  // at zero and the state still waiting, which only the busy window explains.
  EXPECT_EQ(StepsIn<StageType19Task3>(2, 70), 70);
  EXPECT_EQ(N(), 0);
  // Emptying the messages lets the next call leave state 2 at once.
  TakeMessages();
  HearSoundEffects();
  StepOnly<StageType19Task3>();
  EXPECT_EQ((std::tuple{As({11, 12, 13}), N(), Sounds(), Requested()}),
            (std::tuple{std::vector<int32_t>{6, 6, 6}, 96, std::vector<int32_t>{1023, 1000},
                        int16_t(3)}));
  EXPECT_EQ(StepsIn<StageType19Task3>(3), 96);
  EXPECT_EQ((std::tuple{Marked(21), int(uint8_t(State().scriptByte945))}), (std::tuple{true, 255}));
}

}  // namespace
}  // namespace qf::test
