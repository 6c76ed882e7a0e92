// The rising popups: short-lived pictures and numbers that rise from where they were made, hold,
// fade out and end (EffectC24 the level-up popup, EffectC25 and EffectC26 the number rows,
// EffectC27, EffectC53 over its owner). Their five updates are one routine over a row each; their
// draws place the display by the object's position and 8.8 scales and hide while a stage event
// runs (EffectC53's excepted). Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "core/sprites/sprite_object_a.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "world/display/display_object.h"
#include "world/effects/effect_object.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// Floats of the image the number rows step by: the gap before EffectC25's last sprite (the
// gap between its digits is addr::kFixedPitchWide, EffectC26's addr::kFloat820011E4).
inline constexpr GuestAddr kNumberPopupLastGap = 0x8200F348;

namespace popups {

// One popup class: where its latch, timer and display lie, its two phases (hold, fade), the
// speed its rise slows to, and its row of digit sprites (none: count 0).
struct Popup {
  GuestAddr update;
  uint16_t latch;
  uint16_t timer;
  uint16_t display;
  int16_t hold;
  int16_t fade;
  int32_t speedLimit = -0x8000;  // 16.16 per frame
  uint16_t sprites = 0;          // the row's first sprite
  uint16_t count = 0;            // the row's count word, 0: no row
};

// clang-format off
inline constexpr Popup kPopups[] = {
    {.update = 0x8244BD60, .latch = 1124, .timer = 1136, .display = 916, .hold = 48, .fade = 16},                                 // EffectC24
    {.update = 0x8244C008, .latch = 916,  .timer = 928,  .display = 388, .hold = 24, .fade = 8,  .sprites = 944, .count = 4112},  // EffectC25
    {.update = 0x8244C388, .latch = 856,  .timer = 868,  .display = 388, .hold = 24, .fade = 8,  .sprites = 892, .count = 3532},  // EffectC26
    {.update = 0x8244C748, .latch = 1128, .timer = 1140, .display = 916, .hold = 24, .fade = 8},                                  // EffectC27
    {.update = 0x8244CA50, .latch = 1164, .timer = 1176, .display = 388, .hold = 82, .fade = 8,  .speedLimit = -0x4000},          // EffectC53
};
// clang-format on
static_assert(std::size(kPopups) == 5);
// A popup is updated hold + fade + 2 times: the frame that asks for the fade and the one that ends
// it come on top of the phases.
constexpr int32_t Lifetime(const Popup& p) {
  return p.hold + p.fade + 2;
}
static_assert(Lifetime(kPopups[0]) == 66 && Lifetime(kPopups[1]) == 34 &&
              Lifetime(kPopups[2]) == 34 && Lifetime(kPopups[3]) == 34 &&
              Lifetime(kPopups[4]) == 92);
}  // namespace popups

// The popup update over a row: the latch committed; the hold's entry starts its countdown and its
// end asks for the fade; the fade's entry starts its own, each fade frame sets the display's alpha
// from the countdown's ratio and its end finishes the popup at once; every other frame counts
// down, rises (the velocity climbing by 0.375 a frame up to the limit) and steps the row's
// sprites. A latch put into a state other than 0 and 1 never finishes.
void UpdateRisingPopup(Guest g, GuestAddr object, const popups::Popup& row);

template <const auto& Rows, size_t I>
struct RisingPopupUpdate {
  static constexpr GuestAddr kAddress = Rows[I].update;
  static void Run(Guest g, GuestAddr object) { UpdateRisingPopup(g, object, Rows[I]); }
};

// EffectC24 (1,152 bytes): a sprite and the display it stands in for, rising and fading.
struct EffectC24 {
  SpriteEffectObject base;
  DisplayObject display;  // +916
  uint8_t display_rest[1124 - 916 - sizeof(DisplayObject)];
  StateLatch latch;  // +1124
  uint8_t pad1134[2];
  TimedCallbackSlot timer;  // +1136: frames left in the phase

  QF_STATIC_ROW_ROUTINE(Update, RisingPopupUpdate, popups::kPopups, 0);
  QF_STATIC_ROUTINE(0x8244BEC8, void, Draw, GuestAddr object);
};
static_assert(offsetof(EffectC24, display) == 916);
static_assert(offsetof(EffectC24, latch) == 1124);
static_assert(offsetof(EffectC24, timer) == 1136);
static_assert(sizeof(EffectC24) == 1152);

// EffectC25 (4,120 bytes): a number as a row of digit sprites and one further sprite.
struct EffectC25 {
  EffectObject effect;
  DisplayObject display;  // +388: the number layout
  uint8_t display_rest[916 - 388 - sizeof(DisplayObject)];
  StateLatch latch;  // +916
  uint8_t pad926[2];
  TimedCallbackSlot timer;   // +928
  SpriteObjectA sprites[6];  // +944
  be<int32_t> count;         // +4112: sprites of the row in use
  be<float> firstX;          // +4116: the first sprite's x relative to the display's

