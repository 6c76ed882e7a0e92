/*
 * Turns a text id into the address of a string in the current language. A getter's row gives its
 * shape, bank and map record; LookupText adjusts the id by shape, maps it to an index, and
 * TextBankString follows the bank and language tables to the string. Compile-time checks hold the
 * row table to its expected counts, addresses and shapes. The four small getters at the end
 * compute table addresses or read one word and use no language.
 */
#include "core/packs/text_lookup.h"

#include <algorithm>

#include "core/packs/text_getter_rows.h"
#include "core/system/platform_services.h"

namespace qf {

using rex::ppc::SubW;
namespace {

using text_getters::kTextGetters;
using enum TextGetterShape;

constexpr size_t CountShape(TextGetterShape shape) {
  return size_t(std::count_if(kTextGetters.begin(), kTextGetters.end(),
                              [&](const TextGetter& t) { return t.shape == shape; }));
}
static_assert(kTextGetters.size() == 306);
static_assert(CountShape(kMapped) == 281);
static_assert(CountShape(kFirstEntry) == 18);
static_assert(CountShape(kDirect) == 5);
static_assert(CountShape(kBoundedBoth) == 1 && CountShape(kBoundedAbove) == 1);

// The family and the four table getters tile their code range without a gap.
struct CodeSpan {
  GuestAddr start;
  uint32_t size;
};
inline constexpr CodeSpan kTableGetterCode[] = {{GetTextTableEntry8AAddress, 24},
                                                {GetTextTableEntry8BCAddress, 56},
                                                {GetStageTypeRecord12Address, 32},
                                                {GetStageTypeWordAddress, 88}};
// Walks the range by adding each getter's code size to the address. A row counts only when its
// turn comes, so the rows must be in address order, while the four table getters may stand in any
// order. Ending exactly at the end with all rows used rules out gaps, overlaps and stray rows.
constexpr bool TilesCodeRange(GuestAddr first, GuestAddr end) {
  GuestAddr at = first;
  size_t row = 0;
  while (at < end) {
    if (row < kTextGetters.size() && kTextGetters[row].address == at) {
      at += TextGetterCodeSize(kTextGetters[row++].shape);
      continue;
    }
    bool found = false;
    for (const CodeSpan& s : kTableGetterCode) {
      if (s.start == at) {
        at += s.size;
        found = true;
      }
    }
    if (!found) return false;
  }
  return at == end && row == kTextGetters.size();
}
static_assert(TilesCodeRange(0x824CA210, 0x824D0B58));

// Map records name their map only where the getter has one; direct getters have neither.
constexpr bool MapsMatchShapes() {
  for (const TextGetter& t : kTextGetters) {
    // Each != acts as an exclusive or: a direct getter must have a negative map and record 0, and
    // any other shape must have neither.
    if ((t.shape == kDirect) != (t.map < 0) || (t.shape == kDirect) != (t.record == 0)) {
      return false;
    }
    if (t.bank > 9 || t.bank == 7) return false;  // bank 7 has no getter
  }
  return true;
}
static_assert(MapsMatchShapes());

}  // namespace

// Neither the bank, the language nor the index is checked here, so callers must pass values the
// tables cover.
GuestAddr TextBankString(Guest g, uint32_t bank, int32_t index) {
  uint32_t language = GetLanguageIndex(g);
  GuestAddr table = g.u32(kTextBankTable + kTextBankSize * bank + 4 * language);
  return g.u32(table + 4 * uint32_t(index));
}

GuestAddr LookupText(Guest g, const TextGetter& getter, int32_t id) {
  if (getter.shape == kDirect) return TextBankString(g, getter.bank, id);
  const auto& record = g.ref<TextMapRecord>(getter.record);
  if (getter.shape == kFirstEntry) id = 0;
  // The two bounded shapes treat an id past the end differently: with a count of 10, id 12 becomes
  // 0 here but 9 under kBoundedAbove. A kMapped id is used as it comes.
  if (getter.shape == kBoundedBoth && (id < 0 || id >= record.count)) id = 0;
  if (getter.shape == kBoundedAbove && id >= record.count) {
    id = SubW(record.count, 1);
  }
  // The map entry is read before the language, as the guest does.
  int32_t index = int16_t(g.u16(record.map + 2 * uint32_t(id)));
  return TextBankString(g, getter.bank, index);
}

// Returns the address of an 8-byte entry without reading it: id 3 gives the table start plus 24.
GuestAddr GetTextTableEntry8A(Guest, uint32_t id) {
  return kTextListTableA + 8 * id;
}

GuestAddr GetTextTableEntry8BC(Guest, uint32_t id, uint8_t flag) {
  return (flag ? kTextListTableC : kTextListTableB) + 8 * id;
}

GuestAddr GetStageTypeRecord12(Guest, uint32_t index) {
  return kStageRecordTable + 12 * index;
}

uint32_t GetStageTypeWord(Guest g, uint32_t type) {
  return g.u32(kStageIndexTable + 4 * type);
}

}  // namespace qf
