// The draw steps that effects with several graphics members share, and the classes whose draws
// are nothing but those steps: EffectC18 (one of two displays by its mode word), EffectC20 .. C23
// (a display behind a handle) and EffectC50 (a display given the screen positions of two world
// points). EffectB22's draw lives with its class. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/sprites/sprite_object_a.h"
#include "core/timing/clamped_counter.h"
#include "core/timing/state_latch.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "world/display/display_object.h"
#include "world/effects/effect_object.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// Step P: the display member's position and perspective scale from the object's position and
// depth, its sort key (and its flip byte when given, written with the key), then its slot 9.
void ProjectDisplayMember(Guest g, GuestAddr object, GuestAddr display, int32_t sort_key,
                          std::optional<uint8_t> flip = std::nullopt);
// Step S: the sprite takes the display member's position as it stands and its scale times the
// image float at `factor` (the display-to-sprite factor unless a class names its own).
void CopyDisplayToSprite(Guest g, GuestAddr display, GuestAddr sprite,
                         GuestAddr factor = addr::kFloat82000E7C);
// A screen offset some popups keep beside their display: two 16.16 words, x then y.
struct ScreenOffset {
  be<int32_t> x, y;
};
static_assert(sizeof(ScreenOffset) == 8);
// Step Q: the display member placed by the object's position only, its scale from the 8.8 scale
// words; with `offset` (two 16.16 words) moved three screen units per unit of their integer
// parts (x right, y up); its sort key, then its slot 9.
void PlaceDisplayMember(Guest g, GuestAddr object, GuestAddr display, GuestAddr offset = 0);
// The sprite in display mode 1, the display member in modes 0 and 2.
void RegisterSpriteOrDisplay(Guest g, GuestAddr sprite, GuestAddr display);

// EffectC18 (1,620 bytes): two displays, a state latch, the mode word that picks the display, and
// a sprite that stands in for the first display in display mode 1.
struct EffectC18 {
  EffectObject effect;
  DisplayObject first;  // +388
  uint8_t first_rest[608 - 388 - sizeof(DisplayObject)];
  DisplayObject second;  // +608
  uint8_t second_rest[1064 - 608 - sizeof(DisplayObject)];
  StateLatch latch;  // +1064
  uint8_t pad1074[2];
  ClampedCounter count;  // +1076: the frames of its script, no limit
  be<int32_t> mode;  // +1088: 0 draws nothing, 1 the first display (or the sprite), 2 the second
  SpriteObjectA sprite;  // +1092

  static constexpr int32_t kModeFirst = 1;
  static constexpr int32_t kModeSecond = 2;
  static constexpr GuestAddr kVTable = 0x8200F898;
  static constexpr int32_t kBuildSound = 336;
  static constexpr int32_t kSound = 337;
  QF_STATIC_ROUTINE(0x8244BAA8, void, Draw, GuestAddr object);
  // The scripted stage effect (world/effects_c): built with sound 336, then a bolt a frame, sound
  // 337, two sprite animations and stretches, one flat strip, a shrink and the end at count 408.
  QF_STATIC_ROUTINE(0x82450C30, void, Construct, GuestAddr object);
  QF_STATIC_ROUTINE(0x82457C38, void, Update, GuestAddr object);
  // `EffectC18::DeletingDestructor` (its body is DestroyEffectC18, with the C family's).
  static constexpr GuestAddr kDeletingDestructorAddress = 0x82450D58;
};
// Its deleting destructor, update and draw in the registry's slots.
inline constexpr rex::SlotRow kEffectC18Slots[] = {
    QF_SLOT_ADDRESS(GameObject::kSlotDeletingDestructor, EffectC18::kDeletingDestructorAddress),
    QF_SLOT_ADDRESS(GameObject::kSlotUpdate, EffectC18::UpdateAddress),
    QF_SLOT_ADDRESS(GameObject::kSlotDraw, EffectC18::DrawAddress),
};
inline constexpr rex::ClassTable kEffectC18Class{
    .name = "EffectC18", .image = EffectC18::kVTable, .rows = kEffectC18Slots};
static_assert(offsetof(EffectC18, first) == 388);
static_assert(offsetof(EffectC18, second) == 608);
static_assert(offsetof(EffectC18, latch) == 1064);
static_assert(offsetof(EffectC18, count) == 1076);
static_assert(offsetof(EffectC18, mode) == 1088);
static_assert(offsetof(EffectC18, sprite) == 1092);
static_assert(sizeof(EffectC18) == 1620);

// The layout EffectC20 .. EffectC23 begin with: a handle, then the display member their one draw
// body serves. The handle is not the draw's business.
struct HandleDisplayEffect {
  EffectObject effect;
  Handle handle;          // +388
  DisplayObject display;  // +396
};
static_assert(offsetof(HandleDisplayEffect, handle) == 388);
static_assert(offsetof(HandleDisplayEffect, display) == 396);

template <uint32_t kSize>
struct HandleDisplayEffectOf {
  HandleDisplayEffect head;
  uint8_t rest[kSize - sizeof(HandleDisplayEffect)];
};
struct EffectC20 : HandleDisplayEffectOf<724> {
  // The draw of all four classes: projected, flipped with the facing, sorted, slot 9, registered.
  QF_STATIC_ROUTINE(0x8244BCD0, void, Draw, GuestAddr object);
};
struct EffectC21 : HandleDisplayEffectOf<728> {};
struct EffectC22 : HandleDisplayEffectOf<2272> {};
struct EffectC23 : HandleDisplayEffectOf<728> {};
static_assert(sizeof(EffectC20) == 724 && sizeof(EffectC21) == 728);
static_assert(sizeof(EffectC22) == 2272 && sizeof(EffectC23) == 728);

// EffectC50 (604 bytes): a DisplayObject58 at +388; its creator stores the two end points in the
// velocity and acceleration words (+24 .. +32 and +36 .. +44).
struct EffectC50 {
  static constexpr GuestAddr kVTable = 0x82010210;
  EffectObject effect;
  DisplayObject display;  // +388: DisplayObject58, points A and B at its +200 and +208
  uint8_t display_rest[604 - 388 - sizeof(DisplayObject)];

  // Each end point projected into the display's point pair in turn (the position words keep the
  // second), the scale from the second point's depth, the sort key from the first's.
  QF_STATIC_ROUTINE(0x8244BC08, void, Draw, GuestAddr object);
};
static_assert(offsetof(EffectC50, display) == 388);
static_assert(sizeof(EffectC50) == 604);

}  // namespace qf
