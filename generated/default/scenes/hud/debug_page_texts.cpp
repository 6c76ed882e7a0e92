#include "quillfang_pch.h"

#include <array>
#include <atomic>

#include "platform/guest_string.h"
#include "rex/runtime.h"
#include "scenes/hud/debug_page_texts.h"

namespace qf {

namespace {

constexpr uint32_t kTextsMagic = 0x44505458;  // "DPTX"
constexpr uint32_t kCount = uint32_t(PageText::kCount);

// Offsets of the texts in the block (after the magic word), each with its terminator.
constexpr std::array<uint32_t, kCount + 1> MakeOffsets() {
  std::array<uint32_t, kCount + 1> o{};
  uint32_t at = 4;
  for (uint32_t i = 0; i < kCount; ++i) {
    o[i] = at;
    at += 2 * (uint32_t(kPageTexts[i].size()) + 1);
  }
  o[kCount] = at;
  return o;
}
constexpr auto kOffsets = MakeOffsets();

GuestAddr TextBlock(Guest g) {
  static std::atomic<rex::Runtime*> owner{nullptr};
  static std::atomic<GuestAddr> block{0};
  rex::Runtime* rt = rex::Runtime::current();
  if (!rt) return 0;
  GuestAddr b = block.load();
  if (owner.load() == rt && b && g.u32(b) == kTextsMagic) return b;
  b = rt->heap().Alloc(kOffsets[kCount], 4);
  if (!b) return 0;
  g.set_u32(b, kTextsMagic);
  for (uint32_t i = 0; i < kCount; ++i) WriteGuestWideString(g.base, b + kOffsets[i], kPageTexts[i]);
  block.store(b);
  owner.store(rt);
  return b;
}

}  // namespace

GuestAddr DebugPageText(Guest g, PageText first, uint32_t index) {
  uint32_t i = uint32_t(first) + index;
  if (i >= kCount) return 0;
  GuestAddr b = TextBlock(g);
  return b ? b + kOffsets[i] : 0;
}

}  // namespace qf
