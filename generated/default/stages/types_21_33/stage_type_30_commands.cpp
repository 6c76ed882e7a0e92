// Stage type 30's slot command interpreter (stage slot 13, commands 2 to 17): the turns, actions,
// placements and lines of the party, and the entrance of event 2's slot-8 fighter (its effects,
// the effect object it waits out, the ramp of its alpha and its hover). A companion (slot 6) that
// a role-3 command would also move is passed over when its slot is empty, and a fighter without a
// kind record takes a y acceleration of 0 at the hover's end.
#include <array>
#include <cstdint>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/stage/message_window.h"
#include "stages/shape/command_terms.h"
#include "stages/types_21_33/stage_type_30.h"
#include "world/actions/command_dispatch.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/fighter_progress.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

constexpr int32_t kDone = 1;
constexpr uint32_t kEffectSelector = 1;

void Effects(Guest g, const SlotCommandCall& c, int32_t count) {
  SpawnEffectsAcrossObject(g, c.fighter, kEffectSelector, count);
}

// 3: the fighter's pose 4, finished.
int32_t Pose4(Guest g, const SlotCommandCall& c) {
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotPose, 4);
  return FinishCommand(g, c, kDone);
}

// Command 6's places around the target centre, and whether the fighter then starts action 16.
struct PlaceRow {
  uint8_t slot;
  int32_t dx, z;
  bool thenIdle;
};
constexpr auto kPlaces = std::to_array<PlaceRow>({
    {.slot = 0, .dx = Fixed16(-112), .z = 0, .thenIdle = true},
    {.slot = 1, .dx = Fixed16(-48), .z = 0, .thenIdle = false},
    {.slot = 2, .dx = Fixed16(-48), .z = Fixed16(96), .thenIdle = false},
});

// 6: finished, action 1, the slot's place (slots without one stay where they are); the role-3
// companion takes the fighter's place.
int32_t Place(Guest g, const SlotCommandCall& c) {
  CommandWord(g, c) = kDone;
  StartFighterAction(g, c.fighter, 1);
  BodyRecord& b = FighterBody(g, c.fighter);
  for (const PlaceRow& r : kPlaces) {
    if (r.slot != c.slot) continue;
    b.position[2] = r.z;
    b.position[0] = AddW(TargetCentre(g, c), r.dx);
    if (r.thenIdle) {
      rex::CallVirtual<void>(g, c.fighter, Fighter::kSlotStartAction, stage_fighter::kIdleAction);
    }
  }
  if (const GuestAddr m = RoleCompanion(g, c)) {
    BodyRecord& mb = FighterBody(g, m);
    mb.position[0] = int32_t(b.position[0]);
    mb.position[2] = int32_t(b.position[2]);
  }
  return CommandWord(g, c);
}

// 7: the stance copy, for the role-3 companion too; finished.
int32_t Stance(Guest g, const SlotCommandCall& c) {
  CommandWord(g, c) = kDone;
  ResetStanceWithCompanion(g, c);
  return CommandWord(g, c);
}

int32_t Rest(Guest g, const SlotCommandCall& c) {
  return FinishCommand(g, c, kDone);
}

// Command 9's gathering points around the target centre (the depth move's target x and z).
constexpr auto kGatherPoints = std::to_array<SlotPoint>({
    {.slot = 0, .dx = Fixed16(-128), .z = 0},
    {.slot = 1, .dx = Fixed16(-64), .z = 0},
    {.slot = 2, .dx = Fixed16(-64), .z = Fixed16(96)},
});

// 9: the depth move to the slot's point (slots without one make none); B = the centre, then the
// turn toward it (command 2).
int32_t Gather(Guest g, const SlotCommandCall& c) {
  const int32_t centre = TargetCentre(g, c);
  if (const SlotPoint* r = SlotPointOf(kGatherPoints, c.slot)) {
    rex::CallVirtual<int32_t>(g, c.fighter, Fighter::kSlotDepthMove, AddW(centre, r->dx), r->z, 0,
                              1);
  }
  CommandParameter(g, c) = centre;
  return FinishCommand(g, c, 2);
}

// 10: the entrance placed: action 0 from a cleared start, 64.0 right of the centre at -96.0 high
// on the front line, command byte 0; 192 frames of effects follow (command 11).
int32_t Entrance(Guest g, const SlotCommandCall& c) {
  StartFighterActionCleared(g, c.fighter, 0);
  BodyRecord& b = FighterBody(g, c.fighter);
  b.position[1] = Fixed16(-96);
  b.position[2] = 0;
  FighterActor(g, c.fighter).command = 0;
  b.position[0] = AddW(TargetCentre(g, c), Fixed16(64));
  CommandParameter(g, c) = 192;
  return FinishCommand(g, c, 11);
}

