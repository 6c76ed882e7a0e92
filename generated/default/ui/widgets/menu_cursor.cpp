/*
 * Turns pad input into movement of a menu's selection. A back or accept poll that answers 0 ends
 * the handling at once and is passed up as 0; otherwise the answer is 1. `selectedIndex` is a
 * position among the selectable and greyed rows, not an item number. In the paged mode the
 * shoulder buttons step it instead, with the number of steps and the reaction supplied by virtual
 * calls.
 */
#include "quillfang_pch.h"

#include "core/image_constants.h"
#include "core/sound/cue_slot.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "ui/menus/menu_widget.h"
#include "ui/widgets/widget_constants.h"

namespace qf {

using rex::ppc::AddW;

namespace {

constexpr uint32_t kVerticalBits = 0x33;  // d-pad and left stick, up and down
// The rest of kVerticalBits, 0x11, is up. Down wins when both are pressed.
constexpr uint32_t kDownBits = 0x22;
constexpr uint32_t kShoulderBits = 0x30000;
constexpr uint32_t kRightShoulder = 0x20000;
constexpr int32_t kSoundCursor = 0;
constexpr int32_t kSoundRefused = 339;

uint32_t Poll(Guest g, GuestAddr menu, uint32_t slot) {
  return uint8_t(rex::CallVirtual<uint32_t>(g, menu, slot));
}

// The kind of the entry at a selection position, or -1 when the position names no entry (such a
// position selects nothing).
int32_t KindAt(Guest g, GuestAddr menu, int32_t position) {
  GuestAddr entry = ListWidgetEntryAt(g, menu, position);
  return entry ? int32_t(g.ref<TextItem>(entry).kind) : -1;
}

}  // namespace

uint32_t MenuWidget::HandleCursorInput(Guest g, GuestAddr menu) {
  if (Poll(g, menu, Widget::kSlotPollBack) == 0) return 0;
  auto& m = g.ref<MenuWidget>(menu);
  Widget& w = m.widget;
  int32_t n = m.selectableCount;
  if (n <= 0) return Poll(g, menu, Widget::kSlotPollAccept) != 0 ? 1 : 0;

  // Accept is polled only on a selectable row. On a greyed row, or a position without an entry,
  // the press just sounds the refusal and control goes on to the movement below, so the cursor can
  // still leave.
  if (KindAt(g, menu, w.selectedIndex) == kTextItemSelectable) {
    if (Poll(g, menu, Widget::kSlotPollAccept) == 0) return 0;
  } else if (Widget::GetPadPressedBits(g, menu) & w.acceptMask) {
    RequestSoundById(g, kSoundRefused, 0);
  }

  uint32_t pressed = Widget::GetPadPressedBits(g, menu);
  if ((pressed & kVerticalBits) == 0) {
    rex::CallVirtual<void>(g, menu, Widget::kSlotHandleOtherInput);
    auto& scale = w.cursorBar.rectangle.scale.y;
    // The new scale is the old one times the first constant plus the second, so after a move has
    // reset it to zero the bar grows again over the frames without a vertical press.
    scale = rex::ppc::FmaddS(scale, g.f32(ui::kPanelAlpha), g.f32(addr::kFloat82000D9C));
    return 1;
  }
  int32_t old = w.selectedIndex;
  int32_t step = (pressed & kDownBits) ? 1 : -1;
  for (uint32_t tries = 0;;) {
    bool wraps = uint8_t(rex::CallVirtual<uint32_t>(g, menu, Widget::kSlotCursorWraps)) != 0;
    int32_t next = AddW(w.selectedIndex, step);
    // With n = 5, down from position 4 gives 5, which becomes 0 when the menu wraps and 4 when it
    // does not.
    if (next > n - 1)
      next = wraps ? 0 : n - 1;
    else if (next < 0)
      next = wraps ? n - 1 : 0;
    w.selectedIndex = next;
    if (uint8_t(rex::CallVirtual<uint32_t>(g, menu, Widget::kSlotCanSelect, next)) != 0) break;
    // The bound ends the search when every position is refused. With wrapping, n steps lead back
    // to the start: for n = 3, from 1 to 2, 0 and 1.
    if (++tries >= uint32_t(n)) break;
  }
  if (w.selectedIndex == old) return 1;
  RequestSoundById(g, kSoundCursor, 0);
  w.cursorBar.rectangle.scale.y = g.f32(addr::kCoordLow);
  return 1;
}

uint32_t MenuWidget::CanSelect(Guest, GuestAddr, int32_t) {
  return 1;
}

// By default the cursor stops at the first and last positions; a menu overrides this to wrap.
uint32_t MenuWidget::CursorWraps(Guest, GuestAddr) {
  return 0;
}

uint32_t MenuWidget::UpdateActivePaged(Guest g, GuestAddr menu) {
  Widget& w = g.ref<Widget>(menu);
  if (w.closedByAccept == 0) return HandleCursorInput(g, menu);
  if (Poll(g, menu, Widget::kSlotPollBack) == 0) return 0;
  uint32_t pressed = Widget::GetPadPressedBits(g, menu);
  if (pressed & kShoulderBits) {
    int32_t old = w.selectedIndex;
    int32_t count = int32_t(rex::CallVirtual<uint32_t>(g, menu, Widget::kSlotGetShoulderStepCount));
    int32_t next = (pressed & kRightShoulder) ? old + 1 : old - 1;
    // A count of 0 or less has no position to step to: the cursor stays on 0.
    if (count <= 0)
      next = 0;
    else if (next > count - 1)
      next = count - 1;
    else if (next < 0)
      next = 0;
    // Stored before the step call, so that the handler finds the new position in the widget.
    w.selectedIndex = next;
    if (next != old) {
      RequestSoundById(g, kSoundCursor, 0);
      rex::CallVirtual<void>(g, menu, Widget::kSlotOnShoulderStep);
    }
  }
  rex::CallVirtual<void>(g, menu, Widget::kSlotAfterShoulderInput);
  return 1;
}

void StepByteWithinRange(Guest g, GuestAddr value, int32_t low, int32_t high, uint8_t up) {
  // The byte is signed, so 0xFF stepped up is 0. The sum is taken in 32 bits: 127 + 1 is 128 and
  // is clamped to `high` instead of wrapping to -128.
  int32_t v = int32_t(int8_t(g.u8(value))) + (up ? 1 : -1);
  if (v > high)
    v = high;
  else if (v < low)
    v = low;
  g.set_u8(value, uint8_t(v));
}

}  // namespace qf
