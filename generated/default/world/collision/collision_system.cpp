// The collision system's resets, not built yet.
#include "quillfang_pch.h"

#include "world/collision/collision_system.h"

#include "rex/ppc/placeholder.h"

namespace qf {

QF_PLACEHOLDER(void, CollisionSystemReset, rex::Guest)
QF_PLACEHOLDER(void, CollisionBoxListsReset, rex::Guest)

}  // namespace qf
