// The frame of the stage types on IntermediateStage.
#include "stages/shape/intermediate_frame.h"

#include "core/records/game_state.h"
#include "stages/intermediate_stage/intermediate_stage.h"
#include "stages/shape/event_cast.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// Puts a class's own table over the intermediate base stage and steps two kinds of event phase.
// Both spawners start their task when the step latch reports a change, answer 1 to stay in the
// phase, and answer 0 once they have written the following state to the latch's pending field.
GuestAddr ConstructOnIntermediate(Guest g, GuestAddr stage, GuestAddr table) {
  if (!IntermediateStage::Construct(g, stage)) return 0;
  StageView(g, stage).scene.base.base.vtable = table;
  return stage;
}

void DestructOnIntermediate(Guest g, GuestAddr stage, GuestAddr table) {
  StageView(g, stage).scene.base.base.vtable = table;
  IntermediateStage::Destruct(g, stage);
}

uint32_t SpawnThenAwaitWornDown(Guest g, GuestAddr stage, const IntermediateEventRow& row,
                                uint32_t slot, int32_t part) {
  Stage& s = StageView(g, stage);
  if (s.stepLatch.changed) {
    StartPhaseTask(g, stage, row.event, row.size, row.construct);
    return 1;
  }
  // The wait below is not called while the task exists, so neither its gauge hold nor its file
  // adoption can happen before the task is gone.
  if (s.eventTask) return 1;
  if (WaitForWornDownThenFiles(g, stage, slot, part)) return 1;
  s.stepLatch.pending = int16_t(s.stepLatch.current + 1);
  return 0;
}

uint32_t SpawnThenAwaitHandOver(Guest g, GuestAddr stage, const IntermediateEventRow& row) {
  Stage& s = StageView(g, stage);
  if (s.stepLatch.changed) {
    StartPhaseTask(g, stage, row.event, row.size, row.construct);
    return 1;
  }
  // Only the event number is tested, not eventTask, so the task need not have ended when the stage
  // moves on.
  if (GameStateView(g).stageEvent != kHandOverEvent) return 1;
  s.stepLatch.pending = IntermediateStage::kClosingFirstState;
  return 0;
}

}  // namespace qf
