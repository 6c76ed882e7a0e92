// Function-table entries of the kind-27 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind27/fighter_kind27.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Holds the routines of both fighter kinds and of ControllerKind18, and kKind27Functions below
// joins it with the init and start rows, so a new routine needs an entry here to be part of that
// list. DispatchCommand is entered raw, with its address spelled out, because it takes the PPC
// context and memory base directly where the other routines shown take a Guest and an address.
inline constexpr auto kKind27Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind27::ArmSequenceForEvent),
    QF_ROUTINE_ENTRY(FighterKind27::InitSequenceKinds),
    QF_ROUTINE_ENTRY(FighterKind27::ResetSequences),
    QF_ROUTINE_ENTRY(ControllerKind18::Construct),
    QF_ROUTINE_ENTRY(FighterKind27::ChooseByOption),
    QF_ROUTINE_ENTRY(FighterKind27::Construct),
    QF_ROUTINE_ENTRY(FighterKind27::LeapStep),
    QF_ROUTINE_ENTRY(FighterKind27::ReleaseSpecialMove),
    QF_ROUTINE_ENTRY(ControllerKind18::ThinkB),
    QF_ROUTINE_ENTRY(ControllerKind18::ChooseMoveA),
    QF_RAW_ENTRY(FighterKind27::DispatchCommandAddress, FighterKind27::DispatchCommand),
    QF_ROUTINE_ENTRY(FighterKind27::StepLeapWithLandingDust),
    QF_ROUTINE_ENTRY(FighterKind27::StepLungeAndReturn),
    QF_ROUTINE_ENTRY(FighterKind27::StepSlideFirstFrames),
    QF_ROUTINE_ENTRY(FighterKind27::StepArcWithLanding),
    QF_ROUTINE_ENTRY(FighterKind27::StepBrakingArc),
    QF_ROUTINE_ENTRY(FighterKind27::StepSlideMidFrames),
    QF_ROUTINE_ENTRY(FighterKind27::StepChargeShot),
    QF_ROUTINE_ENTRY(FighterKind27::StepChargeBeam),
    QF_ROUTINE_ENTRY(FighterKind27::UpdateFrame),
    QF_ROUTINE_ENTRY(FighterKind27::TryStartSpecialMove),
    QF_ROUTINE_ENTRY(FighterKind28::Construct),
    QF_ROUTINE_ENTRY(FighterKind28::SetupSequenceModes),
    QF_ROUTINE_ENTRY(FighterKind28::ResetMembers),
    QF_ROUTINE_ENTRY(FighterKind28::UpdateFrame),
    QF_ROUTINE_ENTRY(FighterKind28::TryStartSpecialMoveB),
    QF_ROUTINE_ENTRY(FighterKind28::OnSequenceEvent),
    QF_ROUTINE_ENTRY(FighterKind28::CheckSpecialInputs),
});

// The routines above, the two kinds' inits and kind 27's starts at their own addresses.
inline constexpr auto kKind27Functions = rex::JoinFunctionLists(
    kKind27Routines, rex::RowEntries<KindInit, kKind27Inits>(),
    rex::RowEntries<KindInit, kKind28Inits>(), KindStartEntries<kKind27Starts>());

// Holds pointers, not copies, so each entry refers to the one table object defined for its class.
// The two fighter kinds, the controller and the timer variant each need their own entry, and
// std::to_array takes the length from the list, so adding a class means adding only a line.
inline constexpr auto kKind27ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind27Class,
    &kFighterKind28Class,
    &kControllerKind18Class,
    &kTimerVariantM0Class,
});

}  // namespace qf
