// The fixture of stage type 19's tests: a type-19 stage with its class and task tables planted at
// the image's addresses, on the event stages' fixture.
#pragma once

#include "stages/types_14_20/stage_type_19.h"
#include "tests/stages/support/event_stage_fixture.h"

namespace qf::test {

// Image words for the tasks' finished tests that no routine answers before the tables are bound.
inline constexpr GuestAddr kType19FinishedWords[3] = {0x82598160, 0x82598170, 0x82598180};

class Type19Test : public EventStageTest {
 protected:
  Type19Test()
      : EventStageTest(StageType19::kVTable,
                       {{Stage::kSlotDeletingDestructor, StageType19::DeletingDestructorAddress},
                        {GamePlayScene::kSlotGetStageType, StageType19::GetStageTypeAddress},
                        {Stage::kSlotRunSteps, StageType19::AdvanceEventsAddress},
                        {Stage::kSlotSetSlotValue, StageType19::RunSlotCommandsAddress}},
                       {{StageType19Task1::kVTable,
                         TaskSlots(StageType19Task1::RunAddress, kType19FinishedWords[0])},
                        {StageType19Task2::kVTable,
                         TaskSlots(StageType19Task2::RunAddress, kType19FinishedWords[1])},
                        {StageType19Task3::kVTable,
                         TaskSlots(StageType19Task3::RunAddress, kType19FinishedWords[2])}},
                       {10, 15, 22, 28, 29}) {}
  int32_t Run(uint32_t slot, uint32_t role = 255) {
    return StageType19::RunSlotCommands(g(), stage_, int32_t(slot), role);
  }
};

}  // namespace qf::test
