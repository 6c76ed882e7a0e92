// Spawn functions of the family-B effect classes that the collision passes call. Each allocates
// one effect, places it at the point (three 16.16 words) with the extent, draw order and facing,
// and answers it, owned by the object registry, or 0 when no memory was had. A forwarder's address
// is answered by its spawner row (family_b_spawn_rows.h).
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

QF_FORWARDER(0x8244E498, GuestAddr, SpawnEffectB28Variant3AtPoint, GuestAddr point, int32_t extent,
             int16_t layer, uint8_t facing);
// The emitter of collision code 18: an EffectB28 of variant 0 placed as the variant-3 form places
// it, then four EffectB02 from a block on the stack (scale, bias, facing, the point, display
// variant and page 0), each with its own random spread; none when the EffectB28 had no memory, and
// a piece without memory is skipped.
QF_ROUTINE(0x8244E518, GuestAddr, SpawnEffectB28Variant0AtPoint, GuestAddr point, int32_t extent,
           int16_t layer, uint8_t facing);
QF_FORWARDER(0x8244E630, GuestAddr, SpawnEffectB28Variant6AtPoint, GuestAddr point, int32_t extent,
             int16_t layer, uint8_t facing);
QF_FORWARDER(0x8244E6B0, GuestAddr, SpawnEffectB10AtPoint, GuestAddr point, int32_t extent,
             int16_t layer, uint8_t facing);
QF_FORWARDER(0x8244E720, GuestAddr, SpawnEffectB11AtPoint, GuestAddr point, int32_t extent,
             int16_t layer, uint8_t facing);
// The two family-B parts of the guard effect at the point: EffectB12 at half the extent, EffectB13
// at half the extent one layer further up.
QF_ROUTINE(0x8244E790, GuestAddr, SpawnEffectB12At, GuestAddr point, int32_t extent, int16_t layer);
QF_ROUTINE(0x8244E810, GuestAddr, SpawnEffectB13At, GuestAddr point, int32_t extent, int16_t layer);
// An EffectB14 at x, y, z with an extent, a draw layer, a variant and a timer (its +78).
QF_ROUTINE(0x8244E8F8, GuestAddr, SpawnEffectB14At, int32_t x, int32_t y, int32_t z, int32_t extent,
           int16_t layer, int32_t variant, int16_t timer);
// An EffectB25 (particles streaming toward a second point) at x, y, z with the second point, an
// extent, a draw layer, a facing and its halfword +80 (the tenth position).
QF_ROUTINE(0x8244EFC0, GuestAddr, SpawnEffectB25At, int32_t x, int32_t y, int32_t z, int32_t x2,
           int32_t y2, int32_t z2, int32_t extent, int16_t layer, uint8_t facing, int16_t half80);
// An EffectB26 at x, y, z with an extent, a draw layer, a variant and a timer (its +78).
QF_FORWARDER(0x8244F1C0, GuestAddr, SpawnEffectB26At, int32_t x, int32_t y, int32_t z,
             int32_t extent, int16_t layer, int32_t variant, int16_t timer);
// A falling EffectB21 at x, y, z with a vertical acceleration, an extent, a draw layer and a
// facing; 0 when no memory was had.
QF_ROUTINE(0x8244EE18, GuestAddr, SpawnEffectB21At, int32_t x, int32_t y, int32_t z, int32_t ay,
           int32_t extent, int16_t layer, uint8_t facing);
// One effect built from an emit block (EffectB04 and EffectB05 1,140 bytes, EffectB06 a spray piece
// whose spread starts from the block's +12 and +16, EffectB07 1,156 bytes); 0 when no memory was
// had.
QF_FORWARDER(0x8244E270, GuestAddr, SpawnEffectB04FromEmitter, GuestAddr block);
QF_FORWARDER(0x8244E2C8, GuestAddr, SpawnEffectB05FromEmitter, GuestAddr block);
QF_FORWARDER(0x8244E320, GuestAddr, SpawnEffectB06FromEmitter, GuestAddr block);
QF_FORWARDER(0x8244E378, GuestAddr, SpawnEffectB07FromEmitter, GuestAddr block);
// An EffectB22 (1,868 bytes) from an emit block; 0 when no memory was had.
QF_FORWARDER(0x8244F050, GuestAddr, SpawnEffectB22FromEmitter, GuestAddr block);
// An EffectB17 at x, y, z with a velocity, an extent, a draw layer, a facing and a variant (the
// ninth and tenth positions); WithMotion also an acceleration (extent to variant the tenth to
// thirteenth). 0 when no memory was had.
QF_ROUTINE(0x8244EB88, GuestAddr, SpawnEffectB17At, int32_t x, int32_t y, int32_t z, int32_t vx,
           int32_t vy, int32_t vz, int32_t extent, int16_t layer, uint8_t facing, int32_t variant);
// An EffectB21 of generation 0 at x, y, z with a velocity, its gravity, an extent, a draw layer
// and a facing (the tenth position).
QF_ROUTINE(0x8244EE98, GuestAddr, SpawnEffectB21WithVelocity, int32_t x, int32_t y, int32_t z,
           int32_t vx, int32_t vy, int32_t vz, int32_t ay, int32_t extent, int16_t layer,
           uint8_t facing);
// An EffectB01 at x, y, z with a velocity, an extent and a draw layer.
QF_ROUTINE(0x8244E048, GuestAddr, SpawnEffectB01WithVelocity, int32_t x, int32_t y, int32_t z,
           int32_t vx, int32_t vy, int32_t vz, int32_t extent, int16_t layer);
QF_ROUTINE(0x8244EC10, GuestAddr, SpawnEffectB17WithMotion, int32_t x, int32_t y, int32_t z,
           int32_t vx, int32_t vy, int32_t vz, int32_t ax, int32_t ay, int32_t az, int32_t extent,
           int16_t layer, uint8_t facing, int32_t variant);

// An EffectB19 at x, y, z with an acceleration, an extent, a draw layer, a facing, a variant and
// its halfword +80.
QF_FORWARDER(0x8244ED30, GuestAddr, SpawnEffectB19At, int32_t x, int32_t y, int32_t z, int32_t ax,
             int32_t ay, int32_t az, int32_t extent, int16_t layer, uint8_t facing, int32_t variant,
             int16_t half80);

// Rows of the spawner family that the attacks call: an EffectB03 and an EffectB20 from an emit
// block; the EffectB14 of SpawnEffectB14At with its flag byte set and the timer also in its
// second counter.
QF_FORWARDER(0x8244E218, GuestAddr, SpawnEffectB03FromEmitter, GuestAddr block);
// The row of the spawner family that stage type 0's battle calls: an EffectB27 at x, y, z with a
// velocity (all 16.16).
QF_FORWARDER(0x8244F350, GuestAddr, SpawnEffectB27WithVelocity, int32_t x, int32_t y, int32_t z,
             int32_t vx, int32_t vy, int32_t vz);
QF_FORWARDER(0x8244EDC0, GuestAddr, SpawnEffectB20FromEmitter, GuestAddr block);
QF_FORWARDER(0x8244EB08, GuestAddr, SpawnEffectB14AtWithFlag, int32_t x, int32_t y, int32_t z,
             int32_t extent, int16_t layer, int32_t variant, int16_t timer);

}  // namespace qf
