// The collision boxes that world objects publish anew every world step: four record kinds, the
// five global lists that hold them (refilled each step, paired by the collision passes, emptied
// with their storage kept), and the builders that turn an object's position, facing and scales
// plus an offset and an extent triple into a record. Coordinates are whole world units in 16 bits:
// every builder computes in 32 bits and keeps the low half (values wrap, they are not clamped).
// Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/containers/guest_containers.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The kind of box list 4 and the first part of every other kind. 24 bytes.
struct BoxRecord {
  static constexpr GuestAddr kVTable = 0x8200DEBC;  // list 4
  be<uint32_t> vtable;  // the kind's table word; nothing calls through it
  be<uint32_t> owner;   // the registering object, valid until the lists are emptied
  uint8_t unused8[2];
  be<int16_t> x;  // centre
  be<int16_t> y;
  be<int16_t> z;
  be<int16_t> extentX;  // half-extents
  be<int16_t> extentY;
  be<int16_t> extentZ;
  uint8_t unused22[2];
};
static_assert(offsetof(BoxRecord, owner) == 4);
static_assert(offsetof(BoxRecord, x) == 10);
static_assert(offsetof(BoxRecord, extentX) == 16);
static_assert(sizeof(BoxRecord) == 24);

// Lists 1 and 2: the box, the hit attributes, and four flags each starting a timer of the owner's
// linked object on contact. 40 bytes.
struct HitBoxRecord {
  static constexpr GuestAddr kVTable = 0x8200E024;  // lists 1 and 2
  BoxRecord box;
  be<int16_t> power;
  be<int16_t> power2;
  uint8_t hitReaction;  // 0: the frame box makes no hit
  uint8_t effectCode;
  uint8_t pause;
  uint8_t strength;
  uint8_t heavyHit;
  uint8_t hitClass;
  uint8_t hitMode;
  uint8_t unused35;
  uint8_t timerFlags[4];
};
static_assert(offsetof(HitBoxRecord, power) == 24);
static_assert(offsetof(HitBoxRecord, hitReaction) == 28);
static_assert(offsetof(HitBoxRecord, hitMode) == 34);
static_assert(offsetof(HitBoxRecord, timerFlags) == 36);
static_assert(sizeof(HitBoxRecord) == 40);

// The 12-byte hit attributes a hit box is built from (the frame data's hit record). The two bytes
// at +8 and +9 lie in the other order than in HitBoxRecord.
struct HitAttributes {
  be<int16_t> power;   // +0
  be<int16_t> power2;  // +2
  // +4: non-zero lets a frame slot register its list-1 boxes; the frame paths copy the whole block
  // into the hit box, where it lands on the box's hitReaction.
  uint8_t listOneEnable;
  uint8_t hitReaction;  // +5
  uint8_t effectCode;   // +6
  uint8_t pause;        // +7
  uint8_t heavyHit;     // +8
  uint8_t strength;     // +9
  uint8_t hitClass;     // +10
  uint8_t hitMode;      // +11
};
static_assert(offsetof(HitAttributes, listOneEnable) == 4);
static_assert(offsetof(HitAttributes, hitReaction) == 5);
static_assert(offsetof(HitAttributes, heavyHit) == 8);
static_assert(offsetof(HitAttributes, hitMode) == 11);
static_assert(sizeof(HitAttributes) == 12);

// List 3: a vulnerable box. 28 bytes.
struct HurtBoxRecord {
  static constexpr GuestAddr kVTable = 0x8200DEB0;  // list 3
  BoxRecord box;
  uint8_t hurtKind;  // 0 .. 127
  uint8_t unused25[3];
};
static_assert(offsetof(HurtBoxRecord, hurtKind) == 24);
static_assert(sizeof(HurtBoxRecord) == 28);

// List 5: a fighter's grab box. 32 bytes.
struct GrabBoxRecord {
  static constexpr GuestAddr kVTable = 0x8200DEC4;  // list 5
  BoxRecord box;
  uint8_t grabberReaction;
  uint8_t grabbedReaction;
  be<int16_t> holdOffset[3];  // scaled like the extents, never mirrored
};
static_assert(offsetof(GrabBoxRecord, grabberReaction) == 24);
static_assert(offsetof(GrabBoxRecord, holdOffset) == 26);
static_assert(sizeof(GrabBoxRecord) == 32);

