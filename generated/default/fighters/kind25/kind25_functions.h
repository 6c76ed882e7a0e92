// Function-table entries of the kind-25 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind25/fighter_kind25.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kKind25Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_RAW_ENTRY(FighterKind25::DispatchCommandAddress, FighterKind25::DispatchCommand),
    QF_ROUTINE_ENTRY(FighterKind25::HandleInput),
    QF_ROUTINE_ENTRY(FighterKind25::Update),
    QF_ROUTINE_ENTRY(ControllerKind23::ThinkA),
});

// The routines above, the init, the four starts and the constant at their own addresses.
inline constexpr auto kKind25Functions = rex::JoinFunctionLists(
    kKind25Routines, rex::RowEntries<KindInit, kKind25Inits>(),
    rex::RowEntries<KindStart, kKind25Starts>(), rex::RowEntries<KindLeaf, kKind25Leaves>());

inline constexpr auto kKind25ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind25Class,
    &kControllerKind23Class,
});

}  // namespace qf
