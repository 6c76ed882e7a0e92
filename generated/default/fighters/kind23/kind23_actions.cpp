/*
 * Runs the timed action steps of one fighter class: shots, placed bursts, debris scatters and
 * strikes. Each step first advances its animation and returns 0 once the action has ended;
 * otherwise it fires its cues on chosen frames and returns 1. Cues inside a long frame are timed
 * by the step counter, which is cleared when that frame or its event begins. The body's
 * acceleration fields double as action parameters here, choosing speed, distance, reach or depth.
 * Separately, RequestMove arms the class's input members and UpdateFrame advances them.
 */
#include "quillfang_pch.h"

#include <initializer_list>

#include "core/input/sequence_records.h"
#include "fighters/kind23/fighter_kind23.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::RemS32;
using rex::ppc::SubW;

namespace {

using K = FighterKind23;

// Facing 1 gives 1 and facing 0 gives -1. Callers subtract the result from x, so facing 0 reaches
// toward larger x.
int32_t Direction(const BodyRecord& b) {
  return 2 * int32_t(b.facing) - 1;
}

bool FrameEvent(Guest g, GuestAddr f, uint32_t n) {
  return uint8_t(Slot(g, f, kind_slot::kFrameEvent, n)) != 0;
}

// The debris scatter over the fighter, sized by its kind record's width L and height S (a fighter
// without a record scatters with both 0).
struct ScatterSize {
  int32_t l = 0, s = 0;
};
// Address 0 means no record, so it must be tested before the record is read.
ScatterSize ScatterSizeOf(Guest g, GuestAddr f) {
  GuestAddr record = g.ref<Fighter>(f).object.actor.descriptor;
  if (record == 0) return {};
  const FighterKindRecord& r = g.ref<FighterKindRecord>(record);
  return {r.width, r.height};
}
// The narrow scatter: x range 4 * (L / 3), spread S, range L, x offset -(L / 2).
void NarrowScatter(Guest g, GuestAddr f, int32_t dy) {
  ScatterSize z = ScatterSizeOf(g, f);
  // Division comes first and truncates: L = 100 gives a range of 4 * 33 = 132 and an offset of
  // -50.
  ScatterEffectB01OverOwner(g, f, MulW(4, DivS32(z.l, 3)), z.s, z.l, 0 - DivS32(z.l, 2), dy);
}

}  // namespace

void FighterKind23::ResetMembers(Guest g, GuestAddr fighter) {
  ResetKindMembers(g, fighter, RowNamed(kKind23Constructors, "FighterKind23::Construct"));
}

uint32_t FighterKind23::SetVariant40OnSlot264(Guest g, GuestAddr fighter) {
  if (!SlotByte(g, fighter, kSlotCheckA)) return 0;
  // A raw 1, the smallest step, not Fixed16(1). A failed check leaves the field untouched.
  g.ref<Fighter>(fighter).object.body.acceleration[1] = 1;
  return 1;
}

uint32_t FighterKind23::StepShot(Guest g, GuestAddr fighter) {
  constexpr uint32_t kAhead = 8192;  // 32.0 at scale 1.0
  if (StepOrEnd(g, fighter, kSlotEndShot)) return 0;
  if (FirstTickOf(g, fighter, 0)) TriggerSoundEffect(g, 626, 0);
  if (!FirstTickOf(g, fighter, 2)) return 1;
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  int32_t s = b.scale;
  // Any nonzero acceleration[0] selects the fast shot, which also takes the smaller values of the
  // last two arguments.
  bool fast = b.acceleration[0] != 0;
  int32_t x = PointAhead(b, uint32_t(s), kAhead);
  // The size is three quarters of the body scale, divided before multiplying: scale 256 gives 3 *
  // 64 = 192.
  CreateAttackObject29(g, fighter, x, b.position[1], b.position[2], fast ? Fixed16(6) : Fixed16(2),
                       0, 0, MulW(3, DivS32(s, 4)), fast ? 2048 : 8192, fast ? 768 : 1536);
  Slot(g, fighter, kind_slot::kAttackEventB);
  return 1;
}

