/*
 * Runs the ticks of three actions: a burst of effects, a dash that slows down, and a strike in
 * four states. The burst and the dash first let StepOrEnd move the action on and answer 0 once it
 * reports the end. The strike instead keeps its place in the action latch, whose entered flag
 * marks the work to be done once per state. The burst hands its values to the effect creators
 * through the fighter's own spawnParams block.
 */
#include "quillfang_pch.h"

#include "core/image_constants.h"
#include "fighters/kind46/fighter_kind46.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::RemS32;
using rex::ppc::SubW;

namespace {

// Turns facing 0 into -1 and 1 into +1; it relies on facing holding just those two values.
int32_t DirOf(const BodyRecord& b) {
  return 2 * int32_t(b.facing) - 1;
}

// The burst.
constexpr int32_t kBurstFrame = 2;
constexpr uint32_t kBurstDisplay = 3;
constexpr int32_t kBurstParam = 32;
constexpr int16_t kBurstHalf = 16;
constexpr int32_t kBurstAhead = 16384;  // 64.0 per unit of scale
constexpr int kBurstSparks = 4;
constexpr int32_t kBurstSound = 980;

// The dash.
constexpr int32_t kTrailEvery = 4;
constexpr int32_t kTrailSpeed = Fixed16(2);

// The strike.
constexpr int32_t kFlashTicks = 4;
constexpr int32_t kFadeBackTicks = 30;
constexpr int32_t kSparkAhead = 1536;  // 6.0 per unit of scale
constexpr int32_t kSparkUp = 30720;    // 120.0 per unit of scale
constexpr int32_t kSparkVariant = 6;
constexpr int32_t kStatBias = 16;
constexpr int16_t kStrikeLife = 321;
constexpr int16_t kStrikeTimer = 64;
constexpr uint32_t kStrikeSignal = 60;
constexpr int32_t kChargeFrames = 2;  // state 1 waits below this frame, state 2 up to it

}  // namespace

uint32_t FighterKind46::BurstTick(Guest g, GuestAddr fighter) {
  if (StepOrEnd(g, fighter, kind_slot::kEndActionB)) return 0;
  // Every other tick leaves here, so the effects and the sound come once per pass through frame 2
  // and not on each tick it lasts.
  if (!FirstTickOf(g, fighter, kBurstFrame)) return 1;
  const GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  ResetTransformRecord(g, block);
  {
    Fighter& f = g.ref<Fighter>(fighter);
    const BodyRecord& b = f.object.body;
    TransformRecord& r = f.spawnParams;
    r.displayParam = kBurstDisplay;
    r.spriteParam = kBurstDisplay;
    r.param52 = kBurstParam;
    r.halves108[0] = kBurstHalf;
    r.facing = b.facing;
    for (auto& v : r.velocity) v = 0;
    r.position[1] = b.position[1].get();
    r.position[2] = b.position[2].get();
    r.extent = b.scale.get();
    // With facing 1 and scaleX 256 the product is 256 * 16384 = 4194304, which is 64.0 in 16.16,
    // taken off x. A set facing points to lower x, as in the dash.
    r.position[0] = SubW(b.position[0], MulW(MulW(DirOf(b), b.scaleX), kBurstAhead));
  }
  CreateEffectC52(g, block);
  // The same block serves both effects, so it is reset again to keep the 32 and the 16 set for the
  // first from reaching the second.
  ResetTransformRecord(g, block);
  {
    Fighter& f = g.ref<Fighter>(fighter);
    const BodyRecord& b = f.object.body;
    TransformRecord& r = f.spawnParams;
    r.displayParam = 0;
    r.spriteParam = 0;
    r.position[1] = b.position[1].get();
    r.extent = b.scale.get();
    r.facing = b.facing;
    r.drawLayer = int16_t(b.drawLayer + 1);
    r.position[0] = SubW(b.position[0], MulW(MulW(DirOf(b), b.scale), kBurstAhead));
    r.position[2] = b.position[2].get();
  }
  // All four are spawned from the one block as filled above.
  for (int i = 0; i < kBurstSparks; ++i) SpawnEffectB02FromEmitter(g, block);
  TriggerSoundEffect(g, kBurstSound, 0);
  return 1;
}

