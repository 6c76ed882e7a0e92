// The fixture of stage type 20's tests: a type-20 stage with its class, task and controller tables
// planted at the image's addresses (the stage type at the image's shared routine answering 20),
// on the event stages' fixture.
#pragma once

#include "stages/types_14_20/stage_type_20.h"
#include "tests/stages/support/event_stage_fixture.h"
#include "world/fighters/fighter_controller.h"

namespace qf::test {

inline constexpr float kType20FadeStep = 1.0f / 128;  // as planted at the image's level per pass
// Image words for the tasks' finished tests that no routine answers before the tables are bound.
inline constexpr GuestAddr kType20Task1FinishedWord = 0x8259AB00;
inline constexpr GuestAddr kType20Task2FinishedWord = 0x8259AB08;

class Type20Test : public EventStageTest {
 protected:
  Type20Test()
      : EventStageTest(
            StageType20::kVTable,
            {{Stage::kSlotDeletingDestructor, StageType20::DeletingDestructorAddress},
             {GamePlayScene::kSlotGetStageType, kTrivialOverrides[1].address},
             {Stage::kSlotRunSteps, StageType20::AdvanceEventsAddress},
             {GamePlayScene::kSlotCreateController, StageType20::CreateControllerAddress},
             {Stage::kSlotSetSlotValue, StageType20::RunSlotCommandsAddress}},
            {{StageType20Task1::kVTable,
              TaskSlots(StageType20Task1::RunAddress, kType20Task1FinishedWord)},
             {StageType20Task2::kVTable,
              TaskSlots(StageType20Task2::RunAddress, kType20Task2FinishedWord)}},
            {1, 10, 27, 28, 29}) {
    for (GuestAddr table :
         {StageType20ControllerKind49::kVTable, StageType20ControllerKind50::kVTable}) {
      image().U32(table + 4 * FighterController::kSlotThink, StageType20::UpdateControllerAddress);
    }
    image().U32(StageType20ControllerKind49::kVTable + 4 * StageController::kSlotStep,
                StageType20::ControllerStep49Address);
    image().U32(StageType20ControllerKind50::kVTable + 4 * StageController::kSlotStep,
                StageType20::ControllerStep50Address);
  }
  int32_t Run(uint32_t slot, uint32_t role = 255) {
    return StageType20::RunSlotCommands(g(), stage_, int32_t(slot), role);
  }
  // Gauge A of `f` at `now` of `max`.
  void Gauge(GuestAddr f, int16_t now, int16_t max) {
    O(f).actor.gaugeA = now;
    O(f).actor.gaugeAMax = max;
  }
};

}  // namespace qf::test
