// Stage type 19: the class, its phases with their waits (slot 7's gauge A at a quarter), the event
// tasks' making and runs, and the finished tests.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "rex/ppc/numeric.h"
#include "tests/stages/types_14_20/stage_type_19_fixture.h"

namespace qf::test {
namespace {

TEST_F(Type19Test, TheClassIsAPlainStageWithItsTableAndGetters) {
  const GuestAddr stage = crt::OperatorNew(g(), sizeof(StageType19));
  ASSERT_EQ(StageType19::Construct(g(), stage), stage);
  EXPECT_EQ(g().u32(stage), kStageType19Table);
  EXPECT_EQ(StageType19::DeletingDestructor(g(), stage, 1), stage);
  EXPECT_EQ(crt::OperatorNew(g(), sizeof(StageType19)), stage);
  EXPECT_EQ(StageType19::GetStageType(g()), 19u);
  EXPECT_EQ(StageType19::GetTable1(g()), 0x823331D8u);
  EXPECT_EQ(StageType19::GetTable4(g()), 0x829222E8u);
  EXPECT_EQ(StageType19::GetTable6(g()), 0x82333220u);
}

TEST_F(Type19Test, Phase0WaitsForEveryEnemyAndTheFiles) {
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent), int32_t(Window().currentCentre),
                        int32_t(View().scrollLeft), int32_t(View().scrollRight)}),
            (std::tuple{kStageType19Task1Table, 1, Fixed16(1280), Fixed16(512), Fixed16(4096)}));
  DropTask();
  // One fighter anywhere in slots 8 to 31 holds the phase, the files ready or not.
  for (uint32_t slot : {8u, 20u, 31u}) {
    Put(slot);
    Advance();
    EXPECT_EQ(Phase(), StageType19::kOpening) << slot;
    PlaceInSlot(slot, 0);
  }
  preload_waits_ = true;
  Advance();
  EXPECT_EQ(Phase(), StageType19::kOpening);
  preload_waits_ = false;
  Advance();
  EXPECT_EQ(Phase(), StageType19::kDuel);
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent), N()}),
            (std::tuple{kStageType19Task2Table, 2, 112}));
}

TEST_F(Type19Test, Phase1WaitsForSlot7sGaugeAAtAQuarterAndHoldsItThere) {
  struct Case {
    int16_t max, gauge;
    bool advances;
    int16_t after;
  };
  for (const Case& c : {Case{100, 26, false, 26}, Case{100, 25, true, 25}, Case{100, 3, true, 25},
                        Case{-7, 0, false, 0}, Case{-7, -1, true, -1}, Case{-7, -5, true, -1}}) {
    DropTask();
    InPhase(StageType19::kDuel);
    const GuestAddr f7 = Put(7);
    O(f7).actor.gaugeAMax = c.max;
    O(f7).actor.gaugeA = c.gauge;
    Advance();
    EXPECT_EQ((std::tuple{Phase(), int(int16_t(O(f7).actor.gaugeA))}),
              (std::tuple{c.advances ? StageType19::kClosing : StageType19::kDuel, int(c.after)}))
        << c.max << " " << c.gauge;
    if (c.advances) {
      // Event 3's task in the same call.
      ASSERT_NE(Task(), 0u);
      EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent), N()}),
                (std::tuple{kStageType19Task3Table, 3, 112}));
    }
  }
  // Without the slot-7 fighter the phase waits.
  DropTask();
  InPhase(StageType19::kDuel);
  PlaceInSlot(7, 0);
  Advance();
  EXPECT_EQ(Phase(), StageType19::kDuel);
}

TEST_F(Type19Test, Phase2EndsOnceItsTaskIsGoneAndLaterPhasesDoNothing) {
  InPhase(StageType19::kClosing);
  Advance();
  EXPECT_EQ(Phase(), StageType19::kEnd);
  for (int16_t phase : {3, 9, -2}) {
    InPhase(phase);
    S().stepTimer.count = 5;
    Advance();
    EXPECT_EQ((std::tuple{Task(), Phase(), int32_t(S().stepTimer.count)}),
              (std::tuple{0u, phase, 4}));
  }
}

TEST_F(Type19Test, AFailedTaskSkipsEvent1ButEvent3IsTriedAgain) {
  heap().FailAll(true);
  Advance();
  heap().FailAll(false);
  EXPECT_EQ((std::tuple{Task(), int(State().stageEvent)}), (std::tuple{0u, 1}));
  Advance();
  EXPECT_EQ(Phase(), StageType19::kDuel);
  DropTask();
  ExpectLastEventTriedAgain(StageType19::kClosing, kStageType19Task3Table);
}

TEST_F(Type19Test, TheTasksAreBuiltOverJunk) {
  ExpectTasksBuiltOverJunk({
      {72, StageType19Task1::Construct, 0},
      {76, StageType19Task2::Construct, 112},
      {80, StageType19Task3::Construct, 112},
  });
}

TEST_F(Type19Test, TheRunsKeepTheirSlotsAnswersAndNeverRunSlots14To17) {
  for (uint32_t slot : {0u, 7u, 8u}) Put(slot);
  for (uint32_t slot = 9; slot <= 17; ++slot) Put(slot);
  auto parked = [this] {
    for (uint32_t slot = 9; slot <= 17; ++slot) Command(slot, 9, 5);
  };
  WithTask<StageType19Task3>(StageType19Task3::kFinished);
  Command(7, 10);
  Command(8, 8);
  parked();
  Step();
  EXPECT_EQ(Results<StageType19Task3>(), (std::vector<int32_t>{0, -1, -1, -1, -1, -1, 10, 8}));
  for (uint32_t slot = 9; slot <= 17; ++slot) EXPECT_EQ(B(slot), slot <= 13 ? 4 : 5) << slot;
  WithTask<StageType19Task1>(StageType19Task1::kFinished);
  parked();
  Step();
  for (uint32_t slot = 9; slot <= 17; ++slot) EXPECT_EQ(B(slot), slot <= 13 ? 4 : 5) << slot;
  WithTask<StageType19Task2>(StageType19Task2::kFinished);
  Command(7, 10);
  parked();
  Step();
  EXPECT_EQ(Results<StageType19Task2>(), (std::vector<int32_t>{0, -1, -1, -1, -1, -1, 10}));
  EXPECT_EQ(B(9), 5);
}

TEST_F(Type19Test, EachTaskIsFinishedInItsLastState) {
  WithTask<StageType19Task1>(0);
  ExpectFinishedIn(
      Task(),
      {{kStageType19Task1Table, 9}, {kStageType19Task2Table, 5}, {kStageType19Task3Table, 4}});
}

}  // namespace
}  // namespace qf::test
