/*
 * Both controller decisions go through RunLaneDuelThink and differ only in the rule set that each
 * passes.
 */
#include "quillfang_pch.h"

#include "fighters/kind23/fighter_kind23.h"
#include "fighters/kind_shapes/lane_duel.h"

namespace qf {

void ControllerKind16::ThinkB(Guest g, GuestAddr controller) {
  RunLaneDuelThink(g, controller, kLaneDuelThinkB);
}

void ControllerKind16::ChooseAction(Guest g, GuestAddr controller) {
  RunLaneDuelThink(g, controller, kLaneDuelChooseAction);
}

}  // namespace qf
