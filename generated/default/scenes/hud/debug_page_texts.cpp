/*
 * Places the page texts in one guest block and finds them by group and index. The positions are
 * computed at compile time; the block is filled by walking the groups in that same order.
 */
#include "quillfang_pch.h"

#include <array>

#include "platform/guest_string.h"
#include "rex/ppc/class_table.h"
#include "rex/runtime.h"
#include "scenes/hud/debug_page_texts.h"

namespace qf {

namespace {

constexpr uint32_t kGroups = uint32_t(std::size(kPageTextGroups));

constexpr uint32_t TextCount() {
  uint32_t n = 0;
  for (auto group : kPageTextGroups) n += uint32_t(group.size());
  return n;
}
constexpr uint32_t kTexts = TextCount();

// Where each group's first text is counted from, and the block offset of every text, each with
// its terminator; the last entry is the block's size.
constexpr std::array<uint32_t, kGroups> MakeFirsts() {
  std::array<uint32_t, kGroups> f{};
  uint32_t n = 0;
  for (uint32_t i = 0; i < kGroups; ++i) {
    f[i] = n;
    n += uint32_t(kPageTextGroups[i].size());
  }
  return f;
}
// The first group holds 9 texts and the second 20, so the third starts at 29.
constexpr auto kFirsts = MakeFirsts();
constexpr std::array<uint32_t, kTexts + 1> MakeOffsets() {
  std::array<uint32_t, kTexts + 1> o{};
  uint32_t at = 0, t = 0;
  for (auto group : kPageTextGroups) {
    for (std::u16string_view text : group) {
      o[t++] = at;
      // Two bytes per character plus the terminator: "DEBUG SWITCH 0" has 14 characters and takes
      // 30 bytes.
      at += 2 * (uint32_t(text.size()) + 1);
    }
  }
  o[kTexts] = at;
  return o;
}
constexpr auto kOffsets = MakeOffsets();

void FillTextBlock(Guest g, GuestAddr b) {
  uint32_t t = 0;
  for (auto group : kPageTextGroups) {
    for (std::u16string_view text : group) WriteGuestWideString(g.base, b + kOffsets[t++], text);
  }
}
constexpr rex::DataBlock kTextBlock{
    .name = "DebugPageTexts", .bytes = kOffsets[kTexts], .fill = &FillTextBlock};

GuestAddr TextBlock(Guest g) {
  return rex::DataBlockAddress(g, kTextBlock);
}

}  // namespace

GuestAddr DebugPageText(Guest g, PageText group, uint32_t index) {
  uint32_t k = uint32_t(group);
  // Without the index test, an index past one group would silently yield a text of the next.
  if (k >= kGroups || index >= kPageTextGroups[k].size()) return 0;
  GuestAddr b = TextBlock(g);
  return b ? b + kOffsets[kFirsts[k] + index] : 0;
}

}  // namespace qf
