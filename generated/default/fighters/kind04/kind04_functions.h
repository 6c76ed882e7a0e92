// Function-table entries of the kind-4 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind04/controller_kind33.h"
#include "fighters/kind04/fighter_kind04.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Gathers, at compile time, the tables through which the kind's routines and classes are found.
// The hand-kept routine list comes first, then a joined list appends the entries built from the
// kind's start rows, and a last table points at the class tables. Being inline constexpr, the
// arrays can sit in a header that several sources include and still be one object each.
inline constexpr auto kKind04Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind04::Init),
    QF_RAW_ENTRY(FighterKind04::DispatchCommandAddress, FighterKind04::DispatchCommand),
    QF_ROUTINE_ENTRY(FighterKind04::UpdateHop),
    QF_ROUTINE_ENTRY(FighterKind04::UpdateLeapAndRecover),
    QF_ROUTINE_ENTRY(FighterKind04::UpdateJumpA),
    QF_ROUTINE_ENTRY(FighterKind04::UpdateJumpB),
    QF_ROUTINE_ENTRY(FighterKind04::UpdateLunge),
    QF_ROUTINE_ENTRY(FighterKind04::UpdateDustInPlace),
    QF_ROUTINE_ENTRY(FighterKind04::UpdateDustSlide),
    QF_ROUTINE_ENTRY(FighterKind04::UpdateDrop),
    QF_ROUTINE_ENTRY(FighterKind04::UpdateTumble),
    QF_ROUTINE_ENTRY(FighterKind04::UpdateCountdownChain),
    QF_ROUTINE_ENTRY(FighterKind04::ConfigureTimers),
    QF_ROUTINE_ENTRY(FighterKind04::Reset),
    QF_ROUTINE_ENTRY(ControllerKind33::Construct),
    QF_ROUTINE_ENTRY(FighterKind04::UpdateFanVolley),
    QF_ROUTINE_ENTRY(FighterKind04::UpdateSweepBarrage),
    QF_ROUTINE_ENTRY(FighterKind04::UpdateSpiralBarrage),
    QF_ROUTINE_ENTRY(FighterKind04::ResetSequenceCounter),
    QF_ROUTINE_ENTRY(FighterKind04::UpdateTimersOrLinked),
    QF_ROUTINE_ENTRY(FighterKind04::CheckDashAndEarlySequences),
    QF_ROUTINE_ENTRY(FighterKind04::CheckMiddleSequences),
    QF_ROUTINE_ENTRY(FighterKind04::CheckLateSequences),
    QF_ROUTINE_ENTRY(FighterKind04::Construct),
    QF_ROUTINE_ENTRY(FighterKind04::UpdateLandingStrike),
    QF_ROUTINE_ENTRY(FighterKind04::UpdateArcBurst),
    QF_ROUTINE_ENTRY(ControllerKind33::ThinkA),
    QF_ROUTINE_ENTRY(ControllerKind33::ThinkB),
});
// A new or dropped row must change this number in the same edit. With the twenty-two starts joined
// below, 28 + 22 gives the fifty named there.
static_assert(kKind04Routines.size() == 28);

// The routines above and the twenty-two starts at their own addresses: the kind's fifty.
inline constexpr auto kKind04Functions =
    rex::JoinFunctionLists(kKind04Routines, KindStartEntries<kKind04Starts>());

// Holds pointers, not copies, so the class tables must have static storage for this to stay a
// constant expression.
inline constexpr auto kKind04ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind04Class,
    &kControllerKind33Class,
    &kTimerVariantT4Class,
    &kTimerVariantT7Class,
});

}  // namespace qf
