// Stage type 39's class: construction and destruction and the wait for its areas.
#include "stages/types_34_50/stage_type_39.h"

#include <array>

#include "core/shared/deleting_destructor.h"

namespace qf {

namespace {

void DestructStageType39(Guest g, GuestAddr stage) {
  DestructThinStage(g, stage, kStageType39Row);
}

}  // namespace

GuestAddr StageType39::Construct(Guest g, GuestAddr stage) {
  return ConstructThinStage(g, stage, kStageType39Row);
}

GuestAddr StageType39::DeletingDestructor(Guest g, GuestAddr stage, uint32_t flags) {
  return DeleteThrough<&DestructStageType39>(g, stage, flags);
}

uint32_t StageType39::CheckStageClear(Guest g, GuestAddr stage) {
  return CheckThinStageClear(g, stage, kStageType39Row);
}

}  // namespace qf
