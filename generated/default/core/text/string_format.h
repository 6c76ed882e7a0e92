// printf-style formatting appended to a standard string of the game: wide texts to a wide string,
// narrow ones to a narrow string. The text is appended, never assigned.
#pragma once

#include "platform/crt/crt.h"
#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr GuestAddr kFormatWideStringEntry = 0x824285F8;
inline constexpr GuestAddr kFormatNarrowStringEntry = 0x82428538;

// Formats `format` with `args` and appends the text to the string at `dst`. Nothing is appended
// when the buffer cannot be allocated or the format is rejected.
void FormatWideStringV(Guest g, GuestAddr dst, GuestAddr format, crt::VarArgs args);
void FormatNarrowStringV(Guest g, GuestAddr dst, GuestAddr format, crt::VarArgs args);

template <class... A>
void FormatWideString(Guest g, GuestAddr dst, GuestAddr format, A... args) {
  auto slots = crt::ArgSlots(args...);
  FormatWideStringV(g, dst, format, crt::VarArgs(slots));
}
template <class... A>
void FormatNarrowString(Guest g, GuestAddr dst, GuestAddr format, A... args) {
  auto slots = crt::ArgSlots(args...);
  FormatNarrowStringV(g, dst, format, crt::VarArgs(slots));
}

// The guest entries: r3 the string, r4 the format, the values from r5 on (variadic slots).
void FormatWideStringEntry(rex::PPCContext& ctx, uint8_t* base);
void FormatNarrowStringEntry(rex::PPCContext& ctx, uint8_t* base);

}  // namespace qf
