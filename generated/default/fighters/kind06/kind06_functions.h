// Function-table entries of the kind-6 fighter class and its controller class, and of the
// kind-34 class built on it.
#pragma once

#include <array>

#include "fighters/kind06/fighter_kind06.h"
#include "fighters/kind06/fighter_kind34.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// The forwarder needs a raw entry with its address spelled out, because it runs on the caller's
// whole register context and has no typed argument list. Init, DispatchCommand and the four
// handlers of commands 35 and 36 have no guest address, so they are reached through the rows of
// kFighterKind06Slots and not from here.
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

// Both row tables are expanded here, so a constructor or init row added to either of them gets its
// entry without an edit to this list.
inline constexpr auto kKind34Functions =
    rex::JoinFunctionLists(rex::RowEntries<KindConstruct, kKind34Constructors>(),
                           rex::RowEntries<KindInit, kKind34Inits>());

inline constexpr auto kKind34ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind34Class,
});

}  // namespace qf
