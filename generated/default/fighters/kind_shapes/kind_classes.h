// The one-shape routines of the small kind classes, as rows: the constructors over a base
// constructor, the init virtuals (the kind's record, its data record and scale 1.0, then
// InitFighterBase), the constant leaves (an integer in r3, or an image float in f1) and the
// deleting destructor of the classes with nothing of their own to tear down. Each row is one
// routine at its own address. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/input/sequence_records.h"
#include "core/shared/deleting_destructor.h"
#include "fighters/kind_shapes/named_rows.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// A sequence member of a kind's class: a SequenceTimer built with its variant's table, a press
// record set up by SequenceInit(mask, count), or a chord record by InitTripleCallbackRecord(mask,
// maskB, 0). `kind` is the sequence kind byte the class's set-up gives the member (0: left as
// built). One shape for every kind's members.
struct KindMemberRow {
  enum Member : uint8_t { kNone, kTimer, kPressRecord, kChordRecord };
  Member member = kNone;
  uint32_t offset = 0;
  GuestAddr variant = 0;
  uint32_t mask = 0;
  uint32_t count = 0;
  uint32_t maskB = 0;
  uint8_t kind = 0;
};
// The members in order, built (a timer with its table, a record with its arguments); reset to
// their first state (SequenceTimerReset, LatchRecordInit, ClearSequenceWords); given their kind
// bytes (SetSequenceKindByte where the row names one); stepped once with what the fighter hands
// its members (StepSequenceRecordA, B and C, MemberStepOf read once). A kNone place is passed
// over.
void ConstructKindMembers(Guest g, GuestAddr object, std::span<const KindMemberRow> members);
void ResetKindMemberRows(Guest g, GuestAddr fighter, std::span<const KindMemberRow> members);
void SetKindMemberKinds(Guest g, GuestAddr fighter, std::span<const KindMemberRow> members);
void StepKindMembers(Guest g, GuestAddr fighter, std::span<const KindMemberRow> members);
// The bytes of the member a row builds (0 for an unused place).
constexpr uint32_t KindMemberBytes(const KindMemberRow& m) {
  switch (m.member) {
    case KindMemberRow::kTimer:
      return sizeof(SequenceTimer);
    case KindMemberRow::kPressRecord:
      return sizeof(MultiPressRecord);
    case KindMemberRow::kChordRecord:
      return sizeof(ChordRecord);
    case KindMemberRow::kNone:
      break;
  }
  return 0;
}

// A kind's constructor: the block cleared to the class's size, the base's constructor on it (a
// base that answers 0 makes the constructor answer 0 with nothing more written), the class's table
// word, its sequence members in order, and the class's cue slot where it has one. Answers the
// object.
using BaseConstructor = GuestAddr (*)(Guest g, GuestAddr object);
struct KindConstructRow {
  const char* name;
  GuestAddr address;
  GuestAddr table;
  uint32_t bytes;
  BaseConstructor base;
  uint32_t cueSlot = 0;  // offset of the class's CueSlot member (0: none)
  std::array<KindMemberRow, 6> members = {};
};
GuestAddr RunKindConstruct(Guest g, GuestAddr object, const KindConstructRow& row);
// A kind's reset of its members: Fighter::ResetLinkedControlState, then each member of the row in
// order back to its first state (LatchRecordInit on a press record, SequenceTimerReset on a timer).
void ResetKindMembers(Guest g, GuestAddr fighter, const KindConstructRow& row);

template <const auto& Rows, size_t I>
struct KindConstruct {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static GuestAddr Run(Guest g, GuestAddr object) { return RunKindConstruct(g, object, Rows[I]); }
};

// A kind's init virtual: the image's float at `viewScaleAt` into +1856 where it names one, +168
// the kind's record (by the kind byte where the row names a second), +992 its data record, +52 its
// scale (256 unless the row says), then InitFighterBase.
struct KindInitRow {
  const char* name;
  GuestAddr address;
  GuestAddr record;
  GuestAddr data;
  int32_t scale = 256;
  GuestAddr viewScaleAt = 0;
  // A fighter of kind byte `altKind` takes `altRecord` (0: `record` for every kind).
  uint8_t altKind = 0;
  GuestAddr altRecord = 0;
};
void RunKindInit(Guest g, GuestAddr fighter, const KindInitRow& row);
// The view factor that the inits of kinds 31, 38, 44, 47 and 53 copy into +1856 (a float of the
// image, copied as its raw word).
inline constexpr GuestAddr kKindViewFactor = 0x8209B040;

template <const auto& Rows, size_t I>
struct KindInit {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static void Run(Guest g, GuestAddr fighter) { RunKindInit(g, fighter, Rows[I]); }
};

// A constant leaf: `value` in r3, or the image's float at `floatAt` in f1. It reads nothing of
// the object, so other classes' tables may hold it too.
struct KindLeafRow {
  const char* name;
  GuestAddr address;
  int32_t value;
  GuestAddr floatAt = 0;
};

template <const auto& Rows, size_t I>
struct KindLeaf {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static auto Run(Guest g, GuestAddr) {
    if constexpr (Rows[I].floatAt != 0) {
      return g.f32(Rows[I].floatAt);
    } else {
      return Rows[I].value;
    }
  }
};

// Fighter::Destruct, then operator delete on bit 0 of the flags: the deleting destructor of every
// fighter class whose own members need no teardown (kinds 37 and 38; kind 37's code holds it and
// its list enters it).
inline constexpr DeletingDestructorOf kPlainFighterDeletingDestructors[] = {
    {0x82568E68, &Fighter::Destruct},
};
QF_ROW_ROUTINE(PlainFighterDeletingDestructor, DeletingDestructorRow,
               kPlainFighterDeletingDestructors, 0);

// One tick of a hop that lands on the ground: x along the facing by vx, vy += ay, y += vy; at or
// past the ground y is put on it and the action ends (slot 53): 0. In the air: 1.
uint32_t RunLandingHop(Guest g, GuestAddr fighter);

}  // namespace qf
