// The rotated sprite: a sprite object whose picture is a quadrilateral turned by an angle, with a
// flattened ground shadow drawn from its 64 x 64 effect texture. Attack, effect and hit-effect
// objects embed it, construct it and bind it with SpriteObjectCreateTexture64.
#pragma once

#include "core/maths/vector_routines.h"
#include "core/sprites/sprite_object.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/routine.h"

namespace qf {

struct SpriteObjectB {
  static constexpr GuestAddr kVTable = 0x82008824;
  SpriteObject base;
  Vec2 position;  // +192
  Vec2 scale;     // +200
  uint8_t flipX;  // +208: negates scale x in the vertex update
  uint8_t flipY;  // +209
  uint8_t pad210[2];
  SpriteVertex quad[4];        // +212: top-left, top-right, bottom-right, bottom-left
  ResourceNode effectTexture;  // +276
  SpriteVertex shadow[4];      // +288: the pass-1 draw uses the first three as a rect
  be<float> shadowGround;      // +352: y of the shadow's base line
  be<float> shadowWidth;       // +356: shadow width factor
  uint8_t effect;              // +360: has an effect texture, builds and draws the shadow
  uint8_t pad361[3];
  be<float> angle;  // +364: scaled by the image's angle factor before sine and cosine

  QF_STATIC_ROUTINE(0x824276E0, GuestAddr, Construct, GuestAddr sprite);
  QF_STATIC_ROUTINE(0x82426940, void, InitFields, GuestAddr sprite);
  QF_STATIC_ROUTINE(0x824277B8, GuestAddr, DeletingDestructor, GuestAddr sprite, uint32_t flags);
  QF_STATIC_ROUTINE(0x824277B0, uint8_t, GetEffectFlag, GuestAddr sprite);
  // The x and y of the quad, and of the shadow while the effect byte is set.
  QF_STATIC_ROUTINE(0x82426A20, void, UpdateVertices, GuestAddr sprite);
  QF_STATIC_ROUTINE(0x82426C38, void, Draw, GuestAddr sprite);
  QF_STATIC_ROUTINE(0x82426D20, void, DrawPass0, GuestAddr sprite);
  QF_STATIC_ROUTINE(0x82426D40, void, DrawPass1, GuestAddr sprite);
  QF_STATIC_ROUTINE(0x82426D3C, void, EmptyVirtual, GuestAddr sprite);
};
static_assert(offsetof(SpriteObjectB, quad) == 212);
static_assert(offsetof(SpriteObjectB, effectTexture) == 276);
static_assert(offsetof(SpriteObjectB, shadow) == 288);
static_assert(offsetof(SpriteObjectB, shadowGround) == 352);
static_assert(offsetof(SpriteObjectB, effect) == 360);
static_assert(offsetof(SpriteObjectB, angle) == 364);
static_assert(sizeof(SpriteObjectB) == 368);
inline constexpr rex::ClassTable kSpriteObjectBClass{.name = "SpriteObjectB",
                                                     .image = SpriteObjectB::kVTable};

// Binds the pack (nothing for 0 or a pack that does not fit), stores the effect byte and, when it
// is set, makes the 64 x 64 effect texture.
QF_ROUTINE(0x82427828, void, SpriteObjectCreateTexture64, GuestAddr sprite, GuestAddr pack,
           int32_t animation, int32_t page, uint8_t effect);

}  // namespace qf
