// Effects without a sprite of their own that follow their owner at a fixed offset and leave the
// drawing, and the moment they end, to one large display member: EffectC20 .. EffectC23, built in
// pairs (C20 with C21, C22 with C23). Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/handles/handle.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/effects/effect_object.h"
#include "world/objects/class_families.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The layout the four share: the owner's handle and the display member up to the object's end.
struct OwnerDisplayEffect {
  EffectObject base;
  Handle owner;  // +388
  static constexpr uint32_t kDisplay = 396;
};
static_assert(offsetof(OwnerDisplayEffect, owner) == 388);
static_assert(sizeof(OwnerDisplayEffect) == OwnerDisplayEffect::kDisplay);

namespace owner_display {

inline constexpr int16_t kOwnerLayer = -1;
struct Class {
  GuestAddr constructor;
  GuestAddr update;
  uint8_t number;  // EffectC<number>
  uint16_t size;
  GuestAddr table;
  uint8_t display;              // DisplayObject<display> at +396
  uint16_t done;                // u8: set by the display when the effect has run its course
  uint16_t flip;                // u8: 1 when the owner faces left
  int16_t layer = kOwnerLayer;  // kOwnerLayer: the owner's - 4; else this layer
};
inline constexpr int16_t kLayerBehind = 4;
// clang-format off
inline constexpr Class kClasses[] = {
    {.constructor = 0x82450FA0, .update = 0x82451068, .number = 20, .size = 724,  .table = 0x8200F938, .display = 44, .done = 684,  .flip = 720},
    {.constructor = 0x82451148, .update = 0x82451278, .number = 21, .size = 728,  .table = 0x8200F980, .display = 45, .done = 684,  .flip = 724},
    {.constructor = 0x82451358, .update = 0x82451420, .number = 22, .size = 2272, .table = 0x8200F9C8, .display = 46, .done = 1836, .flip = 2268, .layer = 20},
    {.constructor = 0x82451500, .update = 0x824515C8, .number = 23, .size = 728,  .table = 0x8200FA10, .display = 47, .done = 684,  .flip = 724},
};
// clang-format on
constexpr bool ClassesAreWellFormed() {
  for (size_t i = 0; i < std::size(kClasses); ++i) {
    const Class& c = kClasses[i];
    if (c.number != 20 + i || c.display != 44 + i) return false;
    if (c.done < OwnerDisplayEffect::kDisplay || c.done >= c.size) return false;
    if (c.flip < c.done || c.flip >= c.size) return false;
  }
  return true;
}
static_assert(std::size(kClasses) == 4 && ClassesAreWellFormed());

// The classes' tables, one per row (EffectC<number>).
inline constexpr char kClassPrefix[] = "EffectC";
using Classes = ImageClassFamily<kClasses, &Class::table, &Class::number, kClassPrefix>;

}  // namespace owner_display

// (object, owner): the base, the class table, the display member for the display mode, the owner
// bound, its extent, facing, layer, speed stat and frame accumulator, the flip byte.
GuestAddr ConstructOwnerDisplayEffect(Guest g, GuestAddr object, const owner_display::Class& row,
                                      GuestAddr owner);
// Ends without an owner; else steps the display, ends once it is done, or follows the owner.
void UpdateOwnerDisplayEffect(Guest g, GuestAddr object, const owner_display::Class& row);

template <const auto& Rows, size_t I>
struct OwnerDisplayConstructorRow {
  static constexpr GuestAddr kAddress = Rows[I].constructor;
  static GuestAddr Run(Guest g, GuestAddr object, GuestAddr owner) {
    return ConstructOwnerDisplayEffect(g, object, Rows[I], owner);
  }
};
template <const auto& Rows, size_t I>
struct OwnerDisplayUpdateRow {
  static constexpr GuestAddr kAddress = Rows[I].update;
  static void Run(Guest g, GuestAddr object) { UpdateOwnerDisplayEffect(g, object, Rows[I]); }
};

// One of the pair's second effects at the owner's position plus (dx, dy, dz); 0 without memory.
// The owner must not be 0.
QF_ROUTINE(0x82454078, GuestAddr, CreateEffectC21, GuestAddr owner, int32_t dx, int32_t dy,
           int32_t dz);
QF_ROUTINE(0x824540F8, GuestAddr, CreateEffectC23, GuestAddr owner, int32_t dx, int32_t dy,
           int32_t dz);

}  // namespace qf
