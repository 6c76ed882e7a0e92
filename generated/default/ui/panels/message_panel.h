// The two-choice dialogs of the system flow and the lobby scenes: the panel that carries a
// message from another player (the sender's id and name), the active-state inputs of the
// two-choice lists, and the waiting list whose last line grows a row of marks. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/crt/std_string.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "ui/menus/menu_widget.h"
#include "ui/panels/dialog_lists.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// 1,760 bytes, a member of the system flow.
struct MessagePanel {
  static constexpr GuestAddr kVTable = 0x82018E80;
  MenuWidget menu;
  uint8_t pad1716[4];
  be<uint64_t> senderId;    // +1720
  stl::WString senderName;  // +1728
  uint8_t pad1756[4];

  // The menu, the panel's table, sender 0 and no name. Answers the panel.
  static GuestAddr Construct(Guest g, GuestAddr panel);
  // Keeps the sender (the name up to its terminating 0), then rebuilds the entries.
  QF_STATIC_ROUTINE(0x824BFA08, void, SetSender, GuestAddr panel, uint64_t id, GuestAddr name);
  // Empties the list, then the message's lines, a spacer, the sender's name (the image's
  // stand-in when it has none, kept in the panel), a spacer and the two choices. May run again.
  QF_STATIC_ROUTINE(0x824BF820, void, BuildItems, GuestAddr panel);
  // Slot 9: while the session service still knows the sender, back as TwoChoiceBackInput;
  // otherwise the panel closes at once as backed out. 0 when it closed.
  static uint32_t HandleInput(Guest g, GuestAddr panel);
};
static_assert(offsetof(MessagePanel, senderId) == 1720);
static_assert(offsetof(MessagePanel, senderName) == 1728);
static_assert(sizeof(MessagePanel) == 1760);

// The active-state inputs of the two-choice lists (choices at list positions 0 and 1); 0 when the
// list closed this frame, else 1. Back on the second choice closes as backed out, on the first
// moves to the second with sound 0.
uint32_t TwoChoiceBackInput(Guest g, GuestAddr list);
// The confirm mask closes the list, except on the second choice, where it is not looked at.
uint32_t AcceptUnlessChoiceOne(Guest g, GuestAddr list);
uint32_t AcceptCloses(Guest g, GuestAddr list);

// The waiting list of the lobby scenes (WaitingList, dialog_lists.h): counter 240, its entries
// laid out once, input off.
void WaitingPanelSetUp(Guest g, GuestAddr list);
// Slot 12: the counter one on (0 .. 239), the entries rebuilt for it without a new layout (their
// number and kinds never change), and the list drawn.
void WaitingPanelDraw(Guest g, GuestAddr list);

// The two classes: the image's tables, slot 9 of the message panel's and slot 12 of the waiting
// list's answered here.
inline constexpr rex::SlotRow kMessagePanelSlots[] = {
    QF_SLOT(Widget::kSlotPollBack, MessagePanel::HandleInput),
};
inline constexpr rex::SlotRow kWaitingListSlots[] = {
    QF_SLOT(Widget::kSlotDraw, WaitingPanelDraw),
};
inline constexpr rex::ClassTable kMessagePanelClass{
    .name = "MessagePanel", .image = MessagePanel::kVTable, .rows = kMessagePanelSlots};
inline constexpr rex::ClassTable kWaitingListClass{
    .name = "WaitingList", .image = WaitingList::kVTable, .rows = kWaitingListSlots};

}  // namespace qf
