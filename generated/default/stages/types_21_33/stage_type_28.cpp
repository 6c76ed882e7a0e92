// Stage type 28's check that the image's shared type answer names it; its waves, scripts, spawners
// and tasks are rows of its classes.
#include "stages/types_21_33/stage_type_28.h"

#include "fighters/kind09/fighter_kind09.h"

namespace qf {

// The image's routine of slot 8 answers this type.
static_assert(kKind09Leaves[1].address == kStageType28TypeId && kKind09Leaves[1].value == 28);

}  // namespace qf
