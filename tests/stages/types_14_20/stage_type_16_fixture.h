// The fixture of stage type 16's tests: a type-16 stage with its class and task tables planted at
// the image's addresses, on the event stages' fixture.
#pragma once

#include "stages/types_14_20/stage_type_16.h"
#include "tests/stages/support/event_stage_fixture.h"

namespace qf::test {

class Type16Test : public EventStageTest {
 protected:
  Type16Test()
      : EventStageTest(
            StageType16::kVTable,
            {{Stage::kSlotDeletingDestructor, StageType16::DeletingDestructorAddress},
             {Stage::kSlotRunSteps, StageType16::AdvanceEventsAddress},
             {Stage::kSlotSetSlotValue, StageType16::RunSlotCommandsAddress}},
            {{StageType16Task1::kVTable,
              TaskSlots(StageType16Task1::RunAddress, StageType16::TaskDoneAtState1Address)},
             {StageType16Task2::kVTable,
              TaskSlots(StageType16Task2::RunAddress, kFinishedTestAt<6>)},
             {StageType16Task3::kVTable,
              TaskSlots(StageType16Task3::RunAddress, kFinishedTestAt<9>)}},
            {1, 14, 23, 26}) {}
  int32_t Run(uint32_t slot, uint32_t role = 255) {
    return StageType16::RunSlotCommands(g(), stage_, int32_t(slot), role);
  }
};

}  // namespace qf::test
