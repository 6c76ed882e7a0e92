// Localized text lookup: 306 small getters, each bound to one text bank and (most of them) one id
// map of the game image, turn a message id into the address of a UTF-16 string of the current
// language. The bank table, string tables, id maps and strings are read-only image data; the
// language index is read on every call, nothing is cached or copied. Beside them, four getters of
// the constant tables next to the bank table. Any guest thread; they only read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// TextBank records: seven string-table addresses, one per language slot; bank b at 28 b.
inline constexpr GuestAddr kTextBankTable = 0x82915038;
inline constexpr uint32_t kTextBankSize = 28;
inline constexpr uint32_t kTextLanguageSlots = 7;

// TextMapRecord: {u32 address of the s16 id map, s32 entry count}.
struct TextMapRecord {
  rex::be<uint32_t> map;
  rex::be<int32_t> count;
};
static_assert(sizeof(TextMapRecord) == 8);

enum class TextGetterShape : uint8_t {
  kMapped,        // id -> map entry -> string
  kFirstEntry,    // map entry 0 whatever the argument
  kDirect,        // the argument is the string index
  kBoundedBoth,   // ids outside 0 .. count - 1 read entry 0
  kBoundedAbove,  // ids at or above count read entry count - 1
};

struct TextGetter {
  GuestAddr address;
  uint8_t bank;
  int16_t map;  // -1: direct
  GuestAddr record;
  TextGetterShape shape;
};

// Guest code size of each shape; the family lies without gaps in guest memory.
constexpr uint32_t TextGetterCodeSize(TextGetterShape shape) {
  switch (shape) {
    case TextGetterShape::kMapped:
      return 88;
    case TextGetterShape::kFirstEntry:
      return 80;
    case TextGetterShape::kDirect:
      return 72;
    case TextGetterShape::kBoundedBoth:
      return 120;
    case TextGetterShape::kBoundedAbove:
      return 104;
  }
  return 0;
}

// The string that bank `bank`'s table of the current language holds at `index`. All address
// arithmetic wraps at 32 bits, as the guest's does.
GuestAddr TextBankString(Guest g, uint32_t bank, int32_t index);
// The string the getter `getter` answers for `id`.
GuestAddr LookupText(Guest g, const TextGetter& getter, int32_t id);

// The constant tables next to the bank table. No index is checked; none reads memory except
// GetStageTypeWord.
inline constexpr GuestAddr kTextListTableA = 0x82915408;    // TextListEntry {first, count}
inline constexpr GuestAddr kTextListTableB = 0x82915CE8;    // by a clear profile flag
inline constexpr GuestAddr kTextListTableC = 0x82915EB8;    // by a set profile flag
inline constexpr GuestAddr kStageRecordTable = 0x82915190;  // 12-byte records
inline constexpr GuestAddr kStageIndexTable = 0x82019770;   // 66 words, by stage type
QF_ROUTINE(0x824D06A0, GuestAddr, GetTextTableEntry8A, uint32_t id);
QF_ROUTINE(0x824D0700, GuestAddr, GetTextTableEntry8BC, uint32_t id, uint8_t flag);
QF_ROUTINE(0x824D0AE0, GuestAddr, GetStageTypeRecord12, uint32_t index);
QF_ROUTINE(0x824D0B00, uint32_t, GetStageTypeWord, uint32_t type);

// One getter of the family, by its row. First-entry getters take no argument: r3 is not read.
template <const auto& Rows, size_t I>
struct LookupTextRow {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static GuestAddr Run(Guest g, int32_t id) { return LookupText(g, Rows[I], id); }
};
template <const auto& Rows, size_t I>
struct LookupTextFirstRow {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static GuestAddr Run(Guest g) { return LookupText(g, Rows[I], 0); }
};
template <const auto& Rows, size_t I>
using TextGetterRow = std::conditional_t<Rows[I].shape == TextGetterShape::kFirstEntry,
                                         LookupTextFirstRow<Rows, I>, LookupTextRow<Rows, I>>;

}  // namespace qf
