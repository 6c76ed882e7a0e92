/*
 * Builds the kind-8 fighter and its controller, sets up the fighter's timers and runs six of its
 * action steps. Most steps advance the animation first, hand over through a slot when it has
 * finished, and otherwise act on one chosen frame; the air shot moves the body itself and ends on
 * landing or on a follow-up. Steps that launch something fill the fighter's one spawnParams block
 * and pass its address on, so the fields must be written before the spawn call. Heights grow
 * downward: a smaller y is higher.
 */
#include "quillfang_pch.h"

#include "fighters/kind08/fighter_kind08.h"

#include <cstring>

#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_progress.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using K = FighterKind08;

namespace {

constexpr int32_t kSoundBurst = 831;
constexpr int32_t kSoundRelease = 32;
constexpr int32_t kSoundShot = 274;

// The common head of the steps but the air shot: the animation step, then the end through slot
// 53: true when the action ended.
bool StepEnded(Guest g, GuestAddr fighter) {
  // The animation must advance before the finished test so that the test sees this tick. On true
  // the end slot has already been called, and the caller has to return 0 without spawning
  // anything.
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (!SlotByte(g, fighter, kind_slot::kAnimationFinished)) return false;
  Slot(g, fighter, kind_slot::kEndAction);
  return true;
}
bool FrameEvent2(Guest g, GuestAddr fighter) {
  return uint8_t(Slot(g, fighter, kind_slot::kFrameEvent, 2)) != 0;
}
// The forward sign: +1 facing toward -x, -1 toward +x.
int32_t Forward(const BodyRecord& b) {
  // Relies on facing being 0 or 1: 1 gives 2 * 1 - 1 = +1 and 0 gives -1. Ahead subtracts the
  // result, so facing 1 moves x down.
  return 2 * int32_t(int8_t(b.facing)) - 1;
}
// x - f * scale * units, in wrapping arithmetic.
int32_t Ahead(const BodyRecord& b, int32_t units) {
  // Unsigned products wrap on overflow, where signed ones would be undefined. A scaleX of 256 with
  // 8192 units gives 2,097,152, which is 32.0 in 16.16.
  uint32_t d = uint32_t(b.scaleX.get()) * uint32_t(units);
  return int32_t(uint32_t(b.position[0].get()) - uint32_t(Forward(b)) * d);
}
int32_t Above(const BodyRecord& b, int32_t units) {
  return int32_t(uint32_t(b.position[1].get()) - uint32_t(b.scaleY.get()) * uint32_t(units));
}

}  // namespace

GuestAddr FighterKind08::Construct(Guest g, GuestAddr fighter) {
  // The clear has to come first, because the constructors below write their set-up into the same
  // block.
  std::memset(g.host(fighter), 0, sizeof(K));
  Fighter::Construct(g, fighter);
  // Stored after the base constructor so that this class's table is the one left in the first
  // word.
  g.set_u32(fighter, kVTable);
  CueSlotInit(g, AddrOf(fighter, &K::cue));
  ConstructTimer(g, AddrOf(fighter, &K::timerA), SequenceTimerVariantB::kVTable);
  InitTripleCallbackRecord(g, AddrOf(fighter, &K::chordRecord), 256, 512, 0);
  for (size_t i = 0; i < 4; ++i) {
    // The stride is the timer's 136 bytes: i = 2 lands at +2384 and gets the third table. The last
    // two timers share variant E. timerA lies outside this array and is built above.
    ConstructTimer(g, AddrOf(fighter, &K::timers) + i * sizeof(SequenceTimer), kVariants[i]);
  }
  g.ref<K>(fighter).blockDepleted = 0;
  return fighter;
}

void FighterKind08::ConfigureSequences(Guest g, GuestAddr fighter) {
  Fighter::SetSequence4And5Mode8(g, fighter);
  for (size_t i = 0; i < 4; ++i) {
    SetSequenceKindByte(g, AddrOf(fighter, &K::timers) + i * sizeof(SequenceTimer), kTimerKind);
  }
}

void FighterKind08::ForwardCommand48(PPCContext& ctx, uint8_t* base) {
  ForwardToSlot(ctx, base, kSlotCommand48);
}

void FighterKind08::SettleAndStopCue(Guest g, GuestAddr fighter) {
  // The action is read only after the slot has reported done, so the test below sees the settled
  // action and not the one that was running on entry.
  RepeatSlotUntilSet(g, fighter, kSlotSettle, "FighterKind08::SettleAndStopCue");
  if (int32_t(Slot(g, fighter, kind_slot::kCurrentAction)) == kCueAction) return;
  CueStopAndRelease(g, AddrOf(fighter, &K::cue));
}