// Three s16 values, x at +0, y at +2, z at +4.
struct ShortTriple {
  be<int16_t> v[3];
};
static_assert(sizeof(ShortTriple) == 6);

// One box of an animation frame's box table (entries follow each other without gaps). 10 bytes.
struct FrameBox {
  uint8_t kindByte;  // its low seven bits become the hurt kind
  uint8_t size[3];   // unsigned half-extents before scaling: x, y, z
  be<int16_t> offset[3];
};
static_assert(offsetof(FrameBox, offset) == 4);
static_assert(sizeof(FrameBox) == 10);

// The five lists, each a guest vector {first, end of records, end of storage}.
inline constexpr std::array<GuestAddr, 5> kBoxLists = {0x829CC950, 0x829CC960, 0x829CC970,
                                                       0x829CC980, 0x829CC990};
inline constexpr std::array<uint32_t, 5> kBoxListRecordBytes = {
    sizeof(HitBoxRecord), sizeof(HitBoxRecord), sizeof(HurtBoxRecord), sizeof(BoxRecord),
    sizeof(GrabBoxRecord)};

// What every box an owner builds at one base point shares: the owner, its three scale words
// (x +56, y +60, z +52; 8.8), the base point and the mirror bits, the last two as every box uses
// them: a mirrored axis's offset is negated as (v ^ -1) + 1, so the x and y bases hold the point
// less the axis's mask (0 or -1). A centre is kept to 16 bits, so the three are kept so too.
// Read once for all the boxes of one placement.
struct BoxPlacement {
  GuestAddr owner;
  int32_t scaleX, scaleY, scaleZ;
  int16_t flipX, flipY;  // 0, or -1 where the axis is mirrored
  int16_t baseX, baseY, z;
};
// The owner and scales of `p` at another base point and mirror, for an owner that places several
// groups of boxes with the scales read once.
inline BoxPlacement BoxPlacementAt(const BoxPlacement& p, int32_t x, int32_t y, int32_t z,
                                   uint8_t mirror) {
  const int16_t flip_x = int16_t(-(mirror & 1)), flip_y = int16_t(-((mirror >> 1) & 1));
  return {p.owner,
          p.scaleX,
          p.scaleY,
          p.scaleZ,
          flip_x,
          flip_y,
          int16_t(int16_t(x) - flip_x),
          int16_t(int16_t(y) - flip_y),
          int16_t(z)};
}
inline BoxPlacement BoxPlacementOf(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t z,
                                   uint8_t mirror) {
  const BodyRecord& b = g.ref<GameObject>(owner).body;
  return BoxPlacementAt({owner, b.scaleX, b.scaleY, b.scale, 0, 0, 0, 0, 0}, x, y, z, mirror);
}

// (value x scale) >> 8 in 32 bits, kept to 16.
constexpr int16_t ScaledBoxValue(int32_t value, int32_t scale) {
  return int16_t(int32_t(uint32_t(value) * uint32_t(scale)) >> 8);
}

// Extents and centre of a box (not its owner) from its offset and extent triples, any sign.
// Inline: a fighter's frame places every box of its lists through it.
[[gnu::always_inline]] inline void PlaceBoxGeometry(BoxRecord& r, const BoxPlacement& p, int32_t ox,
                                                    int32_t oy, int32_t oz, int32_t ex, int32_t ey,
                                                    int32_t ez) {
  r.extentX = ScaledBoxValue(ex, p.scaleX);
  r.extentY = ScaledBoxValue(ey, p.scaleY);
  r.extentZ = ScaledBoxValue(ez, p.scaleZ);
  // A mirrored offset is negated without a branch or a move per box.
  r.x = int16_t(p.baseX + (ScaledBoxValue(ox, p.scaleX) ^ p.flipX));
  r.y = int16_t(p.baseY + (ScaledBoxValue(oy, p.scaleY) ^ p.flipY));
  r.z = int16_t(p.z + ScaledBoxValue(oz, p.scaleZ));
}
// The same from one frame box: its unsigned sizes as extents, its offsets as offsets.
[[gnu::always_inline]] inline void PlaceFrameBox(BoxRecord& r, const BoxPlacement& p,
                                                 const FrameBox& b) {
  PlaceBoxGeometry(r, p, b.offset[0], b.offset[1], b.offset[2], b.size[0], b.size[1], b.size[2]);
}
// The 12 bytes of `attributes` as the record's hit attributes (+24), then the four timer flags
// from `flags` (four zeros when it is null).
inline void SetHitAttributes(HitBoxRecord& r, const uint8_t* attributes, const uint8_t* flags) {
  constexpr size_t kBytes = offsetof(HitBoxRecord, timerFlags) - offsetof(HitBoxRecord, power);
  std::memcpy(&r.power, attributes, kBytes);
  if (flags) {
    std::memcpy(r.timerFlags, flags, sizeof(r.timerFlags));
  } else {
    std::memset(r.timerFlags, 0, sizeof(r.timerFlags));
  }
}
// The frame box's kind byte without bit 7 as the hurt kind.
inline void SetHurtKind(HurtBoxRecord& r, const FrameBox& b) {
  r.hurtKind = b.kindByte & 0x7F;
}

