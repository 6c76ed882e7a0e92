// Texts for the benchmarks that draw menus and panels: guest wide strings, and text banks in
// which every text is one word.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "bench/bench_guest.h"
#include "core/packs/text_getter_rows.h"
#include "core/packs/text_lookup.h"
#include "core/text/text_object.h"
#include "platform/crt/std_string.h"
#include "platform/guest_string.h"

namespace qf::bench {

// A guest copy of the wide text `s`.
inline uint32_t WideText(BenchGuest& b, std::u16string_view s) {
  uint32_t a = b.rt.heap().Alloc(uint32_t(2 * s.size() + 2));
  WriteGuestWideString(b.g.base, a, s);
  return a;
}

// Every text of every bank is `word` (256 texts a bank), and every text map names 64 entries
// (entry i names text i where `numbered`, else text 0).
inline void PlantOneWordTexts(BenchGuest& b, std::u16string_view word, bool numbered = false) {
  constexpr uint32_t kStrings = 256, kEntries = 64;
  uint32_t text = WideText(b, word);
  for (uint32_t bank = 0; bank < 10; ++bank) {
    uint32_t table = b.rt.heap().Alloc(4 * kStrings);
    for (uint32_t i = 0; i < kStrings; ++i) rex::StoreU32(b.g.base, table + 4 * i, text);
    rex::StoreU32(b.g.base, kTextBankTable + kTextBankSize * bank, table);
  }
  uint32_t ids = b.rt.heap().Alloc(2 * kEntries);
  for (uint32_t i = 0; numbered && i < kEntries; ++i) {
    rex::StoreU16(b.g.base, ids + 2 * i, uint16_t(i));
  }
  for (const TextGetter& t : text_getters::kTextGetters) {
    if (t.record == 0) continue;
    rex::StoreU32(b.g.base, t.record, ids);
    rex::StoreU32(b.g.base, t.record + 4, kEntries);
  }
}

// A string a draw queued in a text object, copied out so that a floor can queue it directly.
struct QueuedText {
  uint32_t object, text;
  float x, y, rgba[4];
  uint32_t code;
};

// Appends the strings queued in `object` to `out` (their texts copied into guest memory).
inline void CaptureQueuedTexts(BenchGuest& b, uint32_t object, std::vector<QueuedText>& out) {
  const auto& t = b.g.ref<TextObject>(object);
  for (uint32_t n = t.nodesBegin; n < t.nodesEnd; n += sizeof(TextNode)) {
    const auto& node = b.g.ref<TextNode>(n);
    out.push_back({object,
                   WideText(b, stl::WString::Read(b.g, n + kTextNodeText)),
                   node.anchorX,
                   node.anchorY,
                   {node.colour[0], node.colour[1], node.colour[2], node.colour[3]},
                   node.flags});
  }
}

// Queues the captured strings again, each through its position and colour records.
inline void DrawQueuedTexts(BenchGuest& b, const std::vector<QueuedText>& queued, uint32_t position,
                            uint32_t colour) {
  for (const QueuedText& q : queued) {
    rex::StoreF32(b.g.base, position, q.x);
    rex::StoreF32(b.g.base, position + 4, q.y);
    for (int i = 0; i < 4; ++i) rex::StoreF32(b.g.base, colour + 4 * i, q.rgba[i]);
    TextObjectDrawString(b.g, q.object, position, colour, q.text, q.code);
  }
}

// What a text object's draw does with its queue, between the frames a benchmark times: the queued
// strings let go and the queue emptied.
inline void ReleaseQueuedTexts(BenchGuest& b, uint32_t object) {
  auto& t = b.g.ref<TextObject>(object);
  for (uint32_t n = t.nodesBegin; n < t.nodesEnd; n += sizeof(TextNode)) {
    stl::WString::Destruct(b.g, n + kTextNodeText);
  }
  t.nodesEnd = uint32_t(t.nodesBegin);
}

}  // namespace qf::bench