  QF_STATIC_ROW_ROUTINE(Update, RisingPopupUpdate, popups::kPopups, 1);
  QF_STATIC_ROUTINE(0x8244C198, void, Draw, GuestAddr object);
};
static_assert(offsetof(EffectC25, latch) == 916);
static_assert(offsetof(EffectC25, timer) == 928);
static_assert(offsetof(EffectC25, sprites) == 944);
static_assert(offsetof(EffectC25, count) == 4112);
static_assert(offsetof(EffectC25, firstX) == 4116);
static_assert(sizeof(EffectC25) == 4120);

// EffectC26 (3,540 bytes): a number as a row of digit sprites, moved by a screen offset.
struct EffectC26 {
  EffectObject effect;
  DisplayObject display;  // +388: the number layout
  uint8_t display_rest[856 - 388 - sizeof(DisplayObject)];
  StateLatch latch;  // +856
  uint8_t pad866[2];
  TimedCallbackSlot timer;   // +868
  be<int32_t> offset[2];     // +884: 16.16 screen offset x, y
  SpriteObjectA sprites[5];  // +892
  be<int32_t> count;         // +3532
  be<float> firstX;          // +3536

  QF_STATIC_ROW_ROUTINE(Update, RisingPopupUpdate, popups::kPopups, 2);
  QF_STATIC_ROUTINE(0x8244C518, void, Draw, GuestAddr object);
};
static_assert(offsetof(EffectC26, latch) == 856);
static_assert(offsetof(EffectC26, timer) == 868);
static_assert(offsetof(EffectC26, offset) == 884);
static_assert(offsetof(EffectC26, sprites) == 892);
static_assert(offsetof(EffectC26, count) == 3532);
static_assert(offsetof(EffectC26, firstX) == 3536);
static_assert(sizeof(EffectC26) == 3540);

// EffectC27 (1,164 bytes): EffectC24's members moved by a screen offset.
struct EffectC27 {
  SpriteEffectObject base;
  DisplayObject display;  // +916
  uint8_t display_rest[1128 - 916 - sizeof(DisplayObject)];
  StateLatch latch;  // +1128
  uint8_t pad1138[2];
  TimedCallbackSlot timer;  // +1140
  be<int32_t> offset[2];    // +1156: 16.16 screen offset x, y

  QF_STATIC_ROW_ROUTINE(Update, RisingPopupUpdate, popups::kPopups, 3);
  QF_STATIC_ROUTINE(0x8244C8B0, void, Draw, GuestAddr object);
};
static_assert(offsetof(EffectC27, latch) == 1128);
static_assert(offsetof(EffectC27, timer) == 1140);
static_assert(offsetof(EffectC27, offset) == 1156);
static_assert(sizeof(EffectC27) == 1164);

// EffectC53 (1,200 bytes): a display that rises over its owner; drawn in every frame, stage
// events or not.
struct EffectC53 {
  static constexpr GuestAddr kVTable = 0x820102E8;
  EffectObject effect;
  DisplayObject display;  // +388
  uint8_t display_rest[1164 - 388 - sizeof(DisplayObject)];
  StateLatch latch;  // +1164
  uint8_t pad1174[2];
  TimedCallbackSlot timer;  // +1176
  be<int32_t> offset[2];    // +1192: 16.16 display offset x, y, 0 as constructed

  QF_STATIC_ROW_ROUTINE(Update, RisingPopupUpdate, popups::kPopups, 4);
  QF_STATIC_ROUTINE(0x8244CBB8, void, Draw, GuestAddr object);
};
static_assert(offsetof(EffectC53, latch) == 1164);
static_assert(offsetof(EffectC53, timer) == 1176);
static_assert(offsetof(EffectC53, offset) == 1192);
static_assert(sizeof(EffectC53) == 1200);

// The rows against the views.
namespace popups {
static_assert(kPopups[0].latch == offsetof(EffectC24, latch) &&
              kPopups[0].timer == offsetof(EffectC24, timer) &&
              kPopups[0].display == offsetof(EffectC24, display));
static_assert(kPopups[1].latch == offsetof(EffectC25, latch) &&
              kPopups[1].timer == offsetof(EffectC25, timer) &&
              kPopups[1].display == offsetof(EffectC25, display) &&
              kPopups[1].sprites == offsetof(EffectC25, sprites) &&
              kPopups[1].count == offsetof(EffectC25, count));
static_assert(kPopups[2].latch == offsetof(EffectC26, latch) &&
              kPopups[2].timer == offsetof(EffectC26, timer) &&
              kPopups[2].display == offsetof(EffectC26, display) &&
              kPopups[2].sprites == offsetof(EffectC26, sprites) &&
              kPopups[2].count == offsetof(EffectC26, count));
static_assert(kPopups[3].latch == offsetof(EffectC27, latch) &&
              kPopups[3].timer == offsetof(EffectC27, timer) &&
              kPopups[3].display == offsetof(EffectC27, display));
static_assert(kPopups[4].latch == offsetof(EffectC53, latch) &&
              kPopups[4].timer == offsetof(EffectC53, timer) &&
              kPopups[4].display == offsetof(EffectC53, display));

}  // namespace popups

}  // namespace qf
