// The lists of the lobby scenes and the system flow: the scene menus, the two-choice and lobby
// menus, the saved-progress list, and the three lists whose values change with left and right
// (the lobby's option list and settings list, kept in the settings, and the system flow's
// session value list, kept in the list and loaded from the session service). Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "ui/menus/menu_widget.h"
#include "ui/panels/session_setup_summary.h"
#include "ui/widgets/widget.h"
#include "ui/widgets/widget_constants.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct OptionList {
  MenuWidget menu;
  be<float> valueWidths[2];  // +1716
};
static_assert(offsetof(OptionList, valueWidths) == 1716);
static_assert(sizeof(OptionList) == 1724);

// Seven entries, of which the last has no value column: its width is the start width and is not
// kept (in scenes 15 and 16 the first join panel follows the six widths).
struct SettingsList {
  static constexpr uint32_t kEntries = 7;
  static constexpr uint32_t kStoredWidths = 6;
  MenuWidget menu;
  be<float> valueWidths[kStoredWidths];  // +1716
};
static_assert(offsetof(SettingsList, valueWidths) == 1716);
static_assert(sizeof(SettingsList) == 1740);

// The system flow's session value list (its table is the image's).
struct SessionValueList {
  static constexpr GuestAddr kVTable = 0x820175E0;
  static constexpr uint32_t kTopA = 2, kLowB = 1, kTopB = 12;
  MenuWidget menu;
  be<float> valueWidths[2];  // +1716
  be<uint32_t> valueA;       // +1724: 0 .. 2
  be<uint32_t> valueB;       // +1728: 1 .. 12
};
static_assert(offsetof(SessionValueList, valueA) == 1724);
static_assert(offsetof(SessionValueList, valueB) == 1728);
static_assert(sizeof(SessionValueList) == 1732);

// Builders of a fresh list (they only append), each laying the list out once.
void BuildSceneMenuItemsA(Guest g, GuestAddr menu);
void BuildSceneMenuItemsB(Guest g, GuestAddr menu);
void BuildOptionMenuItems(Guest g, GuestAddr list);    // OptionList
void BuildSettingsListItems(Guest g, GuestAddr list);  // SettingsList
// The values 0 and 1 first, then the two entries.
QF_ROUTINE(0x824BF5F8, void, BuildSessionValueItems, GuestAddr list);
void BuildTwoChoiceMenuItems(Guest g, GuestAddr menu);
// BuildTwoChoiceMenuItems, then accept on A alone and START as the alternative back.
void HudBuildTwoChoiceMenu(Guest g, GuestAddr menu);
void BuildLobbyMenuItems(Guest g, GuestAddr menu);
// Empties the list, then one entry per saved player choice 1 and 2 that is set.
void BuildProgressListItems(Guest g, GuestAddr menu);

// Entries 3 and 4 of the settings list greyed while settings byte 223 is 1, else selectable.
void SettingsListUpdateKinds(Guest g, GuestAddr list);

// The value steps of the lists' active state (left and right on the selected entry).
void OptionToggleStep(Guest g, GuestAddr list);
void SettingsListStep(Guest g, GuestAddr list);
void SessionValueListStep(Guest g, GuestAddr list);
// Bytes 221 and 222 brought back within their limits after players joined.
void SettingsListClamp(Guest g, GuestAddr list);
// Values A and B from the session service's property 0x1F (0 and 1 without one, and in place of
// a value outside its range).
void SessionValueListLoad(Guest g, GuestAddr list);

// The value column of an entry: `row` and `colour` and the word are passed on to the value
// draw; `entry` is the list position.
void OptionToggleDrawLine(Guest g, GuestAddr list, GuestAddr row, GuestAddr colour, int32_t word,
                          int32_t entry);
void SettingsListDrawLine(Guest g, GuestAddr list, GuestAddr row, GuestAddr colour, int32_t word,
                          int32_t entry);
void SessionValueListDrawLine(Guest g, GuestAddr list, GuestAddr row, GuestAddr colour,
                              int32_t word, int32_t entry);

// The value column's width of an entry: the kept width, the start width for an entry without
// one.
float OptionListValueWidth(Guest g, GuestAddr list, int32_t entry);
float SettingsListValueWidth(Guest g, GuestAddr list, int32_t entry);
float SessionValueListValueWidth(Guest g, GuestAddr list, int32_t entry);
// The line draws as the menu's value-column call reaches them.
void OptionListDrawRowValue(Guest g, GuestAddr list, GuestAddr row, GuestAddr colour,
                            int32_t entry);
void SettingsListDrawRowValue(Guest g, GuestAddr list, GuestAddr row, GuestAddr colour,
                              int32_t entry);
void SessionValueListDrawRowValue(Guest g, GuestAddr list, GuestAddr row, GuestAddr colour,
                                  int32_t entry);

// The first menu, the option list and the settings list of lobby scenes 15 and 16: tables that no
// known word of the image holds, laid out at run time as copies of the menu's words, then the
// rows (the side input, the value width and the value column at the menu's own slots). The three
// value lists, whose entries carry help lines, draw the selected entry's help line and the
// profile line under it at the menu's description step (chosen: no table of the image numbers
// it), in place of the plain menu's help line.
inline constexpr rex::SlotRow kOptionListSlots[] = {
    QF_SLOT(Widget::kSlotHandleOtherInput, OptionToggleStep),
    QF_SLOT(Widget::kSlotGetValueWidth, OptionListValueWidth),
    QF_SLOT(Widget::kSlotDrawRowValue, OptionListDrawRowValue),
    QF_SLOT(MenuWidget::kSlotDrawDescription, DescriptionLineDraw),
};
inline constexpr rex::SlotRow kSettingsListSlots[] = {
    QF_SLOT(Widget::kSlotHandleOtherInput, SettingsListStep),
    QF_SLOT(Widget::kSlotGetValueWidth, SettingsListValueWidth),
    QF_SLOT(Widget::kSlotDrawRowValue, SettingsListDrawRowValue),
    QF_SLOT(MenuWidget::kSlotDrawDescription, DescriptionLineDraw),
};
inline constexpr rex::ClassTable kLobbyMenuPanelAClass{
    .name = "LobbyMenuPanelA", .slots = ui::kWidgetTableSlots, .baseImage = MenuWidget::kVTable};
inline constexpr rex::ClassTable kOptionListClass{.name = "OptionList",
                                                  .slots = ui::kWidgetTableSlots,
                                                  .baseImage = MenuWidget::kVTable,
                                                  .rows = kOptionListSlots};
inline constexpr rex::ClassTable kSettingsListClass{.name = "SettingsList",
                                                    .slots = ui::kWidgetTableSlots,
                                                    .baseImage = MenuWidget::kVTable,
                                                    .rows = kSettingsListSlots};
// The session value list's rows at the same slots, in the image's table.
inline constexpr rex::SlotRow kSessionValueListSlots[] = {
    QF_SLOT(Widget::kSlotHandleOtherInput, SessionValueListStep),
    QF_SLOT(Widget::kSlotGetValueWidth, SessionValueListValueWidth),
    QF_SLOT(Widget::kSlotDrawRowValue, SessionValueListDrawRowValue),
    QF_SLOT(MenuWidget::kSlotDrawDescription, DescriptionLineDraw),
};
inline constexpr rex::ClassTable kSessionValueListClass{
    .name = "SessionValueList", .image = SessionValueList::kVTable, .rows = kSessionValueListSlots};

}  // namespace qf
