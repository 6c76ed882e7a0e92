// The slow path of an indirect call, which the inlined fast path (guest.h) falls back to. Apart
// from the runtime's own header, so that translated code does not include the whole runtime.
#pragma once

#include <atomic>
#include <cstdint>

#include "rex/ppc/context.h"

namespace rex::runtime {
// True once the current runtime has logged the first call of address 0 (a table's empty slot) and
// no routine answers 0: a call of 0 then returns 0 at once, without asking the runtime. Read on
// the slow path of every indirect call; only the runtime writes it (see
// Runtime::ResolveIndirectFunction).
inline std::atomic<bool> null_calls_answered{false};

// Resolves an indirect call that the table could not answer. An address that nothing answers
// gets a function that returns 0 in r3; the address is logged once.
GuestFunction ResolveIndirectFunction(uint32_t guest);

// A call through slot `slot` of the class table at `table` whose word reads 0 (a slot no routine
// fills). True when the runtime answered it: the slot is logged once per table and slot, by both,
// and the call returns 0 in r3 at once. False when a routine answers address 0 (a test's fake), or
// without a runtime: the call then goes on to address 0 as any other call does.
bool AnswerEmptySlot(PPCContext& ctx, uint32_t table, uint32_t slot);
}  // namespace rex::runtime
