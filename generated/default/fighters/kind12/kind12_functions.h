// Function-table entries of the kind-12 fighter class.
#pragma once

#include <array>

#include "fighters/kind12/fighter_kind12.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kKind12Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_RAW_ENTRY(FighterKind12::RunCommandAddress, FighterKind12::RunCommand),
});

inline constexpr auto kKind12Functions =
    rex::JoinFunctionLists(kKind12Routines, rex::RowEntries<KindConstruct, kKind12Constructors>(),
                           rex::RowEntries<KindInit, kKind12Inits>());

inline constexpr auto kKind12ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind12Class,
});

}  // namespace qf
