// The decorations of the three sprite menus: framed menus followed by animated pictures (four,
// six, or eight with four effect display objects) whose per-frame update advances every picture
// and, for two of them, runs an effect chosen by the selected item. The menu family builds them
// and calls the update once a frame while they are shown.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/guest.h"
#include "ui/elements/stateful_sprite.h"
#include "ui/option_pages/paged_menus.h"
#include "world/display/display_placement.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// Sizes of the display classes 47, 44 and 45.
inline constexpr uint32_t kDisplayObject47Size = 332;
inline constexpr uint32_t kDisplayObject44Size = 328;
inline constexpr uint32_t kDisplayObject45Size = 332;

// Pictures 0 to 3; also `FourCellMenuWidget`.
struct FourSpriteMenuWidget {
  FramedMenuWidget framed;
  StatefulSprite sprites[4];  // +1876

  // Item 4 wobbles pictures 1 and 2, item 7 scrolls picture 1 upwards; then every picture.
  static void UpdateSprites(Guest g, GuestAddr menu);
};
static_assert(offsetof(FourSpriteMenuWidget, sprites) == sizeof(FramedMenuWidget));
static_assert(sizeof(FourSpriteMenuWidget) == 4196);

// Pictures 0 to 5; also `SixCellMenuWidget`.
struct SixSpriteMenuWidget {
  FramedMenuWidget framed;
  StatefulSprite sprites[6];  // +1876

  // Every picture, nothing else.
  static void UpdateSprites(Guest g, GuestAddr menu);
};
static_assert(offsetof(SixSpriteMenuWidget, sprites) == sizeof(FramedMenuWidget));
static_assert(sizeof(SixSpriteMenuWidget) == 5356);

// Pictures 0 to 7 and the effect display objects.
struct DecoratedMenuWidget {
  FramedMenuWidget framed;
  StatefulSprite sprites[8];                            // +1876
  uint8_t circleEffect[DisplayObject46::kSize];         // +6516: DisplayObject46
  uint8_t circleEffectQuads[kDisplayObject47Size];      // +8392: DisplayObject47
  uint8_t timedEffectA[kDisplayObject44Size];           // +8724: DisplayObject44
  uint8_t timedEffectB[kDisplayObject45Size];           // +9052: DisplayObject45
  TimedCallbackSlot effectTimer;                        // +9384: the swing's and the timed effect's
  uint8_t circleEffectStarted;                          // +9400
  uint8_t pad9401[3];

  // By the selected item: 0 the wobble of pictures 1 and 2, 2 their swing, 4 the circle effect
  // while picture 1 shows its animation 377, 5 the timed effect (1, 3 and above 5: none); then
  // every picture, the countdown, and picture 4's place while the swing is selected.
  static void UpdateDecorations(Guest g, GuestAddr menu);
};
static_assert(offsetof(DecoratedMenuWidget, sprites) == sizeof(FramedMenuWidget));
static_assert(offsetof(DecoratedMenuWidget, circleEffect) == 6516);
static_assert(offsetof(DecoratedMenuWidget, circleEffectQuads) == 8392);
static_assert(offsetof(DecoratedMenuWidget, timedEffectA) == 8724);
static_assert(offsetof(DecoratedMenuWidget, timedEffectB) == 9052);
static_assert(offsetof(DecoratedMenuWidget, effectTimer) == 9384);
static_assert(offsetof(DecoratedMenuWidget, circleEffectStarted) == 9400);
static_assert(sizeof(DecoratedMenuWidget) == 9404);

}  // namespace qf
