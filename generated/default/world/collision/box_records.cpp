#include "world/collision/box_records.h"
#include "quillfang_pch.h"

#include <cstring>

#include "core/containers/guest_containers.h"
#include "world/objects/game_object.h"

namespace qf {
BoxPlacement BoxPlacementOf(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t z,
                            uint8_t mirror) {
  const BodyRecord& b = g.ref<GameObject>(owner).body;
  return {owner, b.scale_x, b.scale_y, b.scale, x, y, z, mirror};
}

void BuildBoxGeometry(Guest g, GuestAddr record, GuestAddr owner, int32_t x, int32_t y, int32_t z,
                      uint8_t mirror, GuestAddr offsets, GuestAddr extents) {
  const auto& off = g.ref<ShortTriple>(offsets);
  const auto& ext = g.ref<ShortTriple>(extents);
  auto& r = g.ref<BoxRecord>(record);
  PlaceBoxGeometry(r, BoxPlacementOf(g, owner, x, y, z, mirror), off.v[0], off.v[1], off.v[2],
                   ext.v[0], ext.v[1], ext.v[2]);
  r.owner = owner;
}

void BuildFrameBoxGeometry(Guest g, GuestAddr record, GuestAddr owner, int32_t x, int32_t y,
                           int32_t z, uint8_t mirror, GuestAddr box) {
  auto& r = g.ref<BoxRecord>(record);
  PlaceFrameBox(r, BoxPlacementOf(g, owner, x, y, z, mirror), g.ref<FrameBox>(box));
  r.owner = owner;
}

void BuildFrameBoxRecordWithAttributes(Guest g, GuestAddr record, GuestAddr owner, int32_t x,
                                       int32_t y, int32_t z, uint8_t mirror, GuestAddr box,
                                       GuestAddr attributes, GuestAddr flags) {
  BuildFrameBoxGeometry(g, record, owner, x, y, z, mirror, box);
  SetHitAttributes(g.ref<HitBoxRecord>(record), g.host(attributes),
                   flags ? g.host(flags) : nullptr);
}

void BuildFrameBoxRecordWithKind(Guest g, GuestAddr record, GuestAddr owner, int32_t x, int32_t y,
                                 int32_t z, uint8_t mirror, GuestAddr box) {
  BuildFrameBoxGeometry(g, record, owner, x, y, z, mirror, box);
  SetHurtKind(g.ref<HurtBoxRecord>(record), g.ref<FrameBox>(box));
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
  BoxPlacement p = BoxPlacementOf(g, owner, x, y, z, mirror);
  r.grabber_reaction = grabber_reaction;
  r.grabbed_reaction = grabbed_reaction;
  r.hold_offset[0] = ScaledBoxValue(h.v[0], p.scale_x);
  r.hold_offset[1] = ScaledBoxValue(h.v[1], p.scale_y);
  r.hold_offset[2] = ScaledBoxValue(h.v[2], p.scale_z);
}

void AppendToFullBoxList(Guest g, size_t list, GuestAddr record) {
  GuestVectorPush(g, kBoxLists[list - 1], record, kBoxListRecordBytes[list - 1]);
}

void ClearAllBoxLists(Guest g) {
  for (GuestAddr list : kBoxLists) GuestVectorClear(g, list);
}

}  // namespace qf
