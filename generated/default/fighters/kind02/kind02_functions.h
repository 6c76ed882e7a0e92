// Function-table entries of the kind-2 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind02/fighter_kind02.h"
#include "fighters/kind02/fighter_kind54.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Most routines take a Guest and typed arguments and use the routine entry. ForwardSlot73Or74 and
// ForwardSlot269 take the PowerPC context and memory base directly, so they need the raw entry,
// which names the guest address and the function separately.
inline constexpr auto kKind02Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind02::DispatchCommand),
    QF_ROUTINE_ENTRY(ControllerKind03::Construct),
    QF_ROUTINE_ENTRY(FighterKind02::Construct),
    QF_ROUTINE_ENTRY(ControllerKind03::Decide),
    QF_ROUTINE_ENTRY(FighterKind02::UpdateSequence218Or219),
    QF_RAW_ENTRY(FighterKind02::ForwardSlot73Or74Address, FighterKind02::ForwardSlot73Or74),
    QF_ROUTINE_ENTRY(FighterKind02::IsNotKind54),
    QF_RAW_ENTRY(FighterKind02::ForwardSlot269Address, FighterKind02::ForwardSlot269),
    QF_ROUTINE_ENTRY(FighterKind02::GetValue36),
    QF_ROUTINE_ENTRY(FighterKind02::TriggerArmedFollowUps),
    QF_ROUTINE_ENTRY(FighterKind02::SelectKind7Page),
    QF_ROUTINE_ENTRY(ControllerKind03::ThinkByDistance),
});
// The start entries are derived from the rows of kKind02AddressedStarts, so a start is added or
// removed in that row table and not in this list.
inline constexpr auto kKind02Functions =
    rex::JoinFunctionLists(kKind02Routines, KindStartEntries<kKind02AddressedStarts>());

// Kind 54's class: its constructor, its set-up and its gauge-paid start.
inline constexpr auto kKind54Functions =
    rex::JoinFunctionLists(std::to_array<rex::GuestFunctionRecord>({
                               QF_ROUTINE_ENTRY(FighterKind54::Init),
                               QF_ROUTINE_ENTRY(FighterKind54::Construct),
                           }),
                           KindStartEntries<kKind54Starts>());
// Init and Construct give two entries and the single row of kKind54Starts gives the third. Adding
// a routine or a start row stops the build here until the count is raised to match.
static_assert(kKind54Functions.size() == 3);

// The SequenceTimer variants the kinds share (kind_shapes) are listed with the first kind.
inline constexpr auto kKind02ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind02Class,
    &kControllerKind03Class,
    &kFighterKind54Class,
    &kSequenceTimerVariantAClass,
    &kSequenceTimerVariantBClass,
    &kSequenceTimerVariantDClass,
    &kSequenceTimerVariantEClass,
    &kSequenceTimerVariantFClass,
});

}  // namespace qf
