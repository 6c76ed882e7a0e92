// Stage type 51's class: construction and destruction.
#include "stages/types_51_65/stage_type_51.h"

#include <array>

#include "core/shared/deleting_destructor.h"

namespace qf {}  // namespace qf
