// The narrow string of the game image's standard library, as guest records hold it: 24 bytes, the
// text inline while it fits in 15 characters, else on the heap (operator new / operator delete),
// always zero-terminated. Growth follows that library: at least the size needed rounded up to
// 16 - 1, and half as much again as before when that is more.
#pragma once

#include <string>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"

namespace qf::stdlib {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct NarrowString {
  union {
    uint8_t inline_text[16];
    be<uint32_t> heap_text;  // while capacity > 15
  };
  be<uint32_t> size;
  be<uint32_t> capacity;  // 15 while inline
};
static_assert(offsetof(NarrowString, size) == 16);
static_assert(offsetof(NarrowString, capacity) == 20);
static_assert(sizeof(NarrowString) == 24);

inline constexpr uint32_t kInlineCapacity = 15;

// Makes the 24 bytes at `s` an empty string.
void StringConstruct(Guest g, GuestAddr s);
// Frees the heap text, if any, and leaves the string empty.
void StringDestroy(Guest g, GuestAddr s);
// Guest address of the text.
GuestAddr StringData(Guest g, GuestAddr s);
std::string StringRead(Guest g, GuestAddr s);

// Replace the text by, or append, `n` bytes from guest `text` (which must not lie inside the
// string's own text), or one character. False, with the string unchanged, when the heap cannot
// give the memory (where the library would throw).
bool StringAssign(Guest g, GuestAddr s, GuestAddr text, uint32_t n);
bool StringAppend(Guest g, GuestAddr s, GuestAddr text, uint32_t n);
bool StringAppendChar(Guest g, GuestAddr s, uint8_t c);

}  // namespace qf::stdlib
