// Stage type 38's class: construction and destruction.
#include "stages/types_34_50/stage_type_38.h"

#include "core/shared/deleting_destructor.h"

namespace qf {

namespace {

// Builds and destroys the stage through shared thin-stage helpers, passing both the same table
// row, so a change to that row reaches both.
void DestructStageType38(Guest g, GuestAddr stage) {
  DestructThinStage(g, stage, kStageType38Row);
}

}  // namespace

GuestAddr StageType38::Construct(Guest g, GuestAddr stage) {
  return ConstructThinStage(g, stage, kStageType38Row);
}

GuestAddr StageType38::DeletingDestructor(Guest g, GuestAddr stage, uint32_t flags) {
  // The destructor is bound at compile time; flags passes through unread here.
  return DeleteThrough<&DestructStageType38>(g, stage, flags);
}

}  // namespace qf
