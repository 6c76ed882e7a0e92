// Single-button ways out of an action: the reaction button and the paid reaction special during
// reactions, and the up action and the special while their windows are open.
#include "quillfang_pch.h"

#include "core/records/game_state.h"
#include "world/fighter_input/fighter_input.h"
#include "world/fighter_input/fighter_input_slots.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/fighter_queries.h"

namespace qf {
namespace {

using namespace fighter_input;
namespace slot = input_slot;

// Cost ratio of the reaction special (image data).
constexpr GuestAddr kReactionSpecialCost = 0x82011670;

// Both ends are included, so actions 96, 97 and 98 accept the reaction button.
constexpr int32_t kReactionButtonFirst = 96, kReactionButtonLast = 98;
constexpr int32_t kNoReactionSpecial[] = {101, 105, 107, 114};
constexpr int32_t kNoReactionSpecialAnimations[] = {376, 377};

// N is deduced from the array, so the exclusion lists can grow without a separate length.
template <size_t N>
bool OneOf(int32_t v, const int32_t (&set)[N]) {
  for (int32_t s : set) {
    if (v == s) return true;
  }
  return false;
}

}  // namespace

// Starts the button action only for a fighter whose gauge A is not negative. The start slot's
// result is passed back.
uint32_t Fighter::ChooseReactionButtonAction(Guest g, GuestAddr fighter) {
  if (g.ref<Fighter>(fighter).object.actor.gaugeA < 0) return 0;
  int32_t act = Action(g, fighter);
  if (act < kReactionButtonFirst || act > kReactionButtonLast) return 0;
  const Fighter& f = g.ref<Fighter>(fighter);
  // The x acceleration must be strictly negative; zero refuses as well.
  if (f.object.body.acceleration[0] >= 0 || !(Buttons(f) & kButton2)) return 0;
  return Start(g, fighter, slot::kReactionButton);
}

// Narrows the action in steps and pays last, so a refusal by action or animation costs no gauge.
uint32_t Fighter::ChooseReactionSpecialFromInput(Guest g, GuestAddr fighter) {
  const Fighter& f = g.ref<Fighter>(fighter);
  if (!(GameStateView(g).profile.flagWord & ProfileRecord::kOptionReactionSpecial) ||
      f.object.actor.gaugeA < 0 || !(Held(f) & kReactionButton) || !(Buttons(f) & kButton3) ||
      FighterActionIn96To159(g, fighter) != 1) {
    return 0;
  }
  // These actions lie inside the range just accepted but are taken out again; they are among those
  // in which TryRepelBurstFromInput may fire. Action 109 stops here, 114 stops at the list below,
  // and 100 passes both.
  if (FighterActionIn108To110Or117(g, fighter) == 1) return 0;
  if (OneOf(Action(g, fighter), kNoReactionSpecial)) return 0;
  if (OneOf(rex::CallVirtual<int32_t>(g, fighter, kSlotAnimationNumber),
            kNoReactionSpecialAnimations)) {
    return 0;
  }
  if (FighterSpendGaugeBPortion(g, fighter, g.f32(kReactionSpecialCost), 0) != 0) return 0;
  return Start(g, fighter, slot::kReactionSpecial);
}

// The window is tested first, so the query slot is not called while it is closed.
uint32_t Fighter::ChooseUpActionInWindow(Guest g, GuestAddr fighter) {
  if (g.ref<Fighter>(fighter).object.actor.actionWindows[0] <= 0 ||
      !Ask(g, fighter, slot::kUpAllowed) || !InPlay(g, fighter)) {
    return 0;
  }
  Fighter& f = g.ref<Fighter>(fighter);
  if (OnGround(f)) {
    if (!(Held(f) & kInputAct)) return 0;
    Start(g, fighter, slot::kUp);
  } else {
    // In the air the bit is taken from the Buttons word instead of the held one, and a jump must
    // be left. The allowance is only read here, not reduced.
    if (!(Buttons(f) & kInputAct) || f.object.actor.jumpAllowance == 0) return 0;
    Start(g, fighter, slot::kAirUp);
  }
  // Written after the start slot returns, so the 1 stands whatever the slot did to this field. It
  // applies to the ground and the air start alike.
  g.ref<Fighter>(fighter).jumpForcedEnd = 1;
  return 1;
}

// Works on the ground only; in the air an open window has no effect here. The result is that of
// StartSpecialFacingInput.
uint32_t Fighter::ChooseSpecialInWindow(Guest g, GuestAddr fighter) {
  if (g.ref<Fighter>(fighter).object.actor.actionWindows[1] <= 0 ||
      !Ask(g, fighter, slot::kSpecialAllowed) || Action(g, fighter) == kActionSpecialBlocked ||
      !InPlay(g, fighter)) {
    return 0;
  }
  const Fighter& f = g.ref<Fighter>(fighter);
  if (!OnGround(f) || !(Held(f) & kSpecialButton)) return 0;
  return StartSpecialFacingInput(g, fighter);
}

}  // namespace qf
