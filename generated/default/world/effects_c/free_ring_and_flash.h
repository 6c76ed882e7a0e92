// Two effects with the orbiting ring's member layout (a sprite at +388, an owner handle at +916,
// one display member at +924), torn down by DestroyOwnerDisplayEffect: the free ring EffectC32,
// EffectC03's picture built at a point without an owner, and the flash EffectC33, an additive
// picture that follows its owner at an offset, grows a fixed step each frame and fades over its
// last 8 frames. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/graphics/graphics_object.h"
#include "core/handles/handle.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/effects/effect_object.h"
#include "world/effects_c/orbiting_rings.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// 1,148 bytes: EffectC02's layout with its owner left empty. Its per-frame method is the one its
// class table names.
struct EffectC32 {
  EffectC02 ring;

  static constexpr GuestAddr kVTable = 0x8200FCE8;
  // EffectC03's look, without the additive blend.
  static constexpr const effect_c::RingLook& kLook = effect_c::kRingLooks[0];
  static constexpr int32_t kFall = -0x2000;  // acceleration y: -0.125, upwards
  static constexpr int32_t kExtent = 384;    // 1.5
  static constexpr int16_t kCounter = 64;    // +80

  QF_STATIC_ROUTINE(0x824529B8, GuestAddr, Construct, GuestAddr object);
};
inline constexpr rex::ClassTable kEffectC32Class{.name = "EffectC32", .image = EffectC32::kVTable};
static_assert(sizeof(EffectC32) == 1148);
static_assert(EffectC32::kLook.number == 3);

// 1,136 bytes. +24 .. +32 hold the offset from the owner, +44 the extent's growth a frame, +80
// the frames left.
struct EffectC33 {
  SpriteEffectObject base;
  Handle owner;          // +916
  uint8_t display[212];  // +924: DisplayObject18

  static constexpr GuestAddr kVTable = 0x8200FD40;
  static constexpr uint32_t kDisplay = 924;
  // The member's alpha (+52), faded out, and its colour (+56), preset 1 at construction.
  static constexpr uint32_t kFade = kDisplay + offsetof(GraphicsObject, colourA) + 12;
  static constexpr uint32_t kColour = kDisplay + offsetof(GraphicsObject, colourB);
  static constexpr uint32_t kColourPreset = 1;
  static constexpr int16_t kFadeFrames = 8;
  static constexpr int16_t kLayerBehind = 4;
  // The sprite's data in main-pack block 1, blended additively.
  static constexpr uint32_t kSpriteBlock = 1;
  static constexpr int32_t kAnimation = 16;
  static constexpr int32_t kPage = 1;
  // The fade eases +976 towards the image's kCoordLow by the fraction kFloat82000D9C a frame.

  QF_STATIC_ROUTINE(0x82452C48, GuestAddr, Construct, GuestAddr object, GuestAddr owner);
  QF_STATIC_ROUTINE(0x82452D48, void, Update, GuestAddr object);
};
inline constexpr rex::ClassTable kEffectC33Class{.name = "EffectC33", .image = EffectC33::kVTable};
static_assert(offsetof(EffectC33, owner) == offsetof(EffectC02, owner));
static_assert(EffectC33::kFade == 976 && EffectC33::kColour == 980);
static_assert(sizeof(EffectC33) == 1136);

// The free ring at x, y, z (16.16); 0 without memory.
QF_ROUTINE(0x82454420, GuestAddr, CreateEffectC32, int32_t x, int32_t y, int32_t z);

}  // namespace qf
