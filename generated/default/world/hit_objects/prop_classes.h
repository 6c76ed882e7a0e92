// The breakable props of the stage, placement kinds 4 to 20: seventeen classes on HitObject that
// differ only in constants, so each is a row of one table run by one constructor shape and one
// update shape. While its hit points are not negative a prop offers its collision box every
// update (list 3, and list 4 for the solid ones); the update after a hit drives them negative
// breaks it up: a sound, perhaps a penalty on whoever hit it last, its debris groups, perhaps a
// remaining object, and the finished byte. The anchored classes (09, 10, 12, 13) go back to their
// anchor every update and are drawn there. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "world/hit_objects/hit_object.h"
#include "world/objects/class_families.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr size_t kMaxDebrisGroups = 7;

// Whether the attacker's penalty comes before or after the break-up's sound (or not at all).
enum class PenaltyOrder : uint8_t { kNone, kBeforeSound, kAfterSound };

// The object a prop leaves behind: a prop of class `kind` (1: a plain HitObject; 0: none) on the
// prop's frame data at the prop's frame index plus `frame`, at the prop's place moved `dx` raw
// 16.16 units along x, with its scale and facing.
struct Remains {
  uint8_t kind;
  int16_t frame;
  int32_t dx;
};

// What a breakable object does in its update: the box it offers while intact, and its break-up.
struct BreakUp {
  int16_t boxOffset[3];  // pixels, scaled by the object's scales when the box is built
  int16_t boxSize[3];
  bool solid;       // the box goes to list 4 as well
  int16_t penalty;  // taken from the attacker's counter +214
  PenaltyOrder penaltyOrder;
  int16_t sound;  // -1: silent
  uint8_t groupCount;
  DebrisGroup groups[kMaxDebrisGroups];
  Remains remains;
};

struct PropRow {
  uint8_t kind;  // the placement kind
  GuestAddr constructor;
  GuestAddr vtable;
  int16_t hitPoints;
  uint16_t attributes;                     // the damage-type response word +216
  int32_t margin = rex::ppc::Fixed16(16);  // see-through depth margin, 16.16
  bool optionClearsContact = true;         // GameState +1177 bit 1 at construction clears +290
  GuestAddr update;
  bool anchored = false;  // update at the anchor, drawn by DrawHitObjectAtAnchor
  BreakUp breakup;
};

