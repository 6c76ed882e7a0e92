// The orbiting ring: a small animated ring that circles its owner fighter once in the horizontal
// plane at the top of its body while the owner's gauge C is draining (its +210 negative) and the
// owner is in action 5 or 96 .. 159. Five looks, EffectC03 .. EffectC07, over one class EffectC02:
// the ring kind of its display and the sprite's animation and page. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/handles/handle.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/effects/effect_object.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// 1,148 bytes; EffectC03 .. EffectC07 store the same class table and add no fields.
struct EffectC02 {
  SpriteEffectObject base;
  Handle owner;          // +916
  uint8_t display[224];  // +924: DisplayObject34 (the ring kind)

  static constexpr GuestAddr kVTable = 0x8200F5F8;
  // The display member's four float words +40 .. +52, copied from SceneWork +48 .. +60.
  static constexpr uint32_t kSceneFloats = 924 + 40;
  static constexpr uint32_t kSceneSource = 48;  // SceneWork's third colour vector
  // One turn is 1,024 angle units, 16 a frame: the ring ends on its 65th update.
  static constexpr int16_t kAngleStep = 16;
  static constexpr int16_t kLastAngle = 1023;
  static constexpr int32_t kKeptAction = 5;

  // (object, owner, ring kind): the base, the sprite, the class table, the display member with
  // the ring kind, the owner bound, its extent, facing and layer copied. No sprite data.
  QF_STATIC_ROUTINE(0x8244F718, GuestAddr, Construct, GuestAddr object, GuestAddr owner,
                    uint32_t ring_kind);
  // Slot 2 of every look.
  QF_STATIC_ROUTINE(0x8244F7D8, void, Update, GuestAddr object);
};
inline constexpr rex::ClassTable kEffectC02Class{.name = "EffectC02", .image = EffectC02::kVTable};
static_assert(offsetof(EffectC02, owner) == 916);
static_assert(offsetof(EffectC02, display) == SpriteEffectObject::kDisplayMember + 8);
static_assert(EffectC02::kSceneFloats == 964);
static_assert(sizeof(EffectC02) == 1148);

namespace effect_c {

// One look: its constructor, the ring kind given to EffectC02's, and the sprite's animation and
// page in main-pack block 1 (blended additively). Its creator is effect_creators.h's.
struct RingLook {
  GuestAddr constructor;
  uint8_t number;  // EffectC<number>
  uint8_t ringKind;
  uint8_t animation;
  uint8_t page;
};
inline constexpr uint8_t kRingSpriteBlock = 1;
// clang-format off
inline constexpr RingLook kRingLooks[] = {
    {.constructor = 0x8244F940, .number = 3, .ringKind = 1, .animation = 69, .page = 5},
    {.constructor = 0x8244F9E8, .number = 4, .ringKind = 3, .animation = 77, .page = 1},
    {.constructor = 0x8244FA90, .number = 5, .ringKind = 4, .animation = 78, .page = 1},
    {.constructor = 0x8244FB38, .number = 6, .ringKind = 2, .animation = 76, .page = 4},
    {.constructor = 0x8244FBE0, .number = 7, .ringKind = 0, .animation = 68, .page = 0},
};
// clang-format on
constexpr bool RingLooksAreWellFormed() {
  for (size_t i = 0; i < std::size(kRingLooks); ++i) {
    if (kRingLooks[i].number != i + 3) return false;
    if (i > 0 && kRingLooks[i].constructor - kRingLooks[i - 1].constructor != 0xA8) return false;
  }
  return true;
}
static_assert(std::size(kRingLooks) == 5 && RingLooksAreWellFormed());

}  // namespace effect_c

// (object, owner): EffectC02's constructor with the look's ring kind, the table again, the scene
// floats, the sprite's data and additive blend.
GuestAddr ConstructRingLook(Guest g, GuestAddr object, GuestAddr owner,
                            const effect_c::RingLook& look);
// The start every constructor of this member layout shares (EffectC02, EffectC32, EffectC33): the
// block of `size` cleared, the base, the intermediate table, the sprite, the class table, the
// owner handle at +916 empty.
void BeginRingLayout(Guest g, GuestAddr object, uint32_t size, GuestAddr table);
// The display member's four scene floats (+964 .. +976) from SceneWork +48 .. +60.
void CopyRingSceneFloats(Guest g, GuestAddr object);
// operator new for 1,148 bytes and the look's constructor; 0 without memory. The owner must be a
// live fighter.
GuestAddr NewRingLook(Guest g, GuestAddr owner, const effect_c::RingLook& look);

template <const auto& Rows, size_t I>
struct RingConstructorRow {
  static constexpr GuestAddr kAddress = Rows[I].constructor;
  static GuestAddr Run(Guest g, GuestAddr object, GuestAddr owner) {
    return ConstructRingLook(g, object, owner, Rows[I]);
  }
};
}  // namespace qf
