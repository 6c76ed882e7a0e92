// Stage type 62's slot command interpreter (stage slot 13, commands 2 to 22): the turns, fixed
// actions, placements and walks of both events, the slot-7 fighter's waking (attack objects around
// it, effects, the ramp of its colour factor), the slot-8 fighter's growth, and the run of slots 0
// and 7 at the slot-8 fighter. A command that needs the slot-8 fighter while slot 8 is empty
// stays as it is.
#include <array>
#include <cstdint>

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/grow_into_view.h"
#include "stages/shape/opponent_stage.h"
#include "stages/types_51_65/stage_type_62.h"
#include "world/attacks/attack_objects.h"
#include "world/collision/box_owner.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter.h"
#include "world/fighters/transform_record.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

constexpr int32_t kDone = 1;
constexpr uint32_t kEffectSelector = 1;
constexpr uint32_t kSlotStartAbsorb = 179;

BodyRecord& Body(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f).body;
}
ActorRecord& Actor(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f).actor;
}
be<uint32_t>& InputWord(Guest g, GuestAddr f) {
  return g.ref<be<uint32_t>>(Fighter::InputWordAddress(g, f));
}
be<uint32_t>& InputWord2(Guest g, GuestAddr f) {
  return g.ref<be<uint32_t>>(Fighter::InputWord2Address(g, f));
}
bool IsMessageRole(uint32_t role) {
  return role >= 1 && role <= kPrincipalRoles;
}

// Command 6's places around the target centre: slots 0 to 2 far left, then walking in (command
// 8); the slot-7 fighter right of the centre in action 0.
constexpr auto kPlaces = std::to_array<SlotPlaceRow>({
    {.slot = 0, .dx = Fixed16(-512), .z = 0, .next = 8, .action = -1, .facing = -1},
    {.slot = 1, .dx = Fixed16(-448), .z = 0, .next = 8, .action = -1, .facing = -1},
    {.slot = 2, .dx = Fixed16(-448), .z = Fixed16(96), .next = 8, .action = -1, .facing = -1},
    {.slot = 7, .dx = Fixed16(96), .z = 0, .next = 1, .action = 0, .facing = -1},
});

// Command 7's line-up points around the target centre.
constexpr auto kWalkTargets = std::to_array<opponent::WalkTargetRow>({
    {.slot = 0, .dx = Fixed16(-160), .z = 0},
    {.slot = 1, .dx = Fixed16(-96), .z = 0},
    {.slot = 2, .dx = Fixed16(-64), .z = Fixed16(96)},
    {.slot = 3, .dx = Fixed16(-128), .z = Fixed16(96)},
    {.slot = 4, .dx = Fixed16(-48), .z = Fixed16(192)},
    {.slot = 5, .dx = Fixed16(-112), .z = Fixed16(192)},
    {.slot = 7, .dx = Fixed16(128), .z = 0},
});

// 3: into action 4 and back to 1 once its step is done.
int32_t StepIntoAction4(Guest g, const SlotCommandCall& c) {
  return opponent::StepIntoAction4(g, c, false);
}
// 6: the entry places.
int32_t Place(Guest g, const SlotCommandCall& c) {
  return PlaceBySlotRow(g, c, kPlaces);
}
// 7: the walk to the slot's line-up point.
int32_t WalkToMark(Guest g, const SlotCommandCall& c) {
  return opponent::WalkToTarget(g, c, kWalkTargets);
}

// 9: action 3 with command byte 2 from action 1, B marking it; once the fighter has handed its
// command byte back (1), the input word holds 0x1000.
int32_t HoldForward(Guest g, const SlotCommandCall& c) {
  constexpr uint32_t kHeldInput = 0x1000;
  be<int32_t>& b = CommandParameter(g, c);
  ActorRecord& a = Actor(g, c.fighter);
  if (CurrentAction(g, c.fighter) == 1) {
    StartFighterAction(g, c.fighter, 3);
    a.command = 2;
    b = 1;
    return StayCommand(g, c);
  }
  if (b != 0 && a.command == 1) b = 0;
  if (b == 0) InputWord(g, c.fighter) = kHeldInput;
  return StayCommand(g, c);
}

