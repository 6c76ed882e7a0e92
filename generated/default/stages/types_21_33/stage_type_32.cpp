// Stage type 32's construction.
#include "stages/types_21_33/stage_type_32.h"

#include <array>

#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"

namespace qf {

// Builds the base stage with this type's class table, then raises the right wall in the play work
// record, outside the stage object.
GuestAddr StageType32::Construct(Guest g, GuestAddr stage) {
  ConstructStageType(g, stage, kStageType32Class);
  PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  view.wallRight = kWallRight;
  view.wallRightActive = 1;
  return stage;
}

}  // namespace qf
