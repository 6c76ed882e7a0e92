// The world objects' way into the five collision box lists: each builder takes the object, an
// offset and an extent triple (three s16 each, in the object's unscaled units) and the list's own
// values, builds one record on its stack from the object's whole-unit position, facing and
// scales, and hands it to the list's append. Main thread only.
#pragma once

#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/collision/box_records.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Table words of the record kinds (image data; nothing calls through them).
// Their classes, with no rows.
inline constexpr rex::ClassTable kHitBoxRecordClass{.name = "HitBoxRecord",
                                                    .image = HitBoxRecord::kVTable};
inline constexpr rex::ClassTable kHurtBoxRecordClass{.name = "HurtBoxRecord",
                                                     .image = HurtBoxRecord::kVTable};
inline constexpr rex::ClassTable kBoxRecordClass{.name = "BoxRecord", .image = BoxRecord::kVTable};
inline constexpr rex::ClassTable kGrabBoxRecordClass{.name = "GrabBoxRecord",
                                                     .image = GrabBoxRecord::kVTable};

// `attributes`: a 12-byte hit record (s16 +0, s16 +2, bytes +5 .. +11; +4 unused).
QF_ROUTINE(0x824416A8, void, RegisterBoxList1Record, GuestAddr object, GuestAddr offsets,
           GuestAddr extents, GuestAddr attributes);
QF_ROUTINE(0x824403D0, void, RegisterBoxList2Record, GuestAddr object, GuestAddr offsets,
           GuestAddr extents, GuestAddr attributes);
QF_ROUTINE(0x82440488, void, RegisterBoxList3Record, GuestAddr object, GuestAddr offsets,
           GuestAddr extents, uint8_t kind);
QF_ROUTINE(0x824404F0, void, RegisterBoxList4Record, GuestAddr object, GuestAddr offsets,
           GuestAddr extents);
QF_ROUTINE(0x82440548, void, RegisterFighterBoxList5, GuestAddr object, GuestAddr offsets,
           GuestAddr extents, uint8_t grabber_reaction, uint8_t grabbed_reaction, GuestAddr hold);

}  // namespace qf
