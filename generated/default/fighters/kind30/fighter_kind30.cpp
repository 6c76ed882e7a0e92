/*
 * Builds and initialises fighter kind 30, runs its slide, rush and two strikes, and lets kind 31
 * reuse the construction under another class table. Commands 35 to 39 go through class slots to
 * the action steps, which answer 0 when the action hands over and 1 while it goes on. Slide and
 * rush share one movement routine, and both strikes share one routine driven by a constant row.
 * The body record carries speed and a tick count between calls, and the strikes build their flash
 * in the fighter's spawnParams.
 */
#include "quillfang_pch.h"

#include "fighters/kind30/fighter_kind30.h"

#include <array>
#include <cstring>

#include "core/handles/handle.h"
#include "core/input/sequence_records.h"
#include "core/records/game_state.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter_init.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::SubW;

namespace {

using Row = KindStartRow;
using K = FighterKind30;

// The kind's data record and table: image data at no known address, laid out zeroed once per run.
constexpr rex::DataBlock kKind30RecordBlock{.name = "Kind30Records",
                                            .bytes = 2 * sizeof(FighterKindRecord)};

constexpr int32_t kPuffSpeed = Fixed16(2);  // no puffs at or below it

// The slide's steps from its puff on, shared by the rush: a puff every `period` ticks while the
// speed is above 2.0, the tick counted, two thirds of the speed kept on entering each frame from
// frame 2, the move.
uint32_t SlideOn(Guest g, GuestAddr fighter, int32_t frame, int32_t period) {
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  // acceleration[0] is used as a tick counter here, not as an acceleration. From 0 with period 6,
  // puffs fall on counts 0, 6 and 12. The period is a divisor and must not be zero; the callers
  // pass 6 and 4.
  if (b.acceleration[0] % period == 0 && b.velocity[0] > kPuffSpeed) {
    SpawnEffectB01At(g, b.position[0], b.position[1], b.position[2], b.scale,
                     int32_t(b.drawLayer) + 1);
  }
  b.acceleration[0] = AddW(b.acceleration[0], 1);
  if (frame >= 2 && SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    // Dividing first keeps the product in range but drops the remainder: 4.0 is 262144, a third is
    // 87381, and 174762 (about 2.67) is kept. The next new frame gives 116508, below 2.0, and the
    // puffs stop. Without the new-frame test the speed would collapse within a few ticks.
    b.velocity[0] = 2 * (b.velocity[0] / 3);
  }
  MoveForward(g, fighter, b.velocity[0]);
  return 1;
}

// The two strikes: one shape, a row each (the frame of the flash, the end slot, the flash's
// words +52 and +108, the feedback's strength and the sound).
struct StrikeRow {
  int32_t frame;
  // The slot that hands over when the animation ends; the two strikes leave through different
  // ones.
  uint32_t end;
  int32_t param52;
  int16_t life;
  int32_t strength;
  int32_t sound;
};
constexpr StrikeRow kStrikeA = {.frame = 3,
                                .end = kind_slot::kEndAction,
                                .param52 = 32,
                                .life = 32,
                                .strength = 8,
                                .sound = 322};
constexpr StrikeRow kStrikeB = {.frame = 4,
                                .end = kind_slot::kEndActionB,
                                .param52 = 64,
                                .life = 32,
                                .strength = 16,
                                .sound = 324};

// The flash 16.0 x (s56 / 256) in front of the fighter on the first tick of the row's frame.
uint32_t RunStrike(Guest g, GuestAddr fighter, const StrikeRow& row) {
  constexpr int32_t kFeedbackFrames = 64;
  if (StepOrEnd(g, fighter, row.end)) return 0;
  // Other ticks only advance the animation; the flash, feedback and sound happen once per strike.
  if (!FirstTickOf(g, fighter, row.frame)) return 1;
  GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  // The block belongs to the fighter and is used again for later spawns, so it is reset before
  // filling; otherwise fields not set below could keep values from an earlier effect.
  ResetTransformRecord(g, block);
  Fighter& f = g.ref<Fighter>(fighter);
  const BodyRecord& b = f.object.body;
  TransformRecord& e = f.spawnParams;
  // Facing 1 gives 1 and facing 0 gives 0xFFFFFFFF, which acts as -1 in the wrapping
  // multiplication below.
  uint32_t s = uint32_t(2 * int32_t(b.facing) - 1);
  for (auto& v : e.velocity) v = 0;
  e.param52 = row.param52;
  e.halves108[0] = row.life;
  e.displayParam = 3;
  e.facing = b.facing;
  e.position[1] = b.position[1];
  e.position[2] = b.position[2];
  e.extent = b.scale;
  // With scaleX 256 the offset is 256 * 4096 = 1048576, or 16.0. Facing 1 therefore puts the flash
  // at smaller x and facing 0 at larger x.
  e.position[0] = SubW(b.position[0], MulW(MulW(s, b.scaleX), 4096));
  CreateEffectC52(g, block);
  PlayHitSound(g, fighter, row.strength, kFeedbackFrames, 0);
  TriggerSoundEffect(g, row.sound, 0);
  return 1;
}

}  // namespace

Kind30Records GetKind30Records(Guest g) {
  constexpr uint32_t n = sizeof(FighterKindRecord);
  GuestAddr r = rex::DataBlockAddress(g, kKind30RecordBlock);
  if (!r) return {};
  // One block holds two record-sized halves: the data record first, then the table right behind
  // it.
  return {r, r + n};
}

