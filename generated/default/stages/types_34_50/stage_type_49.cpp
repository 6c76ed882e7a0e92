// Stage type 49's class: construction and destruction.
#include "stages/types_34_50/stage_type_49.h"

#include "core/shared/deleting_destructor.h"

namespace qf {

namespace {

// Stage type 49 is built and torn down by the shared thin-stage routines, each handed this type's
// row.
void DestructStageType49(Guest g, GuestAddr stage) {
  DestructThinStage(g, stage, kStageType49Row);
}

}  // namespace

GuestAddr StageType49::Construct(Guest g, GuestAddr stage) {
  return ConstructThinStage(g, stage, kStageType49Row);
}

GuestAddr StageType49::DeletingDestructor(Guest g, GuestAddr stage, uint32_t flags) {
  // DeleteThrough is passed no row, so the wrapper in its template argument supplies it.
  return DeleteThrough<&DestructStageType49>(g, stage, flags);
}

}  // namespace qf
