// printf-style formatting appended to a standard wide string of the game.
#pragma once

#include "platform/crt.h"
#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr GuestAddr kFormatWideStringEntry = 0x824285F8;

// Formats `format` with `args` and appends the text to the wide string at `dst`. Nothing is
// appended when the buffer cannot be allocated or the format is rejected.
void FormatWideStringV(Guest g, GuestAddr dst, GuestAddr format, crt::VarArgs args);

template <class... A>
void FormatWideString(Guest g, GuestAddr dst, GuestAddr format, A... args) {
  auto slots = crt::ArgSlots(args...);
  FormatWideStringV(g, dst, format, crt::VarArgs(slots));
}

// The guest entry: r3 the string, r4 the format, the values from r5 on (variadic slots).
void FormatWideStringEntry(rex::PPCContext& ctx, uint8_t* base);

}  // namespace qf
