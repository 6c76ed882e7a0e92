// The text roll: a widget that scrolls 720 lines of text bank 9 up over the screen, each drawn by
// its style (centred, left or right, grey, a heading that stops below the top edge and fades, an
// empty line), at a speed the player can change, and that closes itself when no line is left.
// A menu scene and the HUD construct it and reset its fields with the routines below. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "ui/widgets/widget.h"

namespace qf {

// 1,680 bytes. The fields after the widget are also called the panel fields.
struct TextRollWidget {
  Widget widget;
  be<int32_t> firstLine;   // +1664: the first line considered (0 to 719)
  be<float> scrollY;       // +1668: the screen y of line firstLine
  be<int32_t> holdFrames;  // +1672: frames of the heading fade; 0 while a line is visible
  uint8_t rollEnded;       // +1676: 1 while no line is visible after the roll entered the screen
  uint8_t rollFinished;    // +1677: set once no line is visible; the update then closes the roll
  uint8_t pad1678[2];

  // Draw (slot 12): the widget's layers and, while Active, the visible lines and the headings.
  static void Draw(Guest g, GuestAddr roll);
  // UpdateActive (slot 11): back or accept close the roll, and so does its end; otherwise the
  // roll moves by the pad's speed. 0 when the roll is closing, else 1.
  static uint32_t UpdateActive(Guest g, GuestAddr roll);

  static constexpr rex::SlotRow kSlots[] = {
      {Widget::kSlotUpdateActive, &rex::GuestEntry<&UpdateActive>},
      {Widget::kSlotDraw, &rex::GuestEntry<&Draw>},
  };
};
static_assert(offsetof(TextRollWidget, firstLine) == 1664);
static_assert(offsetof(TextRollWidget, scrollY) == 1668);
static_assert(offsetof(TextRollWidget, holdFrames) == 1672);
static_assert(offsetof(TextRollWidget, rollEnded) == 1676);
static_assert(offsetof(TextRollWidget, rollFinished) == 1677);
static_assert(sizeof(TextRollWidget) == 1680);

// The roll's start: first line 0, the roll below the screen, no fade, neither flag.
void ResetPanelFields(Guest g, GuestAddr roll);
// As ResetPanelFields; then accept is A alone and START the alternative back.
void ResetPanelFieldsAcceptAOnly(Guest g, GuestAddr roll);
// As ResetPanelFields, and the listener's key-repeat records freed (a table operation whose slot
// is not known).
void ResetPanelFieldsAndActions(Guest g, GuestAddr roll);

}  // namespace qf
