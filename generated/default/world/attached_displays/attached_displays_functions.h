// Function-table entries of the attached displays: the two passes, the display's constructor,
// update and the creators that stage code reaches by address.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "world/attached_displays/attached_display.h"

namespace qf {

inline constexpr auto kAttachedDisplaysFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(AttachedDisplayDrawPass),
    QF_ROUTINE_ENTRY(AttachedDisplay::Update),
    QF_ROUTINE_ENTRY(AttachedDisplayUpdatePass),
    QF_ROUTINE_ENTRY(AttachedDisplay::Construct),
    QF_ROUTINE_ENTRY(CreateAttachedDisplayKind0),
    QF_ROUTINE_ENTRY(CreateAttachedDisplayKind2),
});

inline constexpr auto kAttachedDisplaysClassTables = std::to_array<const rex::ClassTable*>({
    &kAttachedDisplayClass,
});

}  // namespace qf
