/*
 * Builds one collision record per call and passes it to the append of one of five lists. A
 * StackBox first supplies a zeroed record, its table word and the object's position and facing; a
 * build call then fills in the box, and the append comes last, while the StackBox is still in
 * scope. Lists 1 and 2 share one path and differ only in the append they are given.
 */
#include "world/fighter_services/box_builders.h"
#include "quillfang_pch.h"

#include <cstring>

#include "world/collision/box_records.h"
#include "world/objects/game_object.h"

namespace qf {
namespace {

// The record on the builder's stack, zeroed (the builders leave a few bytes unwritten), with the
// kind's table word; and the object's whole-unit position and facing.
struct StackBox {
  // Must stay declared before record: members are initialised in declaration order, and record
  // takes its address from this frame.
  rex::GuestStackFrame frame;
  GuestAddr record;
  int32_t x, y, z;
  uint8_t facing;

  // The shifts drop the 16 fraction bits of the position, so 18.5 becomes 18. bytes must be the
  // size of the record type whose table word is passed.
  StackBox(Guest g, uint32_t bytes, GuestAddr vtable, GuestAddr object)
      : frame(g, bytes),
        record(frame.addr()),
        x(g.ref<GameObject>(object).body.position[0] >> 16),
        y(g.ref<GameObject>(object).body.position[1] >> 16),
        z(g.ref<GameObject>(object).body.position[2] >> 16),
        facing(g.ref<GameObject>(object).body.facing) {
    // Clearing has to come before the table word, which sits at the start of the record and would
    // otherwise be wiped.
    std::memset(g.host(record), 0, bytes);
    g.set_u32(record, vtable);
  }
};

// The hit values are copied after the build call, so they replace anything it left in those
// fields, and before the append, so the list receives a complete record.
void RegisterHitBox(Guest g, GuestAddr object, GuestAddr offsets, GuestAddr extents,
                    GuestAddr attributes, void (*append)(Guest, GuestAddr)) {
  StackBox b(g, sizeof(HitBoxRecord), HitBoxRecord::kVTable, object);
  BuildBoxRecordFromOwner(g, b.record, object, b.x, b.y, b.z, b.facing, offsets, extents, 0);
  auto& r = g.ref<HitBoxRecord>(b.record);
  const auto& a = g.ref<HitAttributes>(attributes);
  r.power = a.power;
  r.power2 = a.power2;
  r.hitReaction = a.hitReaction;
  r.effectCode = a.effectCode;
  r.pause = a.pause;
  r.strength = a.strength;
  r.heavyHit = a.heavyHit;
  r.hitClass = a.hitClass;
  r.hitMode = a.hitMode;
  append(g, b.record);
}

}  // namespace

void RegisterBoxList1Record(Guest g, GuestAddr object, GuestAddr offsets, GuestAddr extents,
                            GuestAddr attributes) {
  RegisterHitBox(g, object, offsets, extents, attributes, &RegisterBoxList1);
}

void RegisterBoxList2Record(Guest g, GuestAddr object, GuestAddr offsets, GuestAddr extents,
                            GuestAddr attributes) {
  RegisterHitBox(g, object, offsets, extents, attributes, &RegisterBoxList2);
}

// The kind byte goes to the build call unchanged; no hit attributes are involved.
void RegisterBoxList3Record(Guest g, GuestAddr object, GuestAddr offsets, GuestAddr extents,
                            uint8_t kind) {
  StackBox b(g, sizeof(HurtBoxRecord), HurtBoxRecord::kVTable, object);
  BuildBoxRecordWithKind(g, b.record, object, b.x, b.y, b.z, b.facing, offsets, extents, kind);
  RegisterBoxList3(g, b.record);
}

// Takes geometry alone: this record carries no attributes or kind from the caller.
void RegisterBoxList4Record(Guest g, GuestAddr object, GuestAddr offsets, GuestAddr extents) {
  StackBox b(g, sizeof(BoxRecord), BoxRecord::kVTable, object);
  BuildBoxGeometry(g, b.record, object, b.x, b.y, b.z, b.facing, offsets, extents);
  RegisterBoxList4(g, b.record);
}

// The two reaction bytes and the hold address are handed to the build call as they come; hold is
// not read here.
void RegisterFighterBoxList5(Guest g, GuestAddr object, GuestAddr offsets, GuestAddr extents,
                             uint8_t grabber_reaction, uint8_t grabbed_reaction, GuestAddr hold) {
  StackBox b(g, sizeof(GrabBoxRecord), GrabBoxRecord::kVTable, object);
  BuildGrabBoxRecord(g, b.record, object, b.x, b.y, b.z, b.facing, offsets, extents,
                     grabber_reaction, grabbed_reaction, hold);
  RegisterBoxList5(g, b.record);
}

}  // namespace qf
