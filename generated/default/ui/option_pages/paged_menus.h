// Menu panels that give the widget protocol a behaviour of their own (the framed menus' paged
// view, accept enters it and back leaves it, is FramedMenuWidget's): the panels that run a state
// machine of their own (reset on opening unless told to keep it), and the player-slot panels
// that show the picture of their fighter's character. The menu family, the panels and the HUD
// construct them. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/timing/state_latch.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "ui/menus/framed_menu_widget.h"
#include "ui/menus/menu_widget.h"

namespace qf {

// 1,732 bytes; the panels that derive from it keep their fields after these.
struct SubStateMenuPanel {
  MenuWidget menu;
  StateLatch subState;   // +1716: committed by the panel's own update
  uint8_t keepSubState;  // +1726: the save panel's "notice shown"; set, the reset keeps subState
  // The save panel's further flags.
  uint8_t loadMode;              // +1727
  uint8_t forceDeviceSelection;  // +1728
  uint8_t overwriteConfirmed;    // +1729
  uint8_t pad1730[2];

  // OnActivated (slot 10): the panel's machine back to state 0 unless keepSubState is set; a
  // full cursor bar.
  static void ResetSubState(Guest g, GuestAddr panel);
  // Set-ups its owners call after construction: all four flags 0; the first flag 0; the first
  // flag 0 with accept on A alone and START as the alternative back.
  static void ClearFourFlags(Guest g, GuestAddr panel);
  static void ClearFirstFlag(Guest g, GuestAddr panel);
  static void ClearFirstFlagAcceptAOnly(Guest g, GuestAddr panel);

  static constexpr rex::SlotRow kSlots[] = {
      {Widget::kSlotOnActivated, &rex::GuestEntry<&ResetSubState>},
  };
};
static_assert(offsetof(SubStateMenuPanel, subState) == 1716);
static_assert(offsetof(SubStateMenuPanel, keepSubState) == 1726);
static_assert(offsetof(SubStateMenuPanel, overwriteConfirmed) == 1729);
static_assert(sizeof(SubStateMenuPanel) == 1732);

// 1,776 bytes (also `StatusTableWidget`, `StatusPanelWidget`): the status table of a fighter
// slot, its rows laid out by BuildStatusTable.
struct SlotImagePanel {
  static constexpr uint32_t kRows = 13;

  MenuWidget menu;
  be<uint32_t> slotIndex;      // +1716: the side; the panel shows fighter slot slotIndex + 1
  be<float> rowWidths[kRows];  // +1720: each row's value column
  uint8_t useLiveFighter;      // +1772: 1 the slot's live fighter, 0 the saved progress
  uint8_t pad1773[3];

  // OnActivated (slot 10): binds the picture of the slot's character (a block of the main pack) to
  // the panel image and draws the panel with it, each time the panel opens, so that the picture
  // follows the slot's character; nothing changes when the slot holds no character.
  static void BindKindImage(Guest g, GuestAddr panel);
  // Slot 12 (also `StatusTableWidget::Draw`): the slot's fighter (or saved record) as thirteen
  // rows of name, level, gauges, stats, counter, experience and what the next level needs; built
  // in the menu family. Nothing at all for an empty slot or record.
  static void Draw(Guest g, GuestAddr panel);

  static constexpr rex::SlotRow kSlots[] = {
      {Widget::kSlotOnActivated, &rex::GuestEntry<&BindKindImage>},
      {Widget::kSlotDraw, &rex::GuestEntry<&Draw>},
  };
};
static_assert(offsetof(SlotImagePanel, slotIndex) == 1716);
static_assert(offsetof(SlotImagePanel, rowWidths) == 1720);
static_assert(offsetof(SlotImagePanel, useLiveFighter) == 1772);
static_assert(sizeof(SlotImagePanel) == 1776);

}  // namespace qf
