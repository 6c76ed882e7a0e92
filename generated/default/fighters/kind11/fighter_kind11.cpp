#include "quillfang_pch.h"

#include "fighters/kind11/fighter_kind11.h"

#include <cstring>

#include "core/maths/vector_setters.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::AddrOf;
using K = FighterKind11;

GuestAddr FighterKind11::Construct(Guest g, GuestAddr fighter) {
  std::memset(g.host(fighter), 0, sizeof(K));
  Fighter::Construct(g, fighter);
  g.set_u32(fighter, kVTable);
  HandleConstructEmpty(g, AddrOf(fighter, &K::burstEffect));
  return fighter;
}

void FighterKind11::OnSequenceEvent(Guest g, GuestAddr fighter, int32_t event, uint32_t) {
  constexpr int32_t kHatchEvent = 500;
  Fighter::ResetSequenceCounter(g, fighter, uint32_t(event));
  if (event == kHatchEvent) Slot(g, fighter, kSlotEvent500);
}

namespace {

// The burst of step 4: the aura (held by the handle) and the shell's flash.
void HatchBurst(Guest g, GuestAddr fighter) {
  constexpr int32_t kShellSound = 585;
  constexpr int16_t kLayerBelow = -20;
  const GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  SpawnBurstAura(g, fighter, AddrOf(fighter, &K::burstEffect));
  {
    TransformRecord& t = FreshSpawnParams(g, fighter);
    t.offset[0] = 0;
    t.offset[1] = 0;
    t.offset[2] = 0;
    t.drawLayer = kLayerBelow;
    t.halves108[0] = 256;
    t.defaultSound = 0;
    t.extent = rex::ppc::MulW(2, uint32_t(g.ref<Fighter>(fighter).object.body.scale.get()));
  }
  CreateEffectC13(g, fighter, block);
  TriggerSoundEffect(g, kShellSound, 0);
}

}  // namespace

uint32_t FighterKind11::UpdateHatch(Guest g, GuestAddr fighter) {
  constexpr Successor kHatchling{.kind = 52,
                                 .controller = 0,
                                 .sequence = 1,
                                 .command = 1,
                                 .floorY = false,
                                 .copyLevel = false};
  constexpr int32_t kCrackSound = 584;
  constexpr int32_t kSmokeSteps = 4;
  constexpr int32_t kSmokeChance = 16;
  constexpr uint32_t kSmokeUp = 5 * 4096;  // 80.0 at scale 1.0
  constexpr uint32_t kSmokeSpread = 4;
  constexpr uint32_t kSmokeKind = 1;
  constexpr int32_t kBurstStep = 4;
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    HandOverToSuccessor(g, fighter, AddrOf(fighter, &K::burstEffect), kHatchling);
    return 1;
  }
  if (FirstTickOf(g, fighter, 0)) TriggerSoundEffect(g, kCrackSound, 0);
  const int32_t step = CurrentAnimationFrame(g, fighter);
  if (step >= 0 && step < kSmokeSteps) {
    ThrowBoltPairs(g, fighter, kSmokeChance, kSmokeUp, kSmokeSpread, kSmokeKind);
  }
  if (FirstTickOf(g, fighter, kBurstStep)) HatchBurst(g, fighter);
  return 1;
}

}  // namespace qf
