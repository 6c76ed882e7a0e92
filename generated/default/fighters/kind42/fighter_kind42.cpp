/*
 * Answers 1 through animation frame 0, then leaves the hop to RunLandingHop.
 */
#include "quillfang_pch.h"

#include "fighters/kind42/fighter_kind42.h"

namespace qf {

uint32_t FighterKind42::HopTick(Guest g, GuestAddr fighter) {
  if (CurrentAnimationFrame(g, fighter) == 0) return 1;
  return RunLandingHop(g, fighter);
}

}  // namespace qf
