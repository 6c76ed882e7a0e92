// Stage type 33's class: construction and destruction and the wait for its areas.
#include "stages/types_21_33/stage_type_33.h"

#include <array>

#include "core/shared/deleting_destructor.h"

namespace qf {

uint32_t StageType33::CheckStageClear(Guest g, GuestAddr stage) {
  return FinishStageWaves(g, stage, kStageType33AreaEnd);
}

}  // namespace qf
