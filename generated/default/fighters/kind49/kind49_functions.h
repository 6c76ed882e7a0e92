// Function-table entries of the kind-49 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind49/fighter_kind49.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// DispatchCommand is the one raw entry: its address comes from a constant of its own, while the
// other entries name just the routine. Fighter and controller routines share this list, and
// kKind49Functions joins the start addresses to it. The length is taken from the initialisers, so
// a new routine needs a line here and no count to change.
inline constexpr auto kKind49Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind49::Init),
    QF_RAW_ENTRY(FighterKind49::DispatchCommandAddress, FighterKind49::DispatchCommand),
    QF_ROUTINE_ENTRY(FighterKind49::UpdateDashShort),
    QF_ROUTINE_ENTRY(FighterKind49::UpdateDashLong),
    QF_ROUTINE_ENTRY(FighterKind49::UpdateLeap),
    QF_ROUTINE_ENTRY(FighterKind49::GetOptionStep),
    QF_ROUTINE_ENTRY(FighterKind49::IsOptionClear),
    QF_ROUTINE_ENTRY(FighterKind49::ResetSequenceCounter),
    QF_ROUTINE_ENTRY(FighterKind49::ConfigureTimers),
    QF_ROUTINE_ENTRY(FighterKind49::Reset),
    QF_ROUTINE_ENTRY(ControllerKind39::Construct),
    QF_ROUTINE_ENTRY(FighterKind49::Construct),
    QF_ROUTINE_ENTRY(FighterKind49::GetValue24),
    QF_ROUTINE_ENTRY(FighterKind49::Update),
    QF_ROUTINE_ENTRY(FighterKind49::TriggerTimedFollowUps),
    QF_ROUTINE_ENTRY(FighterKind49::TriggerTimer4FollowUp),
    QF_ROUTINE_ENTRY(FighterKind49::UpdateAttackObjectSequence),
    QF_ROUTINE_ENTRY(ControllerKind39::ThinkA),
    QF_ROUTINE_ENTRY(ControllerKind39::ThinkB),
});

// The routines above and the five starts at their own addresses.
inline constexpr auto kKind49Functions =
    rex::JoinFunctionLists(kKind49Routines, KindStartEntries<kKind49Starts>());

// Holds pointers to the fighter's and the controller's table, not copies; as compile-time
// constants they need both tables to keep static storage.
inline constexpr auto kKind49ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind49Class,
    &kControllerKind39Class,
});

}  // namespace qf