// Rows: {kind, constructor, class table, hit points, +216, margin, option, update, anchored,
// {box offset, box size, solid, penalty, its order, sound, groups, {groups: count, frame base,
// frame, spread, at, axes {range, constant, step} x, y, z, facing range}, remains}}.
namespace prop_rows {
using enum DebrisFrameBase;
using enum DebrisSpread;
// clang-format off
inline constexpr auto kPropRows = std::to_array<PropRow>({
    {.kind = 4,  .constructor = 0x82443BD0, .vtable = 0x8200E168, .hitPoints = 16,  .attributes = 132,  .optionClearsContact = false, .update = 0x82444FA8,
     .breakup = {{0, -32, 0}, {16, 32, 16}, true, 0, PenaltyOrder::kNone, 67, 3,
                 {{1,  kSource, 1,  kNone,       true,  {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},         0},
                  {1,  kSource, 2,  kNone,       false, {{0, 0, 0}, {0, 24, 0}, {0, 0, 0}},        0},
                  {6,  kSource, 3,  kNone,       false, {{32, -16, 0}, {32, 48, 0}, {32, -16, 0}}, 4}},
                 {}}},
    {.kind = 5,  .constructor = 0x82443AA0, .vtable = 0x8200E0E8, .hitPoints = 1,   .attributes = 132,  .update = 0x824449F8,
     .breakup = {{0, -16, 0}, {16, 16, 16}, false, 4, PenaltyOrder::kAfterSound, 1185, 2,
                 {{1,  kSource, 1,  kNone,       false, {{0, 0, 0}, {0, 48, 0}, {0, 0, 0}},        0},
                  {8,  kSource, 2,  kNone,       false, {{32, -16, 0}, {32, 0, 0}, {32, -16, 0}},  0}},
                 {}}},
    {.kind = 6,  .constructor = 0x82443C48, .vtable = 0x8200E1A8, .hitPoints = 8,   .attributes = 132,  .update = 0x824452E0,
     .breakup = {{0, -16, 0}, {16, 16, 16}, false, 0, PenaltyOrder::kNone, 67, 2,
                 {{1,  kSource, 1,  kNone,       false, {{0, 0, 0}, {0, 48, 0}, {0, 0, 0}},        0},
                  {6,  kSource, 2,  kNone,       false, {{16, -8, 0}, {16, 0, 0}, {16, -8, 0}},    4}},
                 {}}},
    {.kind = 7,  .constructor = 0x82443CE0, .vtable = 0x8200E1E8, .hitPoints = 1,   .attributes = 152,  .update = 0x82445560,
     .breakup = {{0, -16, 0}, {16, 16, 16}, false, 0, PenaltyOrder::kNone, -1, 1,
                 {{1,  kSource, 1,  kNone,       true,  {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},         0}},
                 {}}},
    {.kind = 8,  .constructor = 0x82443D78, .vtable = 0x8200E228, .hitPoints = 16,  .attributes = 26,   .margin = rex::ppc::Fixed16(8), .update = 0x824456A0,
     .breakup = {{0, -24, 0}, {40, 24, 8}, false, 0, PenaltyOrder::kNone, 67, 2,
                 {{6,  kFixed,  10, kNone,       false, {{128, -64, 0}, {64, 0, 0}, {16, -8, 0}},  3},
                  {4,  kSource, 1,  kNone,       false, {{0, -32, 21}, {0, 0, 0}, {0, 0, 0}},      3}},
                 {}}},
    {.kind = 9,  .constructor = 0x82443E10, .vtable = 0x8200E268, .hitPoints = 32,  .attributes = 6,    .optionClearsContact = false, .update = 0x82445940,
     .anchored = true,
     .breakup = {{0, -24, 0}, {56, 24, 16}, true, 0, PenaltyOrder::kNone, 67, 3,
                 {{1,  kSource, 1,  kNone,       false, {{0, 32, 0}, {0, 0, 0}, {0, 0, 0}},        0},
                  {1,  kSource, 2,  kNone,       false, {{0, -32, 0}, {0, 0, 0}, {0, 0, 0}},       0},
                  {6,  kSource, 4,  kLowTwoBits, false, {{112, -56, 0}, {48, 0, 0}, {32, -16, 0}}, 3}},
                 {}}},
    {.kind = 10, .constructor = 0x82443E88, .vtable = 0x8200E2A8, .hitPoints = 32,  .attributes = 6,    .optionClearsContact = false, .update = 0x82445CE0,
     .anchored = true,
     .breakup = {{0, -24, 0}, {24, 24, 16}, true, 0, PenaltyOrder::kNone, 67, 1,
                 {{8,  kSource, 1,  kLowTwoBits, false, {{48, -24, 0}, {48, 0, 0}, {32, -16, 0}},  3}},
                 {}}},
    {.kind = 11, .constructor = 0x82443F00, .vtable = 0x8200E2E8, .hitPoints = 16,  .attributes = 132,  .update = 0x82445EF0,
     .breakup = {{0, -16, 0}, {16, 16, 16}, false, 4, PenaltyOrder::kBeforeSound, 67, 2,
                 {{4,  kSource, 1,  kNone,       false, {{32, -16, 0}, {32, 0, 0}, {32, -16, 0}},  0},
                  {4,  kSource, 2,  kNone,       false, {{32, -16, 0}, {32, 32, 0}, {32, -16, 0}}, 3}},
                 {}}},
    {.kind = 12, .constructor = 0x82443F98, .vtable = 0x8200E328, .hitPoints = 128, .attributes = 1690, .optionClearsContact = false, .update = 0x824461F8,
     .anchored = true,
     .breakup = {{8, -48, 0}, {16, 48, 16}, true, 64, PenaltyOrder::kBeforeSound, 67, 1,
                 {{6,  kSource, 4,  kNone,       false, {{32, -8, 0}, {32, 64, 0}, {32, -16, 0}},  3}},
                 {13, 3, 16}}},
    {.kind = 13, .constructor = 0x82444010, .vtable = 0x8200E368, .hitPoints = 128, .attributes = 1690, .optionClearsContact = false, .update = 0x824464B8,
     .anchored = true,
     .breakup = {{8, -32, 0}, {16, 32, 16}, true, 64, PenaltyOrder::kBeforeSound, 67, 1,
                 {{16, kSource, 1,  kNone,       false, {{32, -8, 0}, {64, 0, 0}, {32, -16, 0}},   3}},
                 {}}},
    {.kind = 14, .constructor = 0x82444088, .vtable = 0x8200E3A8, .hitPoints = 16,  .attributes = 149,  .margin = rex::ppc::Fixed16(32), .update = 0x824466E8,
     .breakup = {{0, -16, 0}, {32, 16, 32}, false, 1, PenaltyOrder::kBeforeSound, 68, 2,
                 {{1,  kSource, 1,  kNone,       true,  {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},         3},
                  {6,  kSource, 2,  kHalf,       false, {{64, -32, 0}, {32, 0, 0}, {64, -32, 0}},  3}},
                 {}}},
    {.kind = 15, .constructor = 0x82444120, .vtable = 0x8200E3E8, .hitPoints = 32,  .attributes = 2473, .update = 0x82446990,
     .breakup = {{0, -8, 0}, {24, 8, 16}, false, 8, PenaltyOrder::kBeforeSound, 1184, 3,
                 {{1,  kSource, 13, kNone,       false, {{0, -8, 0}, {0, 0, 0}, {0, 0, 0}},        3},
                  {1,  kSource, 13, kNone,       false, {{0, 8, 0}, {0, 0, 0}, {0, 0, 0}},         3},
                  {1,  kSource, 14, kNone,       false, {{0, 8, 0}, {0, 0, 0}, {0, 0, 0}},         3}},
                 {}}},
    {.kind = 16, .constructor = 0x824441B8, .vtable = 0x8200E428, .hitPoints = 32,  .attributes = 2473, .update = 0x82446CC0,
     .breakup = {{0, -16, 0}, {16, 16, 16}, false, 8, PenaltyOrder::kBeforeSound, 1184, 4,
                 {{1,  kSource, 9,  kNone,       false, {{0, 8, 0}, {0, 0, 0}, {0, 0, 0}},         3},
                  {1,  kSource, 10, kNone,       false, {{0, -8, 0}, {0, 0, 0}, {0, 0, 0}},        3},
                  {1,  kSource, 11, kNone,       false, {{0, -16, 0}, {0, 8, 0}, {0, 0, 0}},       3},
                  {1,  kSource, 11, kNone,       false, {{0, 16, 0}, {0, 8, 0}, {0, 0, 0}},        3}},
                 {}}},
    {.kind = 17, .constructor = 0x82444250, .vtable = 0x8200E468, .hitPoints = 32,  .attributes = 2473, .update = 0x824470D8,
     .breakup = {{0, -8, 0}, {32, 8, 16}, false, 8, PenaltyOrder::kBeforeSound, 1184, 7,
                 {{1,  kSource, 8,  kNone,       false, {{0, 8, 0}, {0, 0, 0}, {0, 0, 0}},         3},
                  {1,  kSource, 9,  kNone,       true,  {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},         3},
                  {1,  kSource, 10, kNone,       true,  {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},         3},
                  {1,  kSource, 10, kNone,       false, {{0, 16, 0}, {0, 0, 0}, {0, 0, 0}},        3},
                  {1,  kSource, 11, kNone,       false, {{0, -16, 0}, {0, 0, 0}, {0, 0, 0}},       3},
                  {1,  kSource, 11, kNone,       false, {{0, -8, 0}, {0, 0, 0}, {0, 0, 0}},        3},
                  {1,  kSource, 12, kNone,       false, {{0, -8, 0}, {0, 0, 0}, {0, 0, 0}},        3}},
                 {}}},
    {.kind = 18, .constructor = 0x824442E8, .vtable = 0x8200E4A8, .hitPoints = 32,  .attributes = 2473, .update = 0x824476F8,
     .breakup = {{0, -8, 0}, {24, 8, 16}, false, 8, PenaltyOrder::kBeforeSound, 1184, 4,
                 {{1,  kSource, 7,  kNone,       false, {{0, 16, 0}, {0, 0, 0}, {0, 0, 0}},        3},
                  {1,  kSource, 8,  kNone,       true,  {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},         3},
                  {1,  kSource, 9,  kNone,       false, {{0, -16, 0}, {0, 0, 0}, {0, 0, 0}},       3},
                  {1,  kSource, 9,  kNone,       false, {{0, 16, 0}, {0, 0, 0}, {0, 0, 0}},        3}},
                 {}}},
    {.kind = 19, .constructor = 0x82443B38, .vtable = 0x8200E128, .hitPoints = 1,   .attributes = 132,  .update = 0x82444CA0,
     .breakup = {{0, -16, 0}, {16, 16, 16}, false, 4, PenaltyOrder::kAfterSound, 1185, 2,
                 {{4,  kSource, 1,  kNone,       false, {{32, -16, 0}, {32, 0, 0}, {32, -16, 0}},  0},
                  {4,  kSource, 2,  kNone,       false, {{32, -16, 0}, {32, 0, 0}, {32, -16, 0}},  0}},
                 {}}},
    {.kind = 20, .constructor = 0x82444380, .vtable = 0x8200E4E8, .hitPoints = 4,   .attributes = 132,  .update = 0x82447AD8,
     .breakup = {{0, -16, 0}, {40, 16, 16}, false, 0, PenaltyOrder::kNone, 67, 2,
                 {{4,  kSource, 1,  kNone,       false, {{80, -40, 0}, {32, 0, 0}, {32, -16, 0}},  3},
                  {4,  kSource, 2,  kNone,       false, {{80, -40, 0}, {32, 0, 0}, {32, -16, 0}},  3}},
                 {1, 3, 0}}},
});
// clang-format on
}  // namespace prop_rows
using prop_rows::kPropRows;
static_assert(kPropRows.size() == 17);

