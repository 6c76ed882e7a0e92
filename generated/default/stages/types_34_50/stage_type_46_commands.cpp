// Stage type 46's slot command interpreter (stage slot 13): commands 2 to 18, each a row of the
// interpreter frame. The script's sequences: slots 0 to 2 run 6 (placed), 7 (the effects under B
// ticks), 9 (the stance copy), and 8 or 10; slot 7's kind-10 fighter runs 11 (set high over the
// view), 12 (effects, then its held effect), 13 (until that effect is gone, then its drop with cue
// 577), 14 (its fade in while hovering), 15 (the hover) until the script gives 16 (the fall, the
// cue stopped), and later 4. The effects across a fighter take selector 1.
#include <array>
#include <cstdint>
#include <span>

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/stage/message_window.h"
#include "stages/shape/command_terms.h"
#include "stages/types_34_50/stage_type_46.h"
#include "world/actions/command_dispatch.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/fighter_progress.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

constexpr int32_t kDone = 1;
constexpr uint32_t kSelector = 1;

void StartAction(Guest g, GuestAddr f, int32_t action) {
  rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, action);
}
void Effects(Guest g, GuestAddr f, int32_t n) {
  SpawnEffectsAcrossObject(g, f, kSelector, n);
}
GuestAddr HeldEffect(GuestAddr f) {
  return AddrOf(f, &Fighter::handle384);
}
// BeginAction, the motion and crouch flag cleared, then action n.
void StartCleared(Guest g, GuestAddr f, int32_t action) {
  BeginAction(g, f);
  ClearMotionAndCrouchFlag(g, f);
  StartAction(g, f, action);
}

// 2: once idle, the turn toward B.
int32_t TurnWhenIdle(Guest g, const SlotCommandCall& c) {
  return TurnToParameterWhenIdle(g, c, kDone);
}
// 5: the pose 4.
int32_t Pose4(Guest g, const SlotCommandCall& c) {
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotPose, 4);
  return FinishCommand(g, c, kDone);
}

