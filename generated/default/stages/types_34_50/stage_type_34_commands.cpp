// Stage type 34's slot command interpreter (stage slot 13): commands 2 to 22, each a row of the
// interpreter frame. The scripts' sequences: 7 -> 2 -> 1 (walk near the view's target, then turn
// toward the centre recorded in B), 13 or 14 -> 15 -> 23 (walk 384.0 off to the left or right, the
// fighter finished once the walk's count less 8 has run down), 16 -> 15 -> 23 (an effect at the
// fighter's middle, then finished 16 ticks later), 17 -> 1 or 17 -> 3 -> 1, and 20 -> 21 -> 22 ->
// 23 (action 100 rising with two effects, its glow falling over 128 ticks, finished once the
// effect it holds is gone).
#include <array>
#include <cstdint>
#include <span>

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/shape/command_terms.h"
#include "stages/shape/timed_finish.h"
#include "stages/types_34_50/stage_type_34.h"
#include "world/actions/command_dispatch.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/transform_record.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"
#include "world/objects/object_registry.h"

namespace qf {

namespace {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

constexpr int32_t kDone = 1;
constexpr int32_t kParked = 23;
constexpr int32_t kWait = 15;  // the countdown command of 13, 14 and 16

void StartAction(Guest g, GuestAddr f, int32_t action) {
  rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, action);
}
// The fighter's slot 116 toward (x, z); answers the walk's count.
int32_t WalkTo(Guest g, GuestAddr f, int32_t x, int32_t z) {
  return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotDepthMove, x, z, 0, 1);
}
bool WindowIdle(Guest g, const SlotCommandCall& c) {
  return MessageWindow::IsIdle(g, rex::AddrOf(c.stage, &Stage::messageWindow)) != 0;
}
void Push(Guest g, const SlotCommandCall& c, uint32_t id) {
  MessageWindow::PushMessage(g, rex::AddrOf(c.stage, &Stage::messageWindow), id);
}

// The messages of 9 to 12 and 17 by role (1 to 5); other roles push none. A command that ends
// with a message after the role's pushes it too (`after`, 0: none).
struct RoleMessages {
  std::array<uint32_t, kPrincipalRoles> ids;
  uint32_t after;
};
// Written before the window is asked: a busy window drops the messages, and the command is
// consumed all the same.
int32_t PushByRole(Guest g, const SlotCommandCall& c, const RoleMessages& m) {
  CommandWord(g, c) = kDone;
  if (WindowIdle(g, c)) {
    if (c.role >= 1 && c.role <= kPrincipalRoles) Push(g, c, m.ids[c.role - 1]);
    if (m.after) Push(g, c, m.after);
  }
  return CommandWord(g, c);
}

// Command 6's places by slot, around the target centre.
constexpr auto kEntryPlaces = std::to_array<SlotPoint>({
    {0, Fixed16(-96), 0},
    {1, 0, 0},  //
    {2, 0, Fixed16(96)},
});
// Command 7's walk targets by slot (slot 11 also clears its box lists to 255).
constexpr auto kGatherTargets = std::to_array<SlotPoint>({
    {0, Fixed16(-128), 0},
    {1, Fixed16(-64), 0},
    {2, Fixed16(-64), Fixed16(96)},
    {11, Fixed16(144), Fixed16(96)},
    {12, Fixed16(144), 0},
    {13, Fixed16(96), Fixed16(192)},
});
constexpr uint32_t kBoxListSlot = 11;
// Command 8's set-up by slot.
constexpr SlotPoint kSetUp7{7, Fixed16(32), Fixed16(96)};
constexpr SlotPoint kSetUp8{8, Fixed16(112), Fixed16(96)};

