// The fixture of stage type 50: the event stage of its class with both task tables planted, the
// image's 0.0 planted as a telling value, and the spawned kinds (9, 10, 11, 12, 44, 52) made as
// bare blocks of the fixture's table.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/guest_addresses.h"
#include "stages/types_34_50/stage_type_50.h"
#include "tests/stages/support/event_stage_fixture.h"

namespace qf::test {

class Type50Test : public EventStageTest {
 protected:
  static constexpr float kZero = 0.375f;  // the image's 0.0, planted telling

  Type50Test()
      : EventStageTest(StageType50::kVTable,
                       {{Stage::kSlotDeletingDestructor, StageType50::DeletingDestructorAddress},
                        {GamePlayScene::kSlotGetStageType, StageType50::GetTypeIdAddress},
                        {Stage::kSlotRunSteps, StageType50::AdvanceEventsAddress},
                        {Stage::kSlotSetSlotValue, StageType50::RunSlotCommandsAddress}},
                       {{StageType50Task1::kVTable, TaskSlots(StageType50Task1::RunAddress,
                                                              StageType50Task1::IsFinishedAddress)},
                        {StageType50Task2::kVTable,
                         TaskSlots(StageType50Task2::RunAddress, kFinishedTestAt<7>)}},
                       {9, 10, 11, 12, 44, 52}) {
    image().F32(addr::kCoordLow, kZero);
  }

  StageType50Task1& T1() { return TaskAs<StageType50Task1>(); }
  StageType50Task2& T2() { return TaskAs<StageType50Task2>(); }
  void Step1() { StepOnly<StageType50Task1>(); }
  void Step2() { StepOnly<StageType50Task2>(); }
  int32_t Run(uint32_t slot, uint32_t role = 255) {
    return StageType50::RunSlotCommands(g(), stage_, int32_t(slot), role);
  }
  // Event 1's kept answer of fighter slot `slot` (7 to 12).
  void Answer(uint32_t slot, int32_t value) {
    T1().results[kEventOwnResults + slot - StageType50Task1::kFirstSlot] = value;
  }
};

}  // namespace qf::test
