// The per-frame methods of the owner-anchored effects and the sparks over an owner.
#include "quillfang_pch.h"
#include "world/effects_c/effect_c_frame.h"

#include "world/display/display_object.h"
#include "world/display/frame_animators.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"

namespace qf {
namespace {

void Finish(Guest g, GuestAddr object) {
  g.ref<GameObject>(object).finished = 1;
}
int32_t Add(int32_t a, int32_t b) {
  return int32_t(uint32_t(a) + uint32_t(b));
}

// Position x, y (and z when `with_z`) = the owner's + the offset at `offset` (three words).
void FollowOwner(Guest g, GuestAddr object, GuestAddr owner, const be<int32_t>* offset,
                 bool with_z) {
  EffectBody& o = EffectObject::Body(g, object);
  const EffectBody& ob = EffectObject::Body(g, owner);
  for (int i = 0; i < (with_z ? 3 : 2); ++i) o.position[i] = Add(ob.position[i], offset[i]);
}

}  // namespace

void EffectC12::Update(Guest g, GuestAddr object) {
  EffectC12& e = g.ref<EffectC12>(object);
  GuestAddr display = AddrOf(object, &EffectC12::display);
  StepFrameAnimationG(g, display);  // `DisplayObject28::StepAnimation`
  if (g.u8(object + kLooped)) {
    Finish(g, object);
    return;
  }
  // Followed only while the owner stands on or below its ground line; without one it stays.
  if (GuestAddr owner = HandleGet(g, AddrOf(object, &EffectC12::owner))) {
    owner = HandleGetUnchecked(g, AddrOf(object, &EffectC12::owner));
    const EffectBody& ob = EffectObject::Body(g, owner);
    if (ob.position[1] >= ob.floorHeight().get()) {
      FollowOwner(g, object, owner, EffectObject::Body(g, object).velocity, true);
    }
  }
  int32_t frame = rex::CallVirtual<int32_t>(g, display, DisplayObject::kSlotGetFrame);
  e.base.effect.object.body.drawLayer = frame <= kLastBackFrame ? kBackLayer : kFrontLayer;
}

void EffectC19::Update(Guest g, GuestAddr object) {
  GuestAddr handle = AddrOf(object, &EffectC19::owner);
  if (HandleGet(g, handle) == 0 || g.u8(object + kDone)) {
    Finish(g, object);
    return;
  }
  GuestAddr owner = HandleGetUnchecked(g, handle);
  FollowOwner(g, object, owner, EffectObject::Body(g, object).acceleration, true);
  StepFrameCounterLatchC(g, AddrOf(object, &EffectC19::display));
}

void EffectC15::Update(Guest g, GuestAddr object) {
  GuestAddr handle = AddrOf(object, &EffectC15::owner);
  if (HandleGet(g, handle) == 0) {
    Finish(g, object);
    return;
  }
  StepDelayedFrameCounter18(g, AddrOf(object, &EffectC15::display));  // DisplayObject25::StepFrame
  if (g.u8(object + kDone)) {
    Finish(g, object);
    return;
  }
  FollowOwner(g, object, HandleGetUnchecked(g, handle), EffectObject::Body(g, object).velocity,
              false);
}

void EffectC16::Update(Guest g, GuestAddr object) {
  EffectC16& e = g.ref<EffectC16>(object);
  GuestAddr handle = AddrOf(object, &EffectC16::owner);
  if (HandleGet(g, handle) == 0) {
    Finish(g, object);
    return;
  }
  if (e.hasPartner) {
    GuestAddr partner = HandleGet(g, AddrOf(object, &EffectC16::partner));
    if (partner == 0 || g.ref<GameObject>(partner).finished) {
      Finish(g, object);
      return;
    }
  }
  StepFrameAnimationA(g, AddrOf(object, &EffectC16::display));
  if (g.u8(object + kLooped)) {
    Finish(g, object);
    return;
  }
  FollowOwner(g, object, HandleGetUnchecked(g, handle), EffectObject::Body(g, object).velocity,
              false);
}

// The phase step runs until it reports done: a step that moves on writes the next phase as
// pending and reports not done, and the next pass commits it and runs the new phase's entry.
void EffectC17::Update(Guest g, GuestAddr object) {
  EffectC17& e = g.ref<EffectC17>(object);
  EffectBody& o = EffectObject::Body(g, object);
  GuestAddr latch = AddrOf(object, &EffectC17::phase);
  // Each phase moves on at most once a pass and there are three: the loop always ends.
  for (bool done = false; !done;) {
    StateLatchCommit(g, latch);
    const bool entered = e.phase.changed != 0;
    done = true;
    switch (e.phase.current) {
      case 0: {
        GuestAddr handle = AddrOf(object, &EffectC17::owner);
        if (HandleGet(g, handle)) {
          FollowOwner(g, object, HandleGetUnchecked(g, handle), o.velocity, false);
        } else {
          e.phase.pending = 1;
          done = false;
        }
        break;
      }
      case 1:
        if (entered) {
          o.velocity[1] = 0;
          o.acceleration[1] = kGravity;
        }
        o.velocity[1] = Add(o.velocity[1], o.acceleration[1]);
        o.position[1] = Add(o.position[1], o.velocity[1]);
        if (o.floorHeight().get() < o.position[1]) {
          TriggerSoundEffect(g, kBounceSound, 0);
          e.phase.pending = 2;
          done = false;
        }
        break;
      case 2:
        if (entered) {
          o.velocity[0] = RandomBelow(g, 2 * kBounceSpeed) - kBounceSpeed;
          o.velocity[1] = int32_t(0u - uint32_t(o.velocity[1]));
          o.velocity[2] = RandomBelow(g, 2 * kBounceSpeed) - kBounceSpeed;
          o.acceleration[1] = kGravity;
          o.scale = o.scale / 2;
        }
        o.position[0] = Add(o.position[0], o.velocity[0]);  // not mirrored by the facing
        o.velocity[1] = Add(o.velocity[1], o.acceleration[1]);
        o.position[1] = Add(o.position[1], o.velocity[1]);
        o.position[2] = Add(o.position[2], o.velocity[2]);
        if (o.floorHeight().get() < o.position[1]) Finish(g, object);
        break;
      default:
        break;
    }
  }
  StepFrameAnimationB(g, AddrOf(object, &EffectC17::display));
}

}  // namespace qf
