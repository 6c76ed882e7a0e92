// Stage type 53's class: construction and destruction and its waiting phases.
#include "stages/types_51_65/stage_type_53.h"

#include <array>

#include "core/shared/deleting_destructor.h"

namespace qf {

namespace {

constexpr auto kPhases = std::to_array<EventPhaseRow>({{0, StageType53::FinishWaves}});

void DestructStageType53(Guest g, GuestAddr stage) {
  DestructStageType(g, stage, kStageType53Class);
}

}  // namespace

GuestAddr StageType53::Construct(Guest g, GuestAddr stage) {
  return ConstructStageType(g, stage, kStageType53Class);
}

GuestAddr StageType53::DeletingDestructor(Guest g, GuestAddr stage, uint32_t flags) {
  return DeleteThrough<&DestructStageType53>(g, stage, flags);
}

void StageType53::AdvanceEvents(Guest g, GuestAddr stage) {
  RunEventPhases(g, stage, kPhases);
}

uint32_t StageType53::FinishWaves(Guest g, GuestAddr stage) {
  return FinishStageWaves(g, stage, kStageType53WaveEnd);
}

}  // namespace qf
