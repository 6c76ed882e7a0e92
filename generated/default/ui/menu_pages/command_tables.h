// The fighter kinds' command tables (image data beside the text banks): per kind the command
// groups that the pause menu's command panel shows one a page and the rule sheet lists, and per
// group its move records. Read only, main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// One kind's entry of the two command tables (the second, read under the rule flag, follows the
// first's 58 entries; GetPageSetRecord picks the table).
struct CommandTableEntry {
  static constexpr int32_t kKinds = 58;
  be<uint32_t> groups;  // CommandGroup[groupCount]
  be<int32_t> groupCount;
};
static_assert(sizeof(CommandTableEntry) == 8);

// One group: one page of the command panel. Eight bytes: the rule sheet's walk and the page-set
// lookup step groups by 8 (the group also carries a line count, which no routine
// reads).
struct CommandGroup {
  be<uint32_t> records;  // MoveRecord[recordCount]
  be<int32_t> recordCount;
};
static_assert(sizeof(CommandGroup) == 8);

// One move, shown on two lines: its name, then its input and its description.
struct MoveRecord {
  uint8_t firstCode;      // input symbol (0: none)
  uint8_t secondCode;     // input name (0: none)
  uint8_t descriptionId;  // text bank 6 map 0
  uint8_t unused3;
  be<uint16_t> nameId;  // text bank 6, direct
};
static_assert(offsetof(MoveRecord, nameId) == 4);
static_assert(sizeof(MoveRecord) == 6);

// The command table entry of `kind`, or 0 for a value outside the tables' 58 kinds (the "no
// entry" byte 255 among them).
GuestAddr KindCommandEntry(Guest g, int32_t kind);
// Its group `index`, or 0 when the kind has none or the index is outside its groups.
GuestAddr KindCommandGroup(Guest g, int32_t kind, int32_t index);
// The group count of `kind` (0 without an entry) and the record count of its group `index` (0
// without that group).
int32_t KindGroupCount(Guest g, int32_t kind);
int32_t KindRecordCount(Guest g, int32_t kind, int32_t index);

}  // namespace qf
