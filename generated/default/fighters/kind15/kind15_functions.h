// Function-table entries of the kind-15 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind15/controller_kind08.h"
#include "fighters/kind15/controller_kinds19_21.h"
#include "fighters/kind15/fighter_kind15.h"
#include "fighters/kind15/fighter_kinds19_21.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Lists the routines of kind 15 and its controller that have a body of their own. The
// FighterKind15 entries stand in ascending address order, and a new one should keep it. By address
// the seven starts would fall between UpdateMoveSteps1To2 and ResetSequenceCounter; they are left
// out because KindStartEntries generates them from kKind15Starts when kKind15Functions is joined.
// Adding them here as well would enter them twice. The array takes its size from its rows, so no
// count needs changing.
inline constexpr auto kKind15Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind15::Init),
    QF_ROUTINE_ENTRY(FighterKind15::UpdateAdvanceSteps4To7),
    QF_ROUTINE_ENTRY(FighterKind15::UpdateMoveStep1),
    QF_ROUTINE_ENTRY(FighterKind15::UpdateDeceleratingSlide),
    QF_ROUTINE_ENTRY(FighterKind15::UpdateMoveSteps1To2),
    QF_ROUTINE_ENTRY(FighterKind15::ResetSequenceCounter),
    QF_ROUTINE_ENTRY(FighterKind15::ConfigureTimers),
    QF_ROUTINE_ENTRY(FighterKind15::Reset),
    QF_ROUTINE_ENTRY(FighterKind15::StepGuardWithIdleRoll),
    QF_ROUTINE_ENTRY(ControllerKind08::Construct),
    QF_ROUTINE_ENTRY(FighterKind15::Construct),
    QF_ROUTINE_ENTRY(FighterKind15::GetValueMinus30),
    QF_ROUTINE_ENTRY(FighterKind15::FireArmedInput),
    QF_ROUTINE_ENTRY(ControllerKind08::StepState),
    QF_ROUTINE_ENTRY(ControllerKind08::StartWalkIn),
    QF_ROUTINE_ENTRY(ControllerKind08::StartWaiting),
    QF_ROUTINE_ENTRY(FighterKind15::DrainContactPartner),
    QF_ROUTINE_ENTRY(ControllerKind08::WaitForTarget),
    QF_ROUTINE_ENTRY(ControllerKind08::WalkAcross),
    QF_ROUTINE_ENTRY(ControllerKind08::EngageA),
    QF_ROUTINE_ENTRY(ControllerKind08::EngageB),
});

// Kinds 19 to 21 and their controllers.
inline constexpr auto kKinds19To21Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_RAW_ENTRY(FighterKind19::ForwardSlot79Address, FighterKind19::ForwardSlot79),
    QF_ROUTINE_ENTRY(FighterKind19Controller::ThinkA),
    QF_ROUTINE_ENTRY(FighterKind19Controller::ThinkB),
    QF_ROUTINE_ENTRY(FighterKind19::ChooseByOption),
    QF_ROUTINE_ENTRY(FighterKind20Controller::EngageNearest),
    QF_ROUTINE_ENTRY(FighterKind20Controller::TrackAction65),
    QF_ROUTINE_ENTRY(FighterKind20Controller::Think),
    QF_ROUTINE_ENTRY(FighterKind20::StartActionEffect),
    QF_ROUTINE_ENTRY(FighterKind21Controller::ThinkA),
    QF_ROUTINE_ENTRY(FighterKind21Controller::ThinkB),
});

// The routines above, the seven starts at their own addresses, and the rows of kinds 19 to 21.
inline constexpr auto kKind15Functions =
    rex::JoinFunctionLists(kKind15Routines, KindStartEntries<kKind15Starts>(), kKinds19To21Routines,
                           rex::RowEntries<KindConstruct, kKinds19To21Constructors>(),
                           rex::RowEntries<KindInit, kKinds19To21Inits>(),
                           rex::RowEntries<IdleGesture, kKinds19To21IdleSteps>(),
                           rex::RowEntries<ControllerStart, kKind21ControllerStarts>());

// Holds pointers to the class tables, not copies, so a table edited in its own header needs no
// change here, while a new class has to be added by hand. The fighter tables of kinds 19 to 21
// already contain kind 15's rows, merged by OverKind15Rows with their own set-up on top, so the
// order of this list plays no part in which row wins.
inline constexpr auto kKind15ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind15Class,
    &kControllerKind08Class,
    &kKind15TimerVariantClass,
    &kFighterKind19Class,
    &kFighterKind20Class,
    &kFighterKind21Class,
    &kFighterKind19ControllerClass,
    &kFighterKind20ControllerClass,
    &kFighterKind21ControllerClass,
});

}  // namespace qf
