// The class of stage types 42 and 44: construction and destruction.
#include "stages/types_34_50/stage_type_42_44.h"

#include "core/shared/deleting_destructor.h"

namespace qf {

namespace {

void DestructStageType42And44(Guest g, GuestAddr stage) {
  DestructThinStage(g, stage, kStageType42And44Row);
}

}  // namespace

GuestAddr StageType42And44::Construct(Guest g, GuestAddr stage) {
  return ConstructThinStage(g, stage, kStageType42And44Row);
}

GuestAddr StageType42And44::DeletingDestructor(Guest g, GuestAddr stage, uint32_t flags) {
  return DeleteThrough<&DestructStageType42And44>(g, stage, flags);
}

}  // namespace qf
