// The decorations of the three sprite menus: framed menus followed by animated pictures (four,
// six, or eight with four effect display objects) whose per-frame update advances every picture
// and, for two of them, runs an effect chosen by the selected item. The menu family builds them
// and calls the update once a frame while they are shown.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "ui/elements/stateful_sprite.h"
#include "ui/menus/framed_menu_widget.h"
#include "world/display/display_placement.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// Sizes of the display classes 47, 44 and 45.
inline constexpr uint32_t kDisplayObject47Size = 332;
inline constexpr uint32_t kDisplayObject44Size = 328;
inline constexpr uint32_t kDisplayObject45Size = 332;

// The menu family's item builders fill slot 27 (SetupContents) of the three sprite menus and of
// the text-only menu: rows of their own text and help maps, kind 1 and centred, each text
// measured into the widest width, then FramedMenuWidget::ResetListState.

// Pictures 0 to 3; also `FourCellMenuWidget`. Table 0x8201D4D0.
struct FourSpriteMenuWidget {
  static constexpr GuestAddr kVTable = 0x8201D4D0;
  FramedMenuWidget framed;
  StatefulSprite sprites[4];  // +1876

  // Item 4 wobbles pictures 1 and 2, item 7 scrolls picture 1 upwards; then every picture.
  static void UpdateSprites(Guest g, GuestAddr menu);
  // Eight rows; pictures 0 to 3 re-enter their state 0 at their next commit.
  static void BuildItems(Guest g, GuestAddr menu);
  // The page of the selected row (bank 3 maps 6 to 13), then the pictures that are not idle.
  static void DrawPage(Guest g, GuestAddr menu);
  // The selection-changed operation: every picture stopped, the selected row's set up and started.
  static void SetUpCellsForSelection(Guest g, GuestAddr menu);
  // FramedMenuWidget::Construct, the class's table, then the pictures from the first (each idle
  // in state 0 with an empty step list). Answers the menu.
  static GuestAddr Construct(Guest g, GuestAddr menu);
  // The pictures from the last to the first (their step lists freed once, their sprites), the
  // frame quad's base, then MenuWidgetDestruct.
  static void Destruct(Guest g, GuestAddr menu);
  // The virtual destructor: Destruct, then the object freed when bit 0 of `flags` is set.
  static GuestAddr Destroy(Guest g, GuestAddr menu, uint32_t flags);
};
static_assert(offsetof(FourSpriteMenuWidget, sprites) == sizeof(FramedMenuWidget));
static_assert(sizeof(FourSpriteMenuWidget) == 4196);

// Pictures 0 to 5; also `SixCellMenuWidget`. Table 0x8201D560.
struct SixSpriteMenuWidget {
  static constexpr GuestAddr kVTable = 0x8201D560;
  FramedMenuWidget framed;
  StatefulSprite sprites[6];  // +1876

  // Every picture, nothing else.
  static void UpdateSprites(Guest g, GuestAddr menu);
  // Five rows.
  static void BuildItems(Guest g, GuestAddr menu);
  // Maps 20 to 24, then the pictures that are not idle.
  static void DrawPage(Guest g, GuestAddr menu);
  static void SetUpCellsForSelection(Guest g, GuestAddr menu);
  // FramedMenuWidget::Construct, the class's table, then the pictures from the first (each idle
  // in state 0 with an empty step list). Answers the menu.
  static GuestAddr Construct(Guest g, GuestAddr menu);
  // The pictures from the last to the first (their step lists freed once, their sprites), the
  // frame quad's base, then MenuWidgetDestruct.
  static void Destruct(Guest g, GuestAddr menu);
  // The virtual destructor: Destruct, then the object freed when bit 0 of `flags` is set.
  static GuestAddr Destroy(Guest g, GuestAddr menu, uint32_t flags);
};
static_assert(offsetof(SixSpriteMenuWidget, sprites) == sizeof(FramedMenuWidget));
static_assert(sizeof(SixSpriteMenuWidget) == 5356);

