// Function-table entries of the kind-10 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind10/fighter_kind10.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Lists the routines of a fighter class and its controller with the addresses they are registered
// under, joins them with the starts that exist only as table rows, and lists both class tables.
// DispatchCommand is a raw entry because it takes the processor context directly instead of typed
// arguments.
inline constexpr auto kKind10Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind10::Init),
    QF_RAW_ENTRY(FighterKind10::DispatchCommandAddress, FighterKind10::DispatchCommand),
    QF_ROUTINE_ENTRY(FighterKind10::RunEmitMove),
    QF_ROUTINE_ENTRY(FighterKind10::RunSlideMove),
    QF_ROUTINE_ENTRY(FighterKind10::ArmSequence),
    QF_ROUTINE_ENTRY(ControllerKind14::Construct),
    QF_ROUTINE_ENTRY(FighterKind10::Construct),
    QF_ROUTINE_ENTRY(FighterKind10::ReturnMinus6),
    QF_ROUTINE_ENTRY(FighterKind10::ReturnMinus4Half),
    QF_ROUTINE_ENTRY(FighterKind10::JumpTick),
    QF_ROUTINE_ENTRY(FighterKind10::StartGaugeAction221),
    QF_ROUTINE_ENTRY(FighterKind10::ReleaseSpecialMove),
    QF_ROUTINE_ENTRY(FighterKind10::ReleaseSpecialMove3),
    QF_ROUTINE_ENTRY(ControllerKind14::Think),
    QF_ROUTINE_ENTRY(FighterKind10::RunChargeBeam),
    QF_ROUTINE_ENTRY(ControllerKind14::ChooseAttackA),
    QF_ROUTINE_ENTRY(ControllerKind14::ChooseAttackB),
});
static_assert(kKind10Routines.size() == 17);

// The routines above and the seven starts that are rows alone: the kind's twenty-four.
inline constexpr auto kKind10Functions =
    rex::JoinFunctionLists(kKind10Routines, KindStartEntries<kKind10Starts>());
// Seventeen listed routines plus seven start rows. The eighth row, the beam's, has no address and
// so yields no entry; its routine StartGaugeAction221 is already in the first list, and giving the
// row an address would break this count.
static_assert(kKind10Functions.size() == 24);

inline constexpr auto kKind10ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind10Class,
    &kControllerKind14Class,
});

}  // namespace qf
