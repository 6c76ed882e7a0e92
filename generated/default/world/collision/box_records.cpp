#include "world/collision/box_records.h"
#include "quillfang_pch.h"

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

}  // namespace

void BuildBoxGeometry(Guest g, GuestAddr record, GuestAddr owner, int32_t x, int32_t y, int32_t z,
                      uint8_t mirror, GuestAddr offsets, GuestAddr extents) {
  auto& r = g.ref<BoxRecord>(record);
  const auto& off = g.ref<ShortTriple>(offsets);
  const auto& ext = g.ref<ShortTriple>(extents);
  OwnerScales s = ScalesOf(g, owner);
  r.owner = owner;
  r.extent_x = Scaled(ext.v[0], s.x);
  r.extent_y = Scaled(ext.v[1], s.y);
  r.extent_z = Scaled(ext.v[2], s.z);
  int16_t tx = Scaled(off.v[0], s.x);
  if (mirror & 1) tx = int16_t(-tx);
  int16_t ty = Scaled(off.v[1], s.y);
  if (mirror & 2) ty = int16_t(-ty);
  r.x = int16_t(x + tx);
  r.y = int16_t(y + ty);
  r.z = int16_t(z + Scaled(off.v[2], s.z));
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

void AppendToBoxList(Guest g, size_t list, GuestAddr record) {
  GuestVectorPush(g, kBoxLists[list - 1], record, kBoxListRecordBytes[list - 1]);
}

}  // namespace qf
