/*
 * Runs the kind's init row, then sets shadow, glow and layer, which its reset would otherwise
 * undo.
 */
#include "quillfang_pch.h"

#include "fighters/kind50/fighter_kind50.h"

namespace qf {

void FighterKind50::Init(Guest g, GuestAddr fighter) {
  RunKindInit(g, fighter, kKind50Init);
  SpriteObjectA& sprite = g.ref<Fighter>(fighter).sprite;
  sprite.shadow = 0;
  sprite.glow = 0;
  sprite.base.layer = kSpriteLayer;
}

}  // namespace qf
