// Function-table entries of the collision boxes: the record builders and the list appends.
#pragma once

#include <array>

#include "rex/ppc/function_table.h"
#include "world/collision/box_records.h"

namespace qf {

inline constexpr auto kCollisionFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(0x8249E410, BuildBoxGeometry),
    QF_ENTRY(0x8249E5A8, BuildBoxRecordFromOwner),
    QF_ENTRY(0x8249E668, BuildBoxRecordWithKind),
    QF_ENTRY(0x8249E6A0, BuildGrabBoxRecord),
    QF_ENTRY(0x824A4238, RegisterBoxList1),
    QF_ENTRY(0x824A4248, RegisterBoxList2),
    QF_ENTRY(0x824A4258, RegisterBoxList3),
    QF_ENTRY(0x824A4268, RegisterBoxList4),
    QF_ENTRY(0x824A4278, RegisterBoxList5),
});

}  // namespace qf
