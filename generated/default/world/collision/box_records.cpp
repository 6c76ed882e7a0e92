#include "world/collision/box_records.h"
#include "quillfang_pch.h"

#include <cstdlib>
#include <cstring>

#include "core/containers/guest_containers.h"
#include "world/objects/game_object.h"

namespace qf {
namespace {

// (value x scale) >> 8 in 32 bits, kept to 16.
int16_t Scaled(int16_t value, int32_t scale) {
  return int16_t(int32_t(uint32_t(int32_t(value)) * uint32_t(scale)) >> 8);
}

struct OwnerScales {
  int32_t x, y, z;
};

OwnerScales ScalesOf(Guest g, GuestAddr owner) {
  const BodyRecord& b = g.ref<GameObject>(owner).body;
  return {b.scale_x, b.scale_y, b.scale};
}

// Owner, extents and centre from already-read triples (the extents unscaled, any sign).
void PlaceBox(Guest g, GuestAddr record, GuestAddr owner, int32_t x, int32_t y, int32_t z,
              uint8_t mirror, const int32_t (&offset)[3], const int32_t (&extent)[3]) {
  auto& r = g.ref<BoxRecord>(record);
  OwnerScales s = ScalesOf(g, owner);
  auto scaled = [](int32_t v, int32_t scale) {
    return int16_t(int32_t(uint32_t(v) * uint32_t(scale)) >> 8);
  };
  r.owner = owner;
  r.extent_x = scaled(extent[0], s.x);
  r.extent_y = scaled(extent[1], s.y);
  r.extent_z = scaled(extent[2], s.z);
  int16_t tx = scaled(offset[0], s.x);
  if (mirror & 1) tx = int16_t(-tx);
  int16_t ty = scaled(offset[1], s.y);
  if (mirror & 2) ty = int16_t(-ty);
  r.x = int16_t(x + tx);
  r.y = int16_t(y + ty);
  r.z = int16_t(z + scaled(offset[2], s.z));
}

}  // namespace

void BuildBoxGeometry(Guest g, GuestAddr record, GuestAddr owner, int32_t x, int32_t y, int32_t z,
                      uint8_t mirror, GuestAddr offsets, GuestAddr extents) {
  const auto& off = g.ref<ShortTriple>(offsets);
  const auto& ext = g.ref<ShortTriple>(extents);
  PlaceBox(g, record, owner, x, y, z, mirror, {off.v[0], off.v[1], off.v[2]},
           {ext.v[0], ext.v[1], ext.v[2]});
}

void BuildFrameBoxGeometry(Guest g, GuestAddr record, GuestAddr owner, int32_t x, int32_t y,
                           int32_t z, uint8_t mirror, GuestAddr box) {
  const auto& b = g.ref<FrameBox>(box);
  PlaceBox(g, record, owner, x, y, z, mirror, {b.offset[0], b.offset[1], b.offset[2]},
           {b.size[0], b.size[1], b.size[2]});
}

void BuildFrameBoxRecordWithAttributes(Guest g, GuestAddr record, GuestAddr owner, int32_t x,
                                       int32_t y, int32_t z, uint8_t mirror, GuestAddr box,
                                       GuestAddr attributes, GuestAddr flags) {
  BuildFrameBoxGeometry(g, record, owner, x, y, z, mirror, box);
  auto& r = g.ref<HitBoxRecord>(record);
  std::memcpy(&r.power, g.host(attributes), offsetof(HitBoxRecord, timer_flags) - offsetof(HitBoxRecord, power));
  for (uint32_t i = 0; i < 4; ++i) r.timer_flags[i] = flags ? g.u8(flags + i) : 0;
}

void BuildFrameBoxRecordWithKind(Guest g, GuestAddr record, GuestAddr owner, int32_t x, int32_t y,
                                 int32_t z, uint8_t mirror, GuestAddr box) {
  BuildFrameBoxGeometry(g, record, owner, x, y, z, mirror, box);
  g.ref<HurtBoxRecord>(record).hurt_kind = g.ref<FrameBox>(box).kind_byte & 0x7F;
}

void BuildBoxRecordFromOwner(Guest g, GuestAddr record, GuestAddr owner, int32_t x, int32_t y,
                             int32_t z, uint8_t mirror, GuestAddr offsets, GuestAddr extents,
                             GuestAddr flags) {
  BuildBoxGeometry(g, record, owner, x, y, z, mirror, offsets, extents);
  auto& r = g.ref<HitBoxRecord>(record);
  for (uint32_t i = 0; i < 4; ++i) r.timer_flags[i] = flags ? g.u8(flags + i) : 0;
}

void BuildBoxRecordWithKind(Guest g, GuestAddr record, GuestAddr owner, int32_t x, int32_t y,
                            int32_t z, uint8_t mirror, GuestAddr offsets, GuestAddr extents,
                            uint8_t kind) {
  BuildBoxGeometry(g, record, owner, x, y, z, mirror, offsets, extents);
  g.ref<HurtBoxRecord>(record).hurt_kind = kind & 0x7F;
}

void BuildGrabBoxRecord(Guest g, GuestAddr record, GuestAddr owner, int32_t x, int32_t y, int32_t z,
                        uint8_t mirror, GuestAddr offsets, GuestAddr extents,
                        uint8_t grabber_reaction, uint8_t grabbed_reaction, GuestAddr hold) {
  BuildBoxGeometry(g, record, owner, x, y, z, mirror, offsets, extents);
  auto& r = g.ref<GrabBoxRecord>(record);
  const auto& h = g.ref<ShortTriple>(hold);
  OwnerScales s = ScalesOf(g, owner);
  r.grabber_reaction = grabber_reaction;
  r.grabbed_reaction = grabbed_reaction;
  r.hold_offset[0] = Scaled(h.v[0], s.x);
  r.hold_offset[1] = Scaled(h.v[1], s.y);
  r.hold_offset[2] = Scaled(h.v[2], s.z);
}

namespace {

// With room left the copy goes straight to the end (a record of the list itself lies before it),
// `Bytes` known to the copy; false when the list must grow.
template <uint32_t Bytes>
bool AppendInRoom(Guest g, GuestVector& v, GuestAddr record) {
  if (v.first == 0 || v.end - v.last < Bytes) return false;
  std::memcpy(g.host(v.last), g.host(record), Bytes);
  v.last = v.last + Bytes;
  return true;
}

}  // namespace

void AppendToBoxList(Guest g, size_t list, GuestAddr record) {
  auto& v = g.ref<GuestVector>(kBoxLists[list - 1]);
  bool done = false;
  switch (list) {
    case 1: case 2: done = AppendInRoom<sizeof(HitBoxRecord)>(g, v, record); break;
    case 3: done = AppendInRoom<sizeof(HurtBoxRecord)>(g, v, record); break;
    case 4: done = AppendInRoom<sizeof(BoxRecord)>(g, v, record); break;
    case 5: done = AppendInRoom<sizeof(GrabBoxRecord)>(g, v, record); break;
  }
  // Growing takes the library's way.
  if (!done) GuestVectorPush(g, kBoxLists[list - 1], record, kBoxListRecordBytes[list - 1]);
}

void ClearAllBoxLists(Guest g) {
  for (GuestAddr list : kBoxLists) GuestVectorClear(g, list);
}

}  // namespace qf
