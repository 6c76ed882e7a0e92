// The indirect-call table's slots read without asking the runtime: which routine a guest word's
// slot holds, and whether a call of the word reaches a built one (for code that asks it on every
// pass of a repeat).
#pragma once

#include <cstdint>
#include <cstring>

#include "rex/ppc/class_table.h"
#include "rex/ppc/context.h"
#include "rex/ppc/image.h"

namespace rex {

namespace runtime {
// The runtime's answer to an address that nothing answers (returns 0 in r3): what
// ResolveIndirectFunction hands out, and what the address's table slot holds once it was called.
void MissingGuestFunction(PPCContext& ctx, uint8_t* base);
}  // namespace runtime

// The host routine in the table slot of a guest address, or null: an empty slot, or an address
// the table does not cover.
inline GuestFunction TableSlotRoutine(const uint8_t* base, GuestAddr word) {
  const uint32_t slot = IndirectSlotIndex(word);
  if (slot >= kIndirectSlots) return nullptr;
  GuestFunction fn;
  std::memcpy(&fn, base + IndirectSlotOffset(slot), sizeof fn);
  return fn;
}

// Answered(word) from the word's table slot where the table covers it: the slot holds the routine
// registered there, or nothing or the not-built answer when none is. A word the table does not
// cover (a test stand-in in the guest heap, 0) is asked of the runtime.
inline bool AnsweredInTable(const uint8_t* base, GuestAddr word) {
  if (IndirectSlotIndex(word) >= kIndirectSlots) [[unlikely]] {
    return Answered(word);
  }
  const GuestFunction fn = TableSlotRoutine(base, word);
  return fn != nullptr && fn != &runtime::MissingGuestFunction;
}

}  // namespace rex
