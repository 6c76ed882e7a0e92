// Stage type 0's class: the spawners of events 1 and 2, and event 1's construction.
#include "stages/types_00_06/stage_type_00.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"

namespace qf {

GuestAddr StageType00Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  StageTask::Construct(g, task, stage, 1);
  StageType00Task1& t = g.ref<StageType00Task1>(task);
  t.task.vtable = rex::ClassTableAddress(g, kStageType00Task1Class);
  for (auto& r : t.results) r = 0;
  t.newcomerResult = 0;
  t.soundCountdown = 0;
  return task;
}

uint32_t StageType00::SpawnEventTask1(Guest g, GuestAddr stage) {
  // Without memory the phase stays and the opening is tried again next tick.
  if (!NewEventTask(g, stage, 1, sizeof(StageType00Task1), StageType00Task1::Construct)) return 1;
  Stage& s = StageView(g, stage);
  s.stepLatch.pending = int16_t(s.stepLatch.current + 1);
  return 0;
}

uint32_t StageType00::SpawnEventTask2(Guest g, GuestAddr stage) {
  if (StageView(g, stage).eventTask) return 1;
  // Without memory the phase stays, and the task is tried again next tick.
  if (NewEventTask(g, stage, 2, sizeof(StageType00Task2), StageType00Task2::Construct)) {
    StageView(g, stage).stepLatch.pending = kFinalPhase;
  }
  return 1;
}

}  // namespace qf
