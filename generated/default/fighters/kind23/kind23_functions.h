// Function-table entries of the kind-23 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind23/fighter_kind23.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// DispatchCommand needs the raw entry with its address given separately, since it works on the
// processor context instead of typed arguments; the other rows find both from the routine's name.
// The array takes its size from its rows, so a new routine needs only a row here to reach the
// joined list below. Constructors, inits, starts and constants don't belong here, because the join
// adds them from their own tables.
inline constexpr auto kKind23Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_RAW_ENTRY(FighterKind23::DispatchCommandAddress, FighterKind23::DispatchCommand),
    QF_ROUTINE_ENTRY(FighterKind23::StartLaneShift),
    QF_ROUTINE_ENTRY(FighterKind23::ClearVerticalAccelOnCheck),
    QF_ROUTINE_ENTRY(FighterKind23::SetModeOneOnCheck),
    QF_ROUTINE_ENTRY(FighterKind23::InitSequenceKinds),
    QF_ROUTINE_ENTRY(FighterKind23::ReleaseActionStep),
    QF_ROUTINE_ENTRY(FighterKind23::RunArmedSequence),
    QF_ROUTINE_ENTRY(FighterKind23::ChargeActionStep),
    QF_ROUTINE_ENTRY(FighterKind23::ResetMembers),
    QF_ROUTINE_ENTRY(FighterKind23::SetVariant40OnSlot264),
    QF_ROUTINE_ENTRY(FighterKind23::StepShot),
    QF_ROUTINE_ENTRY(FighterKind23::StepPlacedBurst),
    QF_ROUTINE_ENTRY(FighterKind23::StepScatterOnce),
    QF_ROUTINE_ENTRY(FighterKind23::StepScatterTwice),
    QF_ROUTINE_ENTRY(FighterKind23::StepBurstStrike),
    QF_ROUTINE_ENTRY(FighterKind23::StepRepeatedStrike),
    QF_ROUTINE_ENTRY(FighterKind23::RequestMove),
    QF_ROUTINE_ENTRY(FighterKind23::UpdateFrame),
    QF_ROUTINE_ENTRY(ControllerKind16::ThinkB),
    QF_ROUTINE_ENTRY(ControllerKind16::ChooseAction),
});

// The routines above, the constructors, the init, the starts and the constants at their own
// addresses.
inline constexpr auto kKind23Functions = rex::JoinFunctionLists(
    kKind23Routines, rex::RowEntries<KindConstruct, kKind23Constructors>(),
    rex::RowEntries<KindInit, kKind23Inits>(), KindStartEntries<kKind23Starts>(),
    rex::RowEntries<KindLeaf, kKind23Leaves>());

// Holds pointers, not copies, so both tables must be objects with static storage. The fighter's
// table comes first, then its controller's.
inline constexpr auto kKind23ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind23Class,
    &kControllerKind16Class,
});

}  // namespace qf
