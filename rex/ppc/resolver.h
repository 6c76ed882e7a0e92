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

// The answer of a call that nothing answers: 0 in r3 and 0.0 in f1, whichever of the two the
// caller reads.
inline void AnswerZero(PPCContext& ctx) {
  ctx.r3.u64 = 0;
  ctx.f[1].f64 = 0.0;
}

// A call through slot `slot` of the class table at `table` whose word reads 0 (a slot no routine
// fills). The runtime answers 0 (AnswerZero) and logs the slot once per table and slot, naming
// both; a slot already logged takes no lock and no search. Where a routine answers address 0 (a
// test's fake), or without a runtime, the call goes on to address 0 as any other call does.
void AnswerEmptySlot(PPCContext& ctx, uint8_t* base, uint32_t table, uint32_t slot);
}  // namespace rex::runtime
