#include "quillfang_pch.h"

#include "fighters/kind30/fighter_kind30.h"

#include <array>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter_init.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::MulW;
using rex::ppc::SubW;

namespace {

using Row = KindStartRow;
using K = FighterKind30;

// The kind's data record and table: image data at no known address, laid out zeroed once per run.
constexpr rex::DataBlock kKind30RecordBlock{.name = "Kind30Records",
                                            .bytes = 2 * sizeof(FighterKindRecord)};

constexpr int32_t kPuffSpeed = 0x20000;  // 2.0: no puffs at or below it

// The slide's steps from its puff on, shared by the rush: a puff every `period` ticks while the
// speed is above 2.0, the tick counted, two thirds of the speed kept on entering each frame from
// frame 2, the move.
uint32_t SlideOn(Guest g, GuestAddr fighter, int32_t frame, int32_t period) {
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  if (b.acceleration[0] % period == 0 && b.velocity[0] > kPuffSpeed) {
    SpawnEffectB01At(g, b.position[0], b.position[1], b.position[2], b.scale,
                     int32_t(b.drawLayer) + 1);
  }
  b.acceleration[0] = AddW(b.acceleration[0], 1);
  if (frame >= 2 && SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    b.velocity[0] = 2 * (b.velocity[0] / 3);
  }
  MoveForward(g, fighter, b.velocity[0]);
  return 1;
}

}  // namespace

Kind30Records GetKind30Records(Guest g) {
  constexpr uint32_t n = sizeof(FighterKindRecord);
  GuestAddr r = rex::DataBlockAddress(g, kKind30RecordBlock);
  if (!r) return {};
  return {r, r + n};
}

GuestAddr FighterKind30::Construct(Guest g, GuestAddr fighter) {
  Fighter::Construct(g, fighter);
  g.set_u32(fighter, kVTable);
  ConstructTimer(g, AddrOf(fighter, &K::k30Timer1), kSequenceTimerVariantD);
  ConstructTimer(g, AddrOf(fighter, &K::k30Timer2), kSequenceTimerVariantA);
  ConstructTimer(g, AddrOf(fighter, &K::k30Timer3), kTimerVariantG);
  InitTripleCallbackRecord(g, AddrOf(fighter, &K::k30Triple), 256, 512, 0);
  return fighter;
}

void FighterKind30::Init(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  Kind30Records r = GetKind30Records(g);
  f.viewScale = kKindFactor;
  f.object.actor.descriptor = r.record;
  f.object.body.scale = kScale;
  f.animations = r.table;
  InitFighterBase(g, fighter);
}

uint32_t FighterKind30::DispatchCommand(Guest g, GuestAddr fighter) {
  static constexpr CommandRoute kRoutes[] = {
      {35, kSlotUpdateSlide}, {36, kSlotUpdateStrikeB},   {37, kSlotUpdateStrikeA},
      {38, kSlotUpdateRush},  {39, kSlotUpdateGaugeMove},
  };
  return DispatchKindCommand(g, fighter, kRoutes);
}

uint32_t FighterKind30::UpdateSlide(Guest g, GuestAddr fighter) {
  if (StepOrEnd(g, fighter, kind_slot::kEndActionB)) return 0;
  return SlideOn(g, fighter, CurrentAnimationFrame(g, fighter), 6);
}

uint32_t FighterKind30::UpdateRush(Guest g, GuestAddr fighter) {
  constexpr uint8_t kStopBit = 0x08;
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  int32_t frame = CurrentAnimationFrame(g, fighter);
  if (frame == 0) return 1;
  if (frame == 1 && (g.ref<Fighter>(fighter).object.actor.actionFlags & kStopBit) != 0) {
    Slot(g, fighter, kind_slot::kLandWithImpact, 2);
  }
  return SlideOn(g, fighter, frame, 4);
}

uint32_t FighterKind30::UpdateStrikeA(Guest g, GuestAddr fighter) {
  constexpr int32_t kStrikeSound = 322;
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  if (CurrentAnimationFrame(g, fighter) == 3 && SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    Fighter& f = g.ref<Fighter>(fighter);
    const BodyRecord& b = f.object.body;
    GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
    ResetTransformRecord(g, block);
    TransformRecord& e = f.spawnParams;
    uint32_t s = uint32_t(2 * int32_t(b.facing) - 1);
    e.position[0] = SubW(b.position[0], MulW(MulW(s, b.scaleX), 4096));
    e.position[1] = b.position[1];
    e.position[2] = b.position[2];
    for (auto& v : e.velocity) v = 0;
    e.extent = b.scale;
    e.param52 = 32;
    e.displayParam = 3;
    e.halves108[0] = 32;
    e.facing = b.facing;
    CreateEffectC52(g, block);
    PlayHitSound(g, fighter, 8, 64, 0);
    TriggerSoundEffect(g, kStrikeSound, 0);
  }
  return 1;
}

int32_t FighterKind30::FixedValueA(Guest, GuestAddr) {
  return -24;
}
int32_t FighterKind30::FixedValueB(Guest, GuestAddr) {
  return -16;
}

uint32_t FighterKind30::ForwardToCommonHandlerF(Guest g, GuestAddr fighter) {
  return Slot(g, fighter, kind_slot::kCommonHandlerF);
}

}  // namespace qf
