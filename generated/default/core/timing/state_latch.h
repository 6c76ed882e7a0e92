// The state record every state machine of the game is built on: the owner writes `pending`, calls
// StateLatchCommit once per update and runs a state's entry code when `changed` is set.
#pragma once

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// Nine bytes on a 2-byte boundary inside its owner. The view is 10 bytes because of the halfword
// alignment: its tenth byte belongs to the owner, so never assign the whole view.
struct StateLatch {
  be<int16_t> current;
  be<int16_t> pending;   // written directly by the owner at any time
  be<int16_t> previous;  // current before the last commit that changed it
  uint8_t changed;       // 1 when the last commit entered a state
  uint8_t first;         // 1 from StateLatchInit until the next commit
  uint8_t spare;         // cleared by StateLatchInit only
};
static_assert(offsetof(StateLatch, pending) == 2);
static_assert(offsetof(StateLatch, previous) == 4);
static_assert(offsetof(StateLatch, changed) == 6);
static_assert(offsetof(StateLatch, first) == 7);
static_assert(offsetof(StateLatch, spare) == 8);
static_assert(sizeof(StateLatch) == 10);

// Arms the latch on `value` (low 16 bits) so that the next commit reports a change.
QF_ROUTINE(0x82436078, void, StateLatchInit, GuestAddr latch, int32_t value);
// Enters the pending state when it differs from the current one or when the latch is armed.
QF_ROUTINE(0x824360A0, void, StateLatchCommit, GuestAddr latch);

}  // namespace qf
