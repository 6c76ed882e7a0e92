// Byte ranges and strings in guest memory. Ranges that cross 0xE0000000 (where the host mapping
// shifts by 4 KiB) are split, so callers never need to care.
#pragma once

#include <cstdint>
#include <string>

#include "rex/ppc/guest.h"

namespace qf {

void GuestMemmove(uint8_t* base, uint32_t dst, uint32_t src, uint32_t n);
void GuestMemset(uint8_t* base, uint32_t dst, uint8_t value, uint32_t n);
// A zero-terminated narrow text, read up to `limit` bytes.
std::string ReadGuestString(uint8_t* base, uint32_t a, uint32_t limit = 1u << 20);
// A zero-terminated big-endian UTF-16 text, read up to `limit` characters.
std::u16string ReadGuestWideString(uint8_t* base, uint32_t a, uint32_t limit = 1u << 20);
// Writes the text and its terminator.
void WriteGuestString(uint8_t* base, uint32_t a, std::string_view s);
void WriteGuestWideString(uint8_t* base, uint32_t a, std::u16string_view s);

}  // namespace qf
