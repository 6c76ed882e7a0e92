// The dialog lists of the main menu, the lobby and leaderboard scenes, the HUD and the system
// flow: menus whose lines are every entry of one id map of text bank 4, with spacers between
// some lines and, for some, the two standard choices or the connection's service line after
// them. Eleven builders of one shape, and two wrappers that also set the button masks. Main
// thread.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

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

// The builder, then accept on A alone and START as the alternative back.
void HudPanelBuildItemsFromTableB(Guest g, GuestAddr menu);
void PanelBuildItemsFromTableFWithMasks(Guest g, GuestAddr menu);

}  // namespace qf
