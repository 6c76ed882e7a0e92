// Stage type 55's class: construction and destruction and its waiting phases.
#include "stages/types_51_65/stage_type_55.h"

#include <array>

#include "core/shared/deleting_destructor.h"

namespace qf {

uint32_t StageType55::FinishWaves(Guest g, GuestAddr stage) {
  return FinishStageWaves(g, stage, kStageType55WaveEnd);
}

}  // namespace qf
