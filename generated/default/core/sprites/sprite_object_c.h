// The strip sprite: a ribbon of textured quads along a list of points, drawn as one triangle strip.
// Two attack classes and one effect class embed it: they construct it, bind it with
// SpriteObjectAttachIfData, make its blending additive, set its two spans, and fill its point list
// every update; UpdateVertices rebuilds the vertices from the points and Draw submits them.
#pragma once

#include "core/shared/deleting_destructor.h"
#include "core/sprites/sprite_object.h"
#include "core/sprites/vector16.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// One point of the ribbon (20 bytes): its two edges and its parameter along the strip.
struct StripPoint {
  be<float> x0, y0;
  be<float> x1, y1;
  be<float> v;
};
static_assert(sizeof(StripPoint) == 20);

struct SpriteObjectC {
  static constexpr GuestAddr kVTable = 0x82008840;
  SpriteObject base;
  Vector16 vertices;  // +192: SpriteVertex
  Vector16 points;    // +208: StripPoint (the vector's bounds are bytes)
  be<int32_t> uSpan;  // +224: texels the strip covers across
  be<int32_t> vSpan;  // +228: texels per unit of the point parameter

  QF_STATIC_ROUTINE(0x82427A38, GuestAddr, Construct, GuestAddr sprite);
  QF_STATIC_ROUTINE(0x824279B8, void, InitFields, GuestAddr sprite);
  // `SpriteObjectC::~SpriteObjectC`: frees both vectors' storage, then the base sequence.
  QF_STATIC_ROUTINE(0x82427AD8, void, Destruct, GuestAddr sprite);
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
  QF_STATIC_ROUTINE(0x82427BB0, void, UpdateVertices, GuestAddr sprite);
  QF_STATIC_ROUTINE(0x824278A0, void, Draw, GuestAddr sprite);
  QF_STATIC_ROUTINE(0x8242789C, void, EmptyVirtual, GuestAddr sprite);
};
static_assert(offsetof(SpriteObjectC, vertices) == 192);
static_assert(offsetof(SpriteObjectC, points) == 208);
static_assert(offsetof(SpriteObjectC, uSpan) == 224);
static_assert(sizeof(SpriteObjectC) == 232);
inline constexpr rex::ClassTable kSpriteObjectCClass{.name = "SpriteObjectC",
                                                     .image = SpriteObjectC::kVTable};

// SpriteObjectBindPack when `pack` is not 0.
QF_ROUTINE(0x82427890, void, SpriteObjectAttachIfData, GuestAddr sprite, GuestAddr pack,
           int32_t animation, int32_t page);

}  // namespace qf
