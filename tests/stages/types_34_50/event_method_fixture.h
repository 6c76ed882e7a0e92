// The fixtures of stage types 40 and 48, whose one event task the event method makes: the event
// stage of the class with its task table planted, the spawned kinds made as bare blocks of the
// fixture's table, the sound effects heard, the object registry up and the view's target at
// 1000.0.
#pragma once

#include <cstdint>
#include <vector>

#include "stages/types_34_50/stage_type_40.h"
#include "stages/types_34_50/stage_type_48.h"
#include "tests/stages/support/event_stage_fixture.h"
#include "world/objects/object_registry.h"

namespace qf::test {

inline constexpr int32_t kEventCentre = 1000 * 0x10000;

class Type40Test : public EventStageTest {
 protected:
  Type40Test()
      : EventStageTest(
            StageType40::kVTable,
            {{Stage::kSlotDeletingDestructor, StageType40::DeletingDestructorAddress},
             {Stage::kSlotRunSteps, StageType40::AdvanceEventsAddress},
             {Stage::kSlotSetSlotValue, StageType40::RunSlotCommandsAddress}},
            {{StageType40Task1::kVTable, {{StageTask::kSlotRun, StageType40Task1::RunAddress}}}},
            {10, 11, 14, 15}) {
    HearSoundEffects();
    Window().targetCentre = kEventCentre;
  }
  StageType40Task1& T40() { return TaskAs<StageType40Task1>(); }
  void InState(int16_t state, int32_t n = 0) {
    WithTask<StageType40Task1>(state);
    Block().tickCountdown = n;
  }
  void Step40() { StepOnly<StageType40Task1>(); }
  // The answer the script reads for fighter slot 7 .. 11.
  void Answer(uint32_t slot, int32_t value) {
    T40().results[StageType40Task1::ResultOf(slot)] = value;
  }
  int32_t Run(uint32_t slot) {
    return StageType40::RunSlotCommands(g(), stage_, int32_t(slot), 77);
  }
};

class Type48Test : public EventStageTest {
 protected:
  Type48Test()
      : EventStageTest(
            StageType48::kVTable,
            {{Stage::kSlotDeletingDestructor, StageType48::DeletingDestructorAddress},
             {Stage::kSlotRunSteps, StageType48::AdvanceEventsAddress},
             {Stage::kSlotSetSlotValue, StageType48::RunSlotCommandsAddress}},
            {{StageType48Task1::kVTable,
              TaskSlots(StageType48Task1::RunAddress, StageType48Task1::IsFinishedAddress)}},
            {10, 25, 52}) {
    HearSoundEffects();
    Window().targetCentre = kEventCentre;
  }
  StageType48Task1& T48() { return TaskAs<StageType48Task1>(); }
  void InState(int16_t state, int32_t n = 0) {
    WithTask<StageType48Task1>(state);
    Block().tickCountdown = n;
  }
  void Step48() { StepOnly<StageType48Task1>(); }
  int32_t Run(uint32_t slot) {
    return StageType48::RunSlotCommands(g(), stage_, int32_t(slot), 77);
  }
};

}  // namespace qf::test
