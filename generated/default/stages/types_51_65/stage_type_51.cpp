// Stage type 51's class: construction and destruction.
#include "stages/types_51_65/stage_type_51.h"

#include <array>

#include "core/shared/deleting_destructor.h"

namespace qf {

namespace {

void DestructStageType51(Guest g, GuestAddr stage) {
  DestructStageType(g, stage, kStageType51Class);
}

}  // namespace

GuestAddr StageType51::Construct(Guest g, GuestAddr stage) {
  return ConstructStageType(g, stage, kStageType51Class);
}

GuestAddr StageType51::DeletingDestructor(Guest g, GuestAddr stage, uint32_t flags) {
  return DeleteThrough<&DestructStageType51>(g, stage, flags);
}

}  // namespace qf