// 2: once idle, the turn toward B.
int32_t TurnWhenIdle(Guest g, const SlotCommandCall& c) {
  return TurnToParameterWhenIdle(g, c, kDone);
}
// 3: the pose 4.
int32_t Pose4(Guest g, const SlotCommandCall& c) {
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotPose, 4);
  return FinishCommand(g, c, kDone);
}
// 4: the standing end of the action.
int32_t EndStanding(Guest g, const SlotCommandCall& c) {
  rex::CallVirtual<void>(g, c.fighter, Fighter::kSlotEndStanding);
  return FinishCommand(g, c, kDone);
}
// 5: from action 1, action 3 with command byte 2.
int32_t Action3From1(Guest g, const SlotCommandCall& c) {
  CommandWord(g, c) = kDone;
  if (CurrentAction(g, c.fighter) == 1) {
    BeginAction(g, c.fighter);
    StartAction(g, c.fighter, 3);
    FighterActor(g, c.fighter).command = 2;
  }
  return CommandWord(g, c);
}
// 6: outside action 23, the entry place and action 23 moving right at 5.0.
int32_t Enter(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kEntryAction = 23;
  constexpr int32_t kEntrySpeed = Fixed16(5);
  return EnterMovingRight(g, c, kEntryPlaces, kEntryAction, kEntrySpeed, kDone);
}
// 7: the walk toward the slot's target, then 2 with the centre recorded.
int32_t Gather(Guest g, const SlotCommandCall& c) {
  const int32_t centre = TargetCentre(g, c);
  if (const SlotPoint* p = SlotPointOf(kGatherTargets, c.slot)) {
    WalkTo(g, c.fighter, AddW(centre, p->dx), p->z);
    if (c.slot == kBoxListSlot) g.ref<GameObject>(c.fighter).small.boxLists = 255;
  }
  CommandParameter(g, c) = centre;
  return FinishCommand(g, c, 2);
}
// 8: the set-up of slots 7 and 8.
int32_t SetUp(Guest g, const SlotCommandCall& c) {
  constexpr int16_t kSlot7Layer = -16;
  const GuestAddr f = c.fighter;
  BeginAction(g, f);
  const int32_t centre = TargetCentre(g, c);
  if (c.slot == kSetUp7.slot) {
    FighterBody(g, f).position[2] = kSetUp7.z;
    FighterBody(g, f).position[0] = AddW(centre, kSetUp7.dx);
    StartAction(g, f, 1);
    FighterBody(g, f).drawLayer = kSlot7Layer;
  } else if (c.slot == kSetUp8.slot) {
    FighterBody(g, f).position[2] = kSetUp8.z;
    FighterBody(g, f).position[0] = AddW(centre, kSetUp8.dx);
    Fighter::SetGaugesAB(g, f, 0, 0);
    FighterBody(g, f).facing = 1;
    StartAction(g, f, 1);
    g.ref<GameObject>(f).small.boxLists = 255;
  }
  return FinishCommand(g, c, kDone);
}
int32_t Messages9(Guest g, const SlotCommandCall& c) {
  return PushByRole(g, c, {{4, 5, 6, 7, 8}, 0});
}
int32_t Messages10(Guest g, const SlotCommandCall& c) {
  return PushByRole(g, c, {{10, 11, 12, 13, 14}, 0});
}
int32_t Messages11(Guest g, const SlotCommandCall& c) {
  return PushByRole(g, c, {{17, 18, 19, 20, 21}, 22});
}
int32_t Messages12(Guest g, const SlotCommandCall& c) {
  return PushByRole(g, c, {{23, 24, 25, 26, 27}, 28});
}
// 13 and 14: the walk 384.0 off, its count less 8 into B, then 15.
int32_t WalkOff(Guest g, const SlotCommandCall& c, int32_t dx) {
  constexpr int32_t kOffDepth = Fixed16(96);
  const int32_t count = WalkTo(g, c.fighter, AddW(TargetCentre(g, c), dx), kOffDepth);
  CommandParameter(g, c) = SubW(count, 8);
  return FinishCommand(g, c, kWait);
}
// 13: to the left, with the kind's voice while the shared registry word is not above 0 (the word
// then set to 15; kinds without a voice leave it).
int32_t WalkOffLeft(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kVoiceHold = 15;
  WalkOff(g, c, Fixed16(-384));
  if (GetObjectRegistryWord(g) <= 0) {
    const uint8_t kind = FighterBody(g, c.fighter).kind;
    for (const KindSoundRow& r : kLandingSoundsByKind) {
      if (r.kind != kind) continue;
      TriggerSoundEffect(g, r.sound, 0);
      SetObjectRegistryWord(g, kVoiceHold);
      break;
    }
  }
  return CommandWord(g, c);
}
// 14: to the right.
int32_t WalkOffRight(Guest g, const SlotCommandCall& c) {
  return WalkOff(g, c, Fixed16(384));
}
// 15: B counted down; at 0 or below the fighter is finished and the command parked.
int32_t CountDownToFinish(Guest g, const SlotCommandCall& c) {
  return FinishAfterCountdown(g, c, kParked);
}
// 16: an EffectB28 at the fighter's middle height, then 15 for 16 ticks. A fighter without its
// kind record takes the effect at its feet.
int32_t MiddleEffect(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kExtent = 512, kTicks = 16;
  const GameObject& o = g.ref<GameObject>(c.fighter);
  const GuestAddr record = o.actor.descriptor;
  const int32_t h = record ? rex::ppc::DivS32(g.ref<FighterKindRecord>(record).height, 2) : 0;
  SpawnEffectB28At(g, o.body.position[0], SubW(o.body.position[1], h), o.body.position[2], kExtent,
                   int32_t(o.body.drawLayer) + 1, 0);
  CommandParameter(g, c) = kTicks;
  return FinishCommand(g, c, kWait);
}
// 17: 1 (B 0) or 3 (B otherwise); with the window idle the role's message and the view's target
// on the fighter.
int32_t MessageAndCentre(Guest g, const SlotCommandCall& c) {
  constexpr RoleMessages kIds{{32, 33, 34, 35, 36}, 0};
  CommandWord(g, c) = CommandParameter(g, c) == 0 ? kDone : 3;
  if (WindowIdle(g, c)) {
    if (c.role >= 1 && c.role <= kPrincipalRoles) Push(g, c, kIds.ids[c.role - 1]);
    StageView(g, c.stage).slotCommandBlock.scroll.targetCentre =
        FighterBody(g, c.fighter).position[0];
  }
  return CommandWord(g, c);
}
// 18: toward slot 7's fighter while it is there; the command stays.
int32_t FollowSlot7(Guest g, const SlotCommandCall& c) {
  if (const GuestAddr f = SlotFighter(g, 7)) {
    rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotWalkToX,
                           int32_t(FighterBody(g, f).position[0]));
  }
  return StayCommand(g, c);
}
// 19: once gauge A has left its maximum, action 67 and parked.
int32_t HitThenAction67(Guest g, const SlotCommandCall& c) {
  const GuestAddr f = c.fighter;
  ActorRecord& a = FighterActor(g, f);
  if (a.gaugeA == a.gaugeAMax) return StayCommand(g, c);
  a.gaugeA = 0;
  BeginAction(g, f);
  StartAction(g, f, 67);
  g.ref<GameObject>(f).small.boxLists = 0;
  FighterActor(g, f).reactionCode = 0;
  FighterActor(g, f).command = 1;
  return FinishCommand(g, c, kParked);
}
// 20: action 100 rising, an EffectC38 on the fighter and an EffectC13 held in its handle +384,
// sounds 553 and 581, message 40; then 21 from 256.
int32_t RiseWithEffects(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kRise = Fixed16(-1.75);
  constexpr int32_t kGlowLift = Fixed16(-29);
  constexpr int32_t kGlowFrom = 256;
  const GuestAddr f = c.fighter;
  BeginAction(g, f);
  ClearMotionAndCrouchFlag(g, f);
  StartAction(g, f, 100);
  FighterActor(g, f).command = 0;
  FighterBody(g, f).velocity[1] = kRise;
  {
    rex::GuestStackFrame frame(g, sizeof(TransformRecord));
    InitTransformRecordMember(g, frame.addr());
    TransformRecord& r = g.ref<TransformRecord>(frame.addr());
    r.offset[0] = 0;
    r.offset[1] = kGlowLift;
    r.halves108[1] = 4;
    r.halves108[0] = 10;
    r.halves108[2] = 180;
    CreateEffectC38(g, f, frame.addr());
  }
  TriggerSoundEffect(g, 553, 0);
  {
    rex::GuestStackFrame frame(g, sizeof(TransformRecord));
    InitTransformRecordMember(g, frame.addr());
    TransformRecord& r = g.ref<TransformRecord>(frame.addr());
    const BodyRecord& b = FighterBody(g, f);
    r.extent = 512;
    r.defaultSound = 0;
    r.halves108[0] = 192;
    r.offset[0] = int32_t(b.position[0]);
    r.offset[1] = int32_t(b.position[1]);
    r.offset[2] = int32_t(b.position[2]);
    r.drawLayer = int16_t(b.drawLayer - 4);
    const GuestAddr e = CreateEffectC13(g, 0, frame.addr());
    HandleRelease(g, rex::AddrOf(f, &Fighter::handle384), e);
  }
  TriggerSoundEffect(g, 581, 0);
  Push(g, c, 40);
  CommandParameter(g, c) = kGlowFrom;
  return FinishCommand(g, c, 21);
}
// 21: B down by 2, the glow (+1788) C x B; at B 128 the message window is asked to advance; at 0
// action 0 and 22.
int32_t FadeGlow(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kAdvanceAt = 128;
  be<int32_t>& b = CommandParameter(g, c);
  b = SubW(b, 2);
  if (b == kAdvanceAt) StageView(g, c.stage).messageWindow.advanceRequested = 1;
  g.ref<Fighter>(c.fighter).vector1776.a =
      rex::ppc::MulS(g.f32(addr::kPortionScale), float(int32_t(b)));
  if (b > 0) return StayCommand(g, c);
  BeginAction(g, c.fighter);
  StartAction(g, c.fighter, 0);
  b = 0;
  return FinishCommand(g, c, 22);
}
// 22: once the held effect is gone, finished and parked.
int32_t WaitForEffect(Guest g, const SlotCommandCall& c) {
  if (HandleGet(g, rex::AddrOf(c.fighter, &Fighter::handle384))) return StayCommand(g, c);
  g.ref<GameObject>(c.fighter).finished = 1;
  return FinishCommand(g, c, kParked);
}

}  // namespace

const std::array<SlotCommand, 21> StageType34::kCommands = std::to_array<SlotCommand>({
    TurnWhenIdle,       // 2
    Pose4,              // 3
    EndStanding,        // 4
    Action3From1,       // 5
    Enter,              // 6
    Gather,             // 7
    SetUp,              // 8
    Messages9,          // 9
    Messages10,         // 10
    Messages11,         // 11
    Messages12,         // 12
    WalkOffLeft,        // 13
    WalkOffRight,       // 14
    CountDownToFinish,  // 15
    MiddleEffect,       // 16
    MessageAndCentre,   // 17
    FollowSlot7,        // 18
    HitThenAction67,    // 19
    RiseWithEffects,    // 20
    FadeGlow,           // 21
    WaitForEffect,      // 22
});

}  // namespace qf
