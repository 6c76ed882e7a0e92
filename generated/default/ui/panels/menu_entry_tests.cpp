#include "quillfang_pch.h"

#include "ui/panels/menu_entry_tests.h"

#include <array>

#include "core/records/game_state.h"
#include "ui/widgets/widget.h"

namespace qf {

namespace {

constexpr size_t kEntries = 8;

// The modes that have their own positions: 0 and 3 lack entries 2 and 6, 2 has every entry, the
// others (1 and 4 to 255) lack entry 2.
enum ModeClass : uint8_t { kModes0And3, kMode2, kOtherModes, kModeClasses };
constexpr ModeClass ClassOf(uint8_t mode) {
  if (mode == 0 || mode == 3) return kModes0And3;
  return mode == 2 ? kMode2 : kOtherModes;
}

// Whether each entry is present in a class of modes.
constexpr bool kPresent[kEntries][kModeClasses] = {
    {true, true, true}, {true, true, true}, {false, true, false}, {true, true, true},
    {true, true, true}, {true, true, true}, {false, true, true},  {true, true, true},
};

// The positions the menu handler compares with (-1: absent).
constexpr int8_t kAbsent = -1;
constexpr int8_t kPositions[kEntries][kModeClasses] = {
    {0, 0, 0}, {1, 1, 1}, {kAbsent, 2, kAbsent}, {2, 3, 2},
    {3, 4, 3}, {4, 5, 4}, {kAbsent, 6, 5},       {5, 7, 6},
};

// Each position is the number of entries present before it.
constexpr bool PositionsFollowPresence() {
  for (size_t c = 0; c < kModeClasses; ++c) {
    int8_t next = 0;
    for (size_t k = 0; k < kEntries; ++k) {
      if (kPositions[k][c] != (kPresent[k][c] ? next : kAbsent)) return false;
      if (kPresent[k][c]) ++next;
    }
  }
  return true;
}
static_assert(PositionsFollowPresence());

template <size_t K>
int32_t EntrySelected(Guest g, GuestAddr menu) {
  int8_t position = kPositions[K][ClassOf(GameStateView(g).gameMode)];
  if (position == kAbsent) return 0;
  return g.ref<Widget>(menu).selectedIndex == int32_t(position) ? 1 : 0;
}

}  // namespace

int32_t MenuEntry0Selected(Guest g, GuestAddr menu) {
  return EntrySelected<0>(g, menu);
}
int32_t MenuEntry1Selected(Guest g, GuestAddr menu) {
  return EntrySelected<1>(g, menu);
}
int32_t MenuEntry2Selected(Guest g, GuestAddr menu) {
  return EntrySelected<2>(g, menu);
}
int32_t MenuEntry3Selected(Guest g, GuestAddr menu) {
  return EntrySelected<3>(g, menu);
}
int32_t MenuEntry4Selected(Guest g, GuestAddr menu) {
  return EntrySelected<4>(g, menu);
}
int32_t MenuEntry5Selected(Guest g, GuestAddr menu) {
  return EntrySelected<5>(g, menu);
}
int32_t MenuEntry6Selected(Guest g, GuestAddr menu) {
  return EntrySelected<6>(g, menu);
}
int32_t MenuEntry7Selected(Guest g, GuestAddr menu) {
  return EntrySelected<7>(g, menu);
}

}  // namespace qf
