// The indirect-call table's slots read without asking the runtime: whether a call of a guest word
// reaches a built routine (for code that asks it on every pass of a repeat). Which routine a word's
// slot holds is TableSlotRoutine (guest.h).
#pragma once

#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/context.h"
#include "rex/ppc/image.h"

namespace rex {

namespace runtime {
// The runtime's answer to an address that nothing answers (answers 0, AnswerZero): what
// ResolveIndirectFunction hands out, and what the address's table slot holds once it was called.
void MissingGuestFunction(PPCContext& ctx, uint8_t* base);
}  // namespace runtime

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
