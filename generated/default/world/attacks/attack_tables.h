// The virtual tables of the attack object and launcher classes that this module builds. A class
// whose table the image is known to hold keeps it, and the routines of its row are bound at its
// first construction to the words in their slots where nothing answers yet. A class whose table
// no known word holds gets one of its own, laid out once per run in the guest heap: a copy of its
// base's image table (so what the base's slots name keeps answering), then its row. Slots 0
// (the deleting destructor), 1 (the draw), 2 (the per-frame update), 16 (the class's step), 17
// (the display member), 18 (the sprite update's hook) and 19 .. 21 (the members' flips and the
// sprite's rotation) are the ones the rows fill; slot 16 stays the base's where the class's step
// is not built. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The key of a class's row: AttackObjectNN is NN, LauncherObjectNN is kLauncherKey + NN.
inline constexpr uint8_t kLauncherKey = 100;

struct AttackSlot {
  uint8_t slot = 0;
  rex::GuestFunction fn = nullptr;
};
inline constexpr size_t kMaxAttackSlots = 9;
struct AttackClassTableRow {
  uint8_t key;
  GuestAddr image;  // the class's table in the image; 0: none known
  GuestAddr base;   // the base class's table an own table starts from
  std::array<AttackSlot, kMaxAttackSlots> slots;
};
// Words an own table has: the base tables' slots and the classes' own.
inline constexpr uint32_t kAttackTableSlots = 32;

// The table to store in a fresh object of the class `key`: the image's (its row bound) or the
// class's own. A class without a row, or an exhausted heap, gets its base AttackObject table.
GuestAddr AttackClassTable(Guest g, uint8_t key);
// The table of a class whose constructor names `vtable`: the class's own for kOwnTable (0), as
// above; else `vtable` itself, the words of the class's row bound in it when it is the row's
// image table.
GuestAddr AttackClassTable(Guest g, uint8_t key, GuestAddr vtable);
// The class's row (null when it has none).
const AttackClassTableRow* FindAttackClassTableRow(uint8_t key);

}  // namespace qf
