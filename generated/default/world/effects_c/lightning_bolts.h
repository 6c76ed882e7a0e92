// The lightning bolts. EffectC49 traces, in its first update, a jagged path from its start point
// towards its end point (a random drift steered towards a point past the end, a point recorded
// every few steps); its draw projects the recorded points into its display member, which draws
// the line; its second update ends it, so a lasting bolt is a new one every frame. EffectC50 is a
// straight line between its two points (its per-frame and draw methods are its class table's).
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/shared/deleting_destructor.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "world/effects/effect_object.h"
#include "world/effects/layered_draws.h"
#include "world/effects_c/element_arrays.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// 616 bytes. Velocity +24 .. +32 holds the start point, acceleration +36 .. +44 the end point,
// +78 the frames left (2 at construction) and the actor byte +242 the step spread.
struct EffectC49 {
  EffectObject base;
  uint8_t display[212];  // +388: DisplayObject57 (`EffectC49Display`)
  ElementArray path;     // +600: the recorded points (12-byte x, y, z)

  static constexpr GuestAddr kVTable = 0x820101C8;
  static constexpr uint32_t kPoints = 388 + 192;  // the display's Vec2 array of screen points
  static constexpr int16_t kFrames = 2;
  // The drift's range on each axis, its steering step and the box around the end point that
  // ends the walk (16.16).
  static constexpr int32_t kDrift = rex::ppc::Fixed16(6);
  static constexpr int32_t kSteer = 0x8000;
  static constexpr int32_t kArrived = rex::ppc::Fixed16(32);
  // The walk also ends when it leaves this box: y in [-768.0, 0], z in [-256.0, 1024.0].
  static constexpr int32_t kTop = rex::ppc::Fixed16(-768);
  static constexpr int32_t kFar = rex::ppc::Fixed16(1024);
  static constexpr int32_t kNear = rex::ppc::Fixed16(-256);
  // A walk that neither arrives nor leaves the box stops after this many steps.
  static constexpr uint32_t kMaxSteps = 10000;

  // (object, colour kind, colour index): the display, an empty path, the colour (display mode 1:
  // the palette entry index mod 16 of the kind into +428; other modes the kind's preset into
  // +444), scales 256 and two frames.
  QF_STATIC_ROUTINE(0x82456AD0, GuestAddr, Construct, GuestAddr object, uint32_t kind,
                    int32_t index);
  QF_STATIC_ROUTINE(0x82456BE8, void, Update, GuestAddr object);
  QF_STATIC_ROUTINE(0x82456E70, void, Draw, GuestAddr object);
  // `EffectC49::~EffectC49` without the free: the path's block, the display, the GameObject.
  static void Destruct(Guest g, GuestAddr object);
  static constexpr GuestAddr kDeletingDestructorAddress = 0x82456B68;
};
// Its deleting destructor, update and draw in the registry's slots.
inline constexpr rex::SlotRow kEffectC49Slots[] = {
    QF_SLOT_ADDRESS(GameObject::kSlotDeletingDestructor, EffectC49::kDeletingDestructorAddress),
    QF_SLOT_ADDRESS(GameObject::kSlotUpdate, EffectC49::UpdateAddress),
    QF_SLOT_ADDRESS(GameObject::kSlotDraw, EffectC49::DrawAddress),
};
inline constexpr rex::ClassTable kEffectC49Class{
    .name = "EffectC49", .image = EffectC49::kVTable, .rows = kEffectC49Slots};
static_assert(offsetof(EffectC49, display) == 388);
static_assert(offsetof(EffectC49, path) == 600);
static_assert(sizeof(EffectC49) == 616);

// EffectC50 (604 bytes, table 0x82010210): a DisplayObject58 (`EffectC50Display`) at +388, the
// points as EffectC49's. Its view and draw belong with the effect base's layered draws; its
// constructor and destructor are these.
inline constexpr rex::ClassTable kEffectC50Class{.name = "EffectC50", .image = EffectC50::kVTable};
inline constexpr uint32_t kEffectC50Size = 604;
inline constexpr uint32_t kEffectC50Display = 388;
// `EffectC50::EffectC50` (object, colour kind, colour index): the display; display mode 1 the
// palette entry into +428, other modes the neutral colour there; scales 256 and two frames.
QF_ROUTINE(0x82456FA8, GuestAddr, ConstructEffectC50, GuestAddr object, uint32_t kind,
           int32_t index);
// `EffectC50::~EffectC50` without the free: the display's point block, the display, the
// GameObject.
void DestroyEffectC50(Guest g, GuestAddr object);

// A bolt from (x0, y0, z0) to (x1, y1, z1) with a step spread and a colour; 0 without memory.
QF_ROUTINE(0x82457250, GuestAddr, CreateEffectC49, int32_t x0, int32_t y0, int32_t z0, int32_t x1,
           int32_t y1, int32_t z1, uint32_t spread, uint32_t kind, int32_t index);
// A line between the two points, neither below y = 0 (a positive y becomes 0); 0 without memory.
QF_ROUTINE(0x824572D0, GuestAddr, CreateEffectC50, int32_t x0, int32_t y0, int32_t z0, int32_t x1,
           int32_t y1, int32_t z1, uint32_t kind, int32_t index);
// count + 1 vertical bolts (colour indices count + 1 down to 1) from the target's top to its
// ground line at random x across its width, when the target has a kind record and stands within
// 64.0 of the play area's edges. Answers the last bolt made, or 0 when none was attempted.
QF_ROUTINE(0x82457368, GuestAddr, SpawnEffectsAcrossObject, GuestAddr target, uint32_t kind,
           int32_t count);

inline constexpr DeletingDestructorOf kBoltDeletingDestructors[] = {
    {EffectC49::kDeletingDestructorAddress, &EffectC49::Destruct},
    {0x82457048, &DestroyEffectC50},  // EffectC50's deleting destructor
};

}  // namespace qf