// 11: effects (3) while B counts down; then the effect object at the fighter's place, held in
// its handle +384 (command 12).
int32_t EntranceEffects(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kExtent = 512;
  constexpr int16_t kLayer = -4;
  Effects(g, c, 3);
  be<int32_t>& b = CommandParameter(g, c);
  if (b > 0) {
    b = SubW(b, 1);
    return StayCommand(g, c);
  }
  const BodyRecord& body = FighterBody(g, c.fighter);
  const GuestAddr effect = CreateEffectC18(g, body.position[0], int32_t(uint32_t(body.familyWord)),
                                           body.position[2], kExtent, kLayer);
  HandleRelease(g, AddrOf(c.fighter, &Fighter::handle384), effect);
  return FinishCommand(g, c, 12);
}

// 12: effects (2) while the effect object lasts (a handle emptied or never filled ends the wait);
// then action 100, rising at 0.25 with 1/256 of pull, facing left, cue 577 on the stage's track,
// and 127 frames of ramp (command 13).
int32_t AwaitEffectObject(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kRise = Fixed16(-0.25), kPull = Fixed16(1.0 / 256), kRampFrames = 127,
                    kCue = 577;
  Effects(g, c, 2);
  if (HandleGet(g, AddrOf(c.fighter, &Fighter::handle384))) return StayCommand(g, c);
  StartFighterActionCleared(g, c.fighter, 100);
  FighterActor(g, c.fighter).command = 0;
  BodyRecord& b = FighterBody(g, c.fighter);
  b.velocity[1] = kRise;
  b.acceleration[1] = kPull;
  b.facing = 1;
  GamePlayScene::PlayCueOnActiveTrack(g, c.stage, kCue);
  CommandParameter(g, c) = kRampFrames;
  return FinishCommand(g, c, 13);
}

// 13: the alpha C1 - B x C2 in one rounding, B counted down (at 0 the stance copied back and the
// hover proper, command 14); the hover runs in the same call.
int32_t Ramp(Guest g, const SlotCommandCall& c) {
  be<int32_t>& b = CommandParameter(g, c);
  g.ref<Fighter>(c.fighter).vector1776.a = FadeAtCount(g, b);
  if (CountCommandDown(g, c)) {
    BodyRecord& body = FighterBody(g, c.fighter);
    body.spritePage = int16_t(body.spawnValue);
    CommandWord(g, c) = 14;
  }
  return RunHover(g, c);
}

// 15: the hover ends: command byte 9, the kind's gravity as the pull, the stage's cue stopped.
int32_t HoverEnd(Guest g, const SlotCommandCall& c) {
  BeginAction(g, c.fighter);
  FighterActor(g, c.fighter).command = 9;
  const GuestAddr rate = GetKindRateRecordField(g, c.fighter);
  FighterBody(g, c.fighter).acceleration[1] =
      rate ? int32_t(g.ref<KindParameterBlock>(rate).gravity) : 0;
  GamePlayScene::StopActiveTrackCue(g, c.stage);
  return FinishCommand(g, c, kDone);
}

// 17: finished at once; with the stage's window idle, message 7 and the role's line (11 + role
// for roles 1 to 5). A busy window drops the lines.
int32_t Lines(Guest g, const SlotCommandCall& c) {
  constexpr uint32_t kFirst = 7, kRoleBase = 11;
  CommandWord(g, c) = kDone;
  const GuestAddr window = AddrOf(c.stage, &Stage::messageWindow);
  if (MessageWindow::IsIdle(g, window) == 0) return CommandWord(g, c);
  MessageWindow::PushMessage(g, window, kFirst);
  if (c.role >= 1 && c.role <= kPrincipalRoles) {
    MessageWindow::PushMessage(g, window, kRoleBase + c.role);
  }
  return CommandWord(g, c);
}

int32_t Turn(Guest g, const SlotCommandCall& c) {
  return TurnToParameterWhenIdle(g, c, kDone);
}

}  // namespace

int32_t StandIntoAction3(Guest g, const SlotCommandCall& c) {
  CommandWord(g, c) = kDone;
  if (CurrentAction(g, c.fighter) == 1) {
    StartFighterAction(g, c.fighter, 3);
    FighterActor(g, c.fighter).command = 2;
  }
  return CommandWord(g, c);
}

const std::array<SlotCommand, 16> StageType30::kCommands = std::to_array<SlotCommand>({
    Turn,                 // 2
    Pose4,                // 3
    RunAction4UntilDone,  // 4
    StandIntoAction3,     // 5
    Place,                // 6
    Stance,               // 7
    Rest,                 // 8
    Gather,               // 9
    Entrance,             // 10
    EntranceEffects,      // 11
    AwaitEffectObject,    // 12
    Ramp,                 // 13
    RunHover,             // 14
    HoverEnd,             // 15
    RunEffectBurst,       // 16
    Lines,                // 17
});

}  // namespace qf
