// Function-table entries of the kind-47 fighter class, its controller class and the kind-53 class
// derived from it.
#pragma once

#include <array>

#include "fighters/kind47/fighter_kind47.h"
#include "fighters/kind47/fighter_kind53.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// A row here puts a routine into kKind47Functions. The start routines are not written out, because
// their entries are made from the kKind47Starts rows and joined in below. std::to_array takes the
// length from the rows, so adding a routine needs no count to be changed.
inline constexpr auto kKind47Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind47::Init),
    QF_ROUTINE_ENTRY(FighterKind47::Update),
    QF_ROUTINE_ENTRY(FighterKind47::DispatchCommand),
    QF_ROUTINE_ENTRY(ControllerKind36::Construct),
    QF_ROUTINE_ENTRY(FighterKind47::Construct),
    QF_ROUTINE_ENTRY(FighterKind47::DeletingDestructor),
    QF_ROUTINE_ENTRY(FighterKind47::UpdateAirborneShot),
    QF_ROUTINE_ENTRY(FighterKind47::SwapSequence33And34BySpeed),
    QF_ROUTINE_ENTRY(FighterKind47::TryButtonFollowUps),
    QF_ROUTINE_ENTRY(FighterKind47::UpdateTargetStrike),
    QF_ROUTINE_ENTRY(FighterKind47::UpdateGaugeCharge),
    QF_ROUTINE_ENTRY(FighterKind47::TriggerArmedFollowUps),
    QF_ROUTINE_ENTRY(FighterKind47::UpdateChargedAttack07),
    QF_ROUTINE_ENTRY(FighterKind47::UpdateAirborneAttack09),
    QF_ROUTINE_ENTRY(ControllerKind36::StepState),
    QF_ROUTINE_ENTRY(ControllerKind36::ThinkSpacing),
});

// Kind 53: its constructor enters with its set-up.
inline constexpr auto kKind53Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind53::Construct),
    QF_ROUTINE_ENTRY(FighterKind53::Init),
    QF_ROUTINE_ENTRY(FighterKind53::RunFrame),
    QF_ROUTINE_ENTRY(FighterKind53::UpdateFlashAction),
    QF_ROUTINE_ENTRY(FighterKind53::UpdateFinaleAction),
    QF_ROUTINE_ENTRY(FighterKind53::UpdateBeamAction),
    QF_ROUTINE_ENTRY(FighterKind53::StepBurstAttack),
});

// KindStartEntries takes the row table as its template argument, so a start added to kKind53Starts
// appears here by itself; the static_assert on that table's size must then be raised as well.
inline constexpr auto kKind47Functions =
    rex::JoinFunctionLists(kKind47Routines, kKind53Routines, KindStartEntries<kKind47Starts>(),
                           KindStartEntries<kKind53Starts>());

// The list holds pointers, so each table must have static storage, as these namespace-scope
// objects do. Kind 53 has its own row because it runs under its own image table.
inline constexpr auto kKind47ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind47Class,
    &kControllerKind36Class,
    &kSequenceTimerVariantCClass,
    &kFighterKind53Class,
});

}  // namespace qf