uint32_t FighterKind23::StepPlacedBurst(Guest g, GuestAddr fighter) {
  constexpr int32_t kBurstTimer = 2, kSignal = 50;
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  if (FirstTickOf(g, fighter, 0)) TriggerSoundEffect(g, 627, 0);
  if (!FirstTickOf(g, fighter, 2)) return 1;
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  int32_t variant = b.acceleration[0];
  int32_t d = variant == 1 ? Fixed16(160) : variant == 2 ? Fixed16(320) : Fixed16(64);
  // Facing 0 gives x + d and facing 1 gives x - 2d + d = x - d, so variant 1 lands 160.0 ahead on
  // either side. The distance ignores the body scale.
  int32_t x = AddW(SubW(b.position[0], MulW(int32_t(b.facing), MulW(2, d))), d);
  CreateAttackObject31(g, fighter, x, b.position[1], b.position[2], b.scale, kBurstTimer);
  Slot(g, fighter, kind_slot::kSignalAttack, kSignal);
  TriggerSoundEffect(g, 31, 0);
  return 1;
}

uint32_t FighterKind23::StepScatterOnce(Guest g, GuestAddr fighter) {
  constexpr int32_t kSecondTick = 16;
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  if (FrameEvent(g, fighter, 1)) ClearStepCounter(g, fighter);
  if (!FrameEvent(g, fighter, 0)) {
    // Without frame event 0, a scatter still happens on frame 1 when the counter reads exactly 16.
    // Event 1 clears that counter above, so the 16 is counted from there.
    bool second = CurrentAnimationFrame(g, fighter) == 1 &&
                  g.ref<Fighter>(fighter).stepCounter.count == kSecondTick;
    if (!second) return 1;
  }
  if (CurrentAnimationFrame(g, fighter) == 1) {
    BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    // acceleration[2] holds a depth to move to, not a rate. The move comes before the scatter,
    // which is placed over the fighter.
    b.position[2] = b.acceleration[2];
  }
  NarrowScatter(g, fighter, 0);
  return 1;
}

uint32_t FighterKind23::StepScatterTwice(Guest g, GuestAddr fighter) {
  constexpr int32_t kSecondTick = 8;
  constexpr int32_t kHigher = Fixed16(-32);  // up
  // The animation is stepped by hand instead of through StepOrEnd because the ending slot depends
  // on the sign of gaugeC.
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    bool negative = g.ref<Fighter>(fighter).object.actor.gaugeC < 0;
    Slot(g, fighter, negative ? Fighter::kSlotGaugeCHighEnd : kind_slot::kEndAction);
    return 0;
  }
  if (FirstTickOf(g, fighter, 0)) {
    ScatterSize z = ScatterSizeOf(g, fighter);
    // The wide scatter: L = 64 and S = 96 give an x range of 128 from offset -64, with spread 24.
    ScatterEffectB01OverOwner(g, fighter, MulW(2, z.l), DivS32(z.s, 4), z.l, 0 - z.l, 0);
  }
  // Drops the count left from earlier frames, so that the second scatter's tick 8 is measured
  // within frame 1.
  if (FirstTickOf(g, fighter, 1)) ClearStepCounter(g, fighter);
  if (CurrentAnimationFrame(g, fighter) == 1 &&
      g.ref<Fighter>(fighter).stepCounter.count == kSecondTick) {
    NarrowScatter(g, fighter, kHigher);
  }
  return 1;
}

uint32_t FighterKind23::StepBurstStrike(Guest g, GuestAddr fighter) {
  constexpr int32_t kSignal = 60, kStrikeTick = 16;
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  if (FirstTickOf(g, fighter, 0)) TriggerSoundEffect(g, 629, 0);
  if (CurrentAnimationFrame(g, fighter) != 1) return 1;
  // The flash and signal 60 come as frame 1 begins; clearing the counter here makes the strike
  // below wait until it reads 16.
  if (SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    SpawnShotFlash(g, fighter, 0);
    Slot(g, fighter, kind_slot::kSignalAttack, kSignal);
    ClearStepCounter(g, fighter);
  }
  if (g.ref<Fighter>(fighter).stepCounter.count == kStrikeTick) {
    TransformRecord& e = FreshSpawnParams(g, fighter);
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    e.velocity[0] = Fixed16(4);
    e.position[1] = 0;
    e.displayParam = 1;
    e.velocity[1] = 0;
    e.halves108[0] = 32;
    e.velocity[2] = 0;
    e.spriteParam = 0;
    e.position[2] = b.position[2];
    e.extent = b.scale;
    // acceleration[0] is the reach in whole units: with an x scale of 256, a reach of 64 becomes
    // 64 * 256 << 8, which is 64.0.
    int32_t reach = MulW(MulW(Direction(b), b.scaleX), b.acceleration[0]);
    e.position[0] = SubW(b.position[0], int32_t(uint32_t(reach) << 8));
    CreateAttackObject13(g, fighter, AddrOf(fighter, &Fighter::spawnParams));
    TriggerSoundEffect(g, 32, 0);
  }
  return 1;
}

