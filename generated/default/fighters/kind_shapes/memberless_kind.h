// The class of a kind that is the Fighter and nothing more: its kind record and frame table (image
// data) make the character. The view and the constructor row are one template; each kind adds its
// init (its init row, or a routine of its own) and declares its class table beside it. Main thread
// only; no locks.
#pragma once

#include <cstdint>

#include "fighters/kind_shapes/kind_classes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"

namespace qf {

// 1,884 bytes: the Fighter. `Constructors` holds the kind's one constructor row.
template <const auto& Constructors>
struct MemberlessKind {
  Fighter base;

  static constexpr GuestAddr kVTable = Constructors[0].table;

  QF_STATIC_ROW_ROUTINE(Construct, KindConstruct, Constructors, 0);
};

// The one slot such a class answers: the set-up (16) is the kind's init.
template <GuestAddr Init>
inline constexpr rex::SlotRow kMemberlessKindSlots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, Init),
};

}  // namespace qf
