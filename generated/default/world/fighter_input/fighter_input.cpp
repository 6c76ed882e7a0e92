/*
 * Starts attacks and specials through the fighter's virtual slots and tests whether it is in play,
 * leaving the chain bits and facing that the input decisions rely on.
 */
#include "quillfang_pch.h"

#include "world/fighter_input/fighter_input.h"

#include "world/fighter_input/fighter_input_slots.h"
#include "world/fighters/fighter_queries.h"

namespace qf::fighter_input {

uint32_t StartChained(Guest g, GuestAddr fighter, uint32_t slot) {
  rex::CallVirtual(g, fighter, slot);
  auto& chain = g.ref<Fighter>(fighter).chainBits;
  // Bits are only added here, after the slot has run, so they survive a slot that resets the word.
  chain = int16_t(uint16_t(chain) | input_slot::ChainBit(slot));
  return 1;
}

uint32_t StartSpecialFacingInput(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  uint32_t i = Held(f);
  if (i & Fighter::kInputLeft) {
    f.object.body.facing = 1;
  } else if (i & Fighter::kInputRight) {
    f.object.body.facing = 0;
  }
  return Start(g, fighter, input_slot::kSpecial);
}

bool InPlay(Guest g, GuestAddr fighter) {
  return g.ref<Fighter>(fighter).object.actor.gaugeA >= 0 &&
         FighterActionIn96To159(g, fighter) == 0;
}

}  // namespace qf::fighter_input
