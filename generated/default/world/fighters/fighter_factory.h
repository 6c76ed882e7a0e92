// Where fighters are born. A caller clears a SpawnRecord on its stack, writes what it cares about
// (flags, level, controller word, spawn value, team) and calls SpawnFighter with the kind, slot and
// position; SpawnFighter adds the kind's defaults and FighterFactory builds the kind's class,
// points the GameState slot handle at it, sets the common fields, lets the kind react (slot 16)
// and attaches the controller the record names. The factory keeps no pointer: the slot handle and
// the controller link are the only references it makes. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/records/save_blocks.h"  // kFighterKinds
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// 24 bytes on the caller's stack. Positions are 16.16.
struct SpawnRecord {
  static constexpr uint8_t kFlagKeepTeam = 0x02;

  uint8_t slot;             // +0: 0 .. 31
  uint8_t flags;            // +1
  uint8_t kind;             // +2
  uint8_t defaultB;         // +3: low byte of the defaults' +6
  uint8_t defaultD;         // +4: low byte of the defaults' +10
  uint8_t team;             // +5
  uint8_t level;            // +6
  uint8_t unused7;          // +7: neither cleared nor read
  be<uint16_t> controller;  // +8: low byte the controller kind, high byte its parameter
  be<int16_t> spawnValue;   // +10: to the fighter's +48 and +50
  be<uint16_t> defaultC;    // +12: the defaults' +8
  be<uint16_t> defaultE;    // +14: the defaults' +12
  be<int32_t> x;            // +16
  be<int32_t> z;            // +20
};
static_assert(offsetof(SpawnRecord, flags) == 1);
static_assert(offsetof(SpawnRecord, kind) == 2);
static_assert(offsetof(SpawnRecord, defaultB) == 3);
static_assert(offsetof(SpawnRecord, defaultD) == 4);
static_assert(offsetof(SpawnRecord, team) == 5);
static_assert(offsetof(SpawnRecord, level) == 6);
static_assert(offsetof(SpawnRecord, controller) == 8);
static_assert(offsetof(SpawnRecord, spawnValue) == 10);
static_assert(offsetof(SpawnRecord, defaultC) == 12);
static_assert(offsetof(SpawnRecord, defaultE) == 14);
static_assert(offsetof(SpawnRecord, x) == 16);
static_assert(offsetof(SpawnRecord, z) == 20);
static_assert(sizeof(SpawnRecord) == 24);

// Per-kind spawn defaults, image data: one 14-byte entry per fighter kind.
inline constexpr GuestAddr kKindSpawnDefaults = 0x82011E80;
struct KindSpawnDefaults {
  be<uint16_t> team;      // +0
  be<uint16_t> field2;    // +2: not read here
  be<uint16_t> field4;    // +4: not read here
  be<uint16_t> defaultB;  // +6
  be<uint16_t> defaultC;  // +8
  be<uint16_t> defaultD;  // +10
  be<uint16_t> defaultE;  // +12
};
static_assert(offsetof(KindSpawnDefaults, defaultB) == 6);
static_assert(offsetof(KindSpawnDefaults, defaultE) == 12);
static_assert(sizeof(KindSpawnDefaults) == 14);

inline constexpr uint32_t kFallbackFighterKind = 2;  // the class of every kind above 56
inline constexpr uint32_t kCompanionKind = 6;
inline constexpr uint32_t kCompanionSlot = 6;
inline constexpr uint16_t kCompanionController = 5;
inline constexpr int16_t kCompanionParameter = 17;

// One fighter kind: the object's size and its class's constructor (a guest address, called
// through the indirect-call path, so that a kind's module only registers it).
struct FighterKindEntry {
  uint32_t bytes;
  GuestAddr constructor;
};

