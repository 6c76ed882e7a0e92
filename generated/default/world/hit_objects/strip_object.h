// StripObject, the placed object of placement kind 21 whose graphic is a ribbon of points running
// from the object into the depth of the scene, one point per unit of depth, rebuilt every draw; and
// HitObjectEmitter22, its breakable variant of kind 22, which offers a box and breaks into debris
// like the props. Both are GameObjects in registry category 1 with the hit object's
// collision-facing defaults. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/shared/deleting_destructor.h"
#include "core/sprites/frame_sprite.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "world/hit_objects/prop_classes.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The ribbon's points are SpriteVertex records {screen x, screen y, texture coordinate along the
// strip, projected width}, as the graphic's slot 8 reads its spine.
// The ribbon's graphic keeps the placement's frame data and frame in graphic.base (block,
// table_index); the scene sets graphic.base.height (+524) after construction.
struct StripObject {
  static constexpr GuestAddr kVTable = 0x8200E568;
  static constexpr uint32_t kSize = 584;
  static constexpr int32_t kDefaultWidth = 256;

  GameObject object;         // +0
  FrameSpriteStrip graphic;  // +380; its spine (+552) is the point list the draw rebuilds
  be<int16_t> pointCount;    // +576
  be<int16_t> depthOffset;   // +578: whole units from z to the first point
  be<int32_t> width;         // +580: 8.8, projected at each point's depth

  // `StripObject::StripObject`: in 584-byte memory, registered last in category 1; answers it.
  QF_STATIC_ROUTINE(0x82444478, GuestAddr, Construct, GuestAddr memory);
  // The graphic's destructor, then GameObject::Destruct. The deleting destructor of both classes
  // is a row of the module's entry list.
  static void Destruct(Guest g, GuestAddr object);
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
  // The update of kind 21: nothing.
  QF_STATIC_ROUTINE(0x82447E40, void, Update, GuestAddr object);
  // The draw of both classes: the point list from the position, then the graphic registered.
  QF_STATIC_ROUTINE(0x82447EA0, void, Draw, GuestAddr object);
};
static_assert(StripObject::kVTable == HitObjectDebris::kVTable + 0x40);
// Its slots are answered at their own addresses, as the emitter's are.
inline constexpr rex::ClassTable kStripObjectClass{.name = "StripObject",
                                                   .image = StripObject::kVTable};
static_assert(offsetof(StripObject, graphic) == 380);
static_assert(offsetof(StripObject, graphic) + offsetof(FrameSpriteStrip, spine) == 552);
static_assert(offsetof(StripObject, pointCount) == 576);
static_assert(offsetof(StripObject, depthOffset) == 578);
static_assert(offsetof(StripObject, width) == 580);
static_assert(sizeof(StripObject) == StripObject::kSize);

struct HitObjectEmitter22 {
  static constexpr GuestAddr kVTable = 0x8200E5A8;
  static constexpr int16_t kHitPoints = 1;
  static constexpr uint16_t kAttributes = 132;

  QF_STATIC_ROUTINE(0x82444548, GuestAddr, Construct, GuestAddr memory);
  QF_STATIC_ROUTINE(0x82444638, void, Update, GuestAddr object);
};
static_assert(HitObjectEmitter22::kVTable == StripObject::kVTable + 0x40);
inline constexpr rex::ClassTable kHitObjectEmitter22Class{.name = "HitObjectEmitter22",
                                                          .image = HitObjectEmitter22::kVTable};

// What kind 22 does in its update: the prop shape's box and break-up, its pieces launched up or
// down.
// clang-format off
inline constexpr BreakUp kHitObjectEmitter22BreakUp = {
    {0, -60, 0}, {4, 60, 40}, false, 0, PenaltyOrder::kNone, 67, 1,
    {{8, DebrisFrameBase::kFixed, 10, DebrisSpread::kNone, false, {{64, -32, 0}, {80, 0, 0}, {64, -32, 0}}, 3}},
    {}};
// clang-format on

}  // namespace qf