uint32_t FighterKind46::DashTick(Guest g, GuestAddr fighter) {
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    // acceleration[0] serves as a tick counter here, not as a motion value. It is tested before it
    // is raised, so counts 0, 4, 8 and so on leave a trail, as long as the speed is above 2.0;
    // exactly 2.0 leaves none.
    if (RemS32(b.acceleration[0], kTrailEvery) == 0 && b.velocity[0] > kTrailSpeed) {
      SpawnEffectB01At(g, b.position[0], b.position[1], b.position[2], b.scale,
                       int32_t(b.drawLayer) + 1);
    }
  }
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  b.acceleration[0] = AddW(b.acceleration[0], 1);
  if (CurrentAnimationFrame(g, fighter) >= 1 && SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    BodyRecord& m = g.ref<Fighter>(fighter).object.body;
    // Dividing first drops the remainder: 8.0 is 524288, a third is 174762, and the new speed is
    // 349524, about 5.33. Further new frames give about 3.56, 2.37 and 1.58, so from 8.0 the
    // fourth cut ends the trail.
    m.velocity[0] = MulW(DivS32(m.velocity[0], 3), 2);
  }
  BodyRecord& m = g.ref<Fighter>(fighter).object.body;
  // The move comes after the cut, so a new frame already travels at the lower speed.
  m.position[0] =
      m.facing != 0 ? SubW(m.position[0], m.velocity[0]) : AddW(m.position[0], m.velocity[0]);
  return 1;
}

// Each state either waits with 1 or moves the latch on, and the next state's work starts in a
// later call. State 0 steps the animation once and never waits.
uint32_t FighterKind46::StrikeStep(Guest g, GuestAddr fighter) {
  ActionLatch l = CommitActionLatch(g, fighter);
  switch (l.state) {
    case 0:
      Slot(g, fighter, kind_slot::kStepAnimation);
      return l.Advance();
    case 1:
      if (CurrentAnimationFrame(g, fighter) < kChargeFrames) return 1;
      return l.Advance();
    case 2:
      // Tied to the entry because state 2 can last several ticks, and without this test each would
      // create another attack object.
      if (l.entered) {
        const float one = g.f32(addr::kOne);
        Fighter::SetColourVectorsFromSetting(g, fighter, one, g.f32(addr::kLevelWeight), one,
                                             kFlashTicks);
        const Fighter& f = g.ref<Fighter>(fighter);
        const BodyRecord& b = f.object.body;
        // Copied out before the calls below, so the effect and the attack object get the same
        // place and scale.
        int32_t x = b.position[0], y = b.position[1], z = b.position[2], s = b.scale;
        int32_t layer = int32_t(b.drawLayer) + 1;
        // A stat of 16 gives (16 + 16) / 2 = 16; an odd sum loses its half.
        int32_t power = (int32_t(f.object.actor.stats[2]) + kStatBias) / 2;
        SpawnEffectB11At(g, AddW(x, MulW(MulW(DirOf(b), s), kSparkAhead)),
                         SubW(y, MulW(s, kSparkUp)), z, s, layer, kSparkVariant);
        CreateAttackObject39(g, fighter, x, y, z, s, power, kStrikeLife, kStrikeTimer);
        Slot(g, fighter, kind_slot::kSignalAttack, kStrikeSignal);
      }
      // State 1 lets frame 2 through and state 2 holds it, so the strike stays here until frame 3.
      // If the animation is already past frame 2 on entry, the attack is still created and the
      // state left in the same call.
      if (CurrentAnimationFrame(g, fighter) <= kChargeFrames) return 1;
      return l.Advance();
    case 3:
      if (l.entered) {
        const float none = g.f32(addr::kCoordLow);
        Fighter::SetColourVectorsFromSetting(g, fighter, none, none, none, kFadeBackTicks);
      }
      if (!SlotByte(g, fighter, kind_slot::kAnimationFinished)) return 1;
      // Reached only once the animation has finished; the 0 then tells the caller that the action
      // is over.
      EndByGauge(g, fighter);
      return 0;
    default:
      return 1;
  }
}

}  // namespace qf