// Writes owner, extents and centre: each triple value times the owner's scale word for its axis
// (x +56, y +60, z +52; 8.8) shifted right by 8; the x offset is negated when bit 0 of `mirror` is
// set, the y offset when bit 1 is, z never; offsets add to the base point (x, y, z).
QF_ROUTINE(0x8249E410, void, BuildBoxGeometry, GuestAddr record, GuestAddr owner, int32_t x,
           int32_t y, int32_t z, uint8_t mirror, GuestAddr offsets, GuestAddr extents);
// The geometry, then the four timer flags from `flags` (four zeros when it is 0).
QF_ROUTINE(0x8249E5A8, void, BuildBoxRecordFromOwner, GuestAddr record, GuestAddr owner, int32_t x,
           int32_t y, int32_t z, uint8_t mirror, GuestAddr offsets, GuestAddr extents,
           GuestAddr flags);
// The geometry, then the hurt kind: `kind` without bit 7. (Also called BuildList3BoxRecord.)
QF_ROUTINE(0x8249E668, void, BuildBoxRecordWithKind, GuestAddr record, GuestAddr owner, int32_t x,
           int32_t y, int32_t z, uint8_t mirror, GuestAddr offsets, GuestAddr extents,
           uint8_t kind);
// The geometry, then the two reaction codes and the hold offsets scaled like the extents.
// (Also called BuildList5BoxRecord.)
QF_ROUTINE(0x8249E6A0, void, BuildGrabBoxRecord, GuestAddr record, GuestAddr owner, int32_t x,
           int32_t y, int32_t z, uint8_t mirror, GuestAddr offsets, GuestAddr extents,
           uint8_t grabber_reaction, uint8_t grabbed_reaction, GuestAddr hold);

// The same from one frame box: its unsigned sizes as extents, its offsets as offsets.
QF_ROUTINE(0x8249E330, void, BuildFrameBoxGeometry, GuestAddr record, GuestAddr owner, int32_t x,
           int32_t y, int32_t z, uint8_t mirror, GuestAddr box);
// The frame box's geometry, the 12 bytes of `attributes` as the record's hit attributes (+24),
// then the four timer flags from `flags` (four zeros when it is 0).
QF_ROUTINE(0x8249E508, void, BuildFrameBoxRecordWithAttributes, GuestAddr record, GuestAddr owner,
           int32_t x, int32_t y, int32_t z, uint8_t mirror, GuestAddr box, GuestAddr attributes,
           GuestAddr flags);
// The frame box's geometry, then its kind byte without bit 7 as the hurt kind.
QF_ROUTINE(0x8249E620, void, BuildFrameBoxRecordWithKind, GuestAddr record, GuestAddr owner,
           int32_t x, int32_t y, int32_t z, uint8_t mirror, GuestAddr box);
