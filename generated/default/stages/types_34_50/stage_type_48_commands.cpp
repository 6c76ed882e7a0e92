// Stage type 48's slot command interpreter (stage slot 13): commands 2 to 14, each a row of the
// interpreter frame. The script's sequences: 6 -> 7 (slots 0 to 2 placed, then walking right until
// the script stops them), 6 -> 8 -> 14 (the kind-25 fighters placed, waiting, walking off and
// marked once the walk's count less 8 has run out), 6, 11 -> 12 -> 13 (slot 7's fighter placed,
// its effects, its strike once the script allows it, marked 16 ticks later), and 9, 2, 10, 2, 4
// for slot 8's fighter. Counting B down acts on the tick the new B is 0 or below.
#include <array>
#include <cstdint>
#include <span>

#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/command_terms.h"
#include "stages/types_34_50/stage_type_48.h"
#include "world/actions/command_dispatch.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

constexpr int32_t kDone = 1;
constexpr int32_t kMarked = 15;

// B - 1 stored; true once it is 0 or below.
bool CountDown(Guest g, const SlotCommandCall& c) {
  be<int32_t>& b = CommandParameter(g, c);
  b = SubW(b, 1);
  return b <= 0;
}
// The effects across the fighter (selector 0, count 2: three effects).
void Effects(Guest g, GuestAddr f) {
  SpawnEffectsAcrossObject(g, f, 0, 2);
}
void Mark(Guest g, GuestAddr f) {
  g.ref<GameObject>(f).finished = 1;
}

// 2: once idle, the turn toward B.
int32_t TurnWhenIdle(Guest g, const SlotCommandCall& c) {
  return TurnToParameterWhenIdle(g, c, kDone);
}
// 5: finished.
int32_t Finish(Guest g, const SlotCommandCall& c) {
  return FinishCommand(g, c, kDone);
}

