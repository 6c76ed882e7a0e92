// The strings of the game image's standard library, in guest memory: `stl::String` (narrow, bytes)
// and `stl::WString` (wide, UTF-16 units). A record holds one in 28 bytes:
//   +0   16 bytes: the text itself while it fits (15 narrow or 7 wide characters and the
//        terminator), otherwise the address of its heap block in the first word
//   +16  length and +20 capacity, both in characters; the capacity is 15 (7) while inline
//   +24  a word that no string routine reads or writes
// The routines touch only the first 24 bytes, so a caller may hand them a 24-byte string.
// The text is always zero-terminated. Heap blocks come from the platform's operator new and go
// back through operator delete. Growth follows the library: the length needed rounded up to a
// multiple of 16 characters (8 wide) less one, or half as much again as the old capacity when that
// is more; a string never shrinks until it is destructed.
//
// Aliasing: the source of Assign and Append may lie anywhere in guest memory, also inside the
// destination's own text or record; the result is as if the source had been copied out first.
//
// Failure: where the library would throw (the heap cannot give a block, or the length would pass
// kMaxLength) the routines answer false and leave the string as it was.
//
// Not thread-safe: a string belongs to one guest thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"

namespace qf::stl {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// `Unit` is char (narrow) or char16_t (wide).
template <class Unit>
struct BasicString {
  union {
    uint8_t inline_text[16];
    be<uint32_t> heap_text;  // while capacity > kInline
  };
  be<uint32_t> length;
  be<uint32_t> capacity;
  be<uint32_t> spare;  // never touched here

  static constexpr uint32_t kUnit = sizeof(Unit);
  static constexpr uint32_t kInline = 16 / kUnit - 1;
  // Longer than any text the game builds, and short enough that sizes never overflow 32 bits.
  static constexpr uint32_t kMaxLength = 0x0FFFFFFE;
  using Char = Unit;
  using HostString = std::basic_string<Unit>;

  // Makes the string at `s` empty without looking at what it held (construction).
  static void Construct(Guest g, GuestAddr s);
  // Frees its heap block, if any, and leaves it empty (destruction).
  static void Destruct(Guest g, GuestAddr s);

  static uint32_t Length(Guest g, GuestAddr s) { return g.ref<BasicString>(s).length; }
  static uint32_t Capacity(Guest g, GuestAddr s) { return g.ref<BasicString>(s).capacity; }
  // Address of the characters: the inline area or the heap block.
  static GuestAddr Data(Guest g, GuestAddr s) { return Capacity(g, s) > kInline ? g.u32(s) : s; }

  // Replaces the text with, or appends, `n` characters read from guest `src`.
  static bool Assign(Guest g, GuestAddr s, GuestAddr src, uint32_t n);
  static bool Append(Guest g, GuestAddr s, GuestAddr src, uint32_t n);
  // The same with the zero-terminated text at `text`; 0 stands for the empty text.
  static bool AssignText(Guest g, GuestAddr s, GuestAddr text);
  static bool AppendText(Guest g, GuestAddr s, GuestAddr text);
  // Appends `count` copies of one character.
  static bool AppendRepeated(Guest g, GuestAddr s, uint32_t count, Unit c);

  // A host copy of the text, for logs and tests.
  static HostString Read(Guest g, GuestAddr s);
};

using String = BasicString<char>;
using WString = BasicString<char16_t>;
static_assert(offsetof(String, length) == 16);
static_assert(offsetof(String, capacity) == 20);
static_assert(sizeof(String) == 28 && sizeof(WString) == 28);
static_assert(String::kInline == 15 && WString::kInline == 7);

// The library's wide-string members as the game image calls them (r3 = the string); each answers
// the string. The forms that would throw leave the string as it was.
// assign(const wchar_t*, size_t)
GuestAddr WStringAssignEntry(Guest g, GuestAddr s, GuestAddr src, uint32_t n);
// append(const wchar_t*, size_t)
GuestAddr WStringAppendEntry(Guest g, GuestAddr s, GuestAddr src, uint32_t n);
// append(const wstring&, size_t pos, size_t count): up to `count` characters of `other` from
// `pos`; a position past its end appends nothing.
GuestAddr WStringAppendStringEntry(Guest g, GuestAddr s, GuestAddr other, uint32_t pos,
                                   uint32_t count);
// _Tidy: frees the heap block, if any, and leaves the string empty.
GuestAddr WStringTidyEntry(Guest g, GuestAddr s);

// A string of the calling routine on the guest stack: constructed empty, destructed on every way
// out of the scope.
template <class S>
class LocalString {
 public:
  explicit LocalString(Guest g) : g_(g), frame_(g, sizeof(S)) { S::Construct(g, addr()); }
  ~LocalString() { S::Destruct(g_, addr()); }
  LocalString(const LocalString&) = delete;
  LocalString& operator=(const LocalString&) = delete;

  GuestAddr addr() const { return frame_.addr(); }
  GuestAddr data() const { return S::Data(g_, addr()); }
  // Empty again, its heap block freed.
  void Clear() { S::Destruct(g_, addr()); }

 private:
  Guest g_;
  rex::GuestStackFrame frame_;
};

}  // namespace qf::stl
