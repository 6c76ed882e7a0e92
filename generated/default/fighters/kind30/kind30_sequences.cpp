/*
 * Arms the kind's sequence members by move code, steps them with the input and turns a completed
 * one into an action. RequestInputSequence picks the member and mask, StepSequences feeds that
 * member on later frames, and TryFollowUps reads the result and calls a start slot. The three
 * share only the members' state in the fighter. UpdateGaugeMove stands apart: it runs the gauge
 * action, creates its attack object and steers it through handle384.
 */
#include "quillfang_pch.h"

#include <array>

#include "core/handles/handle.h"
#include "fighters/kind30/fighter_kind30.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "world/attacks/attack_objects.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::MulW;
using rex::ppc::SubW;

namespace {

using K = FighterKind30;
using A = ArmingRow;

// clang-format off
constexpr auto kKind30Arming = std::to_array<ArmingRow>({
    {.code = 100, .member = A::kTimer, .offset = offsetof(K, k30Timer1), .mask = 256},
    {.code = 101, .member = A::kTimer, .offset = offsetof(K, k30Timer1), .mask = 512},
    {.code = 102, .member = A::kTimer, .offset = offsetof(K, k30Timer2), .mask = 256},
    {.code = 103, .member = A::kTimer, .offset = offsetof(K, k30Timer2), .mask = 512},
    {.code = 104, .member = A::kTimer, .offset = offsetof(K, k30Timer3), .mask = 256},
    {.code = 105, .member = A::kTimer, .offset = offsetof(K, k30Timer3), .mask = 512},
    {.code = 106, .member = A::kChordRecord, .offset = offsetof(K, k30Triple), .mask = 0},
});
// clang-format on
static_assert([] {
  // The chord row is exempt: its code 106 is even, but its mask is 0, not 256.
  for (const ArmingRow& r : kKind30Arming) {
    // Even codes arm with 256, odd with 512.
    if (r.member == A::kTimer && r.mask != (r.code % 2 == 0 ? 256u : 512u)) return false;
  }
  return kKind30Arming.size() == 7;
}());

// The timer windows in the order they are tried: gate, member, the starts of button bit 1 and 0;
// the facing the window stored comes back.
using W = WindowRow;
// clang-format off
constexpr auto kWindows = std::to_array<WindowRow>({
    {.gate = 2, .member = offsetof(K, k30Timer3), .startBit1 = K::kSlotStartRushC,   .startBit0 = K::kSlotStartRushB,   .restoreFacing = true},
    {.gate = 1, .member = offsetof(K, k30Timer2), .startBit1 = K::kSlotStartRushA,   .startBit0 = K::kSlotStartStrikeB, .restoreFacing = true},
    {.gate = 0, .member = offsetof(K, k30Timer1), .startBit1 = K::kSlotStartStrikeA, .startBit0 = K::kSlotStartSlide,   .restoreFacing = true},
});
// clang-format on
constexpr uint32_t kTripleGate = 3;

}  // namespace

// The codes are distinct, so one selects a single row: 103 arms k30Timer2 with mask 512, 106 the
// chord record with mask 0.
void FighterKind30::RequestInputSequence(Guest g, GuestAddr fighter, int32_t code, uint32_t value) {
  ArmByCode(g, fighter, kKind30Arming, code, value);
}

// The base update runs first; input, step and gate are then read once, so all four members see the
// same values in a frame.
void FighterKind30::StepSequences(Guest g, GuestAddr fighter) {
  Fighter::UpdateTimersOrLinked(g, fighter);
  auto [input, step, gate] = MemberStepOf(g, fighter);
  StepSequenceRecordA(g, AddrOf(fighter, &K::k30Timer1), input, step, gate);
  StepSequenceRecordA(g, AddrOf(fighter, &K::k30Timer2), input, step, gate);
  StepSequenceRecordA(g, AddrOf(fighter, &K::k30Timer3), input, step, gate);
  StepSequenceRecordC(g, AddrOf(fighter, &K::k30Triple), input, step, gate);
}

// Later stages go first: k30Timer3, then k30Timer2, then k30Timer1. The chord record is looked at
// only when no timer window qualified.
uint32_t FighterKind30::TryFollowUps(Guest g, GuestAddr fighter) {
  if (!TryWindowRows(g, fighter, kWindows)) {
    GuestAddr triple = AddrOf(fighter, &K::k30Triple);
    if (GateOpen(g, fighter, kTripleGate) && g.ref<ChordRecord>(triple).output.count > 0) {
      Slot(g, fighter, kSlotStartRushD);
      // Clearing the record after the start keeps the same chord from starting the action again on
      // the next call.
      ClearSequenceWords(g, triple);
    }
  }
  // The answer is 1 whether a window qualified or not.
  return 1;
}

uint32_t FighterKind30::UpdateGaugeMove(Guest g, GuestAddr fighter) {
  constexpr int32_t kMoveSound = 971;
  constexpr uint32_t kMoveSignal = 84;
  constexpr int32_t kTurnFrom = 8;
  constexpr int16_t kHeldTick = 8;
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  int32_t frame = CurrentAnimationFrame(g, fighter);
  GuestAddr held = AddrOf(fighter, &Fighter::handle384);
  // The new-frame test limits the spawn to one tick of frame 2; without it each tick of that frame
  // would create another object.
  if (frame == 2 && SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    Fighter& f = g.ref<Fighter>(fighter);
    const BodyRecord& b = f.object.body;
    GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
    ResetTransformRecord(g, block);
    TransformRecord& e = f.spawnParams;
    // Facing 1 gives 1 and facing 0 gives -1, which mirrors the horizontal offset below.
    uint32_t d = uint32_t(2 * int32_t(b.facing) - 1);
    e.param64 = 384;
    e.halves108[0] = 64;
    e.defaultSound = 1;
    e.spawnSound = 0;
    e.extent = b.scale / 2;
    // With scaleX 256 and facing 1 this is -524288, or -8.0 in 16.16; facing 0 gives 8.0. The
    // vertical offset for scaleY 256 is -80.0.
    e.offset[0] = MulW(SubW(0, MulW(b.scaleX, d)), 2048);
    e.offset[1] = SubW(0, MulW(b.scaleY, 20480));
    e.offset[2] = 0;
    e.param88 = int32_t(Slot(g, fighter, kind_slot::kCurrentAction));
    e.param92 = CurrentAnimationFrame(g, fighter);
    e.displayParam = 0;
    e.spriteParam = 3;
    HandleRelease(g, held, CreateAttackObject07(g, fighter, block));
    TriggerSoundEffect(g, kMoveSound, 0);
    Slot(g, fighter, kind_slot::kSignalAttack, kMoveSignal);
    // Restarting the count here makes the turn below wait for a count of 8 after the spawn.
    ClearStepCounter(g, fighter);
  }
  // The object is looked up again on each call, and nothing is steered when the handle yields
  // none.
  if (GuestAddr object = HandleGet(g, held)) {
    BodyRecord& o = g.ref<GameObject>(object).body;
    if (frame == 2 && g.ref<Fighter>(fighter).stepCounter.count >= kTurnFrom) {
      o.halves74[0] = int16_t(o.halves74[0] - 2);  // the object's angle
    } else if (frame > 2 && o.actionTimer >= 9) {
      // Once frame 2 is over, a larger timer is cut to 8, so 40 becomes 8, while 8 or less is left
      // alone.
      o.actionTimer = kHeldTick;
    }
  }
  return 1;
}

}  // namespace qf
