// The start of every fighter action and the routing of the command byte: the command table of
// Fighter::DispatchCommand, the draw-order bias by player slot and game mode, and the reset of the
// per-action state that each action start performs. Main thread only; no locks.
#pragma once

#include <array>
#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Command byte (+223) -> virtual slot of the fighter's class that Fighter::DispatchCommand calls.
// Commands past the table call nothing and answer 1.
inline constexpr std::array<uint8_t, 35> kCommandSlots = {
    21, 18, 19, 20, 22, 23, 25, 40, 46, 41, 47, 48, 49, 50, 42, 43, 44, 45,
    24, 29, 30, 31, 28, 26, 51, 27, 32, 33, 34, 35, 36, 37, 38, 39, 52};
inline constexpr uint32_t kCommandsPastTable = 1;  // the dispatcher's answer past the table
static_assert(kCommandSlots.size() == Fighter::kSlotLastCommand - Fighter::kSlotFirstCommand + 1);
static_assert(
    [] {
      for (uint32_t slot = Fighter::kSlotFirstCommand; slot <= Fighter::kSlotLastCommand; ++slot) {
        uint32_t seen = 0;
        for (uint8_t s : kCommandSlots) seen += s == slot ? 1 : 0;
        if (seen != 1) return false;
      }
      return true;
    }(),
    "every command slot is named exactly once");

// The per-action reset: hit mask, the per-action bytes and windows, the sprite's loop flag on,
// and the action latch restarted in state 0.
QF_ROUTINE(0x8246BED8, void, BeginAction, GuestAddr fighter);
// `n` shifted by the fighter's player slot in game modes 0 and 3 (mode 0: slots 0, 1, 2, others
// +0, +2, +1, -1; mode 3: slot 0 +2, others -1), wrapped to 16 bits and sign-extended.
QF_ROUTINE(0x8246B230, int32_t, AdjustDrawBias, GuestAddr fighter, int32_t n);

// The head shared by the action starts: the draw-order bias from `n` into +72.
void SetDrawBias(Guest g, GuestAddr fighter, int32_t n);
// BeginAction, then the six motion words cleared unless the start keeps the motion.
void ResetForAction(Guest g, GuestAddr fighter, bool clear_motion);
// Virtual slot 9 with the action number.
void StartActionSlot(Guest g, GuestAddr fighter, int32_t action);
// The base reaction of an air action whose contact bits are set: it ends or replaces the action
// (its callers answer 0 after it). Not built yet.
void FighterAirContact(Guest g, GuestAddr fighter);
// The three in a row, when a start does nothing between them: the bias from `n`, the reset, slot
// 9 with `action`. Answers the fighter's view.
Fighter& OpenAction(Guest g, GuestAddr fighter, int32_t n, bool clear_motion, int32_t action);
// The juggle reset of the stand-ups and the reactions: +244, +276 and +278 = 0 under the rule
// option; +280 and +284 = 0 always.
void ResetJuggle(Guest g, GuestAddr fighter);

}  // namespace qf
