// Function-table entries of the kind-51 fighter class and its controller class. The constructor
// joins them with the kind's initialisation method.
#pragma once

#include <array>

#include "fighters/kind51/fighter_kind51.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Each entry ties one method to the function table, so a new method needs its own line here. The
// array takes its length from the list, and no count has to be kept. DispatchCommand uses the raw
// form, which is given its address separately. The controller entries belong to kind 41, as the
// controller's number differs from the fighter's.
inline constexpr auto kKind51Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind51::ResetMembers),
    QF_ROUTINE_ENTRY(FighterKind51::RequestMove),
    QF_ROUTINE_ENTRY(FighterKind51::TryStartSpecialMove),
    QF_ROUTINE_ENTRY(FighterKind51::StartMove226),
    QF_ROUTINE_ENTRY(FighterKind51::TryStartDirectionalMove),
    QF_ROUTINE_ENTRY(FighterKind51::StepHover),
    QF_ROUTINE_ENTRY(FighterKind51::StepLeapWithOrbit),
    QF_ROUTINE_ENTRY(FighterKind51::StepDash),
    QF_ROUTINE_ENTRY(FighterKind51::Init),
    QF_RAW_ENTRY(FighterKind51::DispatchCommandAddress, FighterKind51::DispatchCommand),
    QF_ROUTINE_ENTRY(FighterKind51::StartCommand40),
    QF_ROUTINE_ENTRY(FighterKind51::GetRiseSpeed),
    QF_ROUTINE_ENTRY(FighterKind51::PlaySound886),
    QF_ROUTINE_ENTRY(FighterKind51::StepSequenceMembers),
    QF_ROUTINE_ENTRY(FighterKind51::CheckSpecialInputs),
    QF_ROUTINE_ENTRY(FighterKind51::UpdateTwinStrikeAction),
    QF_ROUTINE_ENTRY(FighterKind51::UpdateCircleAction),
    QF_ROUTINE_ENTRY(FighterKind51::UpdateLineMoveAction),
    QF_ROUTINE_ENTRY(FighterKind51::UpdateSteeredAirAction),
    QF_ROUTINE_ENTRY(FighterKind51::UpdateDiveAction),
    QF_ROUTINE_ENTRY(FighterKind51::UpdateHandOverToKind47),
    QF_ROUTINE_ENTRY(ControllerKind41::Construct),
    QF_ROUTINE_ENTRY(ControllerKind41::DecideMoveA),
    QF_ROUTINE_ENTRY(ControllerKind41::DecideMoveB),
    QF_ROUTINE_ENTRY(FighterKind51::Construct),
});

// The entries for starting moves are generated from the two start tables, so a start added there
// is joined in without a change to the list above.
inline constexpr auto kKind51Functions = rex::JoinFunctionLists(
    kKind51Routines, KindStartEntries<kKind51Starts>(), KindStartEntries<kKind51CommandStarts>());

// Holds pointers, not copies: one class table for the fighter and one for its controller.
inline constexpr auto kKind51ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind51Class,
    &kControllerKind41Class,
});

}  // namespace qf
