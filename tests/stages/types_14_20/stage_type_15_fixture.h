// The fixture of stage type 15's tests: a type-15 stage with its class, task and controller tables
// planted at the image's addresses, on the event stages' fixture.
#pragma once

#include "stages/types_14_20/stage_type_15.h"
#include "tests/stages/support/event_stage_fixture.h"

namespace qf::test {

inline constexpr float kType15FadeOutStep = 1.0f / 256;  // as planted at the image's K1

class Type15Test : public EventStageTest {
 protected:
  Type15Test()
      : EventStageTest(
            StageType15::kVTable,
            {{Stage::kSlotDeletingDestructor, StageType15::DeletingDestructorAddress},
             {GamePlayScene::kSlotGetStageType, StageType15::GetStageTypeAddress},
             {Stage::kSlotRunSteps, StageType15::AdvanceEventsAddress},
             {GamePlayScene::kSlotCreateController, StageType15::CreateControllerAddress},
             {Stage::kSlotSetSlotValue, StageType15::RunSlotCommandsAddress}},
            {{StageType15Task1::kVTable,
              TaskSlots(StageType15Task1::RunAddress, kFinishedTestAt<4>)},
             {StageType15Task2::kVTable,
              TaskSlots(StageType15Task2::RunAddress, kFinishedTestAt<6>)},
             {StageType15Task3::kVTable,
              TaskSlots(StageType15Task3::RunAddress, kFinishedTestAt<7>)}},
            {10, 15, 39, 40, 41, 42, 43, 44, 46}) {
    image().U32(StageType15ControllerKind49::kVTable + 4 * FighterController::kSlotThink,
                StageType15::UpdateControllerAddress);
  }
  int32_t Run(uint32_t slot, uint32_t role = 255) {
    return StageType15::RunSlotCommands(g(), stage_, int32_t(slot), role);
  }
  int32_t Alert() { return Type15GaugeAlert(S()); }
};

}  // namespace qf::test
