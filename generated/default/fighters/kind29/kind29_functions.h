// Function-table entries of the kind-29 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind29/fighter_kind29.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Binds guest addresses to the host functions that answer there. DispatchCommand takes the raw
// context and base pointer, so it needs the raw entry; the others have typed parameters and use
// the routine entry. A new QF_STATIC_ROUTINE in either class needs its own line here, while
// constructors, initialisers and starts described by row tables are added by the join below.
inline constexpr auto kKind29Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_RAW_ENTRY(FighterKind29::DispatchCommandAddress, FighterKind29::DispatchCommand),
    QF_ROUTINE_ENTRY(FighterKind29::StepSlideOnStep2),
    QF_ROUTINE_ENTRY(FighterKind29::StepDash),
    QF_ROUTINE_ENTRY(FighterKind29::StepHitSoundAtStep2),
    QF_ROUTINE_ENTRY(FighterKind29::StepBounce),
    QF_ROUTINE_ENTRY(FighterKind29::StepShardSpray),
    QF_ROUTINE_ENTRY(FighterKind29::TryStartFlaggedSpecialMove),
    QF_ROUTINE_ENTRY(FighterKind29::TryStartTimer5Move),
    QF_ROUTINE_ENTRY(ControllerKind42::ChooseMoveA),
    QF_ROUTINE_ENTRY(ControllerKind42::ChooseMoveB),
    QF_ROUTINE_ENTRY(ControllerKind42::Construct),
    QF_ROUTINE_ENTRY(FighterKind29::UpdateBlast),
    QF_ROUTINE_ENTRY(FighterKind29::OnSequenceEvent),
    QF_ROUTINE_ENTRY(FighterKind29::SetSequenceKinds),
    QF_ROUTINE_ENTRY(FighterKind29::ResetControlAndSequences),
    QF_ROUTINE_ENTRY(FighterKind29::StepSequenceMembers),
    QF_ROUTINE_ENTRY(FighterKind29::CheckSpecialInputs),
});

// The routines above, the constructor, the initialisation and the starts at their own addresses.
inline constexpr auto kKind29Functions = rex::JoinFunctionLists(
    kKind29Routines, rex::RowEntries<KindConstruct, kKind29Constructors>(),
    rex::RowEntries<KindInit, kKind29Inits>(), KindStartEntries<kKind29Starts>());

// Both classes' tables are listed by pointer. Their slot rows hold guest addresses, not host
// pointers, so a routine named in a slot must also have an entry in kKind29Functions.
inline constexpr auto kKind29ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind29Class,
    &kControllerKind42Class,
});

}  // namespace qf
