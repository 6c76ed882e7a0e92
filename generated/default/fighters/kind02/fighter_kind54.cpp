/*
 * Builds and sets up a fighter on the kind-2 object, swapping in its own class table, kind record
 * and animation table.
 */
#include "quillfang_pch.h"

#include "fighters/kind02/fighter_kind54.h"

#include "world/fighters/fighter_init.h"

namespace qf {

GuestAddr FighterKind54::Construct(Guest g, GuestAddr fighter) {
  if (FighterKind02::Construct(g, fighter) == 0) return 0;
  // Written after the base constructor so that this table is the one left in place.
  g.set_u32(fighter, kVTable);
  return fighter;
}

void FighterKind54::Init(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  f.object.actor.descriptor = kKindRecord;
  f.animations = kAnimationTable;
  f.object.body.scale = kScale;
  InitFighterBase(g, fighter);
}

}  // namespace qf
