// Stage type 53's class: construction and destruction and its waiting phases.
#include "stages/types_51_65/stage_type_53.h"

#include <array>

#include "core/shared/deleting_destructor.h"

namespace qf {

uint32_t StageType53::FinishWaves(Guest g, GuestAddr stage) {
  return FinishStageWaves(g, stage, kStageType53WaveEnd);
}

}  // namespace qf