// The class tables lie 0x40 apart in the order of the constructors' addresses, HitObject's first;
// the debris table follows the last.
constexpr GuestAddr PropTableByConstructorOrder(size_t i) {
  size_t rank = 0;
  for (const PropRow& r : kPropRows) rank += r.constructor < kPropRows[i].constructor ? 1 : 0;
  return HitObject::kVTable + 0x40 * GuestAddr(rank + 1);
}
constexpr bool PropTablesInConstructorOrder() {
  for (size_t i = 0; i < kPropRows.size(); ++i) {
    if (kPropRows[i].constructor <= HitObject::ConstructAddress) return false;
    if (kPropRows[i].vtable != PropTableByConstructorOrder(i)) return false;
  }
  return true;
}
static_assert(PropTablesInConstructorOrder());
static_assert(HitObjectDebris::kVTable == HitObject::kVTable + 0x40 * (kPropRows.size() + 1));
// The seventeen classes' tables (HitObject04 .. HitObject20), one per row.
inline constexpr char kPropClassPrefix[] = "HitObject";
using PropClasses = ImageClassFamily<kPropRows, &PropRow::vtable, &PropRow::kind, kPropClassPrefix>;
static_assert(PropClasses::kCount == kPropRows.size());

// Row of placement kind `kind` (4 .. 20).
constexpr size_t PropRowIndex(uint8_t kind) {
  for (size_t i = 0; i < kPropRows.size(); ++i) {
    if (kPropRows[i].kind == kind) return i;
  }
  return kPropRows.size();
}

