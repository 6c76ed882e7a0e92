// Menu panels that give the widget protocol a behaviour of their own: the framed menus' paged
// view (accept enters it, back leaves it and reopens the list), the panels that run a state
// machine of their own (reset on opening unless told to keep it), and the player-slot panels
// that show the picture of their fighter's character. The menu family, the panels and the HUD
// construct them. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/sprites/quad_sprite.h"
#include "core/timing/state_latch.h"
#include "rex/ppc/guest.h"
#include "ui/menus/menu_widget.h"
#include "ui/option_pages/widget_slot_rows.h"

namespace qf {

// 1,876 bytes; the sprite menus' pictures follow (ui/elements/sprite_menus.h).
struct FramedMenuWidget {
  MenuWidget menu;
  uint8_t dimOnPaging;  // +1716: entering and leaving the paged view dim screen fader 0
  uint8_t pad1717[3];
  // +1720: UiTextBoxList, 0: none; the trail the paged view hides (the menu family's "confirm
  // handler", told through its table when the paged view opens and closes)
  be<uint32_t> textBoxList;
  QuadSpriteA frameQuad;     // +1724: drawn behind the list (the menu family's draw)
  uint8_t hintLinesVisible;  // +1872: 1 after construction; the menu family's draw reads it
  uint8_t pad1873[3];

  // PollAccept (slot 8): accept in the list enters the paged view; the menu stays Active. 1.
  static uint32_t PollAccept(Guest g, GuestAddr menu);
  // PollBack (slot 9): in the list, Widget::PollBackInput; in the paged view back reopens the
  // list and the alternative back closes the menu. 0 when the menu left Active, else 1.
  static uint32_t PollBack(Guest g, GuestAddr menu);
  // The operation that follows DrawHeaderAt in the menu's table, then accept on A alone, START as
  // the alternative back, and the dimming on (a table operation whose slot is not known).
  static void ResetListAcceptAOnly(Guest g, GuestAddr menu);
  // Back to a plain list: no dimming, the list inputs bound (directions and the shoulder
  // buttons), the layout rebuilt, no text box row. A table operation whose slot is not known
  // (likely the one ResetListAcceptAOnly calls first).
  static void ResetListState(Guest g, GuestAddr menu);

  static constexpr WidgetSlotRow kSlots[] = {
      {Widget::kSlotPollAccept, &rex::GuestEntry<&PollAccept>},
      {Widget::kSlotPollBack, &rex::GuestEntry<&PollBack>},
  };
};
static_assert(offsetof(FramedMenuWidget, dimOnPaging) == 1716);
static_assert(offsetof(FramedMenuWidget, textBoxList) == 1720);
static_assert(offsetof(FramedMenuWidget, frameQuad) == 1724);
static_assert(offsetof(FramedMenuWidget, hintLinesVisible) == 1872);
static_assert(sizeof(FramedMenuWidget) == 1876);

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

  static constexpr WidgetSlotRow kSlots[] = {
      {Widget::kSlotOnActivated, &rex::GuestEntry<&ResetSubState>},
  };
};
static_assert(offsetof(SubStateMenuPanel, subState) == 1716);
static_assert(offsetof(SubStateMenuPanel, keepSubState) == 1726);
static_assert(offsetof(SubStateMenuPanel, overwriteConfirmed) == 1729);
static_assert(sizeof(SubStateMenuPanel) == 1732);

// The fields its set-up stores (their places chosen: no description lays them out).
struct SlotImagePanel {
  MenuWidget menu;
  be<uint32_t> slotIndex;  // +1716: the panel shows fighter slot slotIndex + 1
  uint8_t useLiveFighter;  // +1720: 1 the slot's live fighter, 0 the saved progress
  uint8_t pad1721[3];

  // Binds the picture of the slot's character (a block of the main pack) to the panel image and
  // draws the panel with it; nothing changes when the slot holds no character (a table operation
  // whose slot is not known).
  static void BindKindImage(Guest g, GuestAddr panel);
};
static_assert(offsetof(SlotImagePanel, slotIndex) == 1716);
static_assert(offsetof(SlotImagePanel, useLiveFighter) == 1720);
static_assert(sizeof(SlotImagePanel) == 1724);

}  // namespace qf
