// Stage type 32's class: construction and destruction and the wait for its areas.
#include "stages/types_21_33/stage_type_32.h"

#include <array>

#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"

namespace qf {

namespace {

constexpr auto kPhases = std::to_array<EventPhaseRow>({{0, StageType32::CheckStageClear}});

void DestructStageType32(Guest g, GuestAddr stage) {
  DestructStageType(g, stage, kStageType32Class);
}

}  // namespace

GuestAddr StageType32::Construct(Guest g, GuestAddr stage) {
  ConstructStageType(g, stage, kStageType32Class);
  PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  view.wallRight = kWallRight;
  view.wallRightActive = 1;
  return stage;
}

GuestAddr StageType32::DeletingDestructor(Guest g, GuestAddr stage, uint32_t flags) {
  return DeleteThrough<&DestructStageType32>(g, stage, flags);
}

void StageType32::AdvanceEvents(Guest g, GuestAddr stage) {
  RunEventPhases(g, stage, kPhases);
}

uint32_t StageType32::CheckStageClear(Guest g, GuestAddr stage) {
  return FinishStageWaves(g, stage, kStageType32AreaEnd);
}

}  // namespace qf
