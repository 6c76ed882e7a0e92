// The chain attack of an open chain window: the follow-up slots first, then the attack of the
// pressed button that the chain bits still allow (each attack once a chain unless its repeat
// query allows it; weaker buttons refused once a stronger one was used), then the special.
#include "quillfang_pch.h"

#include "world/fighter_input/fighter_input.h"
#include "world/fighter_input/fighter_input_slots.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_queries.h"

namespace qf {
namespace {

using namespace fighter_input;
namespace slot = input_slot;

// One attack of the chain: its button, the chain bits that refuse it, and the repeat query that
// lets it follow itself (0: none), with the bit of its own earlier use.
struct ChainRule {
  uint32_t button;
  uint16_t refusedBy;
  uint32_t repeatQuery;
  uint32_t start;
};
constexpr ChainRule kAirChain[] = {
    {.button = kButton1, .refusedBy = 0x0180, .repeatQuery = slot::kRepeat107, .start = 107},
    {.button = kButton2, .refusedBy = 0x0180, .repeatQuery = 0, .start = 108},
    {.button = kButton3, .refusedBy = 0x0100, .repeatQuery = 0, .start = 109},
};
constexpr ChainRule kDownChain[] = {
    {.button = kButton1, .refusedBy = 0x003C, .repeatQuery = slot::kRepeat104, .start = 104},
    {.button = kButton2, .refusedBy = 0x0038, .repeatQuery = 0, .start = 105},
    {.button = kButton3, .refusedBy = 0x0020, .repeatQuery = 0, .start = 106},
};
constexpr ChainRule kStandingChain[] = {
    {.button = kButton1, .refusedBy = 0x003C, .repeatQuery = slot::kRepeat101, .start = 101},
    {.button = kButton2, .refusedBy = 0x0034, .repeatQuery = 0, .start = 102},
    {.button = kButton3, .refusedBy = 0x0010, .repeatQuery = 0, .start = 103},
};

uint32_t TryChain(Guest g, GuestAddr fighter, const ChainRule (&rules)[3]) {
  for (const ChainRule& r : rules) {
    const Fighter& f = g.ref<Fighter>(fighter);
    uint16_t chain = uint16_t(f.chainBits);
    if (!(Buttons(f) & r.button) || (chain & r.refusedBy)) continue;
    if (r.repeatQuery && !Ask(g, fighter, r.repeatQuery) &&
        (chain & input_slot::ChainBit(r.start))) {
      continue;
    }
    return StartChained(g, fighter, r.start);
  }
  return 0;
}

}  // namespace

uint32_t Fighter::ChooseChainAttackFromInput(Guest g, GuestAddr fighter) {
  const Fighter& f = g.ref<Fighter>(fighter);
  if (f.object.actor.actionWindows[4] <= 0 || f.object.actor.gaugeA < 0 ||
      FighterActionIn96To159(g, fighter) != 0) {
    return 0;
  }
  if (!OnGround(f)) {
    if (Ask(g, fighter, slot::kFollowUp10Air)) return 1;
    return TryChain(g, fighter, kAirChain);
  }
  if (Ask(g, fighter, slot::kFollowUp04Ground) || Ask(g, fighter, slot::kFollowUp04Second)) {
    return 1;
  }
  bool down = Held(f) & kInputDown;
  if (TryChain(g, fighter, down ? kDownChain : kStandingChain)) return 1;
  if (!Ask(g, fighter, slot::kSpecialAllowed) || Action(g, fighter) == kActionSpecialBlocked ||
      !(Buttons(g.ref<Fighter>(fighter)) & kSpecialButton)) {
    return 0;
  }
  return StartSpecialFacingInput(g, fighter);
}

}  // namespace qf
