/*
 * Turns the fighter's virtual action number into a 1 or 0 range answer.
 */
#include "world/actions/fighter_queries.h"
#include "quillfang_pch.h"

#include "rex/ppc/placeholder.h"
#include "world/fighters/fighter.h"

namespace qf {

uint32_t FighterActionIn96To159(Guest g, GuestAddr fighter) {
  // Both ends count: 96 and 159 give 1, 95 and 160 give 0.
  if (rex::CallVirtual<int32_t>(g, fighter, Fighter::kSlotActionNumber) < 96) return 0;
  return rex::CallVirtual<int32_t>(g, fighter, Fighter::kSlotActionNumber) <= 159 ? 1 : 0;
}

QF_PLACEHOLDER(void, Fighter::RegisterFrameBoxes, Guest g, GuestAddr fighter)
QF_PLACEHOLDER(void, Fighter::StepColourFade, Guest g, GuestAddr fighter)

}  // namespace qf
