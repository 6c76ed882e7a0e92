// Function-table entries of the kind-44 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind44/fighter_kind44.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Entries stand in ascending address order, with the controller's routines among the fighter's.
// DispatchCommand needs the raw form because it takes the PPC context and memory base directly,
// not a Guest and typed arguments.
inline constexpr auto kKind44Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind44::Init),
    QF_RAW_ENTRY(FighterKind44::DispatchCommandAddress, FighterKind44::DispatchCommand),
    QF_ROUTINE_ENTRY(FighterKind44::RunBurstMove),
    QF_ROUTINE_ENTRY(FighterKind44::RunFrameEffects),
    QF_ROUTINE_ENTRY(FighterKind44::JumpTick),
    QF_ROUTINE_ENTRY(FighterKind44::ArmSequence),
    QF_ROUTINE_ENTRY(FighterKind44::SetSequenceModes),
    QF_ROUTINE_ENTRY(ControllerKind30::Construct),
    QF_ROUTINE_ENTRY(FighterKind44::Construct),
    QF_ROUTINE_ENTRY(FighterKind44::ReturnFloatConstant),
    QF_ROUTINE_ENTRY(FighterKind44::UpdateTimersOrLinked),
    QF_ROUTINE_ENTRY(FighterKind44::ReleaseWindowMove),
    QF_ROUTINE_ENTRY(ControllerKind30::StepState),
    QF_ROUTINE_ENTRY(FighterKind44::RunChargeBeam),
    QF_ROUTINE_ENTRY(ControllerKind30::Think),
    QF_ROUTINE_ENTRY(ControllerKind30::ChooseAttackA),
    QF_ROUTINE_ENTRY(ControllerKind30::ChooseAttackB),
});
// Twelve fighter routines and five controller routines; a new entry above has to change this count
// and the total below.
static_assert(kKind44Routines.size() == 17);

// The routines above and the three starts: the kind's twenty.
inline constexpr auto kKind44Functions =
    rex::JoinFunctionLists(kKind44Routines, KindStartEntries<kKind44Starts>());
// Seventeen routines plus three starts. A row added to kKind44Starts breaks this check as well as
// the size check beside that table.
static_assert(kKind44Functions.size() == 20);

// Both classes are listed because the controller has a class table of its own.
inline constexpr auto kKind44ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind44Class,
    &kControllerKind30Class,
});

}  // namespace qf
