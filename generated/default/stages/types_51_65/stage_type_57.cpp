// Stage type 57's class: construction and destruction and its waiting phases.
#include "stages/types_51_65/stage_type_57.h"

#include <array>

#include "core/shared/deleting_destructor.h"

namespace qf {

namespace {

// Phase 0 has the only row, so once FinishWaves has moved the phase on it is not run again.
constexpr auto kPhases = std::to_array<EventPhaseRow>({{0, StageType57::FinishWaves}});

// A function of its own because DeleteThrough takes its address as a template argument.
void DestructStageType57(Guest g, GuestAddr stage) {
  DestructStageType(g, stage, kStageType57Class);
}

}  // namespace

GuestAddr StageType57::Construct(Guest g, GuestAddr stage) {
  return ConstructStageType(g, stage, kStageType57Class);
}

GuestAddr StageType57::DeletingDestructor(Guest g, GuestAddr stage, uint32_t flags) {
  return DeleteThrough<&DestructStageType57>(g, stage, flags);
}

void StageType57::AdvanceEvents(Guest g, GuestAddr stage) {
  RunEventPhases(g, stage, kPhases);
}

// Polled from phase 0: it answers 1 while waves or fighters remain and 0 once the stage is ended.
uint32_t StageType57::FinishWaves(Guest g, GuestAddr stage) {
  return FinishStageWaves(g, stage, kStageType57WaveEnd);
}

}  // namespace qf
