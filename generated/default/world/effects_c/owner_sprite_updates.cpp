// The per-frame methods of the owner-sprite effects EffectC41 .. C48.
#include "quillfang_pch.h"
#include "world/effects_c/owner_sprite_copies.h"

#include "rex/ppc/numeric.h"
#include "world/fighters/fighter.h"

namespace qf {
namespace {

using namespace owner_sprite;
using rex::ppc::AddW;
using rex::ppc::SubW;

// Only raises the flag and destroys nothing here, so the callers below return right after it to
// leave the rest of the update undone.
void Finish(Guest g, GuestAddr object) {
  g.ref<GameObject>(object).finished = 1;
}
GuestAddr Owner(Guest g, GuestAddr object) {
  return HandleGet(g, AddrOf(object, &OwnerSpriteEffect::owner));
}

}  // namespace

void UpdateRotatedOwnerSprite(Guest g, GuestAddr object, const RotatedUpdate& row) {
  if (HandleGet(g, AddrOf(object, &RotatedOwnerSpriteEffect::owner)) == 0) {
    return Finish(g, object);
  }
  // The done byte is read after the step, so a byte set during the step finishes the effect in
  // this same update, not one frame later.
  row.step(g, AddrOf(object, &RotatedOwnerSpriteEffect::display));
  if (g.u8(object + kRotatedDone) != 0) Finish(g, object);
}

void UpdateHandleOwnerSprite(Guest g, GuestAddr object, const HandleUpdate& row) {
  GuestAddr owner = Owner(g, object);
  if (owner == 0) return Finish(g, object);
  // The pre-step runs before the finished test, so the test sees what the pre-step changed. An
  // effect that finishes here keeps its last position and layer.
  rex::CallVirtual<void>(g, object, EffectObject::kSlotPreStep);
  if (uint8_t(rex::CallVirtual<uint32_t>(g, object, EffectObject::kSlotFinishedTest)) != 0) {
    return Finish(g, object);
  }
  EffectBody& o = EffectObject::Body(g, object);
  switch (row.motion) {
    case Motion::kStill:
      break;
    case Motion::kAtOwner: {
      const BodyRecord& w = EffectObject::Body(g, owner);
      for (int i = 0; i < 3; ++i) o.position[i] = w.position[i].get();
      o.drawLayer = int16_t(w.drawLayer - kLayersBehindOwner);
      break;
    }
    case Motion::kVelocity:
      // Only x is mirrored by facing: with x 100 and velocity 3, facing 0 gives 103 and another
      // facing gives 97. y and z add their velocity either way.
      o.position[0] =
          o.facing == 0 ? AddW(o.position[0], o.velocity[0]) : SubW(o.position[0], o.velocity[0]);
      o.position[1] = AddW(o.position[1], o.velocity[1]);
      o.position[2] = AddW(o.position[2], o.velocity[2]);
      break;
  }
}

void EffectC43::Update(Guest g, GuestAddr object) {
  GuestAddr owner = Owner(g, object);
  if (owner == 0) return Finish(g, object);
  if (rex::CallVirtual<int32_t>(g, owner, Fighter::kSlotActionNumber) != kPoseAction) {
    return Finish(g, object);
  }
  EffectBody& o = EffectObject::Body(g, object);
  // The count is lowered before the test, so life 2 gives two shown updates (1, then 0) and the
  // third finishes at -1.
  int16_t n = int16_t(o.life() - 1);
  o.life() = n;
  if (n < 0) return Finish(g, object);
  // The owner's slot 10 (the frame it shows) picks the pose.
  uint32_t pose = rex::CallVirtual<uint32_t>(g, owner, Fighter::kSlotShownFrame);
  // The compare is unsigned, so a negative answer from the owner turns into a large number and
  // finishes the effect too, and the slot number below stays within the kPoses pose slots.
  if (pose >= kPoses) return Finish(g, object);
  rex::CallVirtual<void>(g, object, kSlotShowPose, kFirstPose + pose);
  const BodyRecord& w = EffectObject::Body(g, owner);
  // The acceleration words serve as a fixed offset from the owner. The position is rebuilt from
  // the owner's each update, so nothing accumulates.
  for (int i = 0; i < 3; ++i) o.position[i] = AddW(w.position[i], o.acceleration[i]);
}

}  // namespace qf
