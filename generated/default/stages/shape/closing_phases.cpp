// The phase step over named phases.
#include "stages/shape/closing_phases.h"

#include "core/records/game_state.h"
#include "core/timing/state_latch.h"
#include "rex/ppc/guest_ptr.h"

namespace qf {

uint32_t DispatchNamedPhase(Guest g, GuestAddr stage, std::span<const EventPhaseRow> rows) {
  StateLatchCommit(g, rex::AddrOf(stage, &Stage::stepLatch));
  const int16_t phase = StageView(g, stage).stepLatch.current;
  for (const EventPhaseRow& row : rows) {
    if (row.phase == phase) return uint8_t(row.handler(g, stage));
  }
  return 1;
}

GuestAddr ConstructOnIntermediateStage(Guest g, GuestAddr stage, const rex::ClassTable& cls) {
  if (!IntermediateStage::Construct(g, stage)) return 0;
  StageView(g, stage).scene.base.base.vtable = rex::ClassTableAddress(g, cls);
  return stage;
}

void DestructOnIntermediateStage(Guest g, GuestAddr stage, const rex::ClassTable& cls) {
  StageView(g, stage).scene.base.base.vtable = rex::ClassTableAddress(g, cls);
  IntermediateStage::Destruct(g, stage);
}

uint32_t SpawnHandOverEvent(Guest g, GuestAddr stage, uint8_t event, uint32_t size,
                            GuestAddr (*construct)(Guest g, GuestAddr task, GuestAddr stage)) {
  Stage& s = StageView(g, stage);
  if (s.stepLatch.changed) {
    StartPhaseTask(g, stage, event, size, construct, true);
    return 1;
  }
  if (GameStateView(g).stageEvent != kClosingHandOverEvent) return 1;
  s.stepLatch.pending = IntermediateStage::kClosingFirstState;
  return 0;
}

}  // namespace qf
