// Code-page conversion of the Win32-style layer: narrow text to UTF-16. Code page 65001 is UTF-8;
// every other code page (the console's ANSI and OEM pages included) maps each byte to the UTF-16
// unit of the same value, as Latin-1 does. Stateless; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rex/ppc/guest.h"
#include "rex/xstatus.h"

namespace qf::xapi {

using rex::Guest;
using rex::GuestAddr;

inline constexpr uint32_t kCodePageUtf8 = 65001;

// The UTF-16 of `bytes` in `code_page`; malformed UTF-8 gives U+FFFD for each bad sequence.
std::u16string DecodeCodePage(uint32_t code_page, std::string_view bytes);

// MultiByteToWideChar: converts `src_length` bytes at `src` (-1: up to and with the terminator).
// With `dst_length` 0 answers the units needed; otherwise writes them to `dst` and answers their
// number, or 0 (error 122) when they do not fit and 0 (error 87) for a null source or a negative
// length other than -1. `flags` are not used.
int32_t MultiByteToWideChar(Guest g, uint32_t code_page, uint32_t flags, GuestAddr src,
                            int32_t src_length, GuestAddr dst, int32_t dst_length);

}  // namespace qf::xapi
