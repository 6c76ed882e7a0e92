// Function-table entries of the kind-8 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind08/fighter_kind08.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Raw rows pair an address constant with a function. The dispatcher and the forwarders for 51 and
// 52 are listed that way; they take the PPC context and memory base directly, where the ordinary
// routines take a Guest and a fighter address. The forwarders keep rows of their own although
// DispatchCommand routes the same commands, because each is an entry at its own address. The array
// length is deduced, so a new row needs no count changed. The list is joined below with the start,
// init and leaf entries, which come from their own tables and so do not belong here.
inline constexpr auto kKind08Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_RAW_ENTRY(FighterKind08::ForwardCommand48Address, FighterKind08::ForwardCommand48),
    QF_ROUTINE_ENTRY(FighterKind08::ConfigureSequences),
    QF_ROUTINE_ENTRY(FighterKind08::SettleAndStopCue),
    QF_ROUTINE_ENTRY(FighterKind08::CheckDepletedOnFloor),
    QF_ROUTINE_ENTRY(FighterKind08::StepSnapToFloor),
    QF_ROUTINE_ENTRY(FighterKind08::StepTwinBursts),
    QF_ROUTINE_ENTRY(FighterKind08::StepFrontBurst),
    QF_ROUTINE_ENTRY(FighterKind08::StepReleaseAttack),
    QF_ROUTINE_ENTRY(FighterKind08::StepAirShot),
    QF_ROUTINE_ENTRY(FighterKind08::StepOverheadEffect),
    QF_ROUTINE_ENTRY(FighterKind08::Construct),
    QF_ROUTINE_ENTRY(ControllerKind24::Construct),
    QF_RAW_ENTRY(FighterKind08::DispatchCommandAddress, FighterKind08::DispatchCommand),
    QF_RAW_ENTRY(FighterKind08::ForwardCommand51Address, FighterKind08::ForwardCommand51),
    QF_RAW_ENTRY(FighterKind08::ForwardCommand52Address, FighterKind08::ForwardCommand52),
    QF_ROUTINE_ENTRY(FighterKind08::ResetControlAndSequences),
    QF_ROUTINE_ENTRY(FighterKind08::FrameUpdate),
    QF_ROUTINE_ENTRY(FighterKind08::StartLaneChange),
    QF_ROUTINE_ENTRY(FighterKind08::StartCommand38),
    QF_ROUTINE_ENTRY(FighterKind08::SyncWalkAction),
    QF_ROUTINE_ENTRY(FighterKind08::OnSequenceEvent),
    QF_ROUTINE_ENTRY(FighterKind08::StepSequences),
    QF_ROUTINE_ENTRY(FighterKind08::TryTriggers01),
    QF_ROUTINE_ENTRY(FighterKind08::TryTriggers345),
    QF_ROUTINE_ENTRY(FighterKind08::TryTrigger6OrInputBits),
    QF_ROUTINE_ENTRY(FighterKind08::UpdateAttack01Action),
    QF_ROUTINE_ENTRY(FighterKind08::UpdateAttack40Action),
    QF_ROUTINE_ENTRY(FighterKind08::UpdateAttack16Action),
    QF_ROUTINE_ENTRY(FighterKind08::UpdateAttack02Action),
    QF_ROUTINE_ENTRY(FighterKind08::UpdateAttack08Action),
    QF_ROUTINE_ENTRY(FighterKind08::UpdateChainToAction114),
    QF_ROUTINE_ENTRY(FighterKind08::UpdateSpawnPair),
    QF_ROUTINE_ENTRY(FighterKind08::UpdateGroundShot),
    QF_ROUTINE_ENTRY(FighterKind08::UpdateAirShot),
    QF_ROUTINE_ENTRY(FighterKind08::UpdateOrbitBurst),
    QF_ROUTINE_ENTRY(FighterKind08::UpdateSpiralBurst),
    QF_ROUTINE_ENTRY(FighterKind08::UpdateRingStrike),
    QF_ROUTINE_ENTRY(FighterKind08::UpdateChargeRelease),
    QF_ROUTINE_ENTRY(FighterKind08::UpdateGaugeCharge),
    QF_ROUTINE_ENTRY(FighterKind08::UpdateLiftAction),
    QF_ROUTINE_ENTRY(ControllerKind24::Think),
    QF_ROUTINE_ENTRY(ControllerKind24::DecideMoveA),
    QF_ROUTINE_ENTRY(ControllerKind24::DecideMoveB),
    QF_ROUTINE_ENTRY(ControllerKind24::DecideSpacing),
});

// The routines above, the init, the constant leaves and the starts at their own addresses.
inline constexpr auto kKind08Functions = rex::JoinFunctionLists(
    kKind08Routines, KindStartEntries<kKind08Starts>(), KindStartEntries<kKind08CommandStarts>(),
    rex::RowEntries<KindInit, kKind08Inits>(), rex::RowEntries<KindLeaf, kKind08Leaves>());

// Holds pointers to the two class tables, one for the fighter and one for its controller, not
// copies of them. Being constexpr, it needs both tables to be objects with static storage, whose
// addresses are constant expressions. The element type is spelled out because the two addresses
// are given in a braced list, and the length follows from the entries, so another class is added
// by adding its address.
inline constexpr auto kKind08ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind08Class,
    &kControllerKind24Class,
});

}  // namespace qf