// Command 10's attack object somewhere around the fighter: x within B (whole units) to its right,
// z within a third of that, without owner; a new object takes team 0 and the fighter's hit slot.
void AttackAround(Guest g, GuestAddr f, int32_t b) {
  const int32_t spread = int32_t(uint32_t(b) << 16);
  GuestAddr object;
  {
    rex::GuestStackFrame frame(g, sizeof(TransformRecord));
    InitTransformRecordMember(g, frame.addr());
    TransformRecord& r = g.ref<TransformRecord>(frame.addr());
    const BodyRecord& body = Body(g, f);
    r.position[0] = AddW(body.position[0], RandomBelow(g, spread));
    r.position[1] = 0;
    r.position[2] = AddW(body.position[2], RandomBelow(g, DivS32(spread, 3)));
    r.extent = 256;
    r.param64 = 0;
    r.float68 = float(g.ref<be<float>>(addr::kCoordLow));
    r.displayParam = 1;
    r.spriteParam = 2;
    r.halves108[0] = 32;
    object = CreateAttackObject08(g, 0, frame.addr());
  }
  if (!object) return;
  ActorRecord& o = Actor(g, object);
  o.team = 0;
  o.slotCopy = Actor(g, f).slotCopy;
}

// 10: B frames of attack objects on the frames whose counter is a multiple of 8, then sound 616
// and command 11 for 64 frames.
int32_t WakeAttacks(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kEffectFrames = 64, kSound = 616;
  be<int32_t>& b = CommandParameter(g, c);
  if (b == 0) {
    b = kEffectFrames;
    TriggerSoundEffect(g, kSound, 0);
    return FinishCommand(g, c, 11);
  }
  b = SubW(b, 1);
  if ((GameStateView(g).stageFrames & 7) == 0) AttackAround(g, c.fighter, b);
  return StayCommand(g, c);
}

// 11: effects across the fighter for B frames; then action 1, facing left, the colour factor 0.0
// and the ramp (command 12) from 255.
int32_t WakeEffects(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kRampFrames = 255;
  be<int32_t>& b = CommandParameter(g, c);
  SpawnEffectsAcrossObject(g, c.fighter, kEffectSelector, 3);
  b = SubW(b, 1);
  if (b > 0) return StayCommand(g, c);
  StartFighterAction(g, c.fighter, 1);
  Body(g, c.fighter).facing = 1;
  g.ref<Fighter>(c.fighter).vector1776.a = float(g.ref<be<float>>(addr::kCoordLow));
  b = kRampFrames;
  return FinishCommand(g, c, 12);
}

// 12: effects across the fighter at B / 64 - 1 (none once negative) while its colour factor
// ramps up from B 127 on; at the end the factor is 1.0 and the stance copied back.
int32_t WakeRamp(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kPerLevel = 64, kRampFrom = 128;
  be<int32_t>& b = CommandParameter(g, c);
  Fighter& f = g.ref<Fighter>(c.fighter);
  SpawnEffectsAcrossObject(g, c.fighter, kEffectSelector, SubW(DivS32(b, kPerLevel), 1));
  if (b < kRampFrom) f.vector1776.a = opponent::ColourRamp(g, b);
  b = SubW(b, 1);
  if (b > 0) return StayCommand(g, c);
  f.vector1776.a = float(g.ref<be<float>>(addr::kCoordHigh));
  f.object.body.spritePage = int16_t(f.object.body.spawnValue);
  return FinishCommand(g, c, kDone);
}

// 13 and 14: a principal's line by its role (k + 1, or k + 9 for a slot with a player); the
// command finishes whether or not the window took it.
int32_t PushEvent1Line(Guest g, const SlotCommandCall& c) {
  FinishCommand(g, c, kDone);
  const GuestAddr window = AddrOf(c.stage, &Stage::messageWindow);
  if (MessageWindow::IsIdle(g, window) == 1 && IsMessageRole(c.role)) {
    MessageWindow::PushMessage(g, window, c.role + 1);
  }
  return kDone;
}
int32_t PushEvent2Line(Guest g, const SlotCommandCall& c) {
  FinishCommand(g, c, kDone);
  const GuestAddr window = AddrOf(c.stage, &Stage::messageWindow);
  if (PlayerByte(g, int32_t(c.slot)) >= 0 && MessageWindow::IsIdle(g, window) == 1 &&
      IsMessageRole(c.role)) {
    MessageWindow::PushMessage(g, window, c.role + 9);
  }
  return kDone;
}

// 15: the fighter's slot 179 once (B marks it, facing left); once it stands idle, command 7.
int32_t AbsorbThenWalk(Guest g, const SlotCommandCall& c) {
  be<int32_t>& b = CommandParameter(g, c);
  if (b == 0) {
    b = 1;
    Body(g, c.fighter).facing = 1;
    rex::CallVirtual<void>(g, c.fighter, kSlotStartAbsorb);
    return StayCommand(g, c);
  }
  if (FighterIdle(g, c.fighter)) return FinishCommand(g, c, 7);
  return StayCommand(g, c);
}

