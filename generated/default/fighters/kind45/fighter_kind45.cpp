/*
 * Implements the movement steps, action starts and special-move requests of a fighter whose
 * behaviour is largely set by tables in its header. RequestMove arms sequence timers by code, the
 * two TryStart methods turn armed timers into moves, and the step methods then move the body on
 * each update. Positions and speeds are 16.16 with y growing downward, and the floor height is
 * read from the body's familyWord. Steps that can reach the floor put y exactly on it before
 * asking for the landing slot. StepCommandsAndScale runs the command dispatch first and then sets
 * the scale from the action that results.
 */
#include "quillfang_pch.h"

#include "fighters/kind45/fighter_kind45.h"

#include "core/input/sequence_records.h"
#include "core/maths/vector_routines.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "fighters/kind_shapes/scale_pulse.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/effects_c/owner_sprite_copies.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter_values.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

using K = FighterKind45;

constexpr int32_t kSteerStep = Fixed16(0.5);
constexpr int32_t kSteerLimit = Fixed16(4);
constexpr uint32_t kImpactBits = 0x07;
constexpr uint32_t kImpactCode = 6;
// Frames 0 to 2 of the rise and of the arc hold still.
constexpr int32_t kStillFrames = 3;
constexpr int32_t kOne = 256;  // scale 1.0 (8.8)

// Sets the scale factors, which are separate from the scaleX and scaleY fields of the same body.
void ResetScale(Guest g, GuestAddr fighter) {
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  b.scaleFactorX = kOne;
  b.scaleFactorY = kOne;
}

}  // namespace

// In the start table, actions 176 and 177 carry command 35, action 216 carries 36, and actions 223
// and 224 carry 37. The routes are not in slot order: 36 goes to 259 and 37 to 258.
void FighterKind45::DispatchCommand(PPCContext& ctx, uint8_t* base) {
  static constexpr CommandRoute kRoutes[] = {{35, 257}, {36, 259}, {37, 258}};
  ForwardKindCommand(ctx, base, kRoutes);
}

void FighterKind45::ResetMembers(Guest g, GuestAddr fighter) {
  ResetKindMembers(g, fighter, kKind45Construct);
}

void FighterKind45::ConfigureSequenceKinds(Guest g, GuestAddr fighter) {
  Fighter::SetSequence4And5Mode8(g, fighter);
  SetSequenceKindByte(g, AddrOf(fighter, &K::specialTimer2), 2);
}

// The code selects both timer and mask: 103, for example, arms specialTimer1 with mask 512. These
// codes are the ones the controller's think rows name.
void FighterKind45::RequestMove(Guest g, GuestAddr fighter, int32_t code, uint32_t value) {
  ArmByCode(g, fighter, kKind45Arming, code, value);
}

void FighterKind45::PulseScale(Guest g, GuestAddr fighter, int32_t k, int32_t t) {
  RunScalePulse(g, fighter, k, t);
}

uint32_t FighterKind45::SteeredMoveStep(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  // Steering and travel happen on every update that shows this frame, not just the first; the
  // floor clamp and end test below run on all frames.
  if (CurrentAnimationFrame(g, fighter) == kSteerFrame) {
    Fighter& f = g.ref<Fighter>(fighter);
    BodyRecord& b = f.object.body;
    uint32_t input = f.input.pad.held;
    // Each test reads the speed just before it changes it: both bits lower it, then raise it.
    if ((input & Fighter::kInputAct) != 0 && b.velocity[1] >= -kSteerLimit) {
      b.velocity[1] = SubW(b.velocity[1], kSteerStep);
    }
    if ((input & Fighter::kInputDown) != 0 && b.velocity[1] < kSteerLimit) {
      b.velocity[1] = AddW(b.velocity[1], kSteerStep);
    }
    MoveForward(g, fighter, b.velocity[0]);
    b.position[1] = AddW(b.position[1], b.velocity[1]);
    if ((f.object.actor.actionFlags & kImpactBits) != 0) {
      Slot(g, fighter, kind_slot::kLandWithImpact, kImpactCode);
    }
  }
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  int32_t ground = int32_t(b.familyWord.get());
  // Clamping before the end test means a fighter that sank below the floor counts as landed, not
  // airborne.
  if (b.position[1] >= ground) b.position[1] = ground;
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    BodyRecord& now = g.ref<Fighter>(fighter).object.body;
    int32_t floor = int32_t(now.familyWord.get());
    if (now.position[1] < floor) {
      Slot(g, fighter, kind_slot::kFinishActionAirborne);
    } else {
      now.position[1] = floor;
      Slot(g, fighter, kind_slot::kFinishAction);
    }
  }
  return 1;
}

