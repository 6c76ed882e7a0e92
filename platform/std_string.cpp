/*
 * Edits zero-terminated narrow strings that live in guest memory. Assign and the two appends first
 * call Reserve, which moves the text to a larger heap block when needed, then look the address up
 * again, write the bytes and terminator, and set the size last. Capacity alone tells inline text
 * from heap text, so StringConstruct must run before other calls.
 */
#include "platform/std_string.h"

#include "platform/crt.h"
#include "platform/guest_string.h"

namespace qf::stdlib {
namespace {

// Makes room for `needed` characters, keeping the first `keep`.
bool Reserve(Guest g, GuestAddr s, uint32_t needed, uint32_t keep) {
  auto& str = g.ref<NarrowString>(s);
  uint32_t capacity = str.capacity;
  if (needed <= capacity) return true;
  // Keeps grown + 1 below from wrapping to 0: the largest size let through rounds up to
  // 0xFFFFFFEF.
  if (needed >= 0xFFFFFFF0u) return false;
  uint32_t grown = needed | 15u;
  // From capacity 47, a need of 48 rounds to 63, but 23 > 21 picks 47 + 23 = 70.
  if (capacity / 2 > grown / 3 && capacity <= 0xFFFFFFF0u - capacity / 2) {
    grown = capacity + capacity / 2;
  }
  GuestAddr text = crt::OperatorNew(g, grown + 1);
  if (!text) return false;
  GuestAddr old = StringData(g, s);
  // Must come before heap_text is set, which overlays the inline characters being copied.
  GuestMemmove(g.base, text, old, keep);
  if (capacity > kInlineCapacity) crt::OperatorDelete(g, old);
  str.heap_text = text;
  str.capacity = grown;
  return true;
}

}  // namespace

void StringConstruct(Guest g, GuestAddr s) {
  auto& str = g.ref<NarrowString>(s);
  str.capacity = kInlineCapacity;
  str.size = 0;
  str.inline_text[0] = 0;
}

void StringDestroy(Guest g, GuestAddr s) {
  auto& str = g.ref<NarrowString>(s);
  if (str.capacity > kInlineCapacity) crt::OperatorDelete(g, str.heap_text);
  // Back at capacity 15, a second destroy frees nothing.
  StringConstruct(g, s);
}

GuestAddr StringData(Guest g, GuestAddr s) {
  auto& str = g.ref<NarrowString>(s);
  return str.capacity > kInlineCapacity ? GuestAddr(str.heap_text) : s;
}

std::string StringRead(Guest g, GuestAddr s) {
  uint32_t n = g.ref<NarrowString>(s).size;
  std::string out(n, '\0');
  for (uint32_t i = 0; i < n; ++i) out[i] = char(g.u8(StringData(g, s) + i));
  return out;
}

bool StringAssign(Guest g, GuestAddr s, GuestAddr text, uint32_t n) {
  if (!Reserve(g, s, n, 0)) return false;
  GuestAddr data = StringData(g, s);
  GuestMemmove(g.base, data, text, n);
  g.set_u8(data + n, 0);
  g.ref<NarrowString>(s).size = n;
  return true;
}

bool StringAppend(Guest g, GuestAddr s, GuestAddr text, uint32_t n) {
  uint32_t size = g.ref<NarrowString>(s).size;
  // Tested by subtraction because size + n could wrap and look small enough.
  if (n > 0xFFFFFFF0u - size || !Reserve(g, s, size + n, size)) return false;
  GuestAddr data = StringData(g, s);
  GuestMemmove(g.base, data + size, text, n);
  g.set_u8(data + size + n, 0);
  g.ref<NarrowString>(s).size = size + n;
  return true;
}

bool StringAppendChar(Guest g, GuestAddr s, uint8_t c) {
  uint32_t size = g.ref<NarrowString>(s).size;
  if (!Reserve(g, s, size + 1, size)) return false;
  GuestAddr data = StringData(g, s);
  g.set_u8(data + size, c);
  g.set_u8(data + size + 1, 0);
  g.ref<NarrowString>(s).size = size + 1;
  return true;
}

}  // namespace qf::stdlib