// Command 6's places by slot around the target centre; slot 0 starts no action.
struct PlaceRow {
  uint8_t slot;
  int32_t dx, z;
  bool action1;
};
constexpr auto kPlaces = std::to_array<PlaceRow>({
    {0, Fixed16(-112), 0, false},
    {1, Fixed16(-48), 0, true},
    {2, Fixed16(-48), Fixed16(96), true},
});
// 6: finished at once; BeginAction, the slot's place, and role 3's companion on the same spot.
int32_t Place(Guest g, const SlotCommandCall& c) {
  CommandWord(g, c) = kDone;
  const GuestAddr f = c.fighter;
  BeginAction(g, f);
  BodyRecord& b = FighterBody(g, f);
  for (const PlaceRow& r : kPlaces) {
    if (r.slot != c.slot) continue;
    b.position[0] = AddW(TargetCentre(g, c), r.dx);
    b.position[2] = r.z;
    if (r.action1) StartAction(g, f, 1);
  }
  if (const GuestAddr m = RoleCompanion(g, c)) {
    BodyRecord& mb = FighterBody(g, m);
    mb.position[0] = int32_t(b.position[0]);
    mb.position[2] = int32_t(b.position[2]);
  }
  return CommandWord(g, c);
}
// 8: finished at once; with the stage's window idle, message 3 and the message of the role.
int32_t Messages(Guest g, const SlotCommandCall& c) {
  constexpr std::array<uint32_t, 5> kByRole{8, 9, 10, 11, 12};
  CommandWord(g, c) = kDone;
  const GuestAddr window = AddrOf(c.stage, &Stage::messageWindow);
  if (MessageWindow::IsIdle(g, window) != 0) {
    MessageWindow::PushMessage(g, window, 3);
    if (c.role >= 1 && c.role <= kByRole.size()) {
      MessageWindow::PushMessage(g, window, kByRole[c.role - 1]);
    }
  }
  return CommandWord(g, c);
}
// 9: finished at once; the stance copy, for role 3's companion too.
int32_t ResetStance(Guest g, const SlotCommandCall& c) {
  CommandWord(g, c) = kDone;
  ResetStanceWithCompanion(g, c);
  return CommandWord(g, c);
}
// 10: finished.
int32_t Finish(Guest g, const SlotCommandCall& c) {
  return FinishCommand(g, c, kDone);
}
// 11: action 0 high over the view (y -96.0, 64.0 right of the target centre, depth 0); 192 ticks
// of effects follow (12).
int32_t SetHigh(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kHigh = Fixed16(-96), kRight = Fixed16(64), kTicks = 192;
  const GuestAddr f = c.fighter;
  StartCleared(g, f, 0);
  BodyRecord& b = FighterBody(g, f);
  b.position[1] = kHigh;
  b.position[2] = 0;
  FighterActor(g, f).command = 0;
  b.position[0] = AddW(TargetCentre(g, c), kRight);
  CommandParameter(g, c) = kTicks;
  return FinishCommand(g, c, 12);
}
// 12: effects (4 a tick) for B ticks; then an EffectC18 at the fighter on its ground, held in the
// fighter's handle +384; then 13.
int32_t EffectsThenHeld(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kExtent = 512;
  constexpr int16_t kLayer = -4;
  const GuestAddr f = c.fighter;
  Effects(g, f, 3);
  be<int32_t>& b = CommandParameter(g, c);
  if (b > 0) {
    b = SubW(b, 1);
    return StayCommand(g, c);
  }
  const BodyRecord& body = FighterBody(g, f);
  const GuestAddr e = CreateEffectC18(g, body.position[0], int32_t(body.familyWord.get()),
                                      body.position[2], kExtent, kLayer);
  HandleRelease(g, HeldEffect(f), e);
  return FinishCommand(g, c, 13);
}
// 13: effects (3 a tick) while the held effect lives; then action 100, the fall started, a slow
// rise with its turn-round pull, facing left, cue 577 and 127 ticks of fade (14).
int32_t DropWhenHeldGone(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kRise = Fixed16(-0.25), kPull = Fixed16(1.0 / 256), kFadeTicks = 127;
  constexpr int32_t kCue = 577;
  const GuestAddr f = c.fighter;
  Effects(g, f, 2);
  if (HandleGet(g, HeldEffect(f))) return StayCommand(g, c);
  StartCleared(g, f, 100);
  rex::CallVirtual<void>(g, f, Fighter::kSlotFallStarted, 1);
  FighterActor(g, f).command = 0;
  BodyRecord& b = FighterBody(g, f);
  b.velocity[1] = kRise;
  b.acceleration[1] = kPull;
  b.facing = 1;
  GamePlayScene::PlayCueOnActiveTrack(g, c.stage, kCue);
  CommandParameter(g, c) = kFadeTicks;
  return FinishCommand(g, c, 14);
}
// 14: the fade in, c1 - B x k with B before it is lowered (one rounding); at B 1 the stance copy,
// at B 0 full and 15; every frame also runs 15's hover.
int32_t FadeInHovering(Guest g, const SlotCommandCall& c) {
  const GuestAddr f = c.fighter;
  const float full = g.f32(addr::kCoordHigh);
  be<int32_t>& b = CommandParameter(g, c);
  Fighter& fighter = g.ref<Fighter>(f);
  fighter.vector1776.a = -rex::ppc::FmsubS(float(int32_t(b)), g.f32(addr::kFloat82014150), full);
  b = SubW(b, 1);
  if (b == 1) {
    BodyRecord& body = FighterBody(g, f);
    body.spritePage = body.spawnValue;
  }
  if (b == 0) {
    CommandWord(g, c) = 15;
    fighter.vector1776.a = full;
  }
  return RunHover(g, c);
}
// 16: the fall: command byte 9, the y pull the kind's gravity (0 without its record), the cue
// stopped.
int32_t Fall(Guest g, const SlotCommandCall& c) {
  constexpr uint8_t kFallCommand = 9;
  const GuestAddr f = c.fighter;
  BeginAction(g, f);
  FighterActor(g, f).command = kFallCommand;
  const GuestAddr rates = GetKindRateRecordField(g, f);
  FighterBody(g, f).acceleration[1] = rates ? int32_t(g.ref<KindParameterBlock>(rates).gravity) : 0;
  GamePlayScene::StopActiveTrackCue(g, c.stage);
  return FinishCommand(g, c, kDone);
}
// 17: an EffectC12 on the fighter at twice its scale, held in its handle +384; B = slot + 16.
int32_t HeldGlow(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kValue44 = -100;
  const GuestAddr f = c.fighter;
  const int32_t extent = AddW(FighterBody(g, f).scale, FighterBody(g, f).scale);
  const GuestAddr e = CreateEffectC12(g, f, 0, 0, 0, extent, kValue44, 0, 0);
  HandleRelease(g, HeldEffect(f), e);
  CommandParameter(g, c) = int32_t(c.slot + 16);
  return FinishCommand(g, c, kDone);
}
// 18: on to 5.
int32_t To5(Guest g, const SlotCommandCall& c) {
  return FinishCommand(g, c, 5);
}

}  // namespace

const std::array<SlotCommand, 17> StageType46::kCommands = std::to_array<SlotCommand>({
    TurnWhenIdle,             // 2
    StartAction3FromAction1,  // 3
    RunAction4UntilDone,      // 4
    Pose4,                    // 5
    Place,                    // 6
    RunEffectBurst,           // 7
    Messages,                 // 8
    ResetStance,              // 9
    Finish,                   // 10
    SetHigh,                  // 11
    EffectsThenHeld,          // 12
    DropWhenHeldGone,         // 13
    FadeInHovering,           // 14
    RunHover,                 // 15
    Fall,                     // 16
    HeldGlow,                 // 17
    To5,                      // 18
});

}  // namespace qf
