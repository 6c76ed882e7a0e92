// Creators of effect objects that other parts of the world call. Each answers the new effect,
// owned by the object registry, or 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The five effects of a draining gauge C, strongest first (1,148 bytes each, owned by `owner`).
// They are the orbiting ring's five looks (world/effects_c/orbiting_rings.h); the owner must be
// a live fighter.
QF_ROUTINE(0x824536D0, GuestAddr, CreateEffectC03, GuestAddr owner);
QF_ROUTINE(0x82453728, GuestAddr, CreateEffectC04, GuestAddr owner);
QF_ROUTINE(0x82453780, GuestAddr, CreateEffectC05, GuestAddr owner);
QF_ROUTINE(0x824537D8, GuestAddr, CreateEffectC06, GuestAddr owner);
QF_ROUTINE(0x82453830, GuestAddr, CreateEffectC07, GuestAddr owner);
// The level-up popup at x, y, z (16.16), 1,152 bytes owned by the registry.
QF_ROUTINE(0x82454178, GuestAddr, CreateEffectC24, int32_t x, int32_t y, int32_t z);

// Dust at x, y, z (16.16) with an extent (callers pass their scale) and a draw-order bias: one
// effect, or three spreading left, right and in place. Not built here yet.
QF_FORWARDER(0x8244DFD8, GuestAddr, SpawnEffectB01At, int32_t x, int32_t y, int32_t z,
             int32_t extent, int32_t bias);
QF_FORWARDER(0x8244E0C8, void, SpawnEffectB01Trio, int32_t x, int32_t y, int32_t z, int32_t extent,
             uint32_t bias);

// One EffectB02 (1,140 bytes) from an emit block (a fighter's TransformRecord at +996).
QF_FORWARDER(0x8244E1C0, GuestAddr, SpawnEffectB02FromEmitter, GuestAddr block);
// Twelve EffectB01 around `owner` (nothing for 0): x range, height range, a further range, x and y
// offsets; then sound effect 51.
QF_FORWARDER(0x8244F0A8, GuestAddr, ScatterEffectB01OverOwner, GuestAddr owner, int32_t x_range,
             int32_t height_range, int32_t range, int32_t dx, int32_t dy);

// Impact effects at a point (three 16.16 words) with an extent, a draw order and a facing: one
// shape over a row each (the class's creator address and its number, EffectC<number>).
struct ImpactCreator {
  GuestAddr address;
  uint8_t number;
};
inline constexpr ImpactCreator kImpactCreators[] = {
    {0x82453888, 8},  {0x824538F8, 9},  {0x82453968, 10}, {0x824539D8, 11},
    {0x82454B98, 35}, {0x82454C08, 36}, {0x82454C78, 37},
};
// The class of `row` at the point with the extent, the layer's low half and the facing's low byte.
GuestAddr CreateImpactEffect(Guest g, const ImpactCreator& row, GuestAddr point, int32_t extent,
                             int16_t layer, uint8_t facing);
template <const auto& Rows, size_t I>
struct ImpactCreatorRow {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static GuestAddr Run(Guest g, GuestAddr point, int32_t extent, int16_t layer, uint8_t facing) {
    return CreateImpactEffect(g, Rows[I], point, extent, layer, facing);
  }
};
QF_ROW_ROUTINE(CreateEffectC08, ImpactCreatorRow, kImpactCreators, 0);
QF_ROW_ROUTINE(CreateEffectC09, ImpactCreatorRow, kImpactCreators, 1);
QF_ROW_ROUTINE(CreateEffectC10, ImpactCreatorRow, kImpactCreators, 2);
QF_ROW_ROUTINE(CreateEffectC11, ImpactCreatorRow, kImpactCreators, 3);
QF_ROW_ROUTINE(CreateEffectC35, ImpactCreatorRow, kImpactCreators, 4);
QF_ROW_ROUTINE(CreateEffectC36, ImpactCreatorRow, kImpactCreators, 5);
QF_ROW_ROUTINE(CreateEffectC37, ImpactCreatorRow, kImpactCreators, 6);
// The guard effect: its core and two family-B effects at one point.
QF_ROUTINE(0x82453A48, GuestAddr, CreateEffectImpactSet, GuestAddr point, int32_t extent,
           int16_t layer);
// From an emit block: the combo counter, the damage number and the knock-out marker.
QF_ROUTINE(0x824541D0, GuestAddr, CreateEffectC25, GuestAddr block);
QF_ROUTINE(0x82454228, GuestAddr, CreateEffectC26, GuestAddr block);
QF_ROUTINE(0x82454280, GuestAddr, CreateEffectC27, GuestAddr block);