uint32_t FighterKind08::CheckDepletedOnFloor(Guest g, GuestAddr fighter) {
  const K& k = g.ref<K>(fighter);
  const Fighter& f = k.base;
  if (k.blockDepleted != 0 || f.down != 0 || f.object.actor.reactionCode == 0) return 0;
  // A gauge of exactly 0 is not depleted yet; only a value below zero goes on.
  if (f.object.actor.gaugeA >= 0) return 0;
  // Exact equality with the floor height held in familyWord: a fighter even one unit above or
  // below it does not qualify.
  if (f.object.body.position[1] != int32_t(f.object.body.familyWord.get())) return 0;
  Slot(g, fighter, kSlotDepleted);
  return 1;
}

uint32_t FighterKind08::StepSnapToFloor(Guest g, GuestAddr fighter) {
  if (StepEnded(g, fighter)) return 0;
  if (FirstTickOf(g, fighter, 3)) {
    BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    // The acceleration word of the z axis is read here as a depth to stand at, not as an
    // acceleration, so it must hold that depth before frame 3.
    b.position[2] = b.acceleration[2];
    b.position[1] = int32_t(b.familyWord.get());
  }
  return 1;
}

uint32_t FighterKind08::StepTwinBursts(Guest g, GuestAddr fighter) {
  if (StepEnded(g, fighter)) return 0;
  if (FrameEvent2(g, fighter)) {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
    TransformRecord& t = FreshSpawnParams(g, fighter);
    t.velocity[1] = 0;
    t.velocity[2] = 0;
    t.facing = 0;
    t.param52 = 32;
    t.halves108[0] = 32;
    t.displayParam = 1;
    t.spriteParam = 1;
    t.velocity[0] = Fixed16(4);
    t.position[2] = b.position[2];
    t.drawLayer = int16_t(b.drawLayer + 1);
    t.extent = b.scale;
    t.position[1] = Above(b, 9216);
    // The bursts sit on fixed sides, this one toward +x with facing 0 and the next toward -x with
    // facing 1, whichever way the fighter looks. That is why Ahead is not used.
    t.position[0] = int32_t(uint32_t(b.position[0].get()) + uint32_t(b.scaleX.get()) * 8192u);
    SpawnEffectB22FromEmitter(g, block);
    // The second burst reuses the block. Only the x velocity, facing and x position are written
    // again; height, depth, layer and extent carry over from the first spawn.
    t.velocity[0] = Fixed16(4);
    t.facing = 1;
    t.position[0] = int32_t(uint32_t(b.position[0].get()) - uint32_t(b.scaleX.get()) * 8192u);
    SpawnEffectB22FromEmitter(g, block);
    TriggerSoundEffect(g, kSoundBurst, 0);
  }
  return 1;
}

uint32_t FighterKind08::StepFrontBurst(Guest g, GuestAddr fighter) {
  if (StepEnded(g, fighter)) return 0;
  if (FrameEvent2(g, fighter)) {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    TransformRecord& t = FreshSpawnParams(g, fighter);
    t.displayParam = 1;
    t.spriteParam = 1;
    t.velocity[1] = 0;
    t.velocity[0] = Fixed16(0.625);
    t.velocity[2] = 0;
    t.param52 = 16;
    t.facing = b.facing;
    t.halves108[0] = 32;
    t.extent = b.scale;
    t.position[2] = b.position[2];
    t.drawLayer = int16_t(b.drawLayer + 1);
    // Unlike the twin bursts, this one follows the fighter's facing, in both its position and the
    // facing stored above.
    t.position[0] = Ahead(b, 8192);
    t.position[1] = Above(b, 12288);
    SpawnEffectB22FromEmitter(g, AddrOf(fighter, &Fighter::spawnParams));
    TriggerSoundEffect(g, kSoundBurst, 0);
  }
  return 1;
}