uint32_t FighterKind45::StartAction178(Guest g, GuestAddr fighter) {
  // Refusing a restart keeps the speed from being divided again: 8.0 becomes 2.0 once, not 0.5 on
  // a second call.
  if (int32_t(Slot(g, fighter, kind_slot::kCurrentAction)) == kSlowAction) return 0;
  RunKindStart(g, fighter, RowNamed(kKind45Starts, "FighterKind45::StartAction178"));
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  b.velocity[0] = DivS32(b.velocity[0], 4);
  b.velocity[1] = DivS32(b.velocity[1], 4);
  return 1;
}

// Called as the tail of the action 219 starts, with offset 192.0, -192.0 or 0. The effect is
// created before x changes, while the fighter is still at its old place. Only x is written; y and
// z stay.
void Kind45ReturnToCentre(Guest g, GuestAddr fighter, int32_t offset) {
  CreateEffectC44(g, fighter);
  int32_t centre = g.ref<PlayWork>(GetPlayWork(g)).centreX;
  g.ref<Fighter>(fighter).object.body.position[0] = AddW(centre, offset);
}

uint32_t FighterKind45::StepRiseThenFall(Guest g, GuestAddr fighter) {
  constexpr int32_t kRiseSound = 871;
  constexpr int32_t kFallGravity = 1024;
  constexpr uint8_t kFallCommand = 5;
  if (uint8_t(Slot(g, fighter, kind_slot::kFrameEvent, 0)) != 0) {
    TriggerSoundEffect(g, kRiseSound, 0);
  }
  if (CurrentAnimationFrame(g, fighter) < kStillFrames) return 1;
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  // Negative speed is upward. From -5.0 with an acceleration of 0.25, the speed reaches 0 after 20
  // updates, and the next update starts the fall.
  if (b.velocity[1] < 0) {
    int32_t vx = b.velocity[0];
    // Braking stops once the speed is no longer positive, so it cannot build into a backward run:
    // 4.0 with -0.25 reaches 0 in 16 updates.
    b.velocity[0] = vx > 0 ? AddW(vx, b.acceleration[0]) : 0;
    MoveForward(g, fighter, b.velocity[0]);
    BodyRecord& m = g.ref<Fighter>(fighter).object.body;
    m.velocity[1] = AddW(m.velocity[1], m.acceleration[1]);
    m.position[1] = AddW(m.position[1], m.velocity[1]);
    return 1;
  }
  // The top of the rise: the fall, from standstill.
  BeginAction(g, fighter);
  // This path starts the action directly and not through StartAction178, so its division by 4 is
  // not applied. Command 5 and the acceleration of 1024 (0.015625) match that start's table row.
  ClearActionCounters(g, fighter);
  StartActionSlot(g, fighter, kSlowAction);
  Fighter& f = g.ref<Fighter>(fighter);
  f.object.actor.command = kFallCommand;
  f.object.actor.actionStarted = 0;
  f.object.body.acceleration[1] = kFallGravity;
  return 1;
}

// The forward speed stays constant here; only the vertical speed accelerates, and it is updated
// before it is added to y.
uint32_t FighterKind45::StepArcToFloor(Guest g, GuestAddr fighter) {
  if (CurrentAnimationFrame(g, fighter) < kStillFrames) return 1;
  MoveForward(g, fighter, g.ref<Fighter>(fighter).object.body.velocity[0]);
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  b.velocity[1] = AddW(b.velocity[1], b.acceleration[1]);
  b.position[1] = AddW(b.position[1], b.velocity[1]);
  int32_t floor = int32_t(b.familyWord.get());
  if (b.position[1] >= floor) {
    b.position[1] = floor;
    Slot(g, fighter, kind_slot::kFinishAction);
  }
  return 1;
}

void FighterKind45::StepCommandsAndScale(Guest g, GuestAddr fighter) {
  constexpr int32_t kPulseFrame = 1, kPulseSize = 16, kPulseStep = 64;
  // Dispatch comes first because it can change the action, and the test below must read the
  // current one.
  RepeatSlotUntilSet(g, fighter, kind_slot::kDispatchCommand,
                     "FighterKind45::StepCommandsAndScale");
  if (int32_t(Slot(g, fighter, kind_slot::kCurrentAction)) == kSlowAction &&
      CurrentAnimationFrame(g, fighter) == kPulseFrame) {
    PulseScale(g, fighter, kPulseSize, kPulseStep);
  } else {
    // Any update outside that frame restores 1.0, so a pulse does not linger when the action
    // changes.
    ResetScale(g, fighter);
  }
}

uint32_t FighterKind45::TryStartSpecialMove(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kKind45Windows) ? 1 : 0;
}

// Uses a one-row table covering timer 0 alone, so timers 1 and 2 are left untouched.
uint32_t FighterKind45::TryStartFlaggedSpecialMove(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kKind45FlaggedWindow) ? 1 : 0;
}

}  // namespace qf
