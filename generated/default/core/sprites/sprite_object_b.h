// The rotated sprite: a sprite object whose picture is a quadrilateral turned by an angle, with a
// flattened ground shadow drawn from its 64 x 64 effect texture. Attack, effect and hit-effect
// objects embed it, construct it and bind it with SpriteObjectCreateTexture64.
#pragma once

#include "core/maths/vector_routines.h"
#include "core/sprites/sprite_object.h"

namespace qf {

inline constexpr GuestAddr kSpriteObjectBTable = 0x82008824;

struct SpriteObjectB {
  SpriteObject base;
  Vec2 position;   // +192
  Vec2 scale;      // +200
  uint8_t flip_x;  // +208: negates scale x in the vertex update
  uint8_t flip_y;  // +209
  uint8_t pad210[2];
  SpriteVertex quad[4];         // +212: top-left, top-right, bottom-right, bottom-left
  ResourceNode effect_texture;  // +276
  SpriteVertex shadow[4];       // +288: the pass-1 draw uses the first three as a rect
  be<float> shadow_ground;      // +352: y of the shadow's base line
  be<float> shadow_width;       // +356: shadow width factor
  uint8_t effect;               // +360: has an effect texture, builds and draws the shadow
  uint8_t pad361[3];
  be<float> angle;  // +364: scaled by the image's angle factor before sine and cosine

  static GuestAddr Construct(Guest g, GuestAddr sprite);
  static void InitFields(Guest g, GuestAddr sprite);
  static GuestAddr DeletingDestructor(Guest g, GuestAddr sprite, uint32_t flags);
  static uint8_t GetEffectFlag(Guest g, GuestAddr sprite);
  // The x and y of the quad, and of the shadow while the effect byte is set.
  static void UpdateVertices(Guest g, GuestAddr sprite);
  static void Draw(Guest g, GuestAddr sprite);
  static void DrawPass0(Guest g, GuestAddr sprite);
  static void DrawPass1(Guest g, GuestAddr sprite);
  static void EmptyVirtual(Guest g, GuestAddr sprite);
};
static_assert(offsetof(SpriteObjectB, quad) == 212);
static_assert(offsetof(SpriteObjectB, effect_texture) == 276);
static_assert(offsetof(SpriteObjectB, shadow) == 288);
static_assert(offsetof(SpriteObjectB, shadow_ground) == 352);
static_assert(offsetof(SpriteObjectB, effect) == 360);
static_assert(offsetof(SpriteObjectB, angle) == 364);
static_assert(sizeof(SpriteObjectB) == 368);

// Binds the pack (nothing for 0 or a pack that does not fit), stores the effect byte and, when it
// is set, makes the 64 x 64 effect texture.
void SpriteObjectCreateTexture64(Guest g, GuestAddr sprite, GuestAddr pack, int32_t animation,
                                 int32_t page, uint8_t effect);

}  // namespace qf
