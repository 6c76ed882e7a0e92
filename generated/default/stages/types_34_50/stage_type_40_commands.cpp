// Stage type 40's slot command interpreter (stage slot 13): commands 2 to 19, each a row of the
// interpreter frame; 20 is where finished fighters park. The script's sequences: 6 (slots 0 to 2
// run in), 7 -> 2 -> 1 (walk to the slot's place, then turn toward the centre recorded in B), 8
// (slots 7 and 8 set up), 11 -> 2 -> 1 (walk up to slot 7's fighter), 12 (walk off right), 13
// (float beside slot 10's fighter), 16 -> 20 (the growing effect, then marked), 19 -> 17 -> 20
// (walk off, marked eight ticks later). Commands that read the fighter of slot 7 or slot 10 stay
// pending while that slot is empty.
#include <array>
#include <cstdint>
#include <span>

#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/command_terms.h"
#include "stages/shape/timed_finish.h"
#include "stages/types_34_50/stage_type_40.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/transform_record.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

constexpr int32_t kDone = 1;
constexpr int32_t kParked = 20;
constexpr int32_t kIdle = stage_fighter::kIdleAction;
constexpr uint32_t kGuideSlot = 7;     // the fighter 9 and 11 act on
constexpr uint32_t kCarrierSlot = 10;  // the fighter 13 floats beside

void StartAction(Guest g, GuestAddr f, int32_t action) {
  rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, action);
}
// Start action n cleanly: BeginAction, the motion and crouch flag cleared, the command byte 0,
// then the fighter's slot 9.
void StartCleanly(Guest g, GuestAddr f, int32_t action) {
  BeginAction(g, f);
  ClearMotionAndCrouchFlag(g, f);
  FighterActor(g, f).command = 0;
  StartAction(g, f, action);
}
void WalkTo(Guest g, GuestAddr f, int32_t x, int32_t z) {
  rex::CallVirtual<int32_t>(g, f, Fighter::kSlotDepthMove, x, z, 0, 1);
}
void TurnTo(Guest g, GuestAddr f, int32_t x) {
  rex::CallVirtual<void>(g, f, stage_fighter::kSlotWalkToX, x);
}
int32_t EdgeRight(Guest g) {
  return g.ref<PlayWork>(GetPlayWork(g)).edgeRight;
}

// Command 6's places, written into the fighter.
constexpr auto kRunInPlaces = std::to_array<SlotPoint>({
    {0, Fixed16(-96), 0},
    {1, 0, 0},  //
    {2, 0, Fixed16(96)},
});
// Command 7's places, walked to through the fighter's slot 116.
constexpr auto kWalkPlaces = std::to_array<SlotPoint>({
    {0, Fixed16(-128), 0},
    {1, Fixed16(-64), 0},
    {2, Fixed16(-112), Fixed16(96)},
    {9, Fixed16(48), Fixed16(192)},
    {10, Fixed16(128), Fixed16(96)},
    {11, Fixed16(64), Fixed16(96)},
});
// Command 8's set-up of slots 7 and 8 (depth 96.0).
constexpr auto kSetUpPlaces = std::to_array<SlotPoint>({
    {7, Fixed16(32), Fixed16(96)},
    {8, Fixed16(112), Fixed16(96)},
});

