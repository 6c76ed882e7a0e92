/*
 * Copies, fills, reads and writes guest memory by guest address. The two block operations use the
 * C library while the range is contiguous on the host and go byte by byte when it crosses the
 * shift; the string functions load and store one character at a time.
 */
#include "platform/guest_string.h"

#include <cstring>

namespace qf {
namespace {
bool CrossesShift(uint32_t a, uint32_t n) {
  // The 64-bit sum cannot wrap. Four bytes from 0xDFFFFFFE end at 0xE0000002 and cross; a range
  // ending exactly at the boundary does not.
  uint64_t end = uint64_t(a) + n;
  return n && a < rex::kGuestShiftedBase && end > rex::kGuestShiftedBase;
}
}  // namespace

void GuestMemmove(uint8_t* base, uint32_t dst, uint32_t src, uint32_t n) {
  if (!CrossesShift(dst, n) && !CrossesShift(src, n)) {
    std::memmove(rex::HostPtr(base, dst), rex::HostPtr(base, src), n);
    return;
  }
  // The direction protects overlapping ranges: moving 4 bytes from 12 to 10 must run upwards, so
  // that bytes 12 and 13 are read before they are overwritten.
  if (dst < src) {
    for (uint32_t i = 0; i < n; ++i) *rex::HostPtr(base, dst + i) = *rex::HostPtr(base, src + i);
  } else {
    for (uint32_t i = n; i-- > 0;) *rex::HostPtr(base, dst + i) = *rex::HostPtr(base, src + i);
  }
}

void GuestMemset(uint8_t* base, uint32_t dst, uint8_t value, uint32_t n) {
  if (!CrossesShift(dst, n)) {
    std::memset(rex::HostPtr(base, dst), value, n);
    return;
  }
  for (uint32_t i = 0; i < n; ++i) *rex::HostPtr(base, dst + i) = value;
}

std::string ReadGuestString(uint8_t* base, uint32_t a, uint32_t limit) {
  std::string s;
  for (uint32_t i = 0; i < limit; ++i) {
    char c = char(rex::LoadU8(base, a + i));
    if (!c) break;
    s.push_back(c);
  }
  return s;
}

std::u16string ReadGuestWideString(uint8_t* base, uint32_t a, uint32_t limit) {
  std::u16string s;
  for (uint32_t i = 0; i < limit; ++i) {
    char16_t c = char16_t(rex::LoadU16(base, a + 2 * i));
    if (!c) break;
    s.push_back(c);
  }
  return s;
}

void WriteGuestString(uint8_t* base, uint32_t a, std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i) rex::StoreU8(base, a + uint32_t(i), uint8_t(s[i]));
  rex::StoreU8(base, a + uint32_t(s.size()), 0);
}

void WriteGuestWideString(uint8_t* base, uint32_t a, std::u16string_view s) {
  for (size_t i = 0; i < s.size(); ++i) rex::StoreU16(base, a + 2 * uint32_t(i), s[i]);
  rex::StoreU16(base, a + 2 * uint32_t(s.size()), 0);
}

}  // namespace qf
