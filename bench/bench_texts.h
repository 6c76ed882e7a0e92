// Texts for the benchmarks that draw menus and panels: guest wide strings, and text banks in
// which every text is one word.
#pragma once

#include <cstdint>
#include <string_view>

#include "bench/bench_guest.h"
#include "core/packs/text_getter_rows.h"
#include "core/packs/text_lookup.h"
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

}  // namespace qf::bench
