// Function-table entries of the kind-33 fighter class.
#pragma once

#include <array>

#include "fighters/kind33/fighter_kind33.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kKind33Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_RAW_ENTRY(FighterKind33::DispatchCommandAddress, FighterKind33::DispatchCommand),
    QF_ROUTINE_ENTRY(FighterKind33::OptionIsOn),
    QF_ROUTINE_ENTRY(FighterKind33::RunArmedSequence),
});

// The routines above and the three pulses at their own addresses.
inline constexpr auto kKind33Functions =
    rex::JoinFunctionLists(kKind33Routines, rex::RowEntries<Kind33Pulse, kKind33Pulses>());

inline constexpr auto kKind33ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind33Class,
});

}  // namespace qf
