// The player-join panel: one per controller on the screens that let players claim the four
// player slots (the main menu, the online lobbies and the system flow's controller assignment).
// A join stores the panel's pad into the first free slot of PlayerSetup's table, a leave frees its
// slot; the panels keep no copy of the table, so each sees the others' changes at once. Main
// thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/text/text_object.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "ui/widgets/widget.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Between the player label and its status, and around the user name.
inline constexpr GuestAddr kJoinLineSeparator = 0x82018E78;  // wide text

// 1,856 bytes (the system flow's `SystemFlowDialogWidget`).
struct JoinPanel {
  static constexpr GuestAddr kVTable = 0x820170E4;
  Widget widget;
  uint8_t signInRequired;   // +1664: the pad's user must be signed in to join
  uint8_t signInRequested;  // +1665: this panel asked for the sign-in UI
  uint8_t pad1666[2];
  TextObject nameText;  // +1668: the user-name line

  // Right after construction: the frame, pad 0 (the owner stores the real pad afterwards), both
  // flags and the follow-primary flag 0, the two texts' draw modes, the name text on layer 11.
  QF_STATIC_ROUTINE(0x824BD6B0, void, SetUp, GuestAddr panel);
  // Slot 11: the join rule of the panel's pad, except for the primary controller's panel and
  // while the system UI is busy. Always 1.
  static uint32_t UpdateActive(Guest g, GuestAddr panel);
  // Slot 12: the frame and, while active, the player line, the name line and the pad's line.
  static void Draw(Guest g, GuestAddr panel);
  static void ClearSignInRequest(Guest g, GuestAddr panel);
  // Controller table entries 1 to 11 (and their saved copies) to "no controller".
  static void ResetPlayerPads(Guest g, GuestAddr panel);
};
static_assert(offsetof(JoinPanel, signInRequired) == 1664);
static_assert(offsetof(JoinPanel, signInRequested) == 1665);
static_assert(offsetof(JoinPanel, nameText) == 1668);
static_assert(sizeof(JoinPanel) == 1856);

QF_ROUTINE(0x824BD4C0, void, SetPanelFlagByte, GuestAddr panel);
void ClearPanelFlagByte(Guest g, GuestAddr panel);
// The join rules (1 always): any connected pad, or a pad whose user is signed in (asking for the
// sign-in UI, then joining on the first update after it when the user signed in there).
uint32_t JoinPanelHandlePad(Guest g, GuestAddr panel);
uint32_t JoinPanelHandlePadSignedIn(Guest g, GuestAddr panel);
// Slots 0 .. 3, the first hit: the first without a controller, the first holding the panel's
// pad (-1 for none); how many pads below the panel's are in some slot.
int32_t FindFreePlayerSlot(Guest g);
QF_ROUTINE(0x824BD738, int32_t, FindSlotOfPanelPad, GuestAddr panel);
QF_ROUTINE(0x824BD7A0, uint32_t, CountAssignedPadsBelow, GuestAddr panel);

// The panel's class: the image's table, its update and draw slots answered here.
inline constexpr rex::SlotRow kJoinPanelSlots[] = {
    QF_SLOT(Widget::kSlotUpdateActive, JoinPanel::UpdateActive),
    QF_SLOT(Widget::kSlotDraw, JoinPanel::Draw),
};
inline constexpr rex::ClassTable kJoinPanelClass{
    .name = "JoinPanel", .image = JoinPanel::kVTable, .rows = kJoinPanelSlots};

}  // namespace qf
