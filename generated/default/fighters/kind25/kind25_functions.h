// Function-table entries of the kind-25 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind25/fighter_kind25.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Routines callable from guest code are listed here, and kKind25Functions below joins this list
// with the row-based ones. DispatchCommand is the one raw entry: it is paired with an explicit
// address, while the others go through QF_ROUTINE_ENTRY. A routine added to either class needs its
// own row; the array length follows from the list.
inline constexpr auto kKind25Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_RAW_ENTRY(FighterKind25::DispatchCommandAddress, FighterKind25::DispatchCommand),
    QF_ROUTINE_ENTRY(FighterKind25::HandleInput),
    QF_ROUTINE_ENTRY(FighterKind25::Update),
    QF_ROUTINE_ENTRY(FighterKind25::ResetMembers),
    QF_ROUTINE_ENTRY(FighterKind25::RequestMove),
    QF_ROUTINE_ENTRY(FighterKind25::SelectMovementSequence),
    QF_ROUTINE_ENTRY(FighterKind25::StepFall),
    QF_ROUTINE_ENTRY(FighterKind25::StepAirArc),
    QF_ROUTINE_ENTRY(FighterKind25::StepVerticalMove),
    QF_ROUTINE_ENTRY(FighterKind25::StepRandomAngleShot),
    QF_ROUTINE_ENTRY(FighterKind25::StepForwardStrike),
    QF_ROUTINE_ENTRY(FighterKind25::StepSweepingShots),
    QF_ROUTINE_ENTRY(FighterKind25::TryStartRecord1OrTimer2Move),
    QF_ROUTINE_ENTRY(FighterKind25::TryStartRecordMove),
    QF_ROUTINE_ENTRY(FighterKind25::TryStartTimer1OrButtonMove),
    QF_ROUTINE_ENTRY(ControllerKind23::ThinkA),
    QF_ROUTINE_ENTRY(ControllerKind23::Think),
    QF_ROUTINE_ENTRY(ControllerKind23::KeepRangeAndAttack),
    QF_ROUTINE_ENTRY(ControllerKind23::ChooseMove),
});

// The routines above, the constructors, the init, the starts and the constants at their own
// addresses.
inline constexpr auto kKind25Functions = rex::JoinFunctionLists(
    kKind25Routines, rex::RowEntries<KindConstruct, kKind25Constructors>(),
    rex::RowEntries<KindInit, kKind25Inits>(), KindStartEntries<kKind25Starts>(),
    KindStartEntries<kKind25Moves>(), rex::RowEntries<KindLeaf, kKind25Leaves>());

// The entries are pointers, so the class tables must have static storage for this constant to be
// valid. The fighter and its controller are numbered separately, which is why kind 25 is listed
// beside controller kind 23.
inline constexpr auto kKind25ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind25Class,
    &kControllerKind23Class,
});

}  // namespace qf
