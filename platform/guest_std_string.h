// The standard library strings of the game image, in guest memory: 24 bytes, a 16-byte area that
// holds the text itself while it fits (15 narrow characters or 7 wide ones, plus the terminator)
// and otherwise the address of a heap block, then the length (+16) and the capacity (+20), both in
// characters. The text is always zero-terminated. Heap blocks come from the platform's operator new
// and go back through operator delete.
#pragma once

#include <cstdint>
#include <string>

#include "rex/ppc/guest.h"

namespace qf::stl {

inline constexpr uint32_t kStringSize = 24;
inline constexpr uint32_t kLengthOffset = 16;
inline constexpr uint32_t kCapacityOffset = 20;
inline constexpr uint32_t kNarrowInline = 15;
inline constexpr uint32_t kWideInline = 7;

// Character width 1 (std::string) or 2 (std::wstring).
template <uint32_t kUnit>
struct BasicString {
  static constexpr uint32_t kInline = kUnit == 1 ? kNarrowInline : kWideInline;

  // Makes the string at `s` empty without looking at what it held (construction).
  static void Init(rex::Guest g, rex::GuestAddr s);
  // Frees its heap block, if any, and leaves it empty (destruction, or clear with release).
  static void Destroy(rex::Guest g, rex::GuestAddr s);
  static uint32_t Length(rex::Guest g, rex::GuestAddr s) { return g.u32(s + kLengthOffset); }
  static uint32_t Capacity(rex::Guest g, rex::GuestAddr s) { return g.u32(s + kCapacityOffset); }
  // Address of the characters (inline area or heap block).
  static rex::GuestAddr Data(rex::Guest g, rex::GuestAddr s) {
    return Capacity(g, s) > kInline ? g.u32(s) : s;
  }
  // Appends `n` characters read from guest `src` (which may lie inside the string itself).
  // False, with the string unchanged, when the heap cannot grow it.
  static bool Append(rex::Guest g, rex::GuestAddr s, rex::GuestAddr src, uint32_t n);
  // Appends `count` copies of one character.
  static bool AppendRepeated(rex::Guest g, rex::GuestAddr s, uint32_t count, uint32_t ch);
  // Replaces the text with `n` characters from `src`.
  static bool Assign(rex::Guest g, rex::GuestAddr s, rex::GuestAddr src, uint32_t n);
  // Makes room for `capacity` characters (never shrinks).
  static bool Reserve(rex::Guest g, rex::GuestAddr s, uint32_t capacity);
};

using String = BasicString<1>;
using WString = BasicString<2>;

// Host copies of the text, for logs and tests.
std::string ReadString(rex::Guest g, rex::GuestAddr s);
std::u16string ReadWString(rex::Guest g, rex::GuestAddr s);

}  // namespace qf::stl