uint32_t FighterKind23::StepRepeatedStrike(Guest g, GuestAddr fighter) {
  constexpr int32_t kStrikeFrame = 4, kLastTick = 31, kEvery = 4;
  constexpr int16_t kStrikeLife = 48;
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  if (FirstTickOf(g, fighter, 0)) TriggerSoundEffect(g, 628, 0);
  if (CurrentAnimationFrame(g, fighter) != kStrikeFrame) return 1;
  if (SlotByte(g, fighter, kind_slot::kIsNewFrame)) ClearStepCounter(g, fighter);
  int32_t tick = g.ref<Fighter>(fighter).stepCounter.count;
  // Strikes fall on counts 0, 4, 8 and so on up to 28, eight at most. The clear on the new frame
  // lets the first come at once.
  if (tick > kLastTick || RemS32(tick, kEvery) != 0) return 1;
  // x - ((d * x scale) << 13): 32.0 ahead at scale 1.0.
  auto ahead = [&](const BodyRecord& b) {
    return SubW(b.position[0], int32_t(uint32_t(MulW(Direction(b), b.scaleX)) << 13));
  };
  auto lifted = [&](const BodyRecord& b, int32_t r) {
    // r runs from 0 to 47, so the lift is 8 to 55 units at a y scale of 256. Subtracting moves up.
    return SubW(b.position[1], MulW(MulW(AddW(r, 8), b.scaleY), 256));
  };
  {
    TransformRecord& e = FreshSpawnParams(g, fighter);
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    e.position[0] = ahead(b);
  }
  int32_t r = RandomBelow(g, 48);
  {
    Fighter& f = g.ref<Fighter>(fighter);
    const BodyRecord& b = f.object.body;
    TransformRecord& e = f.spawnParams;
    e.velocity[1] = 0;
    e.velocity[0] = Fixed16(4);
    e.velocity[2] = 0;
    e.displayParam = 0;
    e.position[2] = b.position[2];
    e.spriteParam = 0;
    e.halves108[0] = kStrikeLife;
    e.position[1] = lifted(b, r);
  }
  CreateAttackObject02FromTemplate(g, fighter, AddrOf(fighter, &Fighter::spawnParams));
  // A second draw gives the effect its own height, apart from the strike's. The body is looked up
  // again after the calls above.
  int32_t q = RandomBelow(g, 48);
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  SpawnEffectB28At(g, ahead(b), lifted(b, q), b.position[2], b.scale, int16_t(b.drawLayer + 1), 0);
  TriggerSoundEffect(g, 29, 0);
  Slot(g, fighter, kind_slot::kAttackEventB);
  return 1;
}

void FighterKind23::RequestMove(Guest g, GuestAddr fighter, int32_t code, uint32_t value) {
  ArmByCode(g, fighter, kKind23Arming, code, value);
}

void FighterKind23::UpdateFrame(Guest g, GuestAddr fighter) {
  Fighter::UpdateTimersOrLinked(g, fighter);
  MemberStep s = MemberStepOf(g, fighter);
  StepSequenceRecordB(g, AddrOf(fighter, &K::inputRecord), s.input, s.step, s.gate);
  // The input, step and gate are read afresh, so the second member doesn't run on values taken
  // before the first was stepped.
  s = MemberStepOf(g, fighter);
  StepSequenceRecordA(g, AddrOf(fighter, &K::member), s.input, s.step, s.gate);
}

}  // namespace qf