// 16: the growth into view, then command 17.
int32_t Grow(Guest g, const SlotCommandCall& c) {
  return GrowIntoView(g, c) ? FinishCommand(g, c, 17) : StayCommand(g, c);
}

// 17: once a reaction code is pending, gauge A 1.
int32_t AwaitReaction(Guest g, const SlotCommandCall& c) {
  ActorRecord& a = Actor(g, c.fighter);
  if (a.reactionCode == 0) return StayCommand(g, c);
  a.gaugeA = 1;
  return FinishCommand(g, c, kDone);
}

// 18 and 19: after B frames, the run at the slot-8 fighter at 4.0 per frame (action 23), from the
// right (18) or the left (19), to within 96.0 of it; then command 20. With slot 8 empty the run
// waits.
enum class Side : uint8_t { kRight, kLeft };
int32_t RunAtGiant(Guest g, const SlotCommandCall& c, Side side) {
  constexpr int32_t kRunAction = 23, kRunSpeed = Fixed16(4), kReach = Fixed16(96);
  be<int32_t>& b = CommandParameter(g, c);
  if (b > 0) {
    b = SubW(b, 1);
    return StayCommand(g, c);
  }
  const GuestAddr giant = SlotFighter(g, StageType62::kGiantSlot);
  if (!giant) return StayCommand(g, c);
  const GuestAddr f = c.fighter;
  if (CurrentAction(g, f) != kRunAction) {
    StartFighterActionCleared(g, f, kRunAction);
    Body(g, f).velocity[0] = kRunSpeed;
  }
  const int32_t x = Body(g, f).position[0];
  const int32_t gx = Body(g, giant).position[0];
  const bool contact = side == Side::kRight ? x <= AddW(gx, kReach) : x >= SubW(gx, kReach);
  if (!contact) return StayCommand(g, c);
  GameObject& o = g.ref<GameObject>(f);
  if (side == Side::kRight) {
    o.actor.teamB = 0;
    o.small.boxLists = 104;
    o.actor.team = 0;
  } else {
    o.small.boxLists = 104;
    InputWord(g, f) = 8;
  }
  InputWord2(g, f) = 0x200;
  CommandWord(g, c) = 20;
  g.ref<Fighter>(f).frameSounds = 0;
  TriggerSoundEffect(g, side == Side::kRight ? 1057 : 391, 0);
  return CommandWord(g, c);
}
int32_t RunFromRight(Guest g, const SlotCommandCall& c) {
  return RunAtGiant(g, c, Side::kRight);
}
int32_t RunFromLeft(Guest g, const SlotCommandCall& c) {
  return RunAtGiant(g, c, Side::kLeft);
}

// 20: once the fighter has dealt a full hit, command byte 3, and for slot 7 the clash attack
// object held in its first handle; then command 21, which holds the fighter frozen.
int32_t Clash(Guest g, const SlotCommandCall& c) {
  constexpr uint8_t kFullHitDealt = 4;
  const GuestAddr f = c.fighter;
  ActorRecord& a = Actor(g, f);
  if ((a.actionFlags & kFullHitDealt) == 0) return StayCommand(g, c);
  a.command = 3;
  if (c.slot == StageType62::kWokenSlot) {
    const GuestAddr object = CreateAttackObject34(g, f, f, 4096, 0);
    HandleRelease(g, OwnerHandle(f, ActorRecord::kAttachedAttack), object);
    if (object) {
      ActorRecord& o = Actor(g, object);
      o.slotCopy = a.slotCopy;
      o.team = a.team;
    }
  }
  return FinishCommand(g, c, 21);
}
int32_t HoldFrozen(Guest g, const SlotCommandCall& c) {
  Actor(g, c.fighter).freezeTimer = 100;
  return StayCommand(g, c);
}

}  // namespace

const std::array<SlotCommand, 21> StageType62::kCommands = std::to_array<SlotCommand>({
    opponent::TurnWhenIdle,   // 2
    StepIntoAction4,          // 3
    opponent::StandOrIdle,    // 4
    StartAction3FromAction1,  // 5
    Place,                    // 6
    WalkToMark,               // 7
    opponent::WalkRight,      // 8
    HoldForward,              // 9
    WakeAttacks,              // 10
    WakeEffects,              // 11
    WakeRamp,                 // 12
    PushEvent1Line,           // 13
    PushEvent2Line,           // 14
    AbsorbThenWalk,           // 15
    Grow,                     // 16
    AwaitReaction,            // 17
    RunFromRight,             // 18
    RunFromLeft,              // 19
    Clash,                    // 20
    HoldFrozen,               // 21
    opponent::Finish,         // 22
});

}  // namespace qf
