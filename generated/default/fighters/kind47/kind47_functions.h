// Function-table entries of the kind-47 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind47/fighter_kind47.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kKind47Functions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind47::Init),
    QF_ROUTINE_ENTRY(FighterKind47::Update),
    QF_ROUTINE_ENTRY(FighterKind47::DispatchCommand),
    QF_ROUTINE_ENTRY(FighterKind47::TryStartAction162),
    QF_ROUTINE_ENTRY(FighterKind47::TryStartAction220),
    QF_ROUTINE_ENTRY(ControllerKind36::Construct),
    QF_ROUTINE_ENTRY(FighterKind47::Construct),
    QF_ROUTINE_ENTRY(FighterKind47::DeletingDestructor),
});

inline constexpr auto kKind47ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind47Class,
    &kControllerKind36Class,
    &kSequenceTimerVariantCClass,
});

}  // namespace qf
