/*
 * Runs the input of two-choice lists, the panel naming a message's sender, and a waiting list
 * animated by a frame counter. Input handlers answer 1 while the list stays open and 0 once it
 * closes; backing out marks the widget and requests the closing state. Sender and counter must be
 * stored before the entries are built, because the entries are made from them.
 */
#include "quillfang_pch.h"

#include "ui/panels/message_panel.h"

#include "core/session/session_service.h"
#include "core/sound/cue_slot.h"
#include "core/system/system_dialogs.h"
#include "platform/guest_string.h"
#include "ui/panels/dialog_lists.h"
#include "ui/widgets/element_states.h"

namespace qf {

namespace {

constexpr int32_t kSecondChoice = 1;
constexpr int32_t kSoundCursor = 0;
constexpr int32_t kWaitingFrames = 240;

// Closed as backed out: the first transition byte, the closing state requested.
uint32_t CloseAsBack(Widget& w) {
  w.closedByBack = 1;
  w.state.pending = kWidgetClosing;
  return 0;
}

}  // namespace

GuestAddr MessagePanel::Construct(Guest g, GuestAddr panel) {
  MenuWidget::Construct(g, panel);
  // The base constructor covers the first 1716 bytes; this clears the remaining 44, sender id
  // included, before the name string is constructed in them.
  GuestMemset(g.base, panel + sizeof(MenuWidget), 0, sizeof(MessagePanel) - sizeof(MenuWidget));
  auto& p = g.ref<MessagePanel>(panel);
  p.menu.widget.vtable = MessagePanel::kVTable;
  stl::WString::Construct(g, AddrOf(panel, &MessagePanel::senderName));
  return panel;
}

void MessagePanel::SetSender(Guest g, GuestAddr panel, uint64_t id, GuestAddr name) {
  g.ref<MessagePanel>(panel).senderId = id;
  stl::WString::AssignText(g, AddrOf(panel, &MessagePanel::senderName), name);
  BuildItems(g, panel);
}

uint32_t MessagePanel::HandleInput(Guest g, GuestAddr panel) {
  const uint64_t sender = g.ref<MessagePanel>(panel).senderId;
  // The service must exist before it is asked for the member. A sender who has left closes the
  // panel without any button press.
  if (SessionServiceExists(g) && SessionServiceGetMemberByXuid(g, sender) != 0) {
    return TwoChoiceBackInput(g, panel);
  }
  return CloseAsBack(g.ref<Widget>(panel));
}

uint32_t TwoChoiceBackInput(Guest g, GuestAddr list) {
  auto& w = g.ref<Widget>(list);
  if ((Widget::GetPadPressedBits(g, list) & w.backMask) == 0) return 1;
  // From the first choice, backing out takes two presses: one moves the cursor to choice 1, the
  // next closes.
  if (w.selectedIndex == kSecondChoice) return CloseAsBack(w);
  RequestSoundById(g, kSoundCursor, 0);
  w.selectedIndex = kSecondChoice;
  return 1;
}

uint32_t AcceptUnlessChoiceOne(Guest g, GuestAddr list) {
  if (g.ref<Widget>(list).selectedIndex == kSecondChoice) return 1;
  return Widget::PollAcceptInput(g, list);
}

uint32_t AcceptCloses(Guest g, GuestAddr list) {
  return Widget::PollAcceptInput(g, list);
}

void WaitingPanelSetUp(Guest g, GuestAddr list) {
  g.ref<WaitingList>(list).counter = kWaitingFrames;
  BuildWaitingItems(g, list);
  ListWidgetRebuildLayout(g, list);
  Widget::SetInputEnabled(g, list, 0);
}

void WaitingPanelDraw(Guest g, GuestAddr list) {
  auto& counter = g.ref<WaitingList>(list).counter;
  // The counter wraps from 239 to 0. The 240 from the set-up also gives 0 on the first draw, so
  // that value serves the initial layout alone.
  int32_t next = counter + 1;
  counter = next >= kWaitingFrames ? 0 : next;
  BuildWaitingItems(g, list);
  MenuWidget::Draw(g, list);
}

}  // namespace qf
