// Two attacks without a picture: AttackObject37, a flame stream that moves as its block set it,
// re-arms its hits every other frame and shows itself through one wide EffectB06 a frame with
// sound 23, shrinking over its last 16 frames; and AttackObject17, a delay that releases an
// AttackObject15 blast where it stands when it runs out. Main thread only.
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_classes.h"
#include "world/attacks/attack_objects.h"
#include "world/attacks/step_blocks.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighter_services/box_builders.h"
#include "world/fighter_services/sound_trigger.h"

namespace qf {

using rex::ppc::Fixed16;

namespace {

using namespace attack_steps;

// The stream's effect: spread 2.0 on both axes, display word 0, at its own layer.
constexpr int32_t kFlameSpread = Fixed16(2);
constexpr uint32_t kFlameDisplay = 0;
constexpr int32_t kSound = 23;

}  // namespace

void AttackObject37::Step(Guest g, GuestAddr o) {
  if (!LifeTick(g, o)) return;
  TailShrink(g, o);
  MoveAccelerated(g, o);
  BoxAttackObject& box = g.ref<BoxAttackObject>(o);
  GameObject& obj = box.attack.object;
  if (rex::ppc::RemS32(obj.body.actionTimer, 2) == 0) obj.actor.hitMask = 0xFFFFFFFFu;
  {
    EmitBlock block(g, o, kFlameDisplay, 0);
    block->velocity[0] = kFlameSpread;
    block->velocity[1] = kFlameSpread;
    block->extent = obj.body.scale;
    block->spriteParam = box.attack.spritePage;
    SpawnEffectB06FromEmitter(g, block.addr());
  }
  TriggerSoundEffect(g, kSound, 0);
  obj.body.actionTimer = int16_t(obj.body.actionTimer + 1);
  GuestAddr offsets = AddrOf(o, &BoxAttackObject::boxOffset);
  GuestAddr sizes = AddrOf(o, &BoxAttackObject::boxSize);
  GuestAddr attributes = AddrOf(o, &BoxAttackObject::attributes);
  RegisterBoxList1Record(g, o, offsets, sizes, attributes);
  RegisterBoxList2Record(g, o, offsets, sizes, attributes);
}

void AttackObject17::Step(Guest g, GuestAddr o) {
  GameObject& obj = g.ref<GameObject>(o);
  BodyRecord& b = obj.body;
  b.actionTimer = int16_t(b.actionTimer - 1);
  if (b.actionTimer > 0) return;
  // Without an owner the creator makes nothing; the sound and the end still come.
  CreateAttackObject15(g, HandleGet(g, AddrOf(o, &AttackObject::owner)), b.position[0],
                       b.position[1], b.position[2], 0, 0, b.scale);
  TriggerSoundEffect(g, kSound, 0);
  obj.finished = 1;
}

}  // namespace qf
