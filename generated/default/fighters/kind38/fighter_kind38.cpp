/*
 * Keeps a kind-38 fighter at the x and y where it was set up and lets it turn and attack on the
 * spot. Init stores the anchor that HoldAnchor writes back; the two input checks answer 1 when
 * they started a reaction.
 */
#include "quillfang_pch.h"

#include "fighters/kind38/fighter_kind38.h"

namespace qf {

void FighterKind38::Init(Guest g, GuestAddr fighter) {
  RunKindInit(g, fighter, kKind38Init);
  GameObject& o = g.ref<Fighter>(fighter).object;
  // Taken after the common init, so the anchor includes any position that init sets. The casts
  // keep the bits, so negative coordinates survive the round trip.
  o.actor.word176 = uint32_t(o.body.position[0].get());
  o.actor.word184 = uint32_t(o.body.position[1].get());
}

uint32_t FighterKind38::HoldAnchor(Guest g, GuestAddr fighter) {
  GameObject& o = g.ref<Fighter>(fighter).object;
  // A gauge of 0 still holds the fighter; below zero it can be moved. Depth is never pinned.
  if (o.actor.gaugeA >= 0) {
    o.body.position[0] = int32_t(o.actor.word176.get());
    o.body.position[1] = int32_t(o.actor.word184.get());
  }
  return 0;
}

uint32_t FighterKind38::TurnOnDirectionInput(Guest g, GuestAddr fighter) {
  if (int32_t(Slot(g, fighter, kind_slot::kCurrentAction)) == kNoTurnAction) return 0;
  Fighter& f = g.ref<Fighter>(fighter);
  if (f.object.actor.actionStarted != 0) return 0;
  const uint32_t held = f.input.pad.held;
  uint8_t& facing = f.object.body.facing;
  // Facing 0 is right and 1 is left. Input toward the side already faced does nothing.
  if (facing == 0 && (held & Fighter::kInputLeft)) {
    facing = 1;
  } else if (facing == 1 && (held & Fighter::kInputRight)) {
    facing = 0;
  } else {
    return 0;
  }
  // The turn's slot runs with the new facing already set.
  Slot(g, fighter, kSlotTurn);
  return 1;
}

uint32_t FighterKind38::OnButtonInput(Guest g, GuestAddr fighter) {
  const uint32_t pressed = g.ref<Fighter>(fighter).input.pad.pressed;
  // If both buttons arrive together, A wins and B is dropped.
  if (pressed & kButtonA) {
    Slot(g, fighter, kSlotButtonA);
    return 1;
  }
  if (pressed & kButtonB) {
    Slot(g, fighter, kSlotButtonB);
    return 1;
  }
  return 0;
}

}  // namespace qf
