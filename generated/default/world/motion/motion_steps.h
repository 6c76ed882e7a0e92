// The pieces the fighter's per-frame motion steps share: moving x along the facing, the end
// hand-over of an action, the hook some steps run first, and the release hop that ends a held
// state. Main thread only; no locks.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Colour step of the fade-out: the fourth colour component is the countdown times this float.
inline constexpr GuestAddr kFadeOutColourStep = 0x82011A7C;

// Byte +232 = 0 and the six motion words +24 .. +44 = 0. The stage classes call it before they
// start a scripted action.
QF_ROUTINE(0x8246AE10, void, ClearMotionAndCrouchFlag, GuestAddr fighter);

// x += speed when the facing byte is 0, x -= speed otherwise; 32-bit wrapping.
void MoveAlongFacing(Guest g, GuestAddr fighter, int32_t speed);
// x by the speed +24 along the facing, then y += +28.
void MoveXThenY(Guest g, GuestAddr fighter);
// +28 += +40, then y += the new +28.
void FallUnderGravity(Guest g, GuestAddr fighter);
// +24 += +36, then +24 = 0 when the new speed lies on the side the acceleration pushes toward
// (above 0 for an acceleration of 0 or more, below 0 for a negative one): braking never reverses.
void DecelerateToStop(Guest g, GuestAddr fighter);
// Virtual slot 253 with the fighter alone; its answer is not read.
void RunStepHook(Guest g, GuestAddr fighter);
// The end of an action: slot 53 when the crouch flag +232 is 0, else 54; then +233 = 7 and slot
// 197. Answers 0, the step's answer on that frame.
uint32_t EndHandOver(Guest g, GuestAddr fighter);
// The same with slot 53 whatever +232 holds.
uint32_t EndHandOverStanding(Guest g, GuestAddr fighter);
// Virtual slot `slot` with the fighter alone: its word, or its low byte tested non-zero.
uint32_t SlotWord(Guest g, GuestAddr fighter, uint32_t slot);
bool SlotFlag(Guest g, GuestAddr fighter, uint32_t slot);
// Slot 250 with the stage (0 effects, 1 motion): non-zero opens that stage's gate.
bool TrailGateOpen(Guest g, GuestAddr fighter, uint32_t stage);
// Slot 10's frame value, signed.
int32_t MotionFrameValue(Guest g, GuestAddr fighter);
// The pressed words of the input, +1172 ORed with +1772.
uint32_t PressedPair(Guest g, GuestAddr fighter);
// Recovery arming of a fall or slide (under the rule option): slot 250 (r4 = 0) clears the counters
// +428 .. +436 and the pending bytes +1874 / +1875; from counter 4 on, the reaction press 0x4000
// arms +241 and live counts of sequence members 3 and 2 mark them pending.
void ArmRecovery(Guest g, GuestAddr fighter);
// The pending sequence members (3 by +1874, 2 by +1875) restart their counts.
void RestartPendingSequences(Guest g, GuestAddr fighter);
// Pays the recovery out of gauge B; when paid, the fighter turns to the held direction (0x04 before
// 0x08) and slot 90 starts the recovery. True when it started.
bool TryPaidRecovery(Guest g, GuestAddr fighter);
// One EffectB02 on each side of the fighter from its emit block (+996), the one behind it first.
void SpawnTrailPair(Guest g, GuestAddr fighter);
// Kind 23's scatter, sized by the kind record's words +4 and +8 (0 without a record).
void ScatterOverKind23(Guest g, GuestAddr fighter);
// One dust effect at the fighter, one draw layer above it.
void SpawnDustAtFighter(Guest g, GuestAddr fighter);

// The hop out of a held state: the per-action reset, the motion cleared, the first push speed 0,
// action 105 with command 9, speeds -2.0 / -5.0 and gravity 0.21875. The draw-order bias stays.
// Answers 0.
uint32_t StartReleaseHop(Guest g, GuestAddr fighter);

}  // namespace qf