// The three are defined here, so that an owner that builds every box of its frame through them
// pays neither the calls nor the placement's reads out of line.
inline void BuildFrameBoxGeometry(Guest g, GuestAddr record, GuestAddr owner, int32_t x, int32_t y,
                                  int32_t z, uint8_t mirror, GuestAddr box) {
  auto& r = g.ref<BoxRecord>(record);
  PlaceFrameBox(r, BoxPlacementOf(g, owner, x, y, z, mirror), g.ref<FrameBox>(box));
  r.owner = owner;
}
inline void BuildFrameBoxRecordWithAttributes(Guest g, GuestAddr record, GuestAddr owner, int32_t x,
                                              int32_t y, int32_t z, uint8_t mirror, GuestAddr box,
                                              GuestAddr attributes, GuestAddr flags) {
  BuildFrameBoxGeometry(g, record, owner, x, y, z, mirror, box);
  SetHitAttributes(g.ref<HitBoxRecord>(record), g.host(attributes),
                   flags ? g.host(flags) : nullptr);
}
inline void BuildFrameBoxRecordWithKind(Guest g, GuestAddr record, GuestAddr owner, int32_t x,
                                        int32_t y, int32_t z, uint8_t mirror, GuestAddr box) {
  BuildFrameBoxGeometry(g, record, owner, x, y, z, mirror, box);
  SetHurtKind(g.ref<HurtBoxRecord>(record), g.ref<FrameBox>(box));
}

// Append a copy of the record to list 1 .. 5. Without memory to grow a list the record is dropped
// with one log line and the list keeps what it holds. Rows {append, list number}.
struct BoxListAppend {
  GuestAddr address;
  uint8_t list;  // 1 .. 5
};
inline constexpr BoxListAppend kBoxListAppends[] = {
    {0x824A4238, 1}, {0x824A4248, 2}, {0x824A4258, 3}, {0x824A4268, 4}, {0x824A4278, 5},
};
// One append per list, in list order, 16 bytes apart.
constexpr bool BoxListAppendsAreWellFormed() {
  for (size_t i = 0; i < std::size(kBoxListAppends); ++i) {
    if (kBoxListAppends[i].list != i + 1) return false;
    if (kBoxListAppends[i].address != kBoxListAppends[0].address + 16 * i) return false;
  }
  return true;
}
static_assert(std::size(kBoxListAppends) == kBoxLists.size());
static_assert(BoxListAppendsAreWellFormed());

// The append's way when the list has no room (or no storage yet): the library's growth.
void AppendToFullBoxList(Guest g, size_t list, GuestAddr record);
namespace box_lists {
// With room left the copy goes straight to the end (a record of the list itself lies before it),
// `Bytes` known to the copy; false when the list must grow.
template <uint32_t Bytes>
[[gnu::always_inline]] inline bool AppendInRoom(Guest g, GuestVector& v, GuestAddr record) {
  uint32_t last = v.last;
  if (v.first == 0 || v.end - last < Bytes) return false;
  std::memcpy(g.host(last), g.host(record), Bytes);
  v.last = last + Bytes;
  return true;
}
}  // namespace box_lists
// Inline, so that a caller's list number makes the record size a constant of the copy.
inline void AppendToBoxList(Guest g, size_t list, GuestAddr record) {
  auto& v = g.ref<GuestVector>(kBoxLists[list - 1]);
  bool done = false;
  switch (list) {
    case 1:
    case 2:
      done = box_lists::AppendInRoom<sizeof(HitBoxRecord)>(g, v, record);
      break;
    case 3:
      done = box_lists::AppendInRoom<sizeof(HurtBoxRecord)>(g, v, record);
      break;
    case 4:
      done = box_lists::AppendInRoom<sizeof(BoxRecord)>(g, v, record);
      break;
    case 5:
      done = box_lists::AppendInRoom<sizeof(GrabBoxRecord)>(g, v, record);
      break;
  }
  if (!done) AppendToFullBoxList(g, list, record);
}

// Appends to list `List` `count` copies of the record `shared` (host bytes, the record's size),
// copy k with `finish(k, bytes)` applied to it: `finish` writes what differs from copy to copy and
// must write every byte it touches whatever they held. Where the list has room for all of them the
// copies are finished in the list itself; otherwise each is finished in a stack record and
// appended in turn, the list growing as it must. Either way the list ends as after `count` rounds
// of finishing one record and appending it.
template <size_t List, typename Finish>
[[gnu::always_inline]] inline void AppendCopiesToBoxList(Guest g, const uint8_t* shared,
                                                         uint32_t count, Finish finish) {
  constexpr uint32_t kBytes = kBoxListRecordBytes[List - 1];
  auto& v = g.ref<GuestVector>(kBoxLists[List - 1]);
  uint32_t last = v.last;
  const uint64_t bytes = uint64_t(count) * kBytes;
  // The room must also lie on one side of the shifted window (it always does in the heap).
  if (v.first != 0 && v.end - last >= bytes &&
      (last >= rex::kGuestShiftedBase || last + bytes <= rex::kGuestShiftedBase)) {
    uint8_t* slot = g.host(last);
    for (uint32_t k = 0; k < count; ++k, slot += kBytes) {
      std::memcpy(slot, shared, kBytes);
      finish(k, slot);
    }
    v.last = last + kBytes * count;
    return;
  }
  rex::GuestStackFrame frame(g, kBytes);
  GuestAddr record = frame.addr();
  std::memcpy(g.host(record), shared, kBytes);
  for (uint32_t k = 0; k < count; ++k) {
    finish(k, g.host(record));
    AppendToBoxList(g, List, record);
  }
}

