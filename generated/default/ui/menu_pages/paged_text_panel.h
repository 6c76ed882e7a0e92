// The pause menu's command panel: the command table of the fighter kind of the player who
// operates the menu, one command group a page. LB and RB turn the pages, and at each turn the
// panel's box eases from the old page's size to the new one's. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/maths/vector_routines.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "ui/widgets/element_states.h"
#include "ui/widgets/widget.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// 1,692 bytes, the Hud's member of its state 6.
struct PagedTextPanel {
  Widget widget;
  be<int32_t> entry;  // +1664: the fighter kind shown; outside the command tables: no commands
  be<int32_t> page;   // +1668: the command group shown
  uint8_t resizing;   // +1672: 1 while the box eases towards targetSize
  uint8_t pad1673[3];
  Vec2 startSize;   // +1676
  Vec2 targetSize;  // +1684

  // The widget, the class's table, both sizes at the vector default; not set up.
  static GuestAddr Construct(Guest g, GuestAddr panel);
  // The entry of the menu's player, page 0 at rest at its size, confirm mask 0 and START as the
  // extra back button. A pad of no player (outside game mode 0) or a slot without a kind in the
  // tables gives no commands: no pages and the height of one line.
  static void SetUp(Guest g, GuestAddr panel);
  // The width for the entry and the current language; the height for the entry's page.
  static float ComputeWidth(Guest g, GuestAddr panel);
  static float ComputeHeight(Guest g, GuestAddr panel);
  // Slot 11: a page turn at rest, else one frame of the resize. 0 when slot 9 or slot 8 answered
  // 0 (the panel is closing), else 1.
  static uint32_t Update(Guest g, GuestAddr panel);
  // Slot 9: START closes the panel and the whole menu, a back button closes it on the second
  // press. 0 when the panel started closing, else 1.
  static uint32_t PollInput(Guest g, GuestAddr panel);
  // Slot 12: the frame, and while shown at rest the page's records, the page lines and the
  // footer (the footer also during a resize).
  static void Draw(Guest g, GuestAddr panel);
};
static_assert(offsetof(PagedTextPanel, entry) == 1664);
static_assert(offsetof(PagedTextPanel, page) == 1668);
static_assert(offsetof(PagedTextPanel, resizing) == 1672);
static_assert(offsetof(PagedTextPanel, startSize) == 1676);
static_assert(offsetof(PagedTextPanel, targetSize) == 1684);
static_assert(sizeof(PagedTextPanel) == 1692);

// The class's table (no word of the image is known for it): laid out at run time, the widget's
// words, then the rows.
inline constexpr rex::SlotRow kPagedTextPanelSlots[] = {
    QF_SLOT(Widget::kSlotPollBack, PagedTextPanel::PollInput),
    QF_SLOT(Widget::kSlotUpdateActive, PagedTextPanel::Update),
    QF_SLOT(Widget::kSlotDraw, PagedTextPanel::Draw),
};
inline constexpr rex::ClassTable kPagedTextPanelClass{.name = "PagedTextPanel",
                                                      .slots = ui::kWidgetTableSlots,
                                                      .baseImage = Widget::kVTable,
                                                      .rows = kPagedTextPanelSlots};

}  // namespace qf