uint32_t FighterKind08::StepReleaseAttack(Guest g, GuestAddr fighter) {
  constexpr uint32_t kSignal = 40;
  if (StepEnded(g, fighter)) return 0;
  if (FirstTickOf(g, fighter, 2)) {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    TransformRecord& t = FreshSpawnParams(g, fighter);
    t.position[1] = 0;
    t.param64 = 0;
    t.halves108[0] = 32;
    t.displayParam = 1;
    t.spriteParam = 2;
    // Copied as a raw 32-bit word, so the float's bits arrive unchanged.
    g.set_u32(AddrOf(AddrOf(fighter, &Fighter::spawnParams), &TransformRecord::float68),
              g.u32(addr::kCoordLow));
    t.position[2] = b.position[2];
    t.extent = b.scale;
    t.position[0] = Ahead(b, 12288);
    CreateAttackObject08(g, fighter, AddrOf(fighter, &Fighter::spawnParams));
    TriggerSoundEffect(g, kSoundRelease, 0);
    Slot(g, fighter, kind_slot::kSignalAttack, kSignal);
    // Without the rule flag this step takes nothing from the gauge.
    if (GameRuleFlagActive(g)) {
      // The forced form: taken from gauge B without the test; its answer is not used.
      FighterSpendGaugeBPortion(g, fighter, g.f32(kRatioRelease), 1);
    }
  }
  return 1;
}

uint32_t FighterKind08::StepOverheadEffect(Guest g, GuestAddr fighter) {
  if (StepEnded(g, fighter)) return 0;
  if (FrameEvent2(g, fighter)) {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    // Negative, hence above the fighter: a scaleY of 256 gives -4,194,304, or 64.0 upward in
    // 16.16.
    int32_t dy = int32_t(0u - uint32_t(b.scaleY.get()) * 16384u);
    CreateEffectC33(g, fighter, 0, dy, 0, 32, 32);
    TriggerSoundEffect(g, kSoundBurst, 0);
  }
  return 1;
}

// Does not use StepEnded, so a finished animation does not end the action. It lasts until the
// follow-up is taken or the body reaches the floor.
uint32_t FighterKind08::StepAirShot(Guest g, GuestAddr fighter) {
  constexpr uint32_t kFollowUpBit = 0x01;
  Slot(g, fighter, kind_slot::kStepAnimation);
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  MoveForward(g, fighter, b.velocity[0]);
  // Velocity is updated before position, so this tick already moves at the new speed: from -4 with
  // an acceleration of 1, y changes by -3.
  b.velocity[1] = AddW(b.velocity[1], b.acceleration[1]);
  b.position[1] = AddW(b.position[1], b.velocity[1]);
  // The follow-up is tested after the move.
  if ((f.input.pad.pressed & kFollowUpBit) != 0 && f.object.actor.jumpAllowance != 0) {
    // Needs both the fresh press and a jump allowance that is not zero. It returns before the
    // shot, so a follow-up taken on the shot's tick means no shot is fired.
    Slot(g, fighter, kind_slot::kAirFollowUp);
    return 0;
  }
  if (FirstTickOf(g, fighter, 2)) {
    // A draw of 0 gives 320 and a draw of 62 gives 382, which spreads the shots over a narrow fan.
    int32_t angle = RandomBelow(g, 63) + 320;
    TransformRecord& t = FreshSpawnParams(g, fighter);
    t.position[1] = Above(b, 4096);
    t.position[2] = b.position[2];
    t.position[0] = Ahead(b, 16384);
    // The table answers are narrowed to signed 16 bits before scaling, so negative values keep
    // their sign. Sine drives x and negated cosine drives y, both times 32, so the angle changes
    // the direction and hardly the speed.
    int32_t s = int16_t(SinFromTable(g, angle));
    int32_t c = int16_t(CosFromTable(g, angle));
    t.velocity[0] = int32_t(uint32_t(s) * 32u);
    t.velocity[2] = 0;
    t.displayParam = 0;
    t.halves108[0] = 64;
    t.velocity[1] = int32_t(0u - uint32_t(c) * 32u);
    t.spriteParam = 0;
    CreateAttackObject02FromTemplate(g, fighter, AddrOf(fighter, &Fighter::spawnParams));
    // The effect takes its place from the block as it stands after the attack object was created,
    // so this read must stay below that call.
    const TransformRecord& r = g.ref<Fighter>(fighter).spawnParams;
    SpawnEffectB28At(g, r.position[0], r.position[1], r.position[2], b.scale,
                     int32_t(b.drawLayer) + 1, 0);
    TriggerSoundEffect(g, kSoundShot, 0);
    Slot(g, fighter, kind_slot::kAttackEventB);
  }
  // Landed: no snap to the floor.
  if (b.position[1] < int32_t(b.familyWord.get())) return 1;
  // Reached once y is equal to or greater than the floor height; a y exactly on the floor already
  // counts as landed.
  Slot(g, fighter, kind_slot::kFinishAction);
  return 0;
}

GuestAddr ControllerKind24::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  // As with the fighter, the table word goes in after the base constructor so that this class's
  // slots are the ones in force.
  g.set_u32(controller, kVTable);
  return controller;
}

}  // namespace qf
