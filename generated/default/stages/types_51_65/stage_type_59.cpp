// Stage type 59's class: construction and destruction and its waiting phases.
#include "stages/types_51_65/stage_type_59.h"

#include <array>

#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"

namespace qf {

namespace {

// Phase 0: the view's centre (read signed) has not reached 2304.0 yet.
uint32_t WaitForCentre(Guest g, GuestAddr stage) {
  if (int32_t(g.ref<PlayWork>(GetPlayWork(g)).centreX) < StageType59::kCentreReached) return 1;
  StateLatch& phase = StageView(g, stage).stepLatch;
  phase.pending = int16_t(phase.current + 1);
  return 0;
}

constexpr auto kPhases =
    std::to_array<EventPhaseRow>({{0, WaitForCentre}, {1, StageType59::FinishWaves}});

}  // namespace

void StageType59::AdvanceEvents(Guest g, GuestAddr stage) {
  RunEventPhases(g, stage, kPhases);
}

uint32_t StageType59::FinishWaves(Guest g, GuestAddr stage) {
  return FinishStageWaves(g, stage, kStageType59WaveEnd);
}

}  // namespace qf
