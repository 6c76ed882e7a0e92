// Function-table entries of the fighter motion steps and their neighbours.
#pragma once

#include <array>

#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/motion/motion_steps.h"

namespace qf {

// The table lists motion routines so that guest code can reach them through the function table.
// Most entries wrap a typed function that takes the guest context and its arguments; the two raw
// entries pair an address constant with a function that works on the PowerPC registers directly.
// Helpers called straight from C++, such as MoveAlongFacing or EndHandOver, have no entry here.
// Being inline constexpr, the table is one object however many sources include the header.
inline constexpr auto kMotionFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(Fighter::StepMoveCheckAirborne),
    QF_ROUTINE_ENTRY(Fighter::StepMoveUntilActionEnd),
    QF_ROUTINE_ENTRY(Fighter::StepMove),
    QF_ROUTINE_ENTRY(Fighter::StepAccelerateAndMove),
    QF_ROUTINE_ENTRY(Fighter::StepJumpToDepth),
    QF_ROUTINE_ENTRY(Fighter::StepDelayedSlide),
    QF_ROUTINE_ENTRY(Fighter::StepSkidWithDust),
    QF_ROUTINE_ENTRY(Fighter::StepCountdownSound),
    QF_ROUTINE_ENTRY(Fighter::StepRise),
    QF_ROUTINE_ENTRY(Fighter::StepWaitTimer1866),
    QF_ROUTINE_ENTRY(Fighter::StepDecelerateCounted),
    QF_ROUTINE_ENTRY(Fighter::StepJumpArc),
    QF_ROUTINE_ENTRY(Fighter::StepMoveUntilActionEndGaugeC),
    QF_ROUTINE_ENTRY(Fighter::StepMoveUntilFinished),
    QF_ROUTINE_ENTRY(ClearMotionAndCrouchFlag),
    QF_ROUTINE_ENTRY(Fighter::CarryVelocityIntoPush),
    QF_ROUTINE_ENTRY(Fighter::StepPushVelocities),
    QF_ROUTINE_ENTRY(Fighter::LandOnGround),
    QF_ROUTINE_ENTRY(Fighter::AimJumpAt),
    QF_ROUTINE_ENTRY(Fighter::FaceTowardX),
    QF_RAW_ENTRY(Fighter::ForwardSlot118WithFacingAddress, Fighter::ForwardSlot118WithFacing),
    QF_ROUTINE_ENTRY(Fighter::StepDecayingSlide),
    QF_ROUTINE_ENTRY(Fighter::StepFadeOut),
    QF_ROUTINE_ENTRY(Fighter::KeepWithinPlayBounds),
    QF_ROUTINE_ENTRY(Fighter::StartHopToPoint),
    QF_ROUTINE_ENTRY(Fighter::ApproachPoint),
    QF_RAW_ENTRY(Fighter::ForwardSlot118WithLeftInputAddress, Fighter::ForwardSlot118WithLeftInput),
    QF_ROUTINE_ENTRY(Fighter::StepAirWhileHeld),
    QF_ROUTINE_ENTRY(Fighter::StepDecelerateCountedByInput),
    QF_ROUTINE_ENTRY(Fighter::StepMashEscape),
    QF_ROUTINE_ENTRY(Fighter::CheckHoldRelease),
    QF_ROUTINE_ENTRY(Fighter::StepMashRecovery),
    QF_ROUTINE_ENTRY(Fighter::StepJumpControl),
    QF_ROUTINE_ENTRY(Fighter::StepAirborneUntilLanding),
    QF_ROUTINE_ENTRY(Fighter::StepStanceSwitch),
    QF_ROUTINE_ENTRY(Fighter::StepMashCountdown),
    QF_ROUTINE_ENTRY(Fighter::StepFinishWithAward),
    QF_ROUTINE_ENTRY(Fighter::StepRunUntilFinished),
    QF_ROUTINE_ENTRY(Fighter::StepAirborneFall),
    QF_ROUTINE_ENTRY(Fighter::StepFlight),
    QF_ROUTINE_ENTRY(Fighter::StepSlide),
    QF_ROUTINE_ENTRY(Fighter::StepRun),
});
// The count must be changed together with the list: an entry dropped or added by accident stops
// the build here. It does not notice one routine replaced by another, nor a routine listed twice
// in place of a different one.
static_assert(kMotionFunctions.size() == 42);

}  // namespace qf
