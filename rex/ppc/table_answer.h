// Whether a call of a guest word reaches a built routine, answered by the word's slot in the
// indirect-call table without asking the runtime, for code that asks it on every pass of a repeat.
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

// Answered(word) from the word's table slot where the table covers it: the slot holds the routine
// registered there, or nothing or the not-built answer when none is. A word the table does not
// cover (a test stand-in in the guest heap, 0) is asked of the runtime.
inline bool AnsweredInTable(const uint8_t* base, GuestAddr word) {
  const uint32_t slot = IndirectSlotIndex(word);
  if (slot >= kIndirectSlots) [[unlikely]] {
    return Answered(word);
  }
  GuestFunction fn;
  std::memcpy(&fn, base + IndirectSlotOffset(slot), sizeof fn);
  return fn != nullptr && fn != &runtime::MissingGuestFunction;
}

}  // namespace rex