// Command 6's places by slot: x from the target centre (or absolute), z, the command afterwards,
// whether the fighter turns left (+85 = 1) and starts action 1.
struct PlaceRow {
  uint8_t slot;
  bool fromCentre;
  int32_t x, z;
  int32_t next;
  bool faceLeft;
  bool action1;
};
constexpr auto kPlaces = std::to_array<PlaceRow>({
    {0, true, Fixed16(-192), 0, 7, false, false},
    {1, true, Fixed16(-192), 0, 7, false, false},
    {2, true, Fixed16(-192), Fixed16(96), 7, false, false},
    {7, true, Fixed16(96), 0, kDone, true, true},
    {9, false, Fixed16(1264), 0, kDone, true, false},
    {10, false, Fixed16(1184), Fixed16(96), kDone, true, false},
    {11, false, Fixed16(1216), Fixed16(192), kDone, true, false},
});
// 6: the slot's place; slots without a row are only finished.
int32_t Place(Guest g, const SlotCommandCall& c) {
  CommandWord(g, c) = kDone;
  for (const PlaceRow& r : kPlaces) {
    if (r.slot != c.slot) continue;
    BodyRecord& b = FighterBody(g, c.fighter);
    b.position[0] = r.fromCentre ? AddW(TargetCentre(g, c), r.x) : r.x;
    b.position[2] = r.z;
    if (r.faceLeft) b.facing = 1;
    if (r.action1) StartFighterAction(g, c.fighter, 1);
    CommandWord(g, c) = r.next;
    break;
  }
  return CommandWord(g, c);
}
// 7: walking right (input 8) at 1.5, left alone in action 22; the script replaces it.
int32_t WalkRight(Guest g, const SlotCommandCall& c) {
  constexpr uint32_t kRight = 8;
  constexpr int32_t kSkipAction = 22, kSpeed = Fixed16(1.5);
  const GuestAddr f = c.fighter;
  g.ref<be<uint32_t>>(Fighter::InputWordAddress(g, f)) = kRight;
  if (CurrentAction(g, f) != kSkipAction) {
    rex::CallVirtual<void>(g, f, StageType48::kFighterSlotWalk);
    FighterBody(g, f).velocity[0] = kSpeed;
  }
  return StayCommand(g, c);
}
// 8: B ticks, then the walk 384.0 right of the target centre; B = its count less 8, then 14.
// Slots 10 and 11 call out (1049); every slot sounds 1046.
int32_t WaitThenWalkOff(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kOff = Fixed16(384);
  const GuestAddr f = c.fighter;
  if (!CountDown(g, c)) return StayCommand(g, c);
  const int32_t count =
      rex::CallVirtual<int32_t>(g, f, Fighter::kSlotDepthMove, AddW(TargetCentre(g, c), kOff),
                                int32_t(FighterBody(g, f).position[2]), 0, 1);
  CommandParameter(g, c) = SubW(count, 8);
  CommandWord(g, c) = 14;
  if (c.slot == 10 || c.slot == 11) TriggerSoundEffect(g, 1049, 0);
  TriggerSoundEffect(g, 1046, 0);
  return CommandWord(g, c);
}
// 9: B ticks, then the pose 105.
int32_t WaitThenPose105(Guest g, const SlotCommandCall& c) {
  if (!CountDown(g, c)) return StayCommand(g, c);
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotPose, 105);
  return FinishCommand(g, c, kDone);
}
// 10: the second input word 0x200.
int32_t SecondInput(Guest g, const SlotCommandCall& c) {
  constexpr uint32_t kInput = 0x200;
  g.ref<be<uint32_t>>(Fighter::InputWord2Address(g, c.fighter)) = kInput;
  return FinishCommand(g, c, kDone);
}
// 11: effects for B ticks, then the pose 1 and sound 221; B left 0, so 12 waits for the script.
int32_t EffectsThenPose1(Guest g, const SlotCommandCall& c) {
  Effects(g, c.fighter);
  if (!CountDown(g, c)) return StayCommand(g, c);
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotPose, 1);
  TriggerSoundEffect(g, 221, 0);
  CommandParameter(g, c) = 0;
  return FinishCommand(g, c, 12);
}
// 12: effects; once idle with B non-zero, an EffectB28 at the fighter's middle height, sound 588,
// then 13 for 16 ticks. A fighter without its kind record takes the effect at its feet.
int32_t EffectsThenStrike(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kExtent = 512, kTicks = 16;
  const GuestAddr f = c.fighter;
  Effects(g, f);
  if (!FighterIdle(g, f) || CommandParameter(g, c) == 0) return StayCommand(g, c);
  const GameObject& o = g.ref<GameObject>(f);
  const GuestAddr record = o.actor.descriptor;
  const int32_t h = record ? rex::ppc::DivS32(g.ref<FighterKindRecord>(record).height, 2) : 0;
  SpawnEffectB28At(g, o.body.position[0], SubW(o.body.position[1], h), o.body.position[2], kExtent,
                   int32_t(o.body.drawLayer) + 1, 0);
  TriggerSoundEffect(g, 588, 0);
  CommandParameter(g, c) = kTicks;
  return FinishCommand(g, c, 13);
}
// 13: effects for B ticks, then marked with sound 431.
int32_t EffectsThenMark(Guest g, const SlotCommandCall& c) {
  Effects(g, c.fighter);
  if (!CountDown(g, c)) return StayCommand(g, c);
  Mark(g, c.fighter);
  TriggerSoundEffect(g, 431, 0);
  return FinishCommand(g, c, kMarked);
}
// 14: B ticks, then marked.
int32_t CountThenMark(Guest g, const SlotCommandCall& c) {
  if (!CountDown(g, c)) return StayCommand(g, c);
  Mark(g, c.fighter);
  return FinishCommand(g, c, kMarked);
}

}  // namespace

const std::array<SlotCommand, 13> StageType48::kCommands = std::to_array<SlotCommand>({
    TurnWhenIdle,             // 2
    StartAction3FromAction1,  // 3
    RunAction4UntilDone,      // 4
    Finish,                   // 5
    Place,                    // 6
    WalkRight,                // 7
    WaitThenWalkOff,          // 8
    WaitThenPose105,          // 9
    SecondInput,              // 10
    EffectsThenPose1,         // 11
    EffectsThenStrike,        // 12
    EffectsThenMark,          // 13
    CountThenMark,            // 14
});

}  // namespace qf
