/*
 * Edits guest strings in place: the code works on the 24-byte record through guest loads and
 * stores, so the game's own code sees the same text. Append, AppendRepeated and Assign share one
 * path: check the length limit, let Reserve make room, write the characters, then store the
 * terminator and the length. Append and Assign first ask OverlapsText whether the source lies in
 * the string itself. Reserve is the one step that moves text to a new block, so a data address
 * read before it may be stale afterwards.
 */
#include "platform/guest_std_string.h"

#include <vector>

#include "platform/crt.h"
#include "platform/guest_string.h"

namespace qf::stl {
namespace {

// Keeps just the low 8 or 16 bits of `ch`: 0x141 goes into a narrow string as 0x41.
template <uint32_t kUnit>
void StoreUnit(rex::Guest g, rex::GuestAddr a, uint32_t ch) {
  if constexpr (kUnit == 1) {
    g.set_u8(a, uint8_t(ch));
  } else {
    g.set_u16(a, uint16_t(ch));
  }
}

// Larger than any text the game builds and small enough that sizes never overflow 32 bits.
constexpr uint32_t kMaxLength = 0x0FFFFFFE;

}  // namespace

// True when [src, src + n units) touches the string record or its heap text.
template <uint32_t kUnit>
bool OverlapsText(rex::Guest g, rex::GuestAddr s, rex::GuestAddr src, uint32_t n) {
  // The ends are 64-bit so that a range reaching the top of guest memory does not wrap to a small
  // number.
  uint64_t a = src, b = uint64_t(src) + uint64_t(n) * kUnit;
  auto touches = [&](uint64_t lo, uint64_t hi) { return a < hi && lo < b; };
  // The record counts as text even for a heap string, because a write here would change the block
  // address, length or capacity.
  if (touches(s, uint64_t(s) + kStringSize)) return true;
  uint32_t cap = BasicString<kUnit>::Capacity(g, s);
  if (cap <= BasicString<kUnit>::kInline) return false;
  uint64_t data = g.u32(s);
  // Tests the whole block, terminator included, and not just the part in use.
  return touches(data, data + (uint64_t(cap) + 1) * kUnit);
}

template <uint32_t kUnit>
void BasicString<kUnit>::Init(rex::Guest g, rex::GuestAddr s) {
  g.set_u32(s + kLengthOffset, 0);
  g.set_u32(s + kCapacityOffset, kInline);
  StoreUnit<kUnit>(g, s, 0);
}

template <uint32_t kUnit>
void BasicString<kUnit>::Destroy(rex::Guest g, rex::GuestAddr s) {
  // The block address must be read before Init, whose terminator overwrites the start of the
  // record.
  if (Capacity(g, s) > kInline) crt::OperatorDelete(g, g.u32(s));
  Init(g, s);
}

template <uint32_t kUnit>
bool BasicString<kUnit>::Reserve(rex::Guest g, rex::GuestAddr s, uint32_t capacity) {
  uint32_t old_cap = Capacity(g, s);
  if (capacity <= old_cap) return true;
  if (capacity > kMaxLength) return false;
  // Grow by half again at least, so appending one character at a time stays linear.
  uint32_t grown = old_cap + old_cap / 2;
  // Both inline sizes are low-bit masks, so the request rounds up to the end of a 16- or
  // 8-character step. Narrow, from 15: a request for 20 gives 31 and a 32-byte block. From 47, a
  // request for 48 gives 63, but growth by half gives 70 and wins.
  uint32_t cap = capacity | kInline;
  if (cap < grown && grown <= kMaxLength) cap = grown;
  rex::GuestAddr block = crt::OperatorNew(g, (cap + 1) * kUnit);
  if (!block) return false;
  uint32_t len = Length(g, s);
  // Copies while the old capacity still stands, since Data uses it to choose between inline area
  // and block. The block address stored below overwrites the first inline characters, so it has to
  // come after the copy.
  GuestMemmove(g.base, block, Data(g, s), (len + 1) * kUnit);
  if (old_cap > kInline) crt::OperatorDelete(g, g.u32(s));
  g.set_u32(s, block);
  g.set_u32(s + kCapacityOffset, cap);
  return true;
}

template <uint32_t kUnit>
bool BasicString<kUnit>::Append(rex::Guest g, rex::GuestAddr s, rex::GuestAddr src, uint32_t n) {
  if (!n) return true;
  uint32_t len = Length(g, s);
  // Subtracting avoids a wrap: with length 1 and n 0xFFFFFFFF, len + n would be 0 and pass.
  if (n > kMaxLength - len) return false;
  if (OverlapsText<kUnit>(g, s, src, n)) {
    // The source is this string's own text, which a reallocation would free: copy it first.
    std::vector<uint8_t> copy(size_t(n) * kUnit);
    for (uint32_t i = 0; i < n * kUnit; ++i) copy[i] = g.u8(src + i);
    if (!Reserve(g, s, len + n)) return false;
    // Fetched after Reserve, which may have moved the text from the record to a block.
    rex::GuestAddr data = Data(g, s);
    for (uint32_t i = 0; i < n * kUnit; ++i) g.set_u8(data + len * kUnit + i, copy[i]);
  } else {
    if (!Reserve(g, s, len + n)) return false;
    GuestMemmove(g.base, Data(g, s) + len * kUnit, src, n * kUnit);
  }
  StoreUnit<kUnit>(g, Data(g, s) + (len + n) * kUnit, 0);
  g.set_u32(s + kLengthOffset, len + n);
  return true;
}

template <uint32_t kUnit>
bool BasicString<kUnit>::AppendRepeated(rex::Guest g, rex::GuestAddr s, uint32_t count,
                                        uint32_t ch) {
  if (!count) return true;
  uint32_t len = Length(g, s);
  if (count > kMaxLength - len) return false;
  if (!Reserve(g, s, len + count)) return false;
  rex::GuestAddr data = Data(g, s);
  for (uint32_t i = 0; i < count; ++i) StoreUnit<kUnit>(g, data + (len + i) * kUnit, ch);
  StoreUnit<kUnit>(g, data + (len + count) * kUnit, 0);
  g.set_u32(s + kLengthOffset, len + count);
  return true;
}

template <uint32_t kUnit>
bool BasicString<kUnit>::Assign(rex::Guest g, rex::GuestAddr s, rex::GuestAddr src, uint32_t n) {
  if (n > kMaxLength) return false;
  if (OverlapsText<kUnit>(g, s, src, n)) {
    std::vector<uint8_t> copy(size_t(n) * kUnit);
    for (uint32_t i = 0; i < n * kUnit; ++i) copy[i] = g.u8(src + i);
    if (!Reserve(g, s, n)) return false;
    rex::GuestAddr data = Data(g, s);
    for (uint32_t i = 0; i < n * kUnit; ++i) g.set_u8(data + i, copy[i]);
  } else {
    if (!Reserve(g, s, n)) return false;
    GuestMemmove(g.base, Data(g, s), src, n * kUnit);
  }
  // A shorter text keeps the old capacity, and n = 0 leaves an empty string that still owns its
  // block.
  StoreUnit<kUnit>(g, Data(g, s) + n * kUnit, 0);
  g.set_u32(s + kLengthOffset, n);
  return true;
}

// The member bodies live here, so these two widths are the ones other sources can link against.
template struct BasicString<1>;
template struct BasicString<2>;

// Goes by the stored length, so zero characters inside the text are kept.
std::string ReadString(rex::Guest g, rex::GuestAddr s) {
  std::string out;
  rex::GuestAddr data = String::Data(g, s);
  for (uint32_t i = 0, n = String::Length(g, s); i < n; ++i) out.push_back(char(g.u8(data + i)));
  return out;
}

std::u16string ReadWString(rex::Guest g, rex::GuestAddr s) {
  std::u16string out;
  rex::GuestAddr data = WString::Data(g, s);
  for (uint32_t i = 0, n = WString::Length(g, s); i < n; ++i) {
    out.push_back(char16_t(g.u16(data + 2 * i)));
  }
  return out;
}

}  // namespace qf::stl