// Records in list 1 .. 5, and the guest address of record `index` of it. A pass takes both anew
// after every call that may append: growing moves the storage. Inline, so that a pass's list
// number makes the record size a constant.
inline uint32_t BoxListCount(Guest g, size_t list) {
  const auto& v = g.ref<GuestVector>(kBoxLists[list - 1]);
  return (v.last - v.first) / kBoxListRecordBytes[list - 1];
}
inline GuestAddr BoxListRecord(Guest g, size_t list, uint32_t index) {
  return g.ref<GuestVector>(kBoxLists[list - 1]).first + index * kBoxListRecordBytes[list - 1];
}
// The owner of record `index` of list 1 .. 5.
inline GuestAddr BoxListOwner(Guest g, size_t list, uint32_t index) {
  return g.ref<BoxRecord>(BoxListRecord(g, list, index)).owner;
}
// Empties the five lists in order, keeping their storage: later appends reuse it.
void ClearAllBoxLists(Guest g);

// A box's centre and half-extents read out of its record (host order), for tests that visit
// the same record many times.
struct BoxGeometry {
  int16_t x, y, z;
  int16_t extentX, extentY, extentZ;
};
inline BoxGeometry GeometryOf(const BoxRecord& r) {
  return {r.x, r.y, r.z, r.extentX, r.extentY, r.extentZ};
}

// Two boxes collide when, on z, then x, then y, the sum of their extents less the distance of their
// centres, kept to 16 bits, is above 0 (touching boxes do not). The x value is left in `x_overlap`
// when they collide. The three axes are all computed and tested together: no axis can fault, so
// the order of the tests shows in nothing but the branches taken.
inline bool BoxesOverlap(const BoxGeometry& a, const BoxGeometry& b, int16_t* x_overlap = nullptr) {
  auto axis = [](int32_t ca, int32_t ea, int32_t cb, int32_t eb) {
    int32_t d = ca - cb;
    return int16_t(ea + eb - (d < 0 ? -d : d));
  };
  int16_t oz = axis(a.z, a.extentZ, b.z, b.extentZ);
  int16_t ox = axis(a.x, a.extentX, b.x, b.extentX);
  int16_t oy = axis(a.y, a.extentY, b.y, b.extentY);
  bool hit = (oz > 0) & (ox > 0) & (oy > 0);
  if (hit && x_overlap) *x_overlap = ox;
  return hit;
}
inline bool BoxesOverlap(const BoxRecord& a, const BoxRecord& b, int16_t* x_overlap = nullptr) {
  return BoxesOverlap(GeometryOf(a), GeometryOf(b), x_overlap);
}
// Row I of the list appends (rex::RowEntries<BoxListAppendRow, kBoxListAppends>()).
template <const auto& Rows, size_t I>
struct BoxListAppendRow {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static void Run(Guest g, GuestAddr record) { AppendToBoxList(g, Rows[I].list, record); }
};
QF_ROW_ROUTINE(RegisterBoxList1, BoxListAppendRow, kBoxListAppends, 0);
QF_ROW_ROUTINE(RegisterBoxList2, BoxListAppendRow, kBoxListAppends, 1);
QF_ROW_ROUTINE(RegisterBoxList3, BoxListAppendRow, kBoxListAppends, 2);
QF_ROW_ROUTINE(RegisterBoxList4, BoxListAppendRow, kBoxListAppends, 3);
QF_ROW_ROUTINE(RegisterBoxList5, BoxListAppendRow, kBoxListAppends, 4);

}  // namespace qf
