// The fixture of stage type 14's tests: a type-14 stage with its class, task and controller
// tables planted at the image's addresses, on the event stages' fixture (the spawned kinds 1, 14
// and 15).
#pragma once

#include "stages/shape/finished_tests.h"
#include "stages/types_14_20/stage_type_14.h"
#include "tests/stages/support/event_stage_fixture.h"

namespace qf::test {

inline constexpr float kLevelStep = 1.0f / 128;  // the image's music level per pass, as planted
// An image word for event 2's finished test that no routine answers before the tables are bound.
inline constexpr GuestAddr kTask2FinishedWord = 0x8258C930;

class Type14Test : public EventStageTest {
 protected:
  Type14Test()
      : EventStageTest(
            StageType14::kVTable,
            {{Stage::kSlotDeletingDestructor, StageType14::DeletingDestructorAddress},
             {GamePlayScene::kSlotGetStageType, StageType14::GetStageTypeAddress},
             {Stage::kSlotRunSteps, StageType14::AdvanceEventsAddress},
             {GamePlayScene::kSlotCreateController, StageType14::CreateControllerAddress},
             {Stage::kSlotSetSlotValue, StageType14::RunSlotCommandsAddress}},
            {{StageType14Task1::kVTable,
              TaskSlots(StageType14Task1::RunAddress, kFinishedTestAt<5>)},
             {StageType14Task2::kVTable,
              TaskSlots(StageType14Task2::RunAddress, kTask2FinishedWord)},
             {StageType14Task3::kVTable,
              TaskSlots(StageType14Task3::RunAddress, kFinishedTestAt<7>)}},
            {1, 14, 15}) {
    image().U32(StageType14ControllerKind49::kVTable + 4 * FighterController::kSlotThink,
                StageType14::UpdateControllerAddress);
    image().U32(StageType14ControllerKind49::kVTable + 4 * StageType14ControllerKind49::kSlotStep,
                StageType14::ControllerStepAddress);
  }

  int32_t Run(uint32_t slot, uint32_t role = 255) {
    return StageType14::RunSlotCommands(g(), stage_, int32_t(slot), role);
  }
};

}  // namespace qf::test