// Pictures 0 to 7 and the effect display objects. Table 0x82018CF0.
struct DecoratedMenuWidget {
  static constexpr GuestAddr kVTable = 0x82018CF0;
  FramedMenuWidget framed;
  StatefulSprite sprites[8];                        // +1876
  uint8_t circleEffect[DisplayObject46::kSize];     // +6516: DisplayObject46
  uint8_t circleEffectQuads[kDisplayObject47Size];  // +8392: DisplayObject47
  uint8_t timedEffectA[kDisplayObject44Size];       // +8724: DisplayObject44
  uint8_t timedEffectB[kDisplayObject45Size];       // +9052: DisplayObject45
  TimedCallbackSlot effectTimer;                    // +9384: the swing's and the timed effect's
  uint8_t circleEffectStarted;  // +9400: the decoration flag; the constructor leaves it 0
  uint8_t pad9401[3];

  // By the selected item: 0 the wobble of pictures 1 and 2, 2 their swing, 4 the circle effect
  // while picture 1 shows its animation 377, 5 the timed effect (1, 3 and above 5: none); then
  // every picture, the countdown, and picture 4's place while the swing is selected.
  static void UpdateDecorations(Guest g, GuestAddr menu);
  // FramedMenuWidget::Construct, the decorated table, the eight pictures, display objects 46,
  // 47, 44 and 45 (second argument 0) and the countdown.
  QF_STATIC_ROUTINE(0x824B32A0, GuestAddr, Construct, GuestAddr menu);
  // Six rows; the decoration flag cleared.
  static void BuildItems(Guest g, GuestAddr menu);
  // Maps 14 to 19, the pictures that are not idle, and the effects the selected row shows.
  static void DrawPage(Guest g, GuestAddr menu);
  static void SetUpCellsForSelection(Guest g, GuestAddr menu);
  // The virtual destructor: PanelDestroyGraphicsMembers, then the object freed when bit 0 of
  // `flags` is set. Answers the object.
  static GuestAddr Destroy(Guest g, GuestAddr menu, uint32_t flags);
};
// The destructor body: the display objects' graphics bases (45, 44, 47, 46), the pictures from
// the eighth to the first, the frame quad's base, then MenuWidgetDestruct.
void PanelDestroyGraphicsMembers(Guest g, GuestAddr menu);
// The cell menus' shared teardown: `count` pictures from `cells` on, the last first, then the
// frame quad's base and MenuWidgetDestruct.
void DestroyCellMenu(Guest g, GuestAddr menu, GuestAddr cells, uint32_t count);

// No fields of its own. Table 0x8201D5F0.
struct TextOnlyMenuWidget {
  static constexpr GuestAddr kVTable = 0x8201D5F0;
  FramedMenuWidget framed;

  // Six rows, then the hint lines off.
  static void BuildItems(Guest g, GuestAddr menu);
  // Maps 25 to 30: rows 0 to 3 counted by their maps' entry counts, row 5 by the language.
  static void DrawPage(Guest g, GuestAddr menu);
  // The virtual destructor: the frame quad's base, MenuWidgetDestruct, then the object freed when
  // bit 0 of `flags` is set.
  static GuestAddr Destroy(Guest g, GuestAddr menu, uint32_t flags);
};
static_assert(sizeof(TextOnlyMenuWidget) == 1876);
static_assert(offsetof(DecoratedMenuWidget, sprites) == sizeof(FramedMenuWidget));
static_assert(offsetof(DecoratedMenuWidget, circleEffect) == 6516);
static_assert(offsetof(DecoratedMenuWidget, circleEffectQuads) == 8392);
static_assert(offsetof(DecoratedMenuWidget, timedEffectA) == 8724);
static_assert(offsetof(DecoratedMenuWidget, timedEffectB) == 9052);
static_assert(offsetof(DecoratedMenuWidget, effectTimer) == 9384);
static_assert(offsetof(DecoratedMenuWidget, circleEffectStarted) == 9400);
static_assert(sizeof(DecoratedMenuWidget) == 9404);

}  // namespace qf
