// Function-table entries of the common action and controller routines built so far.
#pragma once

#include <array>

#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "world/actions/command_dispatch.h"
#include "world/actions/fixed_starts.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

// Two kinds of entry share this list. QF_ROUTINE_ENTRY names a routine with typed parameters, such
// as BeginAction, whose guest address stands in its QF_ROUTINE declaration. QF_RAW_ENTRY pairs an
// address constant with a function that takes the PPCContext and the memory base itself. The raw
// form suits forwarders such as Fighter::DispatchCommand and FighterController::ForwardSlot231,
// which hand the caller's registers on to a virtual slot and so cannot go through a fixed
// parameter list. C++ helpers such as OpenAction, SetDrawBias and IsOwnOutsideView have no entry
// here, since C++ code calls them directly. The array takes its length from the entries.
inline constexpr auto kActionsRoutines = std::to_array<rex::GuestFunctionRecord>({
    QF_RAW_ENTRY(Fighter::DispatchCommandAddress, Fighter::DispatchCommand),
    QF_ROUTINE_ENTRY(AdjustDrawBias),
    QF_ROUTINE_ENTRY(Fighter::KindProfileBitSet),
    QF_ROUTINE_ENTRY(Fighter::InputWordAddress),
    QF_ROUTINE_ENTRY(Fighter::InputWord2Address),
    QF_ROUTINE_ENTRY(Fighter::GetInputWord),
    QF_ROUTINE_ENTRY(Fighter::TestFlag1860),
    QF_ROUTINE_ENTRY(Fighter::SetFlag1860),
    QF_ROUTINE_ENTRY(BeginAction),
    QF_ROUTINE_ENTRY(Fighter::GetBaseAnimation),
    QF_ROUTINE_ENTRY(Fighter::GetCurrentAnimation),
    QF_ROUTINE_ENTRY(Fighter::GetAnimationStartFlag),
    QF_ROUTINE_ENTRY(Fighter::IsAnimationFinished),
    QF_ROUTINE_ENTRY(Fighter::IsAnimationHeld),
    QF_ROUTINE_ENTRY(Fighter::GetAnimationFrame),
    QF_ROUTINE_ENTRY(Fighter::GetFrameChangedFlag),
    QF_ROUTINE_ENTRY(Fighter::GetFrameTimer),
    QF_ROUTINE_ENTRY(Fighter::GetLoopCount),
    QF_ROUTINE_ENTRY(Fighter::ClearAnimationLoop),
    QF_ROUTINE_ENTRY(Fighter::IsWord628BelowOne),
    QF_ROUTINE_ENTRY(Fighter::SetColourVectorsFromSetting),
    QF_ROUTINE_ENTRY(Fighter::SetTintFromSetting),
    QF_ROUTINE_ENTRY(Fighter::FadeColourToDefault),
    QF_ROUTINE_ENTRY(Fighter::StepColourFade),
    QF_ROUTINE_ENTRY(Fighter::RegisterFrameBoxes),
    QF_ROUTINE_ENTRY(Fighter::PrepareSpriteDraw),
    QF_ROUTINE_ENTRY(Fighter::PlayKindFrameSound),
    QF_ROUTINE_ENTRY(Fighter::PlayKindSound),
    QF_ROUTINE_ENTRY(Fighter::GetKindTableValue),
    QF_ROUTINE_ENTRY(Fighter::PlayAnimation),
    QF_ROUTINE_ENTRY(Fighter::RestartAnimation),
    QF_RAW_ENTRY(Fighter::ResumeAnimationHoldAddress, Fighter::ResumeAnimationHold),
    QF_RAW_ENTRY(Fighter::SetAnimationFrameAddress, Fighter::SetAnimationFrame),
    QF_RAW_ENTRY(Fighter::IsAnimationFrameEnteredAddress, Fighter::IsAnimationFrameEntered),
    QF_RAW_ENTRY(Fighter::SetListenerFloatPairAddress, Fighter::SetListenerFloatPair),
    QF_RAW_ENTRY(Fighter::ResetListenerFloatPairAddress, Fighter::ResetListenerFloatPair),
    QF_RAW_ENTRY(Fighter::ForwardSlot3ScaledByRateAddress, Fighter::ForwardSlot3ScaledByRate),
    QF_RAW_ENTRY(Fighter::ForwardSlot3Const10Address, Fighter::ForwardSlot3Const10),
    QF_RAW_ENTRY(Fighter::ForwardSlot191ConstAAddress, Fighter::ForwardSlot191ConstA),
    QF_RAW_ENTRY(Fighter::ForwardSlot191ConstBAddress, Fighter::ForwardSlot191ConstB),
    QF_RAW_ENTRY(Fighter::ForwardSlot192With20Address, Fighter::ForwardSlot192With20),
    QF_RAW_ENTRY(Fighter::ForwardSlot194With18Address, Fighter::ForwardSlot194With18),
    QF_RAW_ENTRY(Fighter::ForwardSlot231ByOptionAddress, Fighter::ForwardSlot231ByOption),
    QF_RAW_ENTRY(Fighter::DoNothingAddress, Fighter::DoNothing),
    QF_ROUTINE_ENTRY(Fighter::StartAction16WithResets),
    QF_ROUTINE_ENTRY(Fighter::StartAction18WithResets),
    QF_ROUTINE_ENTRY(Fighter::StartAction22),
    QF_ROUTINE_ENTRY(Fighter::StartAction25),
    QF_ROUTINE_ENTRY(Fighter::StartJumpKeepMotion),
    QF_ROUTINE_ENTRY(Fighter::StartJump),
    QF_ROUTINE_ENTRY(Fighter::StartFall),
    QF_ROUTINE_ENTRY(Fighter::StartLaneChange),
    QF_ROUTINE_ENTRY(Fighter::StartAction9FromGaugeB),
    QF_ROUTINE_ENTRY(Fighter::StartAction23),
    QF_ROUTINE_ENTRY(Fighter::StartAction24),
    QF_ROUTINE_ENTRY(Fighter::StartAction294),
    QF_ROUTINE_ENTRY(Fighter::StartAction23Timed),
    QF_ROUTINE_ENTRY(Fighter::StartFallKeepMotion),
    QF_ROUTINE_ENTRY(Fighter::StartAction376),
    QF_ROUTINE_ENTRY(Fighter::StartAction377),
    QF_ROUTINE_ENTRY(Fighter::SetFacingFromInput),
    QF_ROUTINE_ENTRY(FighterController::RollDifficultyChance),
    QF_ROUTINE_ENTRY(FighterController::RandomInputStepB),
    QF_ROUTINE_ENTRY(FighterController::RandomInputStep),
    QF_ROUTINE_ENTRY(FighterController::TurnTowardTarget),
    QF_ROUTINE_ENTRY(FighterController::HasGaugeBFor),
    QF_RAW_ENTRY(FighterController::ForwardSlot231Address, FighterController::ForwardSlot231),
    QF_RAW_ENTRY(FighterController::ForwardSlot230Address, FighterController::ForwardSlot230),
    QF_ROUTINE_ENTRY(FighterController::IsFighterOutsideView),
    QF_ROUTINE_ENTRY(FighterController::IsFighterOutsideViewB),
    QF_ROUTINE_ENTRY(FighterController::StepReactionButton),
    QF_ROUTINE_ENTRY(FighterController::RefreshViewTarget),
    QF_ROUTINE_ENTRY(FighterController::RefreshNearestOpponent),
    QF_ROUTINE_ENTRY(FighterController::TargetThinkA),
    QF_ROUTINE_ENTRY(FighterController::TargetThinkB),
    QF_ROUTINE_ENTRY(FighterController::TargetThinkC),
    QF_ROUTINE_ENTRY(FighterController::CountTeamOnSameLane),
});

// The full list for this group: the routines named one by one above, joined with entries generated
// from the rows of kFixedStartRows. An action start that is described by a row gets its entry from
// that table, so a new row needs no line in kActionsRoutines, while a routine with a body of its
// own does. The join is a constant expression and reads kActionsRoutines, which must therefore
// stay declared before it. Code that needs the whole group should use this list, because
// kActionsRoutines alone lacks the generated starts.
inline constexpr auto kActionsFunctions =
    rex::JoinFunctionLists(kActionsRoutines, rex::RowEntries<FixedStart, kFixedStartRows>());

}  // namespace qf
