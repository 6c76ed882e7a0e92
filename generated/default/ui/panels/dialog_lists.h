// The dialog lists of the main menu, the lobby and leaderboard scenes, the HUD and the system
// flow: menus whose lines are every entry of one id map of text bank 4, with spacers between
// some lines and, for some, the two standard choices or the connection's service line after
// them. Eleven builders of one shape, and two wrappers that also set the button masks. Main
// thread.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "ui/menus/menu_widget.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// Each takes a MenuWidget (or a subclass). Those that clear first may run again on one widget
// and leave one build's entries; the others only append.
void PanelBuildItemsFromTableA(Guest g, GuestAddr menu);
void PanelBuildItemsFromTableB(Guest g, GuestAddr menu);
void PanelBuildItemsFromTableC(Guest g, GuestAddr menu);
void PanelBuildItemsFromTableD(Guest g, GuestAddr menu);
void PanelBuildItemsFromTableE(Guest g, GuestAddr menu);
// Also draws on layer 12 and takes the image's frame alpha.
void PanelBuildItemsFromTableF(Guest g, GuestAddr menu);
void PanelBuildItemsFromTableG(Guest g, GuestAddr menu);
void PanelBuildItemsFromTableH(Guest g, GuestAddr menu);
void PanelBuildItemsFromTableI(Guest g, GuestAddr menu);
// The connection list: its lines, a spacer and the line naming this console's NAT type.
QF_ROUTINE(0x824B6E68, void, PanelBuildItemsFromTableJ, GuestAddr menu);
QF_ROUTINE(0x824B6FF0, void, PanelBuildItemsFromTableK, GuestAddr menu);

// The notice pages: their lines (never under the cursor), a spacer and the two choices.
QF_ROUTINE(0x824BBC00, void, BuildSessionMenuItemsA, GuestAddr menu);
QF_ROUTINE(0x824BD268, void, BuildSessionMenuItemsB, GuestAddr menu);
void BuildSessionMenuItemsC(Guest g, GuestAddr menu);
// The system flow's two-choice dialogs, their lines tinted or white.
QF_ROUTINE(0x824BF348, void, BuildTintedDialogItems, GuestAddr menu);
QF_ROUTINE(0x824BF4A0, void, BuildPlainDialogItems, GuestAddr menu);

// The waiting list of the lobby scenes: a MenuWidget and its frame counter (0 .. 239, 240 after
// the set-up).
struct WaitingList {
  static constexpr GuestAddr kVTable = 0x82089660;
  MenuWidget menu;
  be<int32_t> counter;  // +1716
};
static_assert(offsetof(WaitingList, counter) == 1716);
static_assert(sizeof(WaitingList) == 1720);
// Empties the list, then its lines and the waiting line with counter / 30 marks; no layout.
void BuildWaitingItems(Guest g, GuestAddr list);

// The builder, then accept on A alone and START as the alternative back.
void HudPanelBuildItemsFromTableB(Guest g, GuestAddr menu);
void PanelBuildItemsFromTableFWithMasks(Guest g, GuestAddr menu);

}  // namespace qf
