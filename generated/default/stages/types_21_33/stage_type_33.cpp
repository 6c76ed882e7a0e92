// Stage type 33's class: construction and destruction and the wait for its areas.
#include "stages/types_21_33/stage_type_33.h"

#include <array>

#include "core/shared/deleting_destructor.h"

namespace qf {

namespace {

constexpr auto kPhases = std::to_array<EventPhaseRow>({{0, StageType33::CheckStageClear}});

void DestructStageType33(Guest g, GuestAddr stage) {
  DestructStageType(g, stage, kStageType33Class);
}

}  // namespace

GuestAddr StageType33::Construct(Guest g, GuestAddr stage) {
  return ConstructStageType(g, stage, kStageType33Class);
}

GuestAddr StageType33::DeletingDestructor(Guest g, GuestAddr stage, uint32_t flags) {
  return DeleteThrough<&DestructStageType33>(g, stage, flags);
}

void StageType33::AdvanceEvents(Guest g, GuestAddr stage) {
  RunEventPhases(g, stage, kPhases);
}

uint32_t StageType33::CheckStageClear(Guest g, GuestAddr stage) {
  return FinishStageWaves(g, stage, kStageType33AreaEnd);
}

}  // namespace qf
