/*
 * Routes each draw to one of two generators. The selection byte is read afresh on every call, so a
 * change of it takes effect at the next draw.
 */
#include "world/fighter_services/world_random.h"
#include "quillfang_pch.h"

#include "core/random/primary_random.h"
#include "core/random/random_generator.h"
#include "core/records/game_state.h"

namespace qf {

int32_t RandomBelow(Guest g, int32_t n) {
  if (GameStateView(g).randomSelect != 0) {
    return RandomFromGenerator(g, kSecondaryRandomGenerator, n);
  }
  return RandomBelowPrimary(g, n);
}

float RandomFloat(Guest g, float range) {
  if (GameStateView(g).randomSelect != 0) {
    return RandomFloatFromGenerator(g, kSecondaryRandomGenerator, range);
  }
  return RandomFloatPrimary(g, range);
}

}  // namespace qf
