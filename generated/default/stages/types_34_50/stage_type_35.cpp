// Stage type 35's class: construction and destruction, the wait for the view or the areas, and the
// cleared phase's marks.
#include "stages/types_34_50/stage_type_35.h"

#include <array>

#include "core/shared/deleting_destructor.h"

namespace qf {

namespace {

uint32_t MarkCleared(Guest g, GuestAddr) {
  return MarkThinStageCleared(g, kStageType35Row);
}

constexpr auto kPhases = std::to_array<EventPhaseRow>({
    {ThinStageRow::kPlaying, StageType35::CheckStageClear},
    {ThinStageRow::kCleared, MarkCleared},
});

void DestructStageType35(Guest g, GuestAddr stage) {
  DestructThinStage(g, stage, kStageType35Row);
}

}  // namespace

GuestAddr StageType35::Construct(Guest g, GuestAddr stage) {
  return ConstructThinStage(g, stage, kStageType35Row);
}

GuestAddr StageType35::DeletingDestructor(Guest g, GuestAddr stage, uint32_t flags) {
  return DeleteThrough<&DestructStageType35>(g, stage, flags);
}

uint32_t StageType35::CheckStageClear(Guest g, GuestAddr stage) {
  return CheckThinStageClear(g, stage, kStageType35Row);
}

void StageType35::AdvanceEvents(Guest g, GuestAddr stage) {
  RunEventPhases(g, stage, kPhases);
}

}  // namespace qf
