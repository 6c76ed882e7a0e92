/*
 * Edits the guest image's strings in guest memory. Assign and Append, and the text and repeat
 * forms, come down to one Write call that takes the count of characters to keep, the count to add
 * and a callback that stores them; Write picks the storage, ends the text and sets the length. A
 * record must have been through Construct first, because Write, Data and Destruct judge by the
 * capacity whether its first word is a heap address.
 */
#include "platform/crt/std_string.h"

#include <algorithm>

#include "platform/crt/crt.h"
#include "platform/guest_string.h"

namespace qf::stl {
namespace {

template <class Unit>
void StoreUnit(Guest g, GuestAddr a, Unit c) {
  if constexpr (sizeof(Unit) == 1) {
    g.set_u8(a, uint8_t(c));
  } else {
    g.set_u16(a, uint16_t(c));
  }
}

template <class Unit>
uint32_t TextLength(Guest g, GuestAddr text) {
  if (!text) return 0;
  return sizeof(Unit) == 1 ? crt::Strlen(g, text) : crt::Wcslen(g, text);
}

// Every change of a text goes through here: the string becomes `keep + n` characters long, keeping
// its first `keep`, and `fill` writes the `n` after them at the guest address it is given. The fill
// runs before the old heap block is freed and before any field of the record changes, so a source
// inside the string itself is still intact when it is read.
template <class S, class Fill>
bool Write(Guest g, GuestAddr s, uint32_t keep, uint32_t n, Fill fill) {
  constexpr uint32_t kUnit = S::kUnit;
  // Subtracting keeps the test from wrapping: keep is 0 or the current length, at most kMaxLength,
  // while keep + n could pass 2^32.
  if (n > S::kMaxLength - keep) return false;
  uint32_t need = keep + n;
  auto& view = g.ref<S>(s);
  uint32_t capacity = view.capacity;
  GuestAddr data = S::Data(g, s);
  if (need > capacity) {
    uint32_t grown = capacity + capacity / 2;
    // The OR rounds up to a multiple of 16 (8 wide) less one. Narrow, capacity 15, need 20: 20 |
    // 15 = 31 beats 15 + 7 = 22. Capacity 47, need 48: 63 loses to 47 + 23 = 70.
    uint32_t new_capacity = need | S::kInline;
    if (new_capacity < grown && grown <= S::kMaxLength) new_capacity = grown;
    GuestAddr block = crt::OperatorNew(g, (new_capacity + 1) * kUnit);
    if (!block) return false;
    GuestMemmove(g.base, block, data, keep * kUnit);
    fill(block + keep * kUnit);
    if (capacity > S::kInline) crt::OperatorDelete(g, data);
    // While the text is inline, heap_text shares its first bytes, so this store must follow the
    // copying.
    view.heap_text = block;
    view.capacity = new_capacity;
    data = block;
  } else {
    fill(data + keep * kUnit);
  }
  StoreUnit(g, data + need * kUnit, typename S::Char(0));
  view.length = need;
  return true;
}

}  // namespace

template <class Unit>
void BasicString<Unit>::Construct(Guest g, GuestAddr s) {
  auto& view = g.ref<BasicString>(s);
  view.length = 0;
  view.capacity = kInline;
  StoreUnit(g, s, Unit(0));
}

template <class Unit>
void BasicString<Unit>::Destruct(Guest g, GuestAddr s) {
  if (Capacity(g, s) > kInline) crt::OperatorDelete(g, g.u32(s));
  // Resetting the capacity to inline makes a second Destruct free nothing.
  Construct(g, s);
}

template <class Unit>
bool BasicString<Unit>::Assign(Guest g, GuestAddr s, GuestAddr src, uint32_t n) {
  return Write<BasicString>(g, s, 0, n,
                            [&](GuestAddr at) { GuestMemmove(g.base, at, src, n * kUnit); });
}

template <class Unit>
bool BasicString<Unit>::Append(Guest g, GuestAddr s, GuestAddr src, uint32_t n) {
  return Write<BasicString>(g, s, Length(g, s), n,
                            [&](GuestAddr at) { GuestMemmove(g.base, at, src, n * kUnit); });
}

template <class Unit>
bool BasicString<Unit>::AssignText(Guest g, GuestAddr s, GuestAddr text) {
  return Assign(g, s, text, TextLength<Unit>(g, text));
}

template <class Unit>
bool BasicString<Unit>::AppendText(Guest g, GuestAddr s, GuestAddr text) {
  return Append(g, s, text, TextLength<Unit>(g, text));
}

template <class Unit>
bool BasicString<Unit>::AppendRepeated(Guest g, GuestAddr s, uint32_t count, Unit c) {
  return Write<BasicString>(g, s, Length(g, s), count, [&](GuestAddr at) {
    for (uint32_t i = 0; i < count; ++i) StoreUnit(g, at + i * kUnit, c);
  });
}

template <class Unit>
typename BasicString<Unit>::HostString BasicString<Unit>::Read(Guest g, GuestAddr s) {
  HostString out;
  GuestAddr data = Data(g, s);
  uint32_t n = Length(g, s);
  out.reserve(n);
  // The length ends the loop, not the terminator, so zeros inside the text are copied too.
  for (uint32_t i = 0; i < n; ++i) {
    if constexpr (kUnit == 1) {
      out.push_back(char(g.u8(data + i)));
    } else {
      out.push_back(char16_t(g.u16(data + 2 * i)));
    }
  }
  return out;
}

GuestAddr WStringAssignEntry(Guest g, GuestAddr s, GuestAddr src, uint32_t n) {
  WString::Assign(g, s, src, n);
  return s;
}

GuestAddr WStringAppendEntry(Guest g, GuestAddr s, GuestAddr src, uint32_t n) {
  WString::Append(g, s, src, n);
  return s;
}

GuestAddr WStringAppendStringEntry(Guest g, GuestAddr s, GuestAddr other, uint32_t pos,
                                   uint32_t count) {
  uint32_t length = WString::Length(g, other);
  if (pos > length) return s;
  // With length 5 and pos 3, a count of 0xFFFFFFFF is cut to 2.
  uint32_t n = std::min(count, length - pos);
  WString::Append(g, s, WString::Data(g, other) + WString::kUnit * pos, n);
  return s;
}

GuestAddr WStringTidyEntry(Guest g, GuestAddr s) {
  WString::Destruct(g, s);
  return s;
}

// The member bodies are visible only here, so other sources can link just these two instances.
template struct BasicString<char>;
template struct BasicString<char16_t>;

}  // namespace qf::stl
