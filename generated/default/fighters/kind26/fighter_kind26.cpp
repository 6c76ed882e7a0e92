#include "quillfang_pch.h"

#include "fighters/kind26/fighter_kind26.h"

#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::MulW;
using rex::ppc::SubW;

namespace {

constexpr int32_t kEmitFrame = 1;

// The pair: with scales of 1.0, 48.0 to either side and 64.0 above the fighter, told apart by
// the block's facing byte (0, then 1).
void EmitPair(Guest g, GuestAddr fighter) {
  constexpr int32_t kRise = 0x40000;  // 4.0, the block's first velocity word
  GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  ResetTransformRecord(g, block);
  Fighter& f = g.ref<Fighter>(fighter);
  const BodyRecord& b = f.object.body;
  TransformRecord& e = f.spawnParams;
  e.velocity[1] = 0;
  e.velocity[2] = 0;
  e.param52 = 32;
  e.displayParam = 1;
  e.spriteParam = 1;
  e.velocity[0] = kRise;
  e.position[2] = b.position[2];
  e.extent = b.scale;
  e.halves108[0] = 32;
  e.drawLayer = int16_t(b.drawLayer + 1);
  e.facing = 0;
  int32_t side = MulW(MulW(3, b.scaleX), 4096);
  e.position[0] = AddW(b.position[0], side);
  e.position[1] = SubW(b.position[1], MulW(b.scaleY, 16384));
  SpawnEffectB22FromEmitter(g, block);
  Fighter& after = g.ref<Fighter>(fighter);
  TransformRecord& e2 = after.spawnParams;
  e2.velocity[0] = kRise;
  e2.facing = 1;
  e2.position[0] = SubW(after.object.body.position[0], side);
  SpawnEffectB22FromEmitter(g, block);
}

}  // namespace

uint32_t FighterKind26::EmitterActionStep(Guest g, GuestAddr fighter) {
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  if (CurrentAnimationFrame(g, fighter) == kEmitFrame &&
      SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    EmitPair(g, fighter);
  }
  StepSpritePage(g, fighter);
  return 1;
}

}  // namespace qf
