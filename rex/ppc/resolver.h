// The slow path of an indirect call, which the inlined fast path (guest.h) falls back to. Apart
// from the runtime's own header, so that translated code does not include the whole runtime.
#pragma once

#include <atomic>
#include <cstdint>

#include "rex/ppc/context.h"

namespace rex::runtime {
// What a call of address 0 (a table's empty slot) runs once the current runtime has logged the
// first such call, read on the slow path before the runtime is asked; null before that. Only the
// runtime writes it (see Runtime::ResolveIndirectFunction).
inline std::atomic<GuestFunction> null_call_answer{nullptr};

// Resolves an indirect call that the table could not answer. An address that nothing answers
// gets a function that returns 0 in r3; the address is logged once.
GuestFunction ResolveIndirectFunction(uint32_t guest);
}  // namespace rex::runtime
