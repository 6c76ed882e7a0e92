// The falling piece's per-frame method (EffectB27, a family-B class): it shrinks over its last 16
// frames, flies under its acceleration with its display member turned along the flight, leaves a
// puff on the frames its member's second timer is odd, moves to draw layer 5 once it has risen
// above y = -72.0, and bursts into four spray pieces with sound 23 on its ground line.
#include "quillfang_pch.h"

#include "core/graphics/graphics_object.h"
#include "core/sprites/sprite_object.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/step_blocks.h"
#include "world/display/frame_animators.h"
#include "world/effects/effect_object.h"
#include "world/effects/family_b_effects.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighter_services/sound_trigger.h"

namespace qf {
namespace {

using namespace attack_steps;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

constexpr int32_t kHighLine = Fixed16(-72);
constexpr uint32_t kHighLayer = 5;
constexpr uint32_t kSprite = offsetof(SpriteEffectObject, sprite);
constexpr uint32_t kDisplay = EffectB27::kDisplay;
constexpr uint32_t kRotation = kDisplay + 236;  // DisplayObject27's turn
static_assert(kRotation == 1152);

DisplayAnimator& SecondAnimator(Guest g, GuestAddr object) {
  return g.ref<DisplayAnimator>(object + kDisplay + kAnimatorAt224);
}

}  // namespace

void EffectB27::Update(Guest g, GuestAddr object) {
  if (!LifeTick(g, object)) return;
  GameObject& self = g.ref<GameObject>(object);
  EffectBody& b = EffectBody::Of(self.body);
  if (b.life() < kTailFrames) ShrinkExtent(g, object);
  MoveAccelerated(g, object);
  GraphicsObject& member = g.ref<GraphicsObject>(object + kDisplay);
  if (self.actor.byte242 == 0 && b.position[1] < kHighLine) {
    self.actor.byte242 = 1;
    member.layer = kHighLayer;
    g.ref<SpriteObject>(object + kSprite).layer = kHighLayer;
  }
  const int32_t e = b.scale;
  const int32_t extent = AddW(e, DivPow2(e, 1));
  if (BelowGround(g, object)) {
    TriggerSoundEffect(g, kBurstSound, 0);
    b.position[1] = b.floorHeight().get();
    EmitBlock block(g, object, 0, 0);
    block->velocity[0] = kBurstSpread;
    block->velocity[1] = kBurstSpread;
    block->extent = extent;
    for (int i = 0; i < 4; ++i) SpawnEffectB06FromEmitter(g, block.addr());
    self.finished = 1;
    return;
  }
  if (SecondAnimator(g, object).timer & 1) {
    EmitBlock block(g, object, 0, -1);
    block->extent = extent;
    if (GuestAddr puff = SpawnEffectB07FromEmitter(g, block.addr())) {
      rex::CallVirtual<void>(g, puff, SpriteEffectObject::kSlotMembersDrawLayer,
                             member.layer.get());
    }
  }
  const int32_t vx = b.velocity[0];
  SetFlightRotation(g, object + kRotation, b.facing ? SubW(0, vx) : vx, b.velocity[1]);
  StepFrameAnimationC(g, object + kDisplay);
}

}  // namespace qf
