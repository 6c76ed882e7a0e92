// Stage type 6: the class, its phases with their conditions, and the event tasks' making.
#include <gtest/gtest.h>

#include <cstring>

#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "stages/types_00_06/stage_type06.h"
#include "tests/stages/support/stage_type_fixture.h"
#include "world/fighters/fighter_controller.h"

namespace qf::test {
namespace {

class Type06StageTest : public StageTypeTest {
 protected:
  Type06StageTest() {
    MakeStage(kStageType06Table,
              {{0, StageType06::DeletingDestructorAddress},
               {Stage::kSlotRunSteps, StageType06::AdvanceEventsAddress},
               {Stage::kSlotSetSlotValue, StageType06::RunSlotCommandAddress}},
              {{kStageType06Task1Table, Slots(StageType06Task1::RunAddress)},
               {kStageType06Task2Table, Slots(StageType06Task2::RunAddress)},
               {kStageType06Task3Table, Slots(StageType06Task3::RunAddress)},
               {kStageType06Task4Table, Slots(StageType06Task4::RunAddress)}},
              sizeof(StageType06));
    for (auto& e : State().slotEntries) e = -1;
  }
  static std::vector<PlantedSlot> Slots(GuestAddr run) { return {{StageTask::kSlotRun, run}}; }
  void InPhase(int16_t phase) {
    S().stepLatch.current = phase;
    S().stepLatch.pending = phase;
    S().stepLatch.first = 0;
    S().stepLatch.changed = 0;
  }
  void Advance() { StageType06::AdvanceEvents(g(), stage_); }
  uint32_t Table() { return S().eventTask ? g().u32(S().eventTask) : 0; }
};

TEST_F(Type06StageTest, TheFirstTickMakesEventOneAndLaterPhasesWaitOnTheirOwnConditions) {
  Advance();
  EXPECT_EQ(Table(), kStageType06Task1Table);
  EXPECT_EQ(GameStateView(g()).stageEvent, 1);
  // Event 1's task cleared over junk and waiting in state 0.
  EXPECT_EQ(int32_t(g().ref<StageType06Task1>(S().eventTask).results[13]), 0);

  // Phase 1 with the event's task gone: the default task's count 1 holds it, 2 lets it go on,
  // and phase 2's task is made in the same tick with the countdown 112.
  const GuestAddr script = Alloc(sizeof(StageScriptTask));
  S().scriptTask = script;
  S().eventTask = 0;
  InPhase(StageType06::kVisitor);
  g().ref<StageScriptTask>(script).recordIndex = 1;
  Advance();
  EXPECT_EQ(int16_t(S().stepLatch.current), StageType06::kVisitor);
  g().ref<StageScriptTask>(script).recordIndex = 2;
  Advance();
  EXPECT_EQ(int16_t(S().stepLatch.current), StageType06::kFight);
  EXPECT_EQ(Table(), kStageType06Task3Table);
  EXPECT_EQ(int32_t(S().slotCommandBlock.tickCountdown), 112);

  // Phase 2 with slot 7 empty: met, phase 3's task made at once.
  S().eventTask = 0;
  Advance();
  EXPECT_EQ(Table(), kStageType06Task4Table);
  EXPECT_EQ(GameStateView(g()).stageEvent, 4);

  // Phase 3 ends when its task is gone; 4 and a negative phase answer 1 and make nothing.
  S().eventTask = 0;
  Advance();
  EXPECT_EQ(int16_t(S().stepLatch.current), StageType06::kEnd);
  Advance();
  EXPECT_EQ(S().eventTask, 0u);
  InPhase(-1);
  EXPECT_EQ(StageType06::DispatchState(g(), stage_), 1u);
}

TEST_F(Type06StageTest, ConditionBWaitsWhileAFighterRemainsInSlots8To31) {
  const GuestAddr script = Alloc(sizeof(StageScriptTask));
  S().scriptTask = script;
  g().ref<StageScriptTask>(script).recordIndex = 2;
  InPhase(StageType06::kVisitor);
  Put(30);
  Advance();
  EXPECT_EQ(int16_t(S().stepLatch.current), StageType06::kVisitor);
}

}  // namespace
}  // namespace qf::test
