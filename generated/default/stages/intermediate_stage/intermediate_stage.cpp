// The intermediate stage class's construction (its command byte cleared) and destruction.
#include "stages/intermediate_stage/intermediate_stage.h"

#include "core/shared/deleting_destructor.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

GuestAddr IntermediateStage::Construct(Guest g, GuestAddr stage) {
  ConstructStageType(g, stage, kIntermediateStageClass);
  // Slot command 40 plays its sound once per stage, so a leftover nonzero byte here would silence
  // it from the start.
  IntermediateStageView(g, stage).commandOnce = 0;
  return stage;
}

void IntermediateStage::Destruct(Guest g, GuestAddr stage) {
  DestructStageType(g, stage, kIntermediateStageClass);
}

GuestAddr IntermediateStage::DeletingDestructor(Guest g, GuestAddr stage, uint32_t flags) {
  // Destruct is bound at compile time, not looked up through the stage's table, so a derived
  // class's own teardown needs its own deleting destructor.
  return DeleteThrough<&IntermediateStage::Destruct>(g, stage, flags);
}

}  // namespace qf
