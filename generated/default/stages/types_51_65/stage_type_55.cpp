// Stage type 55's class: construction and destruction and its waiting phases.
#include "stages/types_51_65/stage_type_55.h"

#include <array>

#include "core/shared/deleting_destructor.h"

namespace qf {

namespace {

constexpr auto kPhases = std::to_array<EventPhaseRow>({{0, StageType55::FinishWaves}});

void DestructStageType55(Guest g, GuestAddr stage) {
  DestructStageType(g, stage, kStageType55Class);
}

}  // namespace

GuestAddr StageType55::Construct(Guest g, GuestAddr stage) {
  return ConstructStageType(g, stage, kStageType55Class);
}

GuestAddr StageType55::DeletingDestructor(Guest g, GuestAddr stage, uint32_t flags) {
  return DeleteThrough<&DestructStageType55>(g, stage, flags);
}

void StageType55::AdvanceEvents(Guest g, GuestAddr stage) {
  RunEventPhases(g, stage, kPhases);
}

uint32_t StageType55::FinishWaves(Guest g, GuestAddr stage) {
  return FinishStageWaves(g, stage, kStageType55WaveEnd);
}

}  // namespace qf
