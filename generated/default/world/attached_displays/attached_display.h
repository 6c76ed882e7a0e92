// A fighter's status panel during play: the status plate with its gauges, level, experience still
// needed, score, down marker, session icon and player name, and a miniature of the fighter that
// repeats its animation frame, colour and facing. Every display joins the one list of the
// attached display system when it is built; the update pass updates the listed displays and
// deletes those whose fighter is gone, the draw pass registers them. The display holds its
// fighter weakly; it is owned by the list. Main thread only; no locks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/handles/handle.h"
#include "core/lists/list_node.h"
#include "core/maths/vector_setters.h"
#include "core/sprites/sprite_object_a.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "world/display/status_plate.h"

namespace qf {

// 2,216 bytes from operator new. The panel is the status plate (DisplayObject61); the game's
// panel fields are the plate's: down flag = highlight, level = value_c, experience to next =
// value_d, side colour index = indicator, score = value_e, level-below-entry = shows_value_d,
// session icon = badge; SetGaugeA/B = SetNumberA/B, SetLayoutVariant = SetKind.
struct AttachedDisplay {
  static constexpr uint32_t kVariants = 3;
  // The display's own table (laid out by us: the image's is not known). Slot 0 is the only one
  // the passes call.
  static constexpr uint32_t kSlotDestroy = 0;
  static constexpr uint32_t kTableSlots = 1;

  HandleTarget base;
  ListNode node;             // +8: on the system's list; its owner is the display
  Handle parent;             // +24: the fighter
  DisplayObject61 panel;     // +32
  SpriteObjectA miniature;   // +1656: draw layer 8, the fighter kind's sprite file
  Vec2 position;             // +2184: the panel's top-left corner on screen
  be<float> miniatureScale;  // +2192: relative to the fighter's own scale
  Vec2 miniatureOffset;      // +2196: from `position`
  be<uint32_t> variant;      // +2204: 0, 1 or 2, fixed at construction
  be<float> alpha;           // +2208: of panel and miniature; 1.0 at construction
  uint8_t removeRequested;   // +2212: the update pass deletes the display
  uint8_t pad2213[3];

  // Builds the display for `fighter` in the block at `display` (cleared first) and lists it when
  // the system has a list. Answers the display.
  QF_STATIC_ROUTINE(0x8249DAE0, GuestAddr, Construct, GuestAddr display, GuestAddr fighter,
                    uint32_t variant);
  // Members, the fighter handle, the list node, then the handle-target part.
  static void Destruct(Guest g, GuestAddr display);
  // Slot 0: Destruct, and the memory freed when bit 0 of `flags` is set.
  static GuestAddr Destroy(Guest g, GuestAddr display, uint32_t flags);

  // Per frame, from the update pass: asks for removal when the fighter is gone or dismissed its
  // panel; otherwise copies the fighter's status into the panel, places the panel by the game
  // mode and steps the miniature with the fighter's animation.
  QF_STATIC_ROUTINE(0x8249CF00, void, Update, GuestAddr display);

  // Whether `player` shows a name on a panel: a player with a pad, and in a running session
  // (state 6) one the session knows. The display is not consulted.
  static uint8_t PlayerNameVisible(Guest g, int32_t player);
  // Whether a panel may show `player`'s session icon (the display is not consulted).
  static uint8_t SessionIconVisible(Guest g, GuestAddr display, int32_t player);
  // Game mode 0 and the fighter in slot 1 or 2 / game mode 3 and the fighter in slot 0. The
  // fighter is read without a test: only for displays whose fighter was found this frame.
  static uint8_t IsPlayerSlotInMode0(Guest g, GuestAddr display);
  static uint8_t IsSlot0InMode3(Guest g, GuestAddr display);
};
static_assert(offsetof(AttachedDisplay, node) == 8);
static_assert(offsetof(AttachedDisplay, parent) == 24);
static_assert(offsetof(AttachedDisplay, panel) == 32);
static_assert(offsetof(AttachedDisplay, miniature) == 1656);
static_assert(offsetof(AttachedDisplay, position) == 2184);
static_assert(offsetof(AttachedDisplay, miniatureScale) == 2192);
static_assert(offsetof(AttachedDisplay, miniatureOffset) == 2196);
static_assert(offsetof(AttachedDisplay, variant) == 2204);
static_assert(offsetof(AttachedDisplay, alpha) == 2208);
static_assert(offsetof(AttachedDisplay, removeRequested) == 2212);

// The class's table: one slot, laid out at run time.
inline constexpr rex::SlotRow kAttachedDisplaySlots[] = {
    QF_SLOT(AttachedDisplay::kSlotDestroy, AttachedDisplay::Destroy),
};
inline constexpr rex::ClassTable kAttachedDisplayClass{.name = "AttachedDisplay",
                                                       .slots = AttachedDisplay::kTableSlots,
                                                       .rows = kAttachedDisplaySlots};
static_assert(sizeof(AttachedDisplay) == 2216);

// The creators: a new display of variant 0, 1 or 2 for `fighter`, or 0 for no fighter (nothing
// allocated) or no memory. The caller does not own the display. Kind 1 is reached only by name
// (no table gives its address).
QF_ROUTINE(0x8249DF90, GuestAddr, CreateAttachedDisplayKind0, GuestAddr fighter);
GuestAddr CreateAttachedDisplayKind1(Guest g, GuestAddr fighter);
QF_ROUTINE(0x8249E030, GuestAddr, CreateAttachedDisplayKind2, GuestAddr fighter);

// Per frame, after the reaping pass: decides whether the panels show, updates every listed
// display (variant 0 first, then 1 and 2), deletes those that asked to go, and moves the flow
// cursor from cell to cell.
QF_ROUTINE(0x8249D580, void, AttachedDisplayUpdatePass);
// Per frame, from the game-play scene's draw: fades and registers each panel and its miniature,
// then the two shared texts.
QF_ROUTINE(0x8249CC30, void, AttachedDisplayDrawPass);

}  // namespace qf
