// The session prompt of the system flow: a two-choice question about another member of the online
// session, its header the member's name with a link-quality glyph and the seconds left; nobody
// answering within 1800 frames backs out on the second choice. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/crt/std_string.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "ui/menus/menu_widget.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The seconds left (one integer).
inline constexpr GuestAddr kPromptSecondsFormat = 0x82018E5C;
inline constexpr int32_t kPromptFrames = 1800;

// 1,760 bytes (the system flow's `FlowMenuWidget`).
struct SessionPromptPanel {
  static constexpr GuestAddr kVTable = 0x82017490;
  MenuWidget menu;
  stl::WString name;         // +1716: the member's name
  be<uint32_t> linkQuality;  // +1744: 0 (not known) to 4 bars
  be<int32_t> countdown;     // +1748: frames left, never below 0
  be<int32_t> blinkCounter;  // +1752: 0 .. 9
  be<int32_t> glyphFrame;    // +1756: 0 .. 3, the waiting glyph while the quality is 0

  QF_STATIC_ROUTINE(0x824BC960, void, SetName, GuestAddr panel, GuestAddr text);
  QF_STATIC_ROUTINE(0x824BC220, void, SetLinkQuality, GuestAddr panel, uint32_t quality);
  // Slot 10: the first choice, the full countdown, the glyph from its start.
  static void OnOpen(Guest g, GuestAddr panel);
  // Slot 11: one frame of the countdown and the glyph, then the list's input.
  static uint32_t UpdateActive(Guest g, GuestAddr panel);
  // Slot 9: back on the second choice (or the countdown run out) closes as backed out; back on
  // the first moves to the second. 0 when it closed.
  static uint32_t PollBack(Guest g, GuestAddr panel);
  static void SelectSecondChoice(Guest g, GuestAddr panel);
  // Slot 26: the name line with its glyph, and below it the waiting line with the seconds left.
  static void DrawHeader(Guest g, GuestAddr panel, float x, float y);
};
static_assert(offsetof(SessionPromptPanel, name) == 1716);
static_assert(offsetof(SessionPromptPanel, linkQuality) == 1744);
static_assert(offsetof(SessionPromptPanel, glyphFrame) == 1756);
static_assert(sizeof(SessionPromptPanel) == 1760);

// The two lines of text bank 4 map 71, a spacer and the two choices; layer 12; the name the
// image's "not known" text, quality, countdown and glyph 0. Once, from the system flow.
QF_ROUTINE(0x824BCF88, void, BuildSessionPromptItems, GuestAddr panel);

// The panel's class: the image's table, its back, open, update and header slots answered here.
inline constexpr rex::SlotRow kSessionPromptPanelSlots[] = {
    QF_SLOT(Widget::kSlotPollBack, SessionPromptPanel::PollBack),
    QF_SLOT(Widget::kSlotOnActivated, SessionPromptPanel::OnOpen),
    QF_SLOT(Widget::kSlotUpdateActive, SessionPromptPanel::UpdateActive),
    QF_SLOT(Widget::kSlotDrawHeaderAt, SessionPromptPanel::DrawHeader),
};
inline constexpr rex::ClassTable kSessionPromptPanelClass{.name = "SessionPromptPanel",
                                                          .image = SessionPromptPanel::kVTable,
                                                          .rows = kSessionPromptPanelSlots};

}  // namespace qf
