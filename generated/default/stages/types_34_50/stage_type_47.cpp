// Stage type 47's class: construction and destruction and the wait for its areas.
#include "stages/types_34_50/stage_type_47.h"

#include <array>

#include "core/shared/deleting_destructor.h"

namespace qf {

namespace {

void DestructStageType47(Guest g, GuestAddr stage) {
  DestructThinStage(g, stage, kStageType47Row);
}

}  // namespace

GuestAddr StageType47::Construct(Guest g, GuestAddr stage) {
  return ConstructThinStage(g, stage, kStageType47Row);
}

GuestAddr StageType47::DeletingDestructor(Guest g, GuestAddr stage, uint32_t flags) {
  return DeleteThrough<&DestructStageType47>(g, stage, flags);
}

uint32_t StageType47::CheckStageClear(Guest g, GuestAddr stage) {
  return CheckThinStageClear(g, stage, kStageType47Row);
}

}  // namespace qf
