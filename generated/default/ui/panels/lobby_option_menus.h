// The option menus of the session scenes: scene 7's player-list options, the session set-up
// menu (short and long form), the player count menu and the lobby's game options. Each is a
// MenuWidget whose rows are action rows (accept closes the menu) or value rows (left and right
// change one byte of the settings, shown in a value column with markers). The values live only
// in the settings; the menus keep each row's value column width. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "ui/menus/menu_widget.h"
#include "ui/widgets/element_states.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The number of player slots 0 to 3 that hold a controller.
uint32_t CountPlayersWithPad(Guest g);

// Scene 7's options: five value rows and a sixth row without a value, whose width is the start
// width and is not kept (the scene's text object follows the five widths).
struct PlayerListOptionsMenu {
  static constexpr GuestAddr kVTable = 0x82088EB8;
  static constexpr uint32_t kValueRows = 5;
  MenuWidget menu;
  be<float> valueWidths[kValueRows];  // +1716

  // Slot 24: the row's width plus a share of the line height.
  static float GetItemValueWidth(Guest g, GuestAddr menu, int32_t position);
  // Slot 17: left and right change the selected row's byte.
  static void HandleSideInput(Guest g, GuestAddr menu);
  // Slot 25: the value column of rows 0 to 4.
  static void DrawItemValue(Guest g, GuestAddr menu, GuestAddr row, GuestAddr colour,
                            int32_t position);
};
static_assert(offsetof(PlayerListOptionsMenu, valueWidths) == 1716);
static_assert(sizeof(PlayerListOptionsMenu) == 1736);

// The session set-up menu of scenes 18/19: continue, new session, difficulty, collidable objects.
struct SessionSetupMenu {
  static constexpr GuestAddr kVTable = 0x82089970;
  static constexpr uint32_t kRows = 4;
  MenuWidget menu;
  be<float> valueWidths[kRows];  // +1716

  static uint32_t PollConfirm(Guest g, GuestAddr menu);  // slot 8
  static void HandleSideInput(Guest g, GuestAddr menu);  // slot 17
  static void DrawItemValue(Guest g, GuestAddr menu, GuestAddr row, GuestAddr colour,
                            int32_t position);  // slot 25
  // Slot 10 of both forms: row 0 continues the saved session, with its summary as the help
  // line, or shows unavailable (the cursor moved off it) when none is saved.
  static void OnOpen(Guest g, GuestAddr menu);
  // The description step of both forms: the selected row's help line and the line naming the
  // selected profile.
  static void DrawHelpLine(Guest g, GuestAddr menu);
};
static_assert(offsetof(SessionSetupMenu, valueWidths) == 1716);
static_assert(sizeof(SessionSetupMenu) == 1732);

// Its long form of scene 17: the same four rows, the slot options and two more actions.
struct SessionSetupMenuLong {
  static constexpr GuestAddr kVTable = 0x820897B8;
  static constexpr uint32_t kRows = 8;
  MenuWidget menu;
  be<float> valueWidths[kRows];  // +1716

  static uint32_t PollConfirm(Guest g, GuestAddr menu);
  static void HandleSideInput(Guest g, GuestAddr menu);
  static void DrawItemValue(Guest g, GuestAddr menu, GuestAddr row, GuestAddr colour,
                            int32_t position);
  // Slot 19: 0 for row 0 while no session is saved, else 1.
  static uint32_t IsSelectable(Guest g, GuestAddr menu, int32_t position);
};
static_assert(offsetof(SessionSetupMenuLong, valueWidths) == 1716);
static_assert(sizeof(SessionSetupMenuLong) == 1748);

// The player count menu of scenes 18/19: two actions and the count, at least one more than the
// players with a controller and at most 12.
struct PlayerCountMenu {
  static constexpr GuestAddr kVTable = 0x820899E0;
  static constexpr uint32_t kRows = 3;
  static constexpr int32_t kMostPlayers = 12;
  MenuWidget menu;
  be<float> valueWidths[kRows];  // +1716

  static uint32_t PollConfirm(Guest g, GuestAddr menu);
  static void HandleSideInput(Guest g, GuestAddr menu);
  static void DrawItemValue(Guest g, GuestAddr menu, GuestAddr row, GuestAddr colour,
                            int32_t position);
  // Slot 10: the cursor on the first row, the timer float reset, the count raised.
  static void OnOpen(Guest g, GuestAddr menu);
  // Raises a count below the players with a controller + 1 to it; no sound.
  static void RaiseCountToPlayers(Guest g);
};
static_assert(offsetof(PlayerCountMenu, valueWidths) == 1716);
static_assert(sizeof(PlayerCountMenu) == 1728);

// The lobby's game options of scene 17: one action and the three search filters.
struct LobbyGameOptionsMenu {
  static constexpr GuestAddr kVTable = 0x82089828;
  static constexpr uint32_t kRows = 4;
  MenuWidget menu;
  be<float> valueWidths[kRows];  // +1716

