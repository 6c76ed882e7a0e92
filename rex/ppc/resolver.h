// The slow path of an indirect call, which the inlined fast path (guest.h) falls back to. Apart
// from the runtime's own header, so that translated code does not include the whole runtime.
#pragma once

#include <atomic>
#include <cstdint>

#include "rex/log_once.h"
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

// The answer of a call of address 0 that nothing answers: AnswerZero, with the call's target and
// its count register 0.
inline void AnswerNullCall(PPCContext& ctx) {
  ctx.indirect_target = 0;
  ctx.ctr = 0;
  AnswerZero(ctx);
}

// A call through slot `slot` of the class table at `table` whose word reads 0 (a slot no routine
// fills), where the slot was not logged yet (EmptySlotLogged, below, answers the others where they
// are called). The runtime answers 0 (AnswerNullCall) and logs the slot once per table and slot,
// naming both. Where a routine answers address 0 (a test's fake), or without a runtime, the call
// goes on to address 0 as any other call does.
void AnswerEmptySlot(PPCContext& ctx, uint8_t* base, uint32_t table, uint32_t slot);

// The slots of class tables a runtime logged as reading 0, each by its EmptySlotKey: at most 4,096
// of them.
using EmptySlotsLogged = OnceWords<8192>;

// The key of slot `slot` of the class table at `table` in EmptySlotsLogged.
constexpr uint64_t EmptySlotKey(uint32_t table, uint32_t slot) {
  return uint64_t(table) << 32 | slot;
}

// Cells that hold no slot: what the calls read while no runtime answers empty slots, so that they
// need no test of their own for it.
inline constinit EmptySlotsLogged::Cell no_logged_slots[EmptySlotsLogged::kCells]{};

// The cells of the current runtime's EmptySlotsLogged while no routine answers address 0 in it;
// no_logged_slots otherwise. Only the runtime writes it.
inline std::atomic<const EmptySlotsLogged::Cell*> logged_empty_slots{no_logged_slots};

// True when slot `slot` of the class table at `table` was logged as reading 0, so that the call
// only answers 0: what a call through an empty slot asks where it is made, a hash and two loads,
// before it goes to AnswerEmptySlot.
[[gnu::always_inline]] inline bool EmptySlotLogged(uint32_t table, uint32_t slot) {
  return EmptySlotsLogged::KnownIn(logged_empty_slots.load(std::memory_order_acquire),
                                   EmptySlotKey(table, slot));
}
}  // namespace rex::runtime
