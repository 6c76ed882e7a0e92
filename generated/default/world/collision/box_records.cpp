/*
 * Turns an owner's scales, a base point and offset and extent triples into box records in guest
 * memory, and covers the growing and emptying of the lists. Each specific builder runs
 * BuildBoxGeometry first for the leading BoxRecord part, then writes its own fields behind it.
 * Building registers nothing: the finished record still has to be appended, which copies it.
 */
#include "world/collision/box_records.h"
#include "quillfang_pch.h"

#include <cstring>

#include "core/containers/guest_containers.h"
#include "world/objects/game_object.h"

namespace qf {
void BuildBoxGeometry(Guest g, GuestAddr record, GuestAddr owner, int32_t x, int32_t y, int32_t z,
                      uint8_t mirror, GuestAddr offsets, GuestAddr extents) {
  const auto& off = g.ref<ShortTriple>(offsets);
  const auto& ext = g.ref<ShortTriple>(extents);
  auto& r = g.ref<BoxRecord>(record);
  // Mirroring negates after scaling, and the shift rounds down: at scale 384 an offset of 3
  // becomes 4, mirrored -4, while an offset of -3 becomes -5.
  PlaceBoxGeometry(r, BoxPlacementOf(g, owner, x, y, z, mirror), off.v[0], off.v[1], off.v[2],
                   ext.v[0], ext.v[1], ext.v[2]);
  r.owner = owner;
}

void BuildBoxRecordFromOwner(Guest g, GuestAddr record, GuestAddr owner, int32_t x, int32_t y,
                             int32_t z, uint8_t mirror, GuestAddr offsets, GuestAddr extents,
                             GuestAddr flags) {
  BuildBoxGeometry(g, record, owner, x, y, z, mirror, offsets, extents);
  auto& r = g.ref<HitBoxRecord>(record);
  // Only the timer flags are set here; power through hitMode keep whatever the record held, so the
  // caller must fill them.
  for (uint32_t i = 0; i < 4; ++i) r.timerFlags[i] = flags ? g.u8(flags + i) : 0;
}

void BuildBoxRecordWithKind(Guest g, GuestAddr record, GuestAddr owner, int32_t x, int32_t y,
                            int32_t z, uint8_t mirror, GuestAddr offsets, GuestAddr extents,
                            uint8_t kind) {
  BuildBoxGeometry(g, record, owner, x, y, z, mirror, offsets, extents);
  g.ref<HurtBoxRecord>(record).hurtKind = kind & 0x7F;
}

void BuildGrabBoxRecord(Guest g, GuestAddr record, GuestAddr owner, int32_t x, int32_t y, int32_t z,
                        uint8_t mirror, GuestAddr offsets, GuestAddr extents,
                        uint8_t grabber_reaction, uint8_t grabbed_reaction, GuestAddr hold) {
  BuildBoxGeometry(g, record, owner, x, y, z, mirror, offsets, extents);
  auto& r = g.ref<GrabBoxRecord>(record);
  const auto& h = g.ref<ShortTriple>(hold);
  BoxPlacement p = BoxPlacementOf(g, owner, x, y, z, mirror);
  r.grabberReaction = grabber_reaction;
  r.grabbedReaction = grabbed_reaction;
  // Only the placement's scales are used, so the mirror bits leave the hold offset's sign alone.
  r.holdOffset[0] = ScaledBoxValue(h.v[0], p.scaleX);
  r.holdOffset[1] = ScaledBoxValue(h.v[1], p.scaleY);
  r.holdOffset[2] = ScaledBoxValue(h.v[2], p.scaleZ);
}

void AppendToFullBoxList(Guest g, size_t list, GuestAddr record) {
  // Lists count from 1, the tables from 0.
  GuestVectorPush(g, kBoxLists[list - 1], record, kBoxListRecordBytes[list - 1]);
}

void ClearAllBoxLists(Guest g) {
  for (GuestAddr list : kBoxLists) GuestVectorClear(g, list);
}

}  // namespace qf