// The parts both breakable families share: stat bytes 0, 5, 0, 5, 0, 5, hit points and their
// maximum, the damage-type response word, and the option that keeps props built while it is set
// out of the body-contact pass.
void SetBreakableDefaults(Guest g, GuestAddr object, int16_t hit_points, uint16_t attributes,
                          bool option_clears_contact);
// The update after the shake step, for an object not finished: the box while intact, else the
// break-up from `source`, and the finished byte.
void UpdateBreakable(Guest g, GuestAddr object, const BreakUp& b, const DebrisSource& source,
                     DebrisLaunch launch);

// The shapes: row I of `Rows` constructs (r3 = 640-byte memory; answers it) or updates.
GuestAddr ConstructProp(Guest g, GuestAddr memory, const PropRow& row);
void UpdateProp(Guest g, GuestAddr object, const PropRow& row);

template <const auto& Rows, size_t I>
struct PropConstructor {
  static constexpr GuestAddr kAddress = Rows[I].constructor;
  static GuestAddr Run(Guest g, GuestAddr memory) { return ConstructProp(g, memory, Rows[I]); }
};
template <const auto& Rows, size_t I>
struct PropUpdate {
  static constexpr GuestAddr kAddress = Rows[I].update;
  static void Run(Guest g, GuestAddr object) { UpdateProp(g, object, Rows[I]); }
};

// `HitObjectEmitterNN::HitObjectEmitterNN` and `HitObjectEmitterNN::Update` by placement kind.
template <uint8_t Kind>
struct HitObjectEmitter {
  static constexpr size_t kRow = PropRowIndex(Kind);
  static_assert(kRow < kPropRows.size());
  static constexpr auto& Construct = PropConstructor<kPropRows, kRow>::Run;
  static constexpr auto& Update = PropUpdate<kPropRows, kRow>::Run;
};

// The draw of the anchored classes: the object at its anchor, then HitObject::Draw.
QF_ROUTINE(0x824464A0, void, DrawHitObjectAtAnchor, GuestAddr object);

}  // namespace qf
