// The objects a game-play scene places from its placement table at its start: hit objects, the
// seventeen prop classes and the two strip classes, one per 24-byte record, by the record's kind.
// The objects register themselves with the object registry, which owns them; the scene keeps no
// pointer to them. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "world/hit_objects/hit_object.h"
#include "world/hit_objects/prop_classes.h"
#include "world/hit_objects/strip_object.h"

namespace qf {

using rex::be;
using rex::GuestAddr;

struct PlacementTable {
  be<uint32_t> records;  // the first PlacementRecord
  be<int32_t> count;     // read again before each record; negative places nothing
};
static_assert(sizeof(PlacementTable) == 8);

struct PlacementRecord {
  static constexpr uint16_t kDepthMiddle = 32765;  // halfway between the two layer depths
  static constexpr uint16_t kDepthLayer0 = 32766;
  static constexpr uint16_t kDepthLayer1 = 32767;

  be<uint16_t> x;  // whole units
  be<uint16_t> y;
  be<uint16_t> z;     // whole units or one of the depth codes
  be<uint16_t> kind;  // 1..23; any other kind places nothing
  be<int16_t> frame;
  be<int16_t> depthFactor;  // 8.8; 0: from the depth
  uint8_t unused12[2];
  uint8_t facing;
  uint8_t unused15;
  be<int16_t> auxValue;  // kinds 21 and 22
  uint8_t unused18[2];
  be<uint32_t> auxWord;  // kinds 21 and 22
};
static_assert(offsetof(PlacementRecord, kind) == 6);
static_assert(offsetof(PlacementRecord, facing) == 14);
static_assert(offsetof(PlacementRecord, auxValue) == 16);
static_assert(offsetof(PlacementRecord, auxWord) == 20);
static_assert(sizeof(PlacementRecord) == 24);

// How a kind's object is placed, and what is set on it after placing.
enum class Placing : uint8_t { kNothing, kHitObject, kStripObject };
enum class PlacedExtra : uint8_t {
  kNone,
  kDrawLayer1,   // the hit object's graphic in draw layer 1, whatever placing chose
  kStripTuning,  // the strip's float +524 and its depth offset +578
};

struct PlacementKindRow {
  uint16_t kind;
  GuestAddr constructor;  // 0: the kind places nothing
  uint32_t size;
  Placing placing;
  PlacedExtra extra = PlacedExtra::kNone;
  GuestAddr tuningFloat = 0;  // kStripTuning: the image float stored at +524
  int16_t depthOffset = 0;    // kStripTuning: stored at +578
};

constexpr GuestAddr PropConstructorOf(uint8_t kind) {
  return kPropRows[PropRowIndex(kind)].constructor;
}
constexpr PlacementKindRow PropKind(uint8_t kind) {
  return {
      kind, PropConstructorOf(kind), HitObject::kSize, Placing::kHitObject, PlacedExtra::kNone, 0,
      0};
}

// Rows: {kind, constructor, size, placing, extra, tuning float, depth offset}, no extra by
// default. The depth offsets 0 and 46 of kinds 21 and 22 are the scene's; the strip classes' own
// tables have them the other way round.
// clang-format off
inline constexpr auto kPlacementKinds = std::to_array<PlacementKindRow>({
    {.kind = 1, .constructor = HitObject::ConstructAddress, .size = HitObject::kSize, .placing = Placing::kHitObject},
    {.kind = 2, .constructor = 0, .size = 0, .placing = Placing::kNothing},
    {.kind = 3, .constructor = 0, .size = 0, .placing = Placing::kNothing},
    PropKind(4), PropKind(5), PropKind(6), PropKind(7), PropKind(8), PropKind(9), PropKind(10),
    PropKind(11), PropKind(12), PropKind(13), PropKind(14), PropKind(15), PropKind(16),
    PropKind(17), PropKind(18), PropKind(19), PropKind(20),
    {.kind = 21, .constructor = StripObject::ConstructAddress,        .size = StripObject::kSize, .placing = Placing::kStripObject,
     .extra = PlacedExtra::kStripTuning, .tuningFloat = kStripTuningKind21, .depthOffset = 0},
    {.kind = 22, .constructor = HitObjectEmitter22::ConstructAddress, .size = StripObject::kSize, .placing = Placing::kStripObject,
     .extra = PlacedExtra::kStripTuning, .tuningFloat = kStripTuningKind22, .depthOffset = 46},
    {.kind = 23, .constructor = HitObject::ConstructAddress, .size = HitObject::kSize, .placing = Placing::kHitObject, .extra = PlacedExtra::kDrawLayer1},
});
// clang-format on
static_assert(kPlacementKinds.size() == 23);
static_assert([] {
  for (size_t i = 0; i < kPlacementKinds.size(); ++i) {
    if (kPlacementKinds[i].kind != i + 1) return false;
  }
  return true;
}());

// A table walk stops after this many records in one call (the count is image data).
inline constexpr int32_t kMaxPlacementRecords = 10000;

}  // namespace qf
