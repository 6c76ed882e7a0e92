// Stage type 13's own controller of kind 49: the retreat step of the kind-29 fighters.
#include <cstdint>

#include "stages/shape/stage_controller.h"
#include "stages/types_07_13/stage_type_13.h"

namespace qf {

uint32_t StageType13ControllerKind49::StepRetreat(Guest g, GuestAddr controller) {
  return RunStageControllerRetreat(g, controller, {kBackLane, kFirstRestAction, kRestActions});
}

}  // namespace qf
