#include "quillfang_pch.h"

#include "fighters/kind45/fighter_kind45.h"

#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/effects_c/owner_sprite_copies.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::SubW;

namespace {

constexpr int32_t kSteerStep = 0x8000;    // 0.5
constexpr int32_t kSteerLimit = 0x40000;  // 4.0
constexpr uint32_t kImpactBits = 0x07;
constexpr uint32_t kImpactCode = 6;

}  // namespace

uint32_t FighterKind45::SteeredMoveStep(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (CurrentAnimationFrame(g, fighter) == kSteerFrame) {
    Fighter& f = g.ref<Fighter>(fighter);
    BodyRecord& b = f.object.body;
    uint32_t input = f.input.pad.held;
    // Each test reads the speed just before it changes it: both bits lower it, then raise it.
    if ((input & Fighter::kInputAct) != 0 && b.velocity[1] >= -kSteerLimit) {
      b.velocity[1] = SubW(b.velocity[1], kSteerStep);
    }
    if ((input & Fighter::kInputDown) != 0 && b.velocity[1] < kSteerLimit) {
      b.velocity[1] = AddW(b.velocity[1], kSteerStep);
    }
    MoveForward(g, fighter, b.velocity[0]);
    b.position[1] = AddW(b.position[1], b.velocity[1]);
    if ((f.object.actor.actionFlags & kImpactBits) != 0) {
      Slot(g, fighter, kind_slot::kLandWithImpact, kImpactCode);
    }
  }
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  int32_t ground = int32_t(b.familyWord.get());
  if (b.position[1] >= ground) b.position[1] = ground;
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    BodyRecord& now = g.ref<Fighter>(fighter).object.body;
    int32_t floor = int32_t(now.familyWord.get());
    if (now.position[1] < floor) {
      Slot(g, fighter, kind_slot::kFinishActionAirborne);
    } else {
      now.position[1] = floor;
      Slot(g, fighter, kind_slot::kFinishAction);
    }
  }
  return 1;
}

uint32_t FighterKind45::StartAction178(Guest g, GuestAddr fighter) {
  if (int32_t(Slot(g, fighter, kind_slot::kCurrentAction)) == kSlowAction) return 0;
  RunKindStart(g, fighter, kKind45Slowing);
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  b.velocity[0] = DivS32(b.velocity[0], 4);
  b.velocity[1] = DivS32(b.velocity[1], 4);
  return 1;
}

uint32_t FighterKind45::StartAction219(Guest g, GuestAddr fighter) {
  RunKindStart(g, fighter, kKind45Return);
  CreateEffectC44(g, fighter);
  int32_t centre = g.ref<PlayWork>(GetPlayWork(g)).centreX;
  g.ref<Fighter>(fighter).object.body.position[0] = AddW(centre, kCentreOffset);
  return 1;
}

}  // namespace qf
