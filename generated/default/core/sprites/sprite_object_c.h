// The strip sprite: a ribbon of textured quads along a list of points, drawn as one triangle strip.
// Two attack classes and one effect class embed it: they construct it, bind it with
// SpriteObjectAttachIfData, make its blending additive, set its two spans, and fill its point list
// every update; UpdateVertices rebuilds the vertices from the points and Draw submits them.
#pragma once

#include "core/sprites/sprite_object.h"
#include "core/sprites/vector16.h"

namespace qf {

inline constexpr GuestAddr kSpriteObjectCTable = 0x82008840;

// One point of the ribbon (20 bytes): its two edges and its parameter along the strip.
struct StripPoint {
  be<float> x0, y0;
  be<float> x1, y1;
  be<float> v;
};
static_assert(sizeof(StripPoint) == 20);

struct SpriteObjectC {
  SpriteObject base;
  Vector16 vertices;   // +192: SpriteVertex
  Vector16 points;     // +208: StripPoint (the vector's bounds are bytes)
  be<int32_t> u_span;  // +224: texels the strip covers across
  be<int32_t> v_span;  // +228: texels per unit of the point parameter

  static GuestAddr Construct(Guest g, GuestAddr sprite);
  static void InitFields(Guest g, GuestAddr sprite);
  // `SpriteObjectC::~SpriteObjectC`: frees both vectors' storage, then the base sequence.
  static void Destruct(Guest g, GuestAddr sprite);
  static GuestAddr DeletingDestructor(Guest g, GuestAddr sprite, uint32_t flags);
  static void UpdateVertices(Guest g, GuestAddr sprite);
  static void Draw(Guest g, GuestAddr sprite);
  static void EmptyVirtual(Guest g, GuestAddr sprite);
};
static_assert(offsetof(SpriteObjectC, vertices) == 192);
static_assert(offsetof(SpriteObjectC, points) == 208);
static_assert(offsetof(SpriteObjectC, u_span) == 224);
static_assert(sizeof(SpriteObjectC) == 232);

// SpriteObjectBindPack when `pack` is not 0.
void SpriteObjectAttachIfData(Guest g, GuestAddr sprite, GuestAddr pack, int32_t animation,
                              int32_t page);

}  // namespace qf