// 2: once idle, the turn toward B.
int32_t TurnWhenIdle(Guest g, const SlotCommandCall& c) {
  return TurnToParameterWhenIdle(g, c, kDone);
}
// 3: finished at once; an idle fighter turns toward B and starts action 1.
int32_t TurnAndStand(Guest g, const SlotCommandCall& c) {
  CommandWord(g, c) = kDone;
  if (FighterIdle(g, c.fighter)) {
    TurnTo(g, c.fighter, CommandParameter(g, c));
    StartFighterAction(g, c.fighter, 1);
  }
  return CommandWord(g, c);
}
// 4: the standing end of the action.
int32_t EndStanding(Guest g, const SlotCommandCall& c) {
  rex::CallVirtual<void>(g, c.fighter, Fighter::kSlotEndStanding);
  return FinishCommand(g, c, kDone);
}
// 6: outside action 23, the run-in place and action 23 to the right at 5.0.
int32_t RunIn(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kAction = 23, kSpeed = Fixed16(5);
  const GuestAddr f = c.fighter;
  if (CurrentAction(g, f) != kAction) {
    if (const SlotPoint* p = SlotPointOf(kRunInPlaces, c.slot)) {
      FighterBody(g, f).position[0] = AddW(TargetCentre(g, c), p->dx);
      FighterBody(g, f).position[2] = p->z;
    }
    StartCleanly(g, f, kAction);
    FighterBody(g, f).facing = 0;
    FighterBody(g, f).velocity[0] = kSpeed;
  }
  return FinishCommand(g, c, kDone);
}
// 7: the walk to the slot's place, then 2 with the centre recorded.
int32_t WalkToPlace(Guest g, const SlotCommandCall& c) {
  const int32_t centre = TargetCentre(g, c);
  if (const SlotPoint* p = SlotPointOf(kWalkPlaces, c.slot)) {
    WalkTo(g, c.fighter, AddW(centre, p->dx), p->z);
  }
  CommandParameter(g, c) = centre;
  return FinishCommand(g, c, 2);
}
// 8: slots 7 and 8 placed facing left in action 1.
int32_t SetUp(Guest g, const SlotCommandCall& c) {
  const GuestAddr f = c.fighter;
  BeginAction(g, f);
  if (const SlotPoint* p = SlotPointOf(kSetUpPlaces, c.slot)) {
    FighterBody(g, f).facing = 1;
    FighterBody(g, f).position[0] = AddW(TargetCentre(g, c), p->dx);
    FighterBody(g, f).position[2] = p->z;
    StartAction(g, f, 1);
  }
  return FinishCommand(g, c, kDone);
}
// 9: the fighter and slot 7's fighter out of the hit passes, and an attack object without owner
// at slot 7's fighter that takes the fighter's hit slot.
int32_t AttackAtGuide(Guest g, const SlotCommandCall& c) {
  const GuestAddr guide = SlotFighter(g, kGuideSlot);
  if (!guide) return StayCommand(g, c);
  GameObject& f = g.ref<GameObject>(c.fighter);
  f.small.boxLists = 255;
  f.actor.gaugeA = 0;
  StrikeDownHeld(g, c.fighter, guide);
  return FinishCommand(g, c, kDone);
}
// 10: from action 114, action 101 with the command byte, gauge A and the box lists cleared.
int32_t Action101From114(Guest g, const SlotCommandCall& c) {
  const GuestAddr f = c.fighter;
  if (CurrentAction(g, f) != 114) return StayCommand(g, c);
  StartFighterAction(g, f, 101);
  GameObject& o = g.ref<GameObject>(f);
  o.actor.command = 0;
  o.actor.gaugeA = 0;
  o.small.boxLists = 0;
  return FinishCommand(g, c, kDone);
}
// 11: action 22 at 1.0 with input 4 until the fighter is level with slot 7's fighter plus B;
// then action 16 and 2 toward the right x of the visible area.
int32_t WalkUpToGuide(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kAction = 22, kInput = 4, kSpeed = Fixed16(1);
  const GuestAddr guide = SlotFighter(g, kGuideSlot);
  if (!guide) return StayCommand(g, c);
  const GuestAddr f = c.fighter;
  if (CurrentAction(g, f) != kAction) {
    BeginAction(g, f);
    ClearMotionAndCrouchFlag(g, f);
    StartAction(g, f, kAction);
    FighterActor(g, f).command = 0;
    FighterBody(g, f).velocity[0] = kSpeed;
  }
  g.ref<be<uint32_t>>(Fighter::InputWordAddress(g, f)) = kInput;
  be<int32_t>& b = CommandParameter(g, c);
  if (FighterBody(g, f).position[0] > AddW(b, FighterBody(g, guide).position[0])) {
    return StayCommand(g, c);
  }
  BeginAction(g, f);
  ClearMotionAndCrouchFlag(g, f);
  StartAction(g, f, kIdle);
  b = EdgeRight(g);
  return FinishCommand(g, c, 2);
}
// 12: action 65 at 1.0 until the fighter is 96.0 past the right x of the visible area.
int32_t WalkOffRight(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kAction = 65, kSpeed = Fixed16(1), kPast = Fixed16(96);
  const GuestAddr f = c.fighter;
  if (CurrentAction(g, f) != kAction) {
    StartCleanly(g, f, kAction);
    FighterBody(g, f).velocity[0] = kSpeed;
  }
  if (FighterBody(g, f).position[0] < AddW(EdgeRight(g), kPast)) return StayCommand(g, c);
  return FinishCommand(g, c, kDone);
}
// 13: 32.0 left of slot 10's fighter, floating above it on the sine of B (a turn every 32 ticks).
// A carrier without its kind record counts as 0 high.
int32_t FloatBesideCarrier(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kLeft = Fixed16(32), kLift = Fixed16(-4), kSwing = 20, kStep = 32;
  constexpr int16_t kLayer = -8;
  const GuestAddr carrier = SlotFighter(g, kCarrierSlot);
  if (!carrier) return StayCommand(g, c);
  const GameObject& h = g.ref<GameObject>(carrier);
  const GuestAddr record = h.actor.descriptor;
  const int32_t height = record ? int32_t(g.ref<FighterKindRecord>(record).height) : 0;
  BodyRecord& b = FighterBody(g, c.fighter);
  b.drawLayer = kLayer;
  b.position[0] = SubW(h.body.position[0], kLeft);
  be<int32_t>& angle = CommandParameter(g, c);
  const int32_t s = int16_t(uint16_t(SinFromTable(g, angle)));
  b.position[1] = AddW(SubW(kLift, height), kSwing * s);
  angle = AddW(angle, kStep);
  return StayCommand(g, c);
}
// 14: the fighter's slot 119 with 500 once (B 0 -> 1), finished once its command byte is 1.
int32_t PoseUntilCommand1(Guest g, const SlotCommandCall& c) {
  be<int32_t>& b = CommandParameter(g, c);
  if (b == 0) {
    rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotPose, 500);
    b = 1;
  }
  if (FighterActor(g, c.fighter).command != 1) return StayCommand(g, c);
  return FinishCommand(g, c, kDone);
}
// 15: a turn toward the right x of the visible area first (B 0 -> 1); then, once idle, a step
// 64.0 back, action 29, the facing and x speed reversed, sounds 543 and 990.
int32_t Flip(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kBack = Fixed16(64);
  const GuestAddr f = c.fighter;
  be<int32_t>& b = CommandParameter(g, c);
  if (b == 0) {
    TurnTo(g, f, EdgeRight(g));
    b = 1;
    return StayCommand(g, c);
  }
  if (!FighterIdle(g, f)) return StayCommand(g, c);
  BodyRecord& body = FighterBody(g, f);
  WalkTo(g, f, SubW(body.position[0], kBack), body.position[2]);
  StartAction(g, f, 29);
  body.facing = uint8_t(body.facing ^ 1);
  body.velocity[0] = SubW(0, body.velocity[0]);
  CommandWord(g, c) = kDone;
  TriggerSoundEffect(g, 543, 0);
  TriggerSoundEffect(g, 990, 0);
  return CommandWord(g, c);
}
// 16: the growing effect, a dissolve with its effects at level B / 16; parked once B reaches 512.
int32_t GrowingEffect(Guest g, const SlotCommandCall& c) {
  return RunDissolveSequence(g, c, 16, kParked);
}
// 17: B counted down; at 0 or below the fighter is marked and the command parked.
int32_t CountDownToMark(Guest g, const SlotCommandCall& c) {
  return FinishAfterCountdown(g, c, kParked);
}
// 18: B ticks, then action 23 to the right at 4.0 (the command stays).
int32_t WaitThenRunOff(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kAction = 23, kSpeed = Fixed16(4);
  const GuestAddr f = c.fighter;
  be<int32_t>& b = CommandParameter(g, c);
  if (b > 0) {
    b = SubW(b, 1);
  } else if (CurrentAction(g, f) != kAction) {
    StartCleanly(g, f, kAction);
    FighterBody(g, f).facing = 0;
    FighterBody(g, f).velocity[0] = kSpeed;
  }
  return StayCommand(g, c);
}
// 19: action 2 to the right at 1.0 until 128.0 past the right x of the visible area; then 17 with
// B 8.
int32_t WalkOffThenMark(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kAction = 2, kSpeed = Fixed16(1), kPast = Fixed16(128), kMarkAfter = 8;
  const GuestAddr f = c.fighter;
  if (CurrentAction(g, f) != kAction) {
    StartCleanly(g, f, kAction);
    FighterBody(g, f).facing = 0;
    FighterBody(g, f).velocity[0] = kSpeed;
  }
  if (FighterBody(g, f).position[0] < AddW(EdgeRight(g), kPast)) return StayCommand(g, c);
  CommandParameter(g, c) = kMarkAfter;
  return FinishCommand(g, c, 17);
}

}  // namespace

const std::array<SlotCommand, 18> StageType40::kCommands = std::to_array<SlotCommand>({
    TurnWhenIdle,             // 2
    TurnAndStand,             // 3
    EndStanding,              // 4
    StartAction3FromAction1,  // 5
    RunIn,                    // 6
    WalkToPlace,              // 7
    SetUp,                    // 8
    AttackAtGuide,            // 9
    Action101From114,         // 10
    WalkUpToGuide,            // 11
    WalkOffRight,             // 12
    FloatBesideCarrier,       // 13
    PoseUntilCommand1,        // 14
    Flip,                     // 15
    GrowingEffect,            // 16
    CountDownToMark,          // 17
    WaitThenRunOff,           // 18
    WalkOffThenMark,          // 19
});

}  // namespace qf
