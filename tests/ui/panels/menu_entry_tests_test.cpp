/*
 * Checks eight predicates that each tell whether the cursor is on one particular menu entry. An
 * entry's position depends on the game mode, since some modes leave entries out and later ones
 * move up.
 */
#include <gtest/gtest.h>

#include "core/records/game_state.h"
#include "tests/ui/support/widget_fixture.h"
#include "ui/panels/menu_entry_tests.h"

namespace qf::test {
namespace {

using rex::GuestAddr;
using EntryTest = int32_t (*)(rex::Guest, GuestAddr);

class MenuEntryTests : public WidgetTest {};

TEST_F(MenuEntryTests, EveryTestByModeAndSelectedIndex) {
  const EntryTest tests[8] = {&MenuEntry0Selected, &MenuEntry1Selected, &MenuEntry2Selected,
                              &MenuEntry3Selected, &MenuEntry4Selected, &MenuEntry5Selected,
                              &MenuEntry6Selected, &MenuEntry7Selected};
  // The positions of entries 0 to 7 (-1: absent), as the menu lists them.
  struct Mode {
    uint8_t mode;
    int32_t positions[8];
  };
  // Modes 0 and 3 lack entries 2 and 6, mode 2 has all eight, and the others lack entry 2 only.
  // Mode 255 is expected to behave like 1 and 4.
  const Mode modes[] = {
      {0, {0, 1, -1, 2, 3, 4, -1, 5}}, {3, {0, 1, -1, 2, 3, 4, -1, 5}},
      {2, {0, 1, 2, 3, 4, 5, 6, 7}},   {1, {0, 1, -1, 2, 3, 4, 5, 6}},
      {4, {0, 1, -1, 2, 3, 4, 5, 6}},  {255, {0, 1, -1, 2, 3, 4, 5, 6}},
  };
  GuestAddr menu = NewWidget();
  for (const Mode& m : modes) {
    GameStateView(g()).gameMode = m.mode;
    for (int32_t index = -1; index <= 8; ++index) {
      W(menu).selectedIndex = index;
      for (int k = 0; k < 8; ++k) {
        // The sign check matters at index -1: an absent entry is also written as -1, and must
        // still answer 0.
        int32_t expected = m.positions[k] >= 0 && m.positions[k] == index ? 1 : 0;
        EXPECT_EQ(tests[k](g(), menu), expected)
            << "mode " << int(m.mode) << " index " << index << " entry " << k;
      }
    }
  }
}

}  // namespace
}  // namespace qf::test
