/*
 * Builds, resets, marks and steps a fighter kind's extra members from tables, so that kinds differ
 * by rows instead of by code. Each walk adds a row's offset to the object's address, and three of
 * them choose the routine by member type, so a new type needs a case in each switch.
 * RunKindConstruct and RunKindInit apply a kind's rows around the base fighter's own set-up.
 */
#include "quillfang_pch.h"

#include "fighters/kind_shapes/kind_classes.h"

#include <cstring>

#include "core/input/sequence_records.h"
#include "core/sound/cue_slot.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_init.h"

namespace qf {

void ConstructKindMembers(Guest g, GuestAddr object, std::span<const KindMemberRow> members) {
  for (const KindMemberRow& m : members) {
    GuestAddr member = object + m.offset;
    switch (m.member) {
      case KindMemberRow::kNone:
        break;
      case KindMemberRow::kTimer:
        ConstructTimer(g, member, m.variant);
        break;
      case KindMemberRow::kPressRecord:
        SequenceInit(g, member, m.mask, m.count);
        break;
      case KindMemberRow::kChordRecord:
        InitTripleCallbackRecord(g, member, m.mask, m.maskB, 0);
        break;
    }
  }
}

void ResetKindMemberRows(Guest g, GuestAddr fighter, std::span<const KindMemberRow> members) {
  for (const KindMemberRow& m : members) {
    GuestAddr member = fighter + m.offset;
    switch (m.member) {
      case KindMemberRow::kNone:
        break;
      case KindMemberRow::kTimer:
        SequenceTimerReset(g, member);
        break;
      case KindMemberRow::kPressRecord:
        LatchRecordInit(g, member);
        break;
      case KindMemberRow::kChordRecord:
        ClearSequenceWords(g, member);
        break;
    }
  }
}

void SetKindMemberKinds(Guest g, GuestAddr fighter, std::span<const KindMemberRow> members) {
  for (const KindMemberRow& m : members) {
    // A row of kind 0 gets no write, so its member keeps the byte it has.
    if (m.member != KindMemberRow::kNone && m.kind != 0) {
      SetSequenceKindByte(g, fighter + m.offset, m.kind);
    }
  }
}

void StepKindMembers(Guest g, GuestAddr fighter, std::span<const KindMemberRow> members) {
  // Read once, so all members step on the same input, step and gate.
  auto [input, step, gate] = MemberStepOf(g, fighter);
  for (const KindMemberRow& m : members) {
    GuestAddr member = fighter + m.offset;
    switch (m.member) {
      case KindMemberRow::kNone:
        break;
      case KindMemberRow::kTimer:
        StepSequenceRecordA(g, member, input, step, gate);
        break;
      case KindMemberRow::kPressRecord:
        StepSequenceRecordB(g, member, input, step, gate);
        break;
      case KindMemberRow::kChordRecord:
        StepSequenceRecordC(g, member, input, step, gate);
        break;
    }
  }
}

GuestAddr RunKindConstruct(Guest g, GuestAddr object, const KindConstructRow& row) {
  // Cleared first, because clearing later would wipe what the base constructor writes. If that
  // constructor answers 0, the kind's table and members are not written.
  std::memset(g.host(object), 0, row.bytes);
  if (row.base(g, object) == 0) return 0;
  g.set_u32(object, row.table);
  ConstructKindMembers(g, object, row.members);
  if (row.cueSlot != 0) CueSlotInit(g, object + row.cueSlot);
  return object;
}

void ResetKindMembers(Guest g, GuestAddr fighter, const KindConstructRow& row) {
  Fighter::ResetLinkedControlState(g, fighter);
  ResetKindMemberRows(g, fighter, row.members);
}

void RunKindInit(Guest g, GuestAddr fighter, const KindInitRow& row) {
  Fighter& f = g.ref<Fighter>(fighter);
  if (row.viewScaleAt != 0) f.viewScale = g.f32(row.viewScaleAt);
  // An altRecord of 0 means there is no alternative, whatever the body's kind.
  bool alt = row.altRecord != 0 && f.object.body.kind == row.altKind;
  f.object.actor.descriptor = alt ? row.altRecord : row.record;
  f.animations = row.data;
  f.object.body.scale = row.scale;
  // Runs last, when the descriptor, animations and scale are already in place.
  InitFighterBase(g, fighter);
}

uint32_t RunLandingHop(Guest g, GuestAddr fighter) {
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  MoveForward(g, fighter, b.velocity[0]);
  // Speed changes before position: with velocity -2.0 and acceleration 0.5 the first update moves
  // by -1.5. Smaller y is higher, so the hop goes on while y is less than the ground value.
  b.velocity[1] = rex::ppc::AddW(b.velocity[1], b.acceleration[1]);
  b.position[1] = rex::ppc::AddW(b.position[1], b.velocity[1]);
  int32_t ground = int32_t(b.familyWord.get());
  if (b.position[1] < ground) return 1;
  b.position[1] = ground;
  Slot(g, fighter, kind_slot::kEndAction);
  return 0;
}

}  // namespace qf
