// Two menus of the settings screen whose rows change saved options with left and right: the game
// options (two switches, the scale option and the picture option) and the level settings (three
// sound levels and a row that restores them). Each change is written into the settings at once
// and, where the option drives the game, applied through the settings' setters. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "ui/menus/menu_widget.h"

namespace qf {

struct GameOptionsMenu {
  MenuWidget menu;
  be<float> valueWidths[4];  // +1716: one per row, filled by the menu's builder

  // HandleOtherInput (slot 17): left and right change the selected row's option.
  static void HandleOtherInput(Guest g, GuestAddr menu);
  // DrawRowValue (slot 25; also `OptionListMap9Panel::DrawItemValue`): the value of rows 0 to 3
  // from the settings (built in the menu family).
  static void DrawItemValue(Guest g, GuestAddr menu, GuestAddr row, GuestAddr colour,
                            int32_t position);

  static constexpr rex::SlotRow kSlots[] = {
      {Widget::kSlotHandleOtherInput, &rex::GuestEntry<&HandleOtherInput>},
      {Widget::kSlotDrawRowValue, &rex::GuestEntry<&DrawItemValue>},
  };
};
static_assert(offsetof(GameOptionsMenu, valueWidths) == 1716);
static_assert(sizeof(GameOptionsMenu) == 1732);

struct LevelSettingsMenu {
  static constexpr uint32_t kLevelRows = 3;
  static constexpr uint32_t kRestoreRow = 3;

  MenuWidget menu;
  be<float> markerSpans[kLevelRows];  // +1716: the marker span of each level row
  be<float> restoreRowWidth;          // +1728: the restore row's (BuildOptionListMap10's fourth)

  // HandleOtherInput (slot 17): left and right step a level; accept on the restore row restores
  // all three.
  static void HandleOtherInput(Guest g, GuestAddr menu);
  // DrawRowValue (slot 25): the level of rows 0 to 2 with its markers; other rows draw nothing.
  static void DrawRowValue(Guest g, GuestAddr menu, GuestAddr row, GuestAddr colour,
                           int32_t position);

  static constexpr rex::SlotRow kSlots[] = {
      {Widget::kSlotHandleOtherInput, &rex::GuestEntry<&HandleOtherInput>},
      {Widget::kSlotDrawRowValue, &rex::GuestEntry<&DrawRowValue>},
  };
};
static_assert(offsetof(LevelSettingsMenu, markerSpans) == 1716);
static_assert(offsetof(LevelSettingsMenu, restoreRowWidth) == 1728);
static_assert(sizeof(LevelSettingsMenu) == 1732);

}  // namespace qf
