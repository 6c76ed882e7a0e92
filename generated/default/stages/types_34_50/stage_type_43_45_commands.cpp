// The slot command interpreter of stage types 43 and 45 (stage slot 13): commands 2 and 5 to 19,
// each a row of the interpreter frame (3 and 4 answer the word as it stands); 20 is where finished
// fighters park. The script's sequences: 7 -> 2 -> 1 (walk in and turn), 6 (run in), 8 (slots 7
// and 8 set up), 10 (B ticks) -> 11 -> 1 (the burst and its attack object), 13 -> 19 and 14 -> 19
// (walk off, marked after B ticks), 15, 16 -> 20 (the growing effect), 12, 9, 5, 17 and 18
// (the role's message) -> 1.
#include <array>
#include <cstdint>
#include <span>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/shape/command_terms.h"
#include "stages/types_34_50/stage_type_43_45.h"
#include "world/actions/command_dispatch.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighters/fighter.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

constexpr int32_t kDone = 1;
constexpr int32_t kParked = 20;
constexpr int32_t kRunAction = 23;

void StartAction(Guest g, GuestAddr f, int32_t action) {
  rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, action);
}
int32_t WalkTo(Guest g, GuestAddr f, int32_t x, int32_t z) {
  return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotDepthMove, x, z, 0, 1);
}
// The run to the right at `speed`: BeginAction, the motion and crouch flag cleared, the command
// byte 0, action 23, facing right.
void RunRight(Guest g, GuestAddr f, int32_t speed) {
  BeginAction(g, f);
  ClearMotionAndCrouchFlag(g, f);
  FighterActor(g, f).command = 0;
  StartAction(g, f, kRunAction);
  FighterBody(g, f).facing = 0;
  FighterBody(g, f).velocity[0] = speed;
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
    {2, Fixed16(-64), Fixed16(96)},
});
// Command 8's set-up: facing left at the place; slot 7 also starts action 1.
struct SetUpRow {
  uint8_t slot;
  int32_t dx, z;
  bool action1;
};
constexpr auto kSetUpPlaces = std::to_array<SetUpRow>({
    {7, Fixed16(64), Fixed16(96), true},
    {8, Fixed16(96), 0, false},
});

// The messages of commands 17 and 18 by role (1 to 5).
constexpr std::array<uint32_t, 5> kRoleMessages17{6, 7, 8, 9, 10};
constexpr std::array<uint32_t, 5> kRoleMessages18{12, 13, 14, 15, 16};

