// Stage type 41's class: construction and destruction.
#include "stages/types_34_50/stage_type_41.h"

#include "core/shared/deleting_destructor.h"

namespace qf {

namespace {

// Named on its own because DeleteThrough takes the teardown as a template argument.
void DestructStageType41(Guest g, GuestAddr stage) {
  DestructThinStage(g, stage, kStageType41Row);
}

}  // namespace

// What is particular to type 41 comes from its row in kThinStageRows, the same row the destructor
// uses.
GuestAddr StageType41::Construct(Guest g, GuestAddr stage) {
  return ConstructThinStage(g, stage, kStageType41Row);
}

GuestAddr StageType41::DeletingDestructor(Guest g, GuestAddr stage, uint32_t flags) {
  return DeleteThrough<&DestructStageType41>(g, stage, flags);
}

}  // namespace qf
