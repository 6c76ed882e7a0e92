// Function-table entries of the kind-33 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind33/controller_kind17.h"
#include "fighters/kind33/fighter_kind33.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Raw entries name their address separately, because such a function takes the register context
// and memory base itself, as ForwardSlot76 does; routine entries need only the routine's name. The
// scale pulses are absent here, since they come from the rows of kKind33Pulses, while the two
// squash-and-stretch steps are ordinary routines and must be listed. A routine added to either
// class needs its own entry in this list to be part of kKind33Functions.
inline constexpr auto kKind33Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_RAW_ENTRY(FighterKind33::DispatchCommandAddress, FighterKind33::DispatchCommand),
    QF_RAW_ENTRY(FighterKind33::ForwardSlot76Address, FighterKind33::ForwardSlot76),
    QF_ROUTINE_ENTRY(FighterKind33::OptionIsOn),
    QF_ROUTINE_ENTRY(FighterKind33::RunArmedSequence),
    QF_ROUTINE_ENTRY(FighterKind33::ResetMembers),
    QF_ROUTINE_ENTRY(FighterKind33::RequestMove),
    QF_ROUTINE_ENTRY(FighterKind33::StepSquashStretchSlow),
    QF_ROUTINE_ENTRY(FighterKind33::StepSquashStretchFast),
    QF_ROUTINE_ENTRY(FighterKind33::StepCommandsAndScale),
    QF_ROUTINE_ENTRY(FighterKind33::UpdateFrame),
    QF_ROUTINE_ENTRY(FighterKind33::StepSprayShots),
    QF_ROUTINE_ENTRY(FighterKind33::StepSingleShot),
    QF_ROUTINE_ENTRY(FighterKind33::StepHover),
    QF_ROUTINE_ENTRY(FighterKind33::StepPull),
    QF_ROUTINE_ENTRY(ControllerKind17::ChooseMoveA),
    QF_ROUTINE_ENTRY(ControllerKind17::ChooseMoveB),
});

// The routines above, the constructors, the init, the pulses, the starts and the tuning float at
// their own addresses.
inline constexpr auto kKind33Functions = rex::JoinFunctionLists(
    kKind33Routines, rex::RowEntries<KindConstruct, kKind33Constructors>(),
    rex::RowEntries<KindConstruct, kControllerKind17Constructors>(),
    rex::RowEntries<KindInit, kKind33Inits>(), rex::RowEntries<Kind33Pulse, kKind33Pulses>(),
    KindStartEntries<kKind33Starts>(), rex::RowEntries<KindLeaf, kKind33Leaves>());

// Holds pointers, not copies, so each class table stays a single object. The fighter and its
// controller are listed together because their routines share the function list above.
inline constexpr auto kKind33ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind33Class,
    &kControllerKind17Class,
});

}  // namespace qf