// Kinds 0 .. 56, in order.
inline constexpr std::array<FighterKindEntry, kFighterKinds> kFighterKindClasses = {{
    {2436, 0x825387A0},  // 0: FighterKind00
    {3524, 0x82533EE0},  // 1: FighterKind01
    {2632, 0x82513E90},  // 2: FighterKind02
    {3320, 0x8251F4D8},  // 3: FighterKind03
    {3516, 0x82527360},  // 4: FighterKind04
    {2924, 0x8252DD40},  // 5: FighterKind05
    {1960, 0x825231F8},  // 6: FighterKind06
    {2632, 0x82513E90},  // 7: FighterKind02
    {2656, 0x82563AB0},  // 8: FighterKind08
    {2564, 0x82568DB0},  // 9: FighterKind09
    {2428, 0x8253A6E8},  // 10: FighterKind10
    {1892, 0x8256CF30},  // 11: FighterKind11
    {1884, 0x8256D310},  // 12: FighterKind12
    {3524, 0x8253DEC8},  // 13: FighterKind13
    {1892, 0x82542A40},  // 14: FighterKind14
    {2020, 0x82529D08},  // 15: FighterKind15
    {2632, 0x82513E90},  // 16: FighterKind02
    {2632, 0x82513E90},  // 17: FighterKind02
    {2632, 0x82513E90},  // 18: FighterKind02
    {2020, 0x8253ED48},  // 19: FighterKind19
    {2020, 0x8253F720},  // 20: FighterKind20
    {2020, 0x8253FFD8},  // 21: FighterKind21
    {1884, 0x8256C088},  // 22: FighterKind22
    {2088, 0x82549E68},  // 23: FighterKind23
    {2436, 0x8253E088},  // 24: FighterKind24
    {2292, 0x82545C60},  // 25: FighterKind25
    {2040, 0x8254C308},  // 26: FighterKind26
    {2972, 0x825519B8},  // 27: FighterKind27
    {3940, 0x82554088},  // 28: FighterKind28
    {2700, 0x825558A8},  // 29: FighterKind29
    {2368, 0x8251C598},  // 30: FighterKind30
    {2368, 0x8254E778},  // 31: FighterKind31
    {1884, 0x8256CDE0},  // 32: FighterKind32
    {2172, 0x825477E8},  // 33: FighterKind33
    {1960, 0x8256CDA0},  // 34: FighterKind34
    {1884, 0x825409A8},  // 35: FighterKind35
    {1896, 0x825400A8},  // 36: FighterKind36
    {1884, 0x8256B118},  // 37: FighterKind37
    {1884, 0x8256B9C0},  // 38: FighterKind38
    {1884, 0x82541178},  // 39: FighterKind39
    {1884, 0x82542378},  // 40: FighterKind40
    {1884, 0x825423F8},  // 41: FighterKind41
    {1884, 0x825425E8},  // 42: FighterKind42
    {1884, 0x82542650},  // 43: FighterKind43
    {2020, 0x8253CC58},  // 44: FighterKind44
    {2292, 0x8254F480},  // 45: FighterKind45
    {2292, 0x82543CF0},  // 46: FighterKind46
    {2524, 0x82518D60},  // 47: FighterKind47
    {2504, 0x8255F5D8},  // 48: FighterKind48
    {2428, 0x8252B890},  // 49: FighterKind49
    {1884, 0x8256D380},  // 50: FighterKind50
    {2444, 0x82559CE0},  // 51: FighterKind51
    {2844, 0x8255CDD8},  // 52: FighterKind52
    {2524, 0x82557390},  // 53: FighterKind53
    {2632, 0x8253E020},  // 54: FighterKind54
    {1884, 0x8256D420},  // 55: FighterKind55
    {2564, 0x82568DB0},  // 56: FighterKind09
}};
static_assert([] {
  for (const FighterKindEntry& e : kFighterKindClasses) {
    if (e.bytes < 1884 || e.bytes > 3940) return false;
  }
  // Kinds 2, 7, 16, 17, 18 share a class, and 9 and 56 another.
  for (uint32_t k : {7u, 16u, 17u, 18u}) {
    if (kFighterKindClasses[k].constructor != kFighterKindClasses[2].constructor) return false;
  }
  return kFighterKindClasses[56].constructor == kFighterKindClasses[9].constructor;
}());

// Allocates `bytes` and runs `constructor` on the block through the indirect-call path, so that a
// kind's module only registers its constructor. A constructor that answers 0 (the kind's module
// not built yet) gets its block back, and the first time for each kind of `family` ("fighter",
// "controller") that is logged. Answers the object, or 0 with nothing written.
GuestAddr ConstructKindObject(Guest g, const char* family, uint32_t kind, uint32_t bytes,
                              GuestAddr constructor);

// Clears +0 .. +6, the four halfwords and the two positions; +7 keeps what it held.
QF_ROUTINE(0x82440230, void, ClearSpawnRecord, GuestAddr record);
// Slot, kind, position and the kind's defaults into the record (the team unless the record's flags
// keep the caller's), then FighterFactory. Answers the fighter or 0.
QF_ROUTINE(0x8247AE40, GuestAddr, SpawnFighter, GuestAddr record, uint32_t kind, uint32_t slot,
           int32_t x, int32_t z);
// Builds the record's kind and fills the fighter from the record. Answers the fighter, or 0 with
// nothing written (no memory, the kind's class not built, a slot outside the table).
QF_ROUTINE(0x8247A6B0, GuestAddr, FighterFactory, GuestAddr record);
// The kind-6 companion of `owner` (which may be 0) at x, z, with controller kind 5; the controller
// keeps the owner in its fourth handle and, with an owner, takes 17 as its parameter.
QF_ROUTINE(0x8247AEB0, GuestAddr, SpawnCompanionFighter, GuestAddr owner, int32_t x, int32_t z);

}  // namespace qf
