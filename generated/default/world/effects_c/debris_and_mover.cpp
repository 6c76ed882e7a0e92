// Two per-frame methods on layouts of other classes: the debris that bursts on its ground line
// (EffectB21) and the owner-sprite copy that moves on and fades (EffectC39).
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/sprites/sprite_object.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/display/frame_animators.h"
#include "world/effects/family_b_effects.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/owner_sprite_copies.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"

namespace qf {
namespace {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::FmaddS;
using rex::ppc::MulW;
using rex::ppc::SubW;

// Moves two kinds of short-lived effect by one frame and marks them finished when they are done.
// Both go through the shared Move, which works on the body's position and velocity. Debris falls
// until it passes its ground line, where it may split into two smaller pieces before it ends. The
// sprite copy lives only while its owner resolves and its countdown is above zero, and its alpha
// follows that countdown.
constexpr int32_t kBurstSound = 36;
constexpr int32_t kBurstSpread = Fixed16(4);  // sideways and depth speeds in [-2.0, 2.0)
constexpr int32_t kBurstGravity = 0x3800;

// x on by vx (back when facing), y and z on by vy and vz.
void Move(BodyRecord& o) {
  o.position[0] =
      o.facing == 0 ? AddW(o.position[0], o.velocity[0]) : SubW(o.position[0], o.velocity[0]);
  o.position[1] = AddW(o.position[1], o.velocity[1]);
  o.position[2] = AddW(o.position[2], o.velocity[2]);
}

}  // namespace

void EffectB21::Update(Guest g, GuestAddr object) {
  EffectBody& o = EffectObject::Body(g, object);
  o.velocity[1] = AddW(o.velocity[1], o.acceleration[1]);
  Move(o);
  const int32_t ground = o.floorHeight().get();
  // Larger y is lower, so this is true only once the piece is past the line; one exactly on it
  // keeps moving.
  if (o.position[1] > ground) {
    if (o.life() != 0) {
      TriggerSoundEffect(g, kBurstSound, 0);
      // One pair of random speeds serves both pieces: the second gets them negated, so the two fly
      // apart in opposite directions.
      int32_t a = RandomBelow(g, kBurstSpread) - kBurstSpread / 2;
      int32_t c = RandomBelow(g, kBurstSpread) - kBurstSpread / 2;
      int32_t e = o.scale / 2;
      // The fall speed is turned round, so a piece landing at 3.0 sends its successors up at 3.0.
      int32_t up = SubW(0, o.velocity[1]);
      SpawnEffectB21WithVelocity(g, o.position[0], ground, o.position[2], a, up, c, kBurstGravity,
                                 e, o.drawLayer, o.facing);
      SpawnEffectB21WithVelocity(g, o.position[0], ground, o.position[2], SubW(0, a), up,
                                 SubW(0, c), kBurstGravity, e, o.drawLayer, o.facing);
    }
    g.ref<GameObject>(object).finished = 1;
    return;
  }
  StepFrameAnimationB(g, object + kDisplay);  // `DisplayObject26::StepAnimation`
}

void EffectC39::Update(Guest g, GuestAddr object) {
  if (HandleGet(g, AddrOf(object, &OwnerSpriteEffect::owner)) == 0) {
    g.ref<GameObject>(object).finished = 1;
    return;
  }
  EffectBody& o = EffectObject::Body(g, object);
  // The factors count in 256ths: factor 128 with scale 1000 gives 500, and 256 leaves the scale as
  // it is.
  o.scaleX = MulW(o.scaleFactorX, o.scale) / 256;
  o.scaleY = MulW(o.scaleFactorY, o.scale) / 256;
  Move(o);
  EffectC39& e = g.ref<EffectC39>(object);
  int32_t r = e.count.count;
  // Tested before the division below, so a countdown that has run out ends the effect instead of
  // setting another alpha.
  if (r <= 0) {
    g.ref<GameObject>(object).finished = 1;
    return;
  }
  // The share of the countdown still left, such as 8 of 32 giving 0.25; the alpha is a
  // straight-line function of it.
  float t = float(r) / float(e.count.total.get());
  float u = g.f32(addr::kCoordHigh) - t;
  float v = t * g.f32(addr::kFloat82008814);
  float fade = FmaddS(u, g.f32(addr::kCoordLow), v);
  g.ref<SpriteObject>(AddrOf(object, &SpriteEffectObject::sprite)).colour[3] = fade;
  // Invoked last, so this frame's alpha uses the count as it stood on entry.
  TimedCallbackSlot::Invoke(g, AddrOf(object, &EffectC39::count));
}

}  // namespace qf