// Effects of the effect classes not built yet: forwarders on the table path, answering 0 until
// their classes land.
// An EffectC20 then an EffectC21 at the owner's position plus dx, dy, dz (16.16); answers the
// EffectC20, or 0 (and builds nothing) when the first allocation fails. A failed second
// allocation keeps the first (world/effects_c/owner_displays.h). The owner must not be 0.
QF_ROUTINE(0x82454CE8, GuestAddr, CreateEffectC20AndC21, GuestAddr owner, int32_t dx, int32_t dy,
           int32_t dz);
// An EffectC22 then an EffectC23 the same way (the companion of AttackObject38); answers the
// EffectC22.
QF_ROUTINE(0x82454D88, GuestAddr, CreateEffectC22AndC23, GuestAddr owner, int32_t dx, int32_t dy,
           int32_t dz);

// A family-B spawner the fighter kinds call: an EffectB28 of `variant` at a point with an extent
// and a draw order (the emit-block spawners are in family_b_spawners.h).
QF_ROUTINE(0x8244E888, GuestAddr, SpawnEffectB28At, int32_t x, int32_t y, int32_t z, int32_t extent,
           int32_t order, int32_t variant);
// Family-B spawners at x, y, z (16.16): the sweep (extent, draw order, facing), the glow (extent,
// draw order, variant, start count), the flash (extent, draw order, variant) and the particle
// drawn toward a focus (its three acceleration words, extent, draw order, variant).
QF_FORWARDER(0x8244E3D0, GuestAddr, SpawnEffectB08At, int32_t x, int32_t y, int32_t z,
             int32_t extent, int32_t order, uint8_t facing);
// The jump-out burst at x, y, z (16.16).
QF_FORWARDER(0x8244E440, GuestAddr, SpawnEffectB09At, int32_t x, int32_t y, int32_t z);
QF_FORWARDER(0x8244E970, GuestAddr, SpawnEffectB11At, int32_t x, int32_t y, int32_t z,
             int32_t extent, int32_t order, int32_t variant);
QF_FORWARDER(0x8244ECB0, GuestAddr, SpawnEffectB18At, int32_t x, int32_t y, int32_t z, int32_t ax,
             int32_t ay, int32_t az, int32_t extent, int32_t order, int32_t variant);
// The strike flash, an EffectC52 (816 bytes) from an emit block.
QF_ROUTINE(0x82457780, GuestAddr, CreateEffectC52, GuestAddr block);
// The falling particle (its three acceleration words, extent, draw order, variant and the s16
// at +80) and the spark (three velocity words, extent, the words +64 and +68, draw order,
// facing, variant and the s16 at +78), family-B spawners at x, y, z.
QF_FORWARDER(0x8244E9E0, GuestAddr, SpawnEffectB15At, int32_t x, int32_t y, int32_t z, int32_t ax,
             int32_t ay, int32_t az, int32_t extent, int32_t order, int32_t variant, int16_t value);
QF_FORWARDER(0x8244EA68, GuestAddr, SpawnEffectB16At, int32_t x, int32_t y, int32_t z, int32_t vx,
             int32_t vy, int32_t vz, int32_t extent, int32_t word64, int32_t word68, int16_t order,
             uint8_t facing, int32_t variant, int16_t value);
// The aura, an EffectC34 (656 bytes) from an emit block; its command byte (+223) set to 1 fades
// it out.
QF_ROUTINE(0x82454508, GuestAddr, CreateEffectC34, GuestAddr block);
// The burst, an EffectC38 (460 bytes) that follows the owner, from an emit block.
QF_ROUTINE(0x82454E28, GuestAddr, CreateEffectC38, GuestAddr owner, GuestAddr block);
// An EffectC39 (944 bytes, world/effects_c/owner_sprite_copies.h) for the owner with its
// velocity, a draw order and its count; none for owner 0 or count 0.
QF_ROUTINE(0x82455D90, GuestAddr, CreateEffectC39, GuestAddr owner, int32_t vx, int32_t vy,
           int32_t vz, int16_t order, int16_t count);
// The option selector, an EffectC31 (2,324 bytes, world/effects_c/option_selector.h), over
// `owner` at the offset dx, dy, dz (its +24, +28, +32) for option set `option_set`; 0 for owner
// 0 without allocating.
QF_ROUTINE(0x824543B0, GuestAddr, CreateEffectC31, GuestAddr owner, int32_t dx, int32_t dy,
           int32_t dz, uint32_t option_set);
// The flash that follows `owner` at dx, dy, dz, an EffectC33 (1,136 bytes,
// world/effects_c/free_ring_and_flash.h): its extent grows by `growth` a frame for `frames` + 1
// updates at most, fading over the last 8.
QF_ROUTINE(0x82454478, GuestAddr, CreateEffectC33, GuestAddr owner, int32_t dx, int32_t dy,
           int32_t dz, int32_t growth, int16_t frames);

}  // namespace qf