// 2: once idle, the turn toward B.
int32_t TurnWhenIdle(Guest g, const SlotCommandCall& c) {
  return TurnToParameterWhenIdle(g, c, kDone);
}
// 6: finished at once in action 23; otherwise the run-in place and the run right at 5.0.
int32_t RunIn(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kSpeed = Fixed16(5);
  const GuestAddr f = c.fighter;
  if (CurrentAction(g, f) != kRunAction) {
    if (const SlotPoint* p = SlotPointOf(kRunInPlaces, c.slot)) {
      FighterBody(g, f).position[0] = AddW(TargetCentre(g, c), p->dx);
      FighterBody(g, f).position[2] = p->z;
    }
    RunRight(g, f, kSpeed);
  }
  return FinishCommand(g, c, kDone);
}
// 7: slots 0 to 2 walk to their place; B records the centre; then 2.
int32_t WalkToPlace(Guest g, const SlotCommandCall& c) {
  const int32_t centre = TargetCentre(g, c);
  if (const SlotPoint* p = SlotPointOf(kWalkPlaces, c.slot)) {
    WalkTo(g, c.fighter, AddW(centre, p->dx), p->z);
  }
  CommandParameter(g, c) = centre;
  return FinishCommand(g, c, 2);
}
// 8: slots 7 and 8 placed facing left.
int32_t SetUp(Guest g, const SlotCommandCall& c) {
  for (const SetUpRow& r : kSetUpPlaces) {
    if (r.slot != c.slot) continue;
    BodyRecord& b = FighterBody(g, c.fighter);
    b.facing = 1;
    b.position[2] = r.z;
    b.position[0] = AddW(TargetCentre(g, c), r.dx);
    if (r.action1) StartAction(g, c.fighter, 1);
  }
  return FinishCommand(g, c, kDone);
}
// 9: a step 64.0 back, the facing and x speed reversed, action 29.
int32_t StepBackAndFlip(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kBack = Fixed16(64);
  BodyRecord& b = FighterBody(g, c.fighter);
  WalkTo(g, c.fighter, SubW(b.position[0], kBack), b.position[2]);
  b.facing = uint8_t(b.facing ^ 1);
  b.velocity[0] = SubW(0, b.velocity[0]);
  StartAction(g, c.fighter, 29);
  return FinishCommand(g, c, kDone);
}
// 10: the effects across the fighter and action 96 for B ticks; then the fighter out of the hit
// passes and an attack object without owner at its feet, on team 32 with the fighter's hit slot;
// then 11.
int32_t BurstThenAttack(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kAction = 96;
  constexpr uint8_t kTeam = 32;
  const GuestAddr f = c.fighter;
  SpawnEffectsAcrossObject(g, f, 1, 1);
  if (CurrentAction(g, f) != kAction) {
    StartFighterAction(g, f, kAction);
    FighterActor(g, f).command = 1;
  }
  be<int32_t>& b = CommandParameter(g, c);
  if (b > 0) {
    b = SubW(b, 1);
    return StayCommand(g, c);
  }
  const GuestAddr object = DropOutWithAttackAtFeet(g, f);
  if (object) {
    ActorRecord& a = g.ref<GameObject>(object).actor;
    a.team = kTeam;
    a.slotCopy = g.ref<GameObject>(f).actor.slotCopy;
  }
  return FinishCommand(g, c, 11);
}
// 11: from action 114, action 101 with command byte 1.
int32_t Action101From114(Guest g, const SlotCommandCall& c) {
  if (CurrentAction(g, c.fighter) != 114) return StayCommand(g, c);
  StartFighterAction(g, c.fighter, 101);
  FighterActor(g, c.fighter).command = 1;
  return FinishCommand(g, c, kDone);
}
// 12: the stance copy.
int32_t ResetStance(Guest g, const SlotCommandCall& c) {
  BodyRecord& b = FighterBody(g, c.fighter);
  b.spritePage = b.spawnValue;
  return FinishCommand(g, c, kDone);
}
// 13: the walk 512.0 right of the target centre at depth 96.0; B = its count less 8; then 19.
int32_t WalkOffRight(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kOff = Fixed16(512), kDepth = Fixed16(96);
  const int32_t count = WalkTo(g, c.fighter, AddW(TargetCentre(g, c), kOff), kDepth);
  CommandParameter(g, c) = SubW(count, 8);
  return FinishCommand(g, c, 19);
}
// 14: the run right at 4.0 until 128.0 past the right x of the visible area; then 19 with B 4.
int32_t RunOffRight(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kSpeed = Fixed16(4), kPast = Fixed16(128), kMarkAfter = 4;
  const GuestAddr f = c.fighter;
  if (CurrentAction(g, f) != kRunAction) RunRight(g, f, kSpeed);
  const int32_t edge = g.ref<PlayWork>(GetPlayWork(g)).edgeRight;
  if (FighterBody(g, f).position[0] < AddW(edge, kPast)) return StayCommand(g, c);
  CommandParameter(g, c) = kMarkAfter;
  return FinishCommand(g, c, 19);
}
// 15: the pose 500 once (B 0 -> 1); finished once the command byte is 1.
int32_t PoseUntilCommand1(Guest g, const SlotCommandCall& c) {
  be<int32_t>& b = CommandParameter(g, c);
  if (b == 0) {
    rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotPose, 500);
    b = 1;
  }
  if (FighterActor(g, c.fighter).command != 1) return StayCommand(g, c);
  return FinishCommand(g, c, kDone);
}
// 16: the growing effect, B counting ticks from where the script left it: the effects across the
// fighter at level B / 8 (at most 3, 0 past 224), action 0 past 384, B growing by (B - 224) / 8
// more a tick past 224; a growing EffectC19 on the fighter's draw layer (+ 2 on odd frames, - 2
// on even ones). Once B reaches 512 the fighter is marked and the command parked (that tick still
// spawns).
int32_t GrowingEffect(Guest g, const SlotCommandCall& c) {
  return RunDissolveSequence(g, c, 8, kParked);
}
// 17 and 18: finished at once; with the stage's window idle, the message of the role.
int32_t RoleMessage(Guest g, const SlotCommandCall& c, const std::array<uint32_t, 5>& ids) {
  CommandWord(g, c) = kDone;
  const GuestAddr window = rex::AddrOf(c.stage, &Stage::messageWindow);
  if (MessageWindow::IsIdle(g, window) != 0 && c.role >= 1 && c.role <= ids.size()) {
    MessageWindow::PushMessage(g, window, ids[c.role - 1]);
  }
  return CommandWord(g, c);
}
int32_t RoleMessage17(Guest g, const SlotCommandCall& c) {
  return RoleMessage(g, c, kRoleMessages17);
}
int32_t RoleMessage18(Guest g, const SlotCommandCall& c) {
  return RoleMessage(g, c, kRoleMessages18);
}
// 19: B counted down; at 0 or below the fighter is marked and the command parked.
int32_t CountDownToMark(Guest g, const SlotCommandCall& c) {
  be<int32_t>& b = CommandParameter(g, c);
  b = SubW(b, 1);
  if (b > 0) return StayCommand(g, c);
  g.ref<GameObject>(c.fighter).finished = 1;
  return FinishCommand(g, c, kParked);
}

}  // namespace

const std::array<SlotCommand, 18> StageType43And45::kCommands = std::to_array<SlotCommand>({
    TurnWhenIdle,             // 2
    NoCommand,                // 3
    NoCommand,                // 4
    StartAction3FromAction1,  // 5
    RunIn,                    // 6
    WalkToPlace,              // 7
    SetUp,                    // 8
    StepBackAndFlip,          // 9
    BurstThenAttack,          // 10
    Action101From114,         // 11
    ResetStance,              // 12
    WalkOffRight,             // 13
    RunOffRight,              // 14
    PoseUntilCommand1,        // 15
    GrowingEffect,            // 16
    RoleMessage17,            // 17
    RoleMessage18,            // 18
    CountDownToMark,          // 19
});

}  // namespace qf
