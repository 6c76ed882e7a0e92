// Function-table entries of the kind-6 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind06/fighter_kind06.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kKind06Functions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(ControllerKind05::Construct),
    QF_ROUTINE_ENTRY(FighterKind06::Construct),
    QF_RAW_ENTRY(FighterKind06::ForwardSlot73Address, FighterKind06::ForwardSlot73),
    QF_ROUTINE_ENTRY(FighterKind06::GetValueMinus8),
    QF_ROUTINE_ENTRY(FighterKind06::GetFloatConstant),
    QF_ROUTINE_ENTRY(FighterKind06::RequestInputSequence),
    QF_ROUTINE_ENTRY(FighterKind06::StepSequences),
    QF_ROUTINE_ENTRY(FighterKind06::TryFollowUps),
    QF_ROUTINE_ENTRY(ControllerKind05::RunStateHandlers),
    QF_ROUTINE_ENTRY(ControllerKind05::StepScript),
    QF_ROUTINE_ENTRY(ControllerKind05::ThinkMelee),
    QF_ROUTINE_ENTRY(ControllerKind05::ThinkFollow),
    QF_ROUTINE_ENTRY(ControllerKind05::ThinkMimic),
});

inline constexpr auto kKind06ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind06Class,
    &kControllerKind05Class,
});

}  // namespace qf