GuestAddr FighterKind30::Construct(Guest g, GuestAddr fighter) {
  // The heap hands out used memory: what no member writes reads zero.
  std::memset(g.host(fighter), 0, sizeof(FighterKind30));
  // The clearing above must come before this call, or it would wipe what the base constructor
  // wrote. The class table is stored after it so that kind 30's slots replace the base's.
  Fighter::Construct(g, fighter);
  g.set_u32(fighter, kVTable);
  ConstructTimer(g, AddrOf(fighter, &K::k30Timer1), SequenceTimerVariantD::kVTable);
  ConstructTimer(g, AddrOf(fighter, &K::k30Timer2), SequenceTimerVariantA::kVTable);
  ConstructTimer(g, AddrOf(fighter, &K::k30Timer3), SequenceTimerVariantG::kVTable);
  InitTripleCallbackRecord(g, AddrOf(fighter, &K::k30Triple), 256, 512, 0);
  return fighter;
}

GuestAddr FighterKind31::Construct(Guest g, GuestAddr fighter) {
  // Kind 31 is built completely as kind 30, timers included, and then only the table word is
  // replaced; a zero answer is passed on.
  if (FighterKind30::Construct(g, fighter) == 0) return 0;
  g.set_u32(fighter, kVTable);
  return fighter;
}

void FighterKind30::Init(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  Kind30Records r = GetKind30Records(g);
  f.viewScale = kKindFactor;
  // The record, scale and animation table are stored before InitFighterBase, so the base
  // initialisation runs with this kind's values in place.
  f.object.actor.descriptor = r.record;
  f.object.body.scale = kScale;
  f.animations = r.table;
  InitFighterBase(g, fighter);
}

uint32_t FighterKind30::DispatchCommand(Guest g, GuestAddr fighter) {
  // Commands 36 and 37 lead to strike B and strike A, in that order. Routing by slot number lets a
  // class with another table supply its own step.
  static constexpr CommandRoute kRoutes[] = {
      {35, kSlotUpdateSlide}, {36, kSlotUpdateStrikeB},   {37, kSlotUpdateStrikeA},
      {38, kSlotUpdateRush},  {39, kSlotUpdateGaugeMove},
  };
  return DispatchKindCommand(g, fighter, kRoutes);
}

uint32_t FighterKind30::UpdateSlide(Guest g, GuestAddr fighter) {
  // The slide leaves through kEndActionB, while the rush uses kEndAction.
  if (StepOrEnd(g, fighter, kind_slot::kEndActionB)) return 0;
  return SlideOn(g, fighter, CurrentAnimationFrame(g, fighter), 6);
}

uint32_t FighterKind30::UpdateRush(Guest g, GuestAddr fighter) {
  constexpr uint8_t kStopBit = 0x08;
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  int32_t frame = CurrentAnimationFrame(g, fighter);
  // Frame 0 is a wind-up: the fighter neither moves nor counts a tick, so the puff rhythm starts
  // with frame 1.
  if (frame == 0) return 1;
  // Tested on every tick of frame 1, not just the first. The landing call does not end the step;
  // the slide still runs afterwards.
  if (frame == 1 && (g.ref<Fighter>(fighter).object.actor.actionFlags & kStopBit) != 0) {
    Slot(g, fighter, kind_slot::kLandWithImpact, 2);
  }
  return SlideOn(g, fighter, frame, 4);
}

uint32_t FighterKind30::UpdateStrikeA(Guest g, GuestAddr fighter) {
  return RunStrike(g, fighter, kStrikeA);
}

uint32_t FighterKind30::UpdateStrikeB(Guest g, GuestAddr fighter) {
  return RunStrike(g, fighter, kStrikeB);
}

void FighterKind30::Reset(Guest g, GuestAddr fighter) {
  Fighter::ResetLinkedControlState(g, fighter);
  SequenceTimerReset(g, AddrOf(fighter, &K::k30Timer1));
  SequenceTimerReset(g, AddrOf(fighter, &K::k30Timer2));
  SequenceTimerReset(g, AddrOf(fighter, &K::k30Timer3));
  // The triple is not a sequence timer, so it has its own clearing routine.
  ClearSequenceWords(g, AddrOf(fighter, &K::k30Triple));
}

void FighterKind30::PlayFrameHitSounds(Guest g, GuestAddr fighter) {
  // Each action's one frame and its sound.
  struct FrameSound {
    int32_t action;
    int32_t frame;
    int32_t sound;
  };
  static constexpr FrameSound kFrames[] = {{161, 5, 322}, {168, 4, 323}};
  RepeatSlotUntilSet(g, fighter, kind_slot::kDispatchCommand, "kind 30's frame sounds");
  // Read after the dispatch above, so a change of action made there is already seen. The rows name
  // different actions, so at most one of them plays.
  int32_t action = int32_t(Slot(g, fighter, kind_slot::kCurrentAction));
  for (const FrameSound& f : kFrames) {
    if (action != f.action || CurrentAnimationFrame(g, fighter) != f.frame ||
        !SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
      continue;
    }
    PlayHitSound(g, fighter, 8, 16, 0);
    TriggerSoundEffect(g, f.sound, 0);
  }
}

int32_t FighterKind30::FixedValueA(Guest, GuestAddr) {
  return -24;
}
int32_t FighterKind30::FixedValueB(Guest, GuestAddr) {
  return -16;
}

uint32_t FighterKind30::ForwardToCommonHandlerF(Guest g, GuestAddr fighter) {
  // Goes through the slot instead of calling a function directly, so the fighter's own class table
  // decides which handler answers.
  return Slot(g, fighter, kind_slot::kCommonHandlerF);
}

}  // namespace qf
