// The list builders of the main menu and the HUD: plain lists of selectable entries, the option
// lists with a value column (each row's value width measured), the status table of a fighter
// slot (thirteen display-only rows laid out by the builder itself), and the HUD's wrappers that
// also set the widget's button masks. Every builder fills one work item and appends a copy per
// entry. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "ui/menus/menu_widget.h"
#include "ui/option_pages/paged_menus.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The two long option lists of the settings (eleven and thirteen rows); the HUD keeps one of
// each per controller.
struct OptionListMap6Panel {
  static constexpr uint32_t kRows = 11;
  MenuWidget menu;
  be<float> rowWidths[kRows];  // +1716
  // The value bytes, by list position: entry 0 (the byte the builder clears) is position 9's
  // on/off value, entries 1 to 8 the choice values of positions 1 to 8 (chosen).
  uint8_t rowsEndFlag;  // +1760
  int8_t choices[8];    // +1761: positions 1 to 8
  // +1769: 1 on the first of the Hud's four pages of this list that is still open (the Hud's draw
  // sets it; chosen: no table of the image places it).
  uint8_t isLead;
  uint8_t spare1770[14];

  // DrawRowValue (slot 25): positions 1 to 8 their choice's glyph, 9 its on/off text.
  static void DrawItemValue(Guest g, GuestAddr panel, GuestAddr row, GuestAddr colour,
                            int32_t position);
  static constexpr rex::SlotRow kSlots[] = {
      {Widget::kSlotDrawRowValue, &rex::GuestEntry<&DrawItemValue>}};
};
static_assert(offsetof(OptionListMap6Panel, choices) == 1761);
static_assert(offsetof(OptionListMap6Panel, rowWidths) == 1716);
static_assert(offsetof(OptionListMap6Panel, rowsEndFlag) == 1760);
static_assert(offsetof(OptionListMap6Panel, isLead) == 1769);
static_assert(sizeof(OptionListMap6Panel) == 1784);

struct OptionListMap7Panel {
  static constexpr uint32_t kRows = 13;
  MenuWidget menu;
  be<float> rowWidths[kRows];  // +1716
  uint8_t rowsEndFlag;         // +1768: cleared by the builder; position 11's on/off value
  // The choice values by list position, entries 1 to 10 (chosen: right after the on/off byte).
  int8_t choices[11];  // +1769
  uint8_t isLead;      // +1780: as OptionListMap6Panel's (chosen)
  uint8_t spare1781[11];

  // DrawRowValue (slot 25): positions 1 to 10 their choice's glyph, 11 its on/off text.
  static void DrawItemValue(Guest g, GuestAddr panel, GuestAddr row, GuestAddr colour,
                            int32_t position);
  static constexpr rex::SlotRow kSlots[] = {
      {Widget::kSlotDrawRowValue, &rex::GuestEntry<&DrawItemValue>}};
};
static_assert(offsetof(OptionListMap7Panel, choices) == 1769);
static_assert(offsetof(OptionListMap7Panel, rowWidths) == 1716);
static_assert(offsetof(OptionListMap7Panel, rowsEndFlag) == 1768);
static_assert(offsetof(OptionListMap7Panel, isLead) == 1780);
static_assert(sizeof(OptionListMap7Panel) == 1792);

// The HUD's masks: accept on A alone and START as the alternative back.
inline constexpr uint32_t kHudAcceptMask = 0x1000;
inline constexpr uint32_t kHudAltBackMask = 0x400000;

// Plain lists.
void BuildMenuListMap4(Guest g, GuestAddr menu);  // entry 1 greyed while the service is in state 6
void BuildMenuListMap50(Guest g, GuestAddr menu);
void BuildMenuListMap5(Guest g, GuestAddr menu);
void BuildMenuListMap8(Guest g, GuestAddr menu);
void BuildMenuListMap70(Guest g, GuestAddr menu);    // FillMenuFromTextMap70
void HudBuildMenuListMap8(Guest g, GuestAddr menu);  // two of the three entries, and the masks

// Option lists: rows with a value column, whose widths the builder stores after the menu.
void BuildOptionListMap6(Guest g, GuestAddr panel);  // OptionListMap6Panel
void BuildOptionListMap7(Guest g, GuestAddr panel);  // OptionListMap7Panel
void BuildOptionListMap9(Guest g, GuestAddr menu);   // GameOptionsMenu
void BuildOptionListMap10(Guest g, GuestAddr menu);  // LevelSettingsMenu

// The status table of `side` (0 left, any other value right) on a SlotImagePanel: never listed,
// so the listed count keeps its value; no masks.
void BuildStatusTable(Guest g, GuestAddr panel, uint32_t side);

// The HUD's wrappers: the builder, then the accept and alternative back masks.
void HudBuildMenuListMap4(Guest g, GuestAddr menu);
void HudBuildMenuListMap50(Guest g, GuestAddr menu);
void HudBuildMenuListMap5(Guest g, GuestAddr menu);
void HudBuildOptionListMap6(Guest g, GuestAddr panel);
void HudBuildOptionListMap7(Guest g, GuestAddr panel);
void HudBuildOptionListMap9(Guest g, GuestAddr menu);
void HudBuildOptionListMap10(Guest g, GuestAddr menu);
// BuildStatusTable, then the table shows the slot's live fighter.
void HudBuildStatusTable(Guest g, GuestAddr panel, uint32_t side);

}  // namespace qf
