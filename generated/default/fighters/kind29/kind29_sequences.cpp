// Kind 29's sequence members (their arming, kind bytes, reset, stepping and the special check)
// and its blast action.
#include "quillfang_pch.h"

#include "fighters/kind29/fighter_kind29.h"
#include "rex/ppc/numeric.h"
#include "world/effects/family_b_spawners.h"

namespace qf {

using rex::ppc::MulW;
using rex::ppc::SubW;

namespace {

using K = FighterKind29;

// Gives a guest address, not a host pointer. Timer 5 is at 1884 + 5 * 136 = 2564, the offset that
// event 300 arms. The index is not checked and must stay below kTimers.
GuestAddr TimerAt(GuestAddr fighter, size_t i) {
  return fighter + offsetof(K, timers) + uint32_t(i * sizeof(SequenceTimer));
}

}  // namespace

uint32_t FighterKind29::UpdateBlast(Guest g, GuestAddr fighter) {
  constexpr int32_t kFirstShot = 3;
  constexpr int32_t kSecondShot = 5;
  constexpr uint32_t kDisplay = 3;
  constexpr uint32_t kUnits = 9 * 1024;  // 36.0 at scale 1.0
  constexpr int32_t kShotSpeed = rex::ppc::Fixed16(16);
  constexpr int32_t kParam52 = 32;
  constexpr int16_t kHalf108 = 16;
  constexpr uint32_t kRecoil = 40;
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    EndByGauge(g, fighter);
    return 0;
  }
  const int32_t step = CurrentAnimationFrame(g, fighter);
  // Both tests are needed: the frame picks the two shots, and the new-frame test limits each to
  // one effect however many ticks the frame lasts.
  if ((step != kFirstShot && step != kSecondShot) ||
      !SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    return 1;
  }
  // The parameters are built inside the fighter's own spawnParams, whose address the spawner
  // receives below, so every field has to be written before that call.
  TransformRecord& p = FreshSpawnParams(g, fighter);
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  p.displayParam = kDisplay;
  p.spriteParam = kDisplay;
  p.velocity[0] = kShotSpeed;
  p.velocity[1] = 0;
  p.velocity[2] = 0;
  p.param52 = kParam52;
  p.halves108[0] = kHalf108;
  p.facing = b.facing;
  p.position[2] = b.position[2];
  p.extent = b.scale / 2;
  p.drawLayer = int16_t(uint16_t(b.drawLayer) + 1);
  p.position[0] = PointAhead(b, uint32_t(int32_t(b.scaleX)), kUnits);
  // At scaleY 256 the product is 9216 * 256 = 2359296, or 36.0 in 16.16. It is subtracted because
  // smaller y is higher.
  p.position[1] = SubW(b.position[1], MulW(b.scaleY, int32_t(kUnits)));
  SpawnEffectB22FromEmitter(g, AddrOf(fighter, &Fighter::spawnParams));
  Slot(g, fighter, kind_slot::kSignalAttack, kRecoil);
  return 1;
}

void FighterKind29::OnSequenceEvent(Guest g, GuestAddr fighter, int32_t event, uint32_t argument) {
  ArmByCode(g, fighter, kKind29Arming, event, argument);
}

void FighterKind29::SetSequenceKinds(Guest g, GuestAddr fighter) {
  // The base sets its own sequences first; of this class's timers only the last gets a kind byte
  // here.
  Fighter::SetSequence4And5Mode8(g, fighter);
  SetSequenceKindByte(g, TimerAt(fighter, kTimers - 1), kTimer5Kind);
}

void FighterKind29::ResetControlAndSequences(Guest g, GuestAddr fighter) {
  Fighter::ResetLinkedControlState(g, fighter);
  for (size_t i = 0; i < kTimers; ++i) SequenceTimerReset(g, TimerAt(fighter, i));
}

void FighterKind29::StepSequenceMembers(Guest g, GuestAddr fighter) {
  Fighter::UpdateTimersOrLinked(g, fighter);
  for (size_t i = 0; i < kTimers; ++i) {
    // Fetched inside the loop so that a change made by one timer's step reaches the next; a single
    // read before the loop could go stale.
    MemberStep s = MemberStepOf(g, fighter);
    // All six go through the same step routine, although they were constructed with two different
    // variant tables.
    StepSequenceRecordA(g, TimerAt(fighter, i), s.input, s.step, s.gate);
  }
}

uint32_t FighterKind29::CheckSpecialInputs(Guest g, GuestAddr fighter) {
  // Row order is priority: timer 0 is tried before timer 1, so reordering kKind29Specials changes
  // which move wins when several are armed.
  return TryWindowRows(g, fighter, kKind29Specials) ? 1 : 0;
}

}  // namespace qf
