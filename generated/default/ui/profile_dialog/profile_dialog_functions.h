// Function-table entries of the profile dialog view: the routines that guest code reaches by
// address.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "ui/profile_dialog/profile_dialog.h"
#include "ui/profile_dialog/profile_pages.h"

namespace qf {

inline constexpr auto kProfileDialogFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(BuildMenuPanelLayout),
    QF_ROUTINE_ENTRY(ValueListPage::Construct),
    QF_ROUTINE_ENTRY(KindGridPage::Construct),
    QF_ROUTINE_ENTRY(KindValuePage::Construct),
    QF_ROUTINE_ENTRY(KindMovePage::Construct),
});

inline constexpr auto kProfileDialogClassTables = std::to_array<const rex::ClassTable*>({
    &kProfileDialogClass,
    &kKindGridPageClass,
    &kKindValuePageClass,
    &kKindMovePageClass,
});

}  // namespace qf