  static uint32_t PollConfirm(Guest g, GuestAddr menu);
  static void HandleSideInput(Guest g, GuestAddr menu);
  static void DrawItemValue(Guest g, GuestAddr menu, GuestAddr row, GuestAddr colour,
                            int32_t position);
};
static_assert(offsetof(LobbyGameOptionsMenu, valueWidths) == 1716);
static_assert(sizeof(LobbyGameOptionsMenu) == 1732);

// The builders, each run once on the freshly constructed menu.
void BuildPlayerListOptionsMenuItems(Guest g, GuestAddr menu);
void BuildSessionSetupMenuItems(Guest g, GuestAddr menu);
void BuildSessionSetupMenuLongItems(Guest g, GuestAddr menu);
void BuildPlayerCountMenuItems(Guest g, GuestAddr menu);
void BuildGameOptionsMenuItems(Guest g, GuestAddr menu);

// The classes whose tables are known: the image's tables, answered by the classes' operations.
inline constexpr rex::SlotRow kPlayerListOptionsMenuSlots[] = {
    QF_SLOT(Widget::kSlotGetValueWidth, PlayerListOptionsMenu::GetItemValueWidth),
    QF_SLOT(Widget::kSlotHandleOtherInput, PlayerListOptionsMenu::HandleSideInput),
    QF_SLOT(Widget::kSlotDrawRowValue, PlayerListOptionsMenu::DrawItemValue),
};
inline constexpr rex::SlotRow kSessionSetupMenuSlots[] = {
    QF_SLOT(Widget::kSlotPollAccept, SessionSetupMenu::PollConfirm),
    QF_SLOT(Widget::kSlotOnActivated, SessionSetupMenu::OnOpen),
    QF_SLOT(Widget::kSlotHandleOtherInput, SessionSetupMenu::HandleSideInput),
    QF_SLOT(MenuWidget::kSlotDrawDescription, SessionSetupMenu::DrawHelpLine),
    QF_SLOT(Widget::kSlotDrawRowValue, SessionSetupMenu::DrawItemValue),
};
inline constexpr rex::SlotRow kPlayerCountMenuSlots[] = {
    QF_SLOT(Widget::kSlotPollAccept, PlayerCountMenu::PollConfirm),
    QF_SLOT(Widget::kSlotOnActivated, PlayerCountMenu::OnOpen),
    QF_SLOT(Widget::kSlotHandleOtherInput, PlayerCountMenu::HandleSideInput),
    QF_SLOT(Widget::kSlotDrawRowValue, PlayerCountMenu::DrawItemValue),
};
// The long form opens and draws its help line as the short one does; its cursor check is its own.
inline constexpr rex::SlotRow kSessionSetupMenuLongSlots[] = {
    QF_SLOT(Widget::kSlotPollAccept, SessionSetupMenuLong::PollConfirm),
    QF_SLOT(Widget::kSlotOnActivated, SessionSetupMenu::OnOpen),
    QF_SLOT(Widget::kSlotHandleOtherInput, SessionSetupMenuLong::HandleSideInput),
    QF_SLOT(Widget::kSlotCanSelect, SessionSetupMenuLong::IsSelectable),
    QF_SLOT(MenuWidget::kSlotDrawDescription, SessionSetupMenu::DrawHelpLine),
    QF_SLOT(Widget::kSlotDrawRowValue, SessionSetupMenuLong::DrawItemValue),
};
inline constexpr rex::SlotRow kLobbyGameOptionsMenuSlots[] = {
    QF_SLOT(Widget::kSlotPollAccept, LobbyGameOptionsMenu::PollConfirm),
    QF_SLOT(Widget::kSlotHandleOtherInput, LobbyGameOptionsMenu::HandleSideInput),
    QF_SLOT(Widget::kSlotDrawRowValue, LobbyGameOptionsMenu::DrawItemValue),
};
inline constexpr rex::ClassTable kSessionSetupMenuLongClass{.name = "SessionSetupMenuLong",
                                                            .image = SessionSetupMenuLong::kVTable,
                                                            .rows = kSessionSetupMenuLongSlots};
inline constexpr rex::ClassTable kLobbyGameOptionsMenuClass{.name = "LobbyGameOptionsMenu",
                                                            .image = LobbyGameOptionsMenu::kVTable,
                                                            .rows = kLobbyGameOptionsMenuSlots};
inline constexpr rex::ClassTable kPlayerListOptionsMenuClass{
    .name = "PlayerListOptionsMenu",
    .image = PlayerListOptionsMenu::kVTable,
    .rows = kPlayerListOptionsMenuSlots};
inline constexpr rex::ClassTable kSessionSetupMenuClass{
    .name = "SessionSetupMenu", .image = SessionSetupMenu::kVTable, .rows = kSessionSetupMenuSlots};
inline constexpr rex::ClassTable kPlayerCountMenuClass{
    .name = "PlayerCountMenu", .image = PlayerCountMenu::kVTable, .rows = kPlayerCountMenuSlots};

}  // namespace qf
