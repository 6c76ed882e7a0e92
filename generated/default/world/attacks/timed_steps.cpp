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
namespace {

using namespace attack_steps;

// The stream's effect: spread 2.0 on both axes, display word 0, at its own layer.
constexpr int32_t kFlameSpread = 0x20000;
constexpr uint32_t kFlameDisplay = 0;
constexpr int32_t kSound = 23;

}  // namespace

void AttackObject37::Step(Guest g, GuestAddr o) {
  if (!LifeTick(g, o)) return;
  TailShrink(g, o);
  MoveAccelerated(g, o);
  BoxAttackObject& box = g.ref<BoxAttackObject>(o);
  GameObject& obj = box.attack.object;
  if (rex::ppc::RemS32(obj.body.action_timer, 2) == 0) obj.actor.hit_mask = 0xFFFFFFFFu;
  {
    EmitBlock block(g, o, kFlameDisplay, 0);
    block->velocity[0] = kFlameSpread;
    block->velocity[1] = kFlameSpread;
    block->extent = obj.body.scale;
    block->sprite_param = box.attack.sprite_page;
    SpawnEffectB06FromEmitter(g, block.addr());
  }
  TriggerSoundEffect(g, kSound, 0);
  obj.body.action_timer = int16_t(obj.body.action_timer + 1);
  GuestAddr offsets = o + offsetof(BoxAttackObject, box_offset);
  GuestAddr sizes = o + offsetof(BoxAttackObject, box_size);
  GuestAddr attributes = o + offsetof(BoxAttackObject, attributes);
  RegisterBoxList1Record(g, o, offsets, sizes, attributes);
  RegisterBoxList2Record(g, o, offsets, sizes, attributes);
}

void AttackObject17::Step(Guest g, GuestAddr o) {
  GameObject& obj = g.ref<GameObject>(o);
  BodyRecord& b = obj.body;
  b.action_timer = int16_t(b.action_timer - 1);
  if (b.action_timer > 0) return;
  // Without an owner the creator makes nothing; the sound and the end still come.
  CreateAttackObject15(g, HandleGet(g, o + offsetof(AttackObject, owner)), b.position[0],
                       b.position[1], b.position[2], 0, 0, b.scale);
  TriggerSoundEffect(g, kSound, 0);
  obj.finished = 1;
}

}  // namespace qf
