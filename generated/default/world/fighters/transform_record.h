// The parameter block from which a new effect or attack object takes its starting transform and
// draw settings. A spawner fills one and hands its address to the object's creator, which copies
// what its class reads while it constructs; nothing keeps the address. Every fighter owns one
// (refilled before each spawn, after a reset that restores only four fields); other spawners build
// one on their stack for a single spawn. Plain data: no pointers, nothing owned, no destructor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/maths/vector_setters.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// 148 bytes. Positions and motion are 16.16. Bytes +85 .. +87, +119 and +125 .. +127 belong to no
// field: construction and reset never write them.
struct TransformRecord {
  be<int32_t> position[3];      // +0: x, y, z
  be<int32_t> velocity[3];      // +12
  be<int32_t> acceleration[3];  // +24
  be<int32_t> offset[3];        // +36: from the owner, or a class parameter
  be<int32_t> extent;           // +48
  be<int32_t> param52;          // +52
  be<uint32_t> param56;         // +56
  be<uint32_t> param60;         // +60
  be<int32_t> param64;          // +64
  be<float> float68;            // +68: the image's 0.0 after construction
  be<uint32_t> param72;         // +72
  be<uint32_t> displayParam;    // +76: for the display member of effect objects
  be<uint32_t> spriteParam;     // +80: the sprite data the new object binds
  uint8_t flag84;               // +84: 1 after construction and reset
  uint8_t unused85[3];
  be<int32_t> param88;       // +88
  be<int32_t> param92;       // +92
  be<uint32_t> param96;      // +96
  be<uint32_t> param100;     // +100: some effect classes take their draw layer from its low half
  be<uint32_t> param104;     // +104
  be<int16_t> halves108[4];  // +108 .. +114: class parameters
  be<int16_t> drawLayer;     // +116
  uint8_t facing;            // +118: bit 0 mirrored
  uint8_t unused119;
  be<uint32_t> spawnSound;  // +120: sound-effect id played on creation, 0 = none
  uint8_t defaultSound;     // +124: with no spawn sound, the class may play its own
  uint8_t unused125[3];
  Vec4 colour;         // +128: r, g, b, a
  be<float> float144;  // +144: the image's 1.0 after construction and reset
};
static_assert(offsetof(TransformRecord, velocity) == 12);
static_assert(offsetof(TransformRecord, acceleration) == 24);
static_assert(offsetof(TransformRecord, offset) == 36);
static_assert(offsetof(TransformRecord, extent) == 48);
static_assert(offsetof(TransformRecord, param52) == 52);
static_assert(offsetof(TransformRecord, param64) == 64);
static_assert(offsetof(TransformRecord, float68) == 68);
static_assert(offsetof(TransformRecord, param72) == 72);
static_assert(offsetof(TransformRecord, displayParam) == 76);
static_assert(offsetof(TransformRecord, spriteParam) == 80);
static_assert(offsetof(TransformRecord, flag84) == 84);
static_assert(offsetof(TransformRecord, param88) == 88);
static_assert(offsetof(TransformRecord, param96) == 96);
static_assert(offsetof(TransformRecord, param104) == 104);
static_assert(offsetof(TransformRecord, halves108) == 108);
static_assert(offsetof(TransformRecord, drawLayer) == 116);
static_assert(offsetof(TransformRecord, facing) == 118);
static_assert(offsetof(TransformRecord, spawnSound) == 120);
static_assert(offsetof(TransformRecord, defaultSound) == 124);
static_assert(offsetof(TransformRecord, colour) == 128);
static_assert(offsetof(TransformRecord, float144) == 144);
static_assert(sizeof(TransformRecord) == 148);

// The record's constructor: the colour member (which does nothing), then SetDefaults. Answers the
// record.
QF_ROUTINE(0x82440270, GuestAddr, InitTransformRecordMember, GuestAddr record);
// Every field to its start value: 0, except +68 (0.0 of the image), +84 and +124 (1), the colour
// and +144 (1.0 of the image).
QF_ROUTINE(0x8243F258, void, TransformRecordSetDefaults, GuestAddr record);
// What SetDefaults leaves in a record whose fields are all 0 already (a fresh, zeroed stack
// record): only the start values that are not 0 are written.
void TransformRecordSetDefaultsOnZero(Guest g, GuestAddr record);
// Before a fighter refills its record: +84 = 1, +120 = 0, +124 = 1, +144 = 1.0; the rest is kept.
QF_ROUTINE(0x8243F348, void, ResetTransformRecord, GuestAddr record);

}  // namespace qf
