// The run's two steps and the trail effects that the run and the slide share: an EffectB02 pair
// from the fighter's emit block, kind 23's scatter and the dust puffs; each kind group lays its
// own trail and moves by its own rule.
#include "quillfang_pch.h"

#include "rex/ppc/numeric.h"
#include "world/effects/effect_creators.h"
#include "world/fighters/fighter.h"
#include "world/fighters/transform_record.h"
#include "world/motion/motion_steps.h"
#include "world/motion/trail_kinds.h"

namespace qf {
namespace {

using rex::ppc::AddW;
using rex::ppc::MulW;
using rex::ppc::SubW;

constexpr int32_t kPairSpacing = 5120;  // times the 8.8 scale: 20.0 at 1.0
constexpr uint32_t kReactionButton = 0x1000;
constexpr int32_t kRunAction = 23;
constexpr int32_t kScatterFrame = 8;
constexpr uint8_t kHandOverEnd = 7;
constexpr uint8_t kRunGoesOn = 0x07;

// Zero and negative multiples pass too, so a count of 0 lays a trail at once.
bool MultipleOf4(int32_t v) {
  return v % 4 == 0;
}

// Kind 23's trail: when slot 250 opens, or on counter 8 while slot 10 reports 1.
void Kind23Trail(Guest g, GuestAddr fighter) {
  // Slot 10 is asked only when the gate stays shut. The count tested here is the one before this
  // frame's motion, because both run steps lay the trail before Kind23Motion can zero it.
  if (TrailGateOpen(g, fighter, 0) ||
      (MotionFrameValue(g, fighter) == 1 &&
       g.ref<Fighter>(fighter).stepCounter.count == kScatterFrame)) {
    ScatterOverKind23(g, fighter);
  }
}

// Kind 23 moves only while slot 250 lets it, and then restarts its counter.
void Kind23Motion(Guest g, GuestAddr fighter) {
  // A closed gate leaves position and counter untouched, so the count goes on toward the scatter
  // at 8.
  if (!TrailGateOpen(g, fighter, 1)) return;
  Fighter& f = g.ref<Fighter>(fighter);
  MoveAlongFacing(g, fighter, f.object.body.velocity[0]);
  f.stepCounter.count = 0;
  f.stepCounter.unused4 = 0;
  f.stepCounter.limit = 0;
}

// Kinds 20, 21 and 35 lose a third of their speed at each puff.
void SkidPuff(Guest g, GuestAddr fighter) {
  if (MotionFrameValue(g, fighter) > 0 && SlotFlag(g, fighter, Fighter::kSlotNewFrameB)) {
    BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    // Dividing first keeps the product within 32 bits but drops the remainder: 3.0 (196608)
    // becomes 65536 * 2 = 2.0, while a raw speed of 1 or 2 becomes 0.
    b.velocity[0] = MulW(b.velocity[0] / 3, 2);
    SpawnDustAtFighter(g, fighter);
  }
}

void DefaultPuff(Guest g, GuestAddr fighter) {
  // Unlike SkidPuff this accepts a frame value of 0, so puffs fall on values 0, 4, 8 and so on,
  // and only when the new-frame slot agrees.
  if (MultipleOf4(MotionFrameValue(g, fighter)) && SlotFlag(g, fighter, Fighter::kSlotNewFrameB)) {
    SpawnDustAtFighter(g, fighter);
  }
}

}  // namespace

uint32_t SlotWord(Guest g, GuestAddr fighter, uint32_t slot) {
  return rex::CallVirtual<uint32_t>(g, fighter, slot);
}
bool SlotFlag(Guest g, GuestAddr fighter, uint32_t slot) {
  // Only the low byte decides: an answer of 0x100 counts as false.
  return uint8_t(SlotWord(g, fighter, slot)) != 0;
}
bool TrailGateOpen(Guest g, GuestAddr fighter, uint32_t stage) {
  return uint8_t(rex::CallVirtual<uint32_t>(g, fighter, Fighter::kSlotTrailGate, stage)) != 0;
}
int32_t MotionFrameValue(Guest g, GuestAddr fighter) {
  return int32_t(SlotWord(g, fighter, Fighter::kSlotMotionGate));
}

uint32_t PressedPair(Guest g, GuestAddr fighter) {
  const Fighter& f = g.ref<Fighter>(fighter);
  return f.input.pad.pressed | f.frozenInput;
}

void SpawnTrailPair(Guest g, GuestAddr fighter) {
  const GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  // The reset comes before the fields are filled. Both effects are then spawned from this one
  // block.
  ResetTransformRecord(g, block);
  Fighter& f = g.ref<Fighter>(fighter);
  const BodyRecord& b = f.object.body;
  TransformRecord& e = f.spawnParams;
  e.position[1] = b.position[1];
  e.position[2] = b.position[2];
  e.extent = b.scale;
  e.displayParam = 0;
  e.spriteParam = 0;
  e.drawLayer = int16_t(uint16_t(b.drawLayer) + 1u);
  e.facing = b.facing;
  // The facing byte must be 0 or 1: it maps to -1 or +1, which puts the first effect behind the
  // fighter. With facing 0 and scale 256 the side is -1310720, 20.0 to the left.
  const int32_t side = MulW(kPairSpacing, MulW(2 * int32_t(int8_t(b.facing)) - 1, b.scale));
  e.position[0] = AddW(b.position[0], side);
  SpawnEffectB02FromEmitter(g, block);
  // Only x is rewritten for the second effect; the other fields stand as the first spawn left
  // them.
  e.position[0] = SubW(b.position[0], side);
  SpawnEffectB02FromEmitter(g, block);
}

void ScatterOverKind23(Guest g, GuestAddr fighter) {
  // Without a kind record the sizes read 0.
  const GuestAddr rec = g.ref<Fighter>(fighter).object.actor.descriptor;
  const int32_t w = rec ? int32_t(g.ref<be<int32_t>>(rec + 4)) : 0;
  const int32_t n = rec ? int32_t(g.ref<be<int32_t>>(rec + 8)) : 0;
  // Both divisions drop the remainder: a width of 31 gives 31 / 3 * 4 = 40 and an offset of -15.
  ScatterEffectB01OverOwner(g, fighter, MulW(w / 3, 4), n, w, SubW(0, w / 2), 0);
}

void SpawnDustAtFighter(Guest g, GuestAddr fighter) {
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  SpawnEffectB01At(g, b.position[0], b.position[1], b.position[2], b.scale,
                   int32_t(int16_t(uint16_t(b.drawLayer) + 1u)));
}

// Plays the run until slot kSlotActionDone or the reaction button ends it, answering 1 while it
// goes on and 0 on the last frame. The kind is read again after each group of virtual calls, so
// every stage goes by the kind then current.
uint32_t Fighter::StepRunUntilFinished(Guest g, GuestAddr fighter) {
  RunStepHook(g, fighter);
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  uint8_t kind = b.kind;
  if (kind == trail::kScatterKind) {
    Kind23Trail(g, fighter);
  } else if (trail::InKinds(trail::kRunPairKinds, kind)) {
    if (MultipleOf4(f.stepCounter.count)) SpawnTrailPair(g, fighter);
  } else if (trail::InKinds(trail::kSkidKinds, kind)) {
    SkidPuff(g, fighter);
  } else {
    DefaultPuff(g, fighter);
  }
  SlotWord(g, fighter, kSlotRunOn);

  kind = b.kind;
  if (trail::InKinds(trail::kRunPairKinds, kind)) {
    MoveAlongFacing(g, fighter, b.velocity[0]);
    // The speed grows after the move, so this frame used the old one. No cap applies here, unlike
    // in StepRun.
    b.velocity[0] = AddW(b.velocity[0], b.acceleration[0]);
  } else if (kind == trail::kScatterKind) {
    Kind23Motion(g, fighter);
  } else {
    MoveXThenY(g, fighter);
  }

  kind = b.kind;
  // The button ends only action 23, and never for the kinds with their own end. This is worked out
  // before the done slot is asked, so the action number is fetched even on a frame that ends
  // anyway.
  const bool ended_by_button = !trail::InKinds(trail::kRunOwnEndKinds, kind) &&
                               int32_t(SlotWord(g, fighter, kSlotActionNumber)) == kRunAction &&
                               (PressedPair(g, fighter) & kReactionButton) != 0;
  if (!SlotFlag(g, fighter, kSlotActionDone) && !ended_by_button) return 1;
  // One reading serves both tests below, so the stop and the hand-over stay paired even if a slot
  // changes the kind. Kind 23 gets the standing end alone.
  kind = b.kind;
  if (kind != trail::kScatterKind) SlotWord(g, fighter, kSlotRunStop);
  SlotWord(g, fighter, kSlotEndStanding);
  if (kind != trail::kScatterKind) {
    f.object.actor.byte233 = kHandOverEnd;
    SlotWord(g, fighter, kSlotNotFrozen);
  }
  return 0;
}

// The run steered by the held direction: it ends once forward is released inside the end window.
// It runs no step hook, and the kind read at the start holds for the whole step.
uint32_t Fighter::StepRun(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  const uint8_t kind = b.kind;
  if (kind == trail::kScatterKind) {
    Kind23Trail(g, fighter);
  } else if (trail::InKinds(trail::kRunPairKinds, kind)) {
    if (MultipleOf4(f.stepCounter.count)) SpawnTrailPair(g, fighter);
  } else if (trail::InKinds(trail::kSkidKinds, kind)) {
    // The full run speed is restored before the puff, so when both fall on one frame the speed
    // ends at two thirds of it: 6.0 becomes 4.0.
    if (TrailGateOpen(g, fighter, 0)) b.velocity[0] = int32_t(SlotWord(g, fighter, kSlotRunSpeed));
    SkidPuff(g, fighter);
  } else {
    DefaultPuff(g, fighter);
  }

  if (trail::InKinds(trail::kRunPairKinds, kind)) {
    MoveAlongFacing(g, fighter, b.velocity[0]);
    b.velocity[0] = AddW(b.velocity[0], b.acceleration[0]);
    // The cap is applied after the move and so governs the next frame: 5.5 plus an acceleration of
    // 1.0 is cut from 6.5 to a cap of 6.0.
    const int32_t cap = int32_t(SlotWord(g, fighter, kSlotRunSpeed));
    b.velocity[0] = std::min<int32_t>(b.velocity[0], cap);
  } else if (kind == trail::kScatterKind) {
    Kind23Motion(g, fighter);
  } else {
    MoveXThenY(g, fighter);
  }

  // Forward is the direction the fighter faces; holding the opposite one counts as released.
  const uint32_t forward = b.facing == 0 ? kInputRight : kInputLeft;
  const bool held = (f.input.pad.held & forward) != 0;
  if (kind == trail::kScatterKind) {
    // When this test fails, kind 23 goes straight to the run-on slot without setting the
    // kRunGoesOn bits.
    if (MotionFrameValue(g, fighter) >= 2 &&
        int32_t(SlotWord(g, fighter, kSlotRunEndWindowA)) <= 1 && !held) {
      SlotWord(g, fighter, kSlotEndStanding);
      return 0;
    }
  } else if (int32_t(SlotWord(g, fighter, kSlotRunEndWindowB)) > 0 && !held) {
    // Order matters: stop, open and end slots first, then byte 233, which must be set before slot
    // 197 runs.
    SlotWord(g, fighter, kSlotRunStop);
    SlotWord(g, fighter, kSlotActionOpen);
    SlotWord(g, fighter, kSlotEndStanding);
    f.object.actor.byte233 = kHandOverEnd;
    SlotWord(g, fighter, kSlotNotFrozen);
    return 0;
  } else {
    // Reached while forward is held or the window is still shut; the other bits of the byte are
    // kept.
    f.frameFlagByte = uint8_t(f.frameFlagByte | kRunGoesOn);
  }
  SlotWord(g, fighter, kSlotRunOn);
  return 1;
}

}  // namespace qf
