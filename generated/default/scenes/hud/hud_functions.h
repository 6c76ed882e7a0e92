// Function-table entries of the Hud: the routines that guest code reaches by address.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "scenes/hud/debug_page_classes.h"
#include "scenes/hud/hud.h"

namespace qf {

// The array takes its length from the list, so another routine needs just one more entry here,
// with no count to keep in step.
inline constexpr auto kHudFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(Hud::Show),
    QF_ROUTINE_ENTRY(Hud::Hide),
    QF_ROUTINE_ENTRY(Hud::Update),
});

// Joins the eight tables listed here with kDebugPageClassList, so a class added to that list
// arrives without a change on this side. The elements are pointers, and the array is a constant
// expression, so each table named must be an object with static storage whose address is known at
// compile time.
inline constexpr auto kHudClassTables = rex::JoinClassLists(std::to_array<const rex::ClassTable*>({
                                                                &kHudNoticeChoicePageClass,
                                                                &kOptionListMap6PanelClass,
                                                                &kOptionListMap7PanelClass,
                                                                &kGameOptionsMenuClass,
                                                                &kLevelSettingsMenuClass,
                                                                &kTextRollWidgetClass,
                                                                &kSubStateMenuPanelClass,
                                                                &kSlotImagePanelClass,
                                                            }),
                                                            kDebugPageClassList);

}  // namespace qf
