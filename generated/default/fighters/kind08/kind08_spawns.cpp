// Kind 8's key-frame actions: the attack objects made on entering a frame, the pair of frame 2,
// the two shots kept in +384 and the chain into action 114.
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "fighters/kind08/fighter_kind08.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/fighter_values.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::Fixed16;

namespace {

using K = FighterKind08;

constexpr int32_t kSoundShot = 274;
constexpr int32_t kSoundStrike = 31;
constexpr int32_t kSoundPair = 32;

// The result is a live reference into guest memory, not a copy, so a read made after another call
// sees whatever that call changed in the body.
BodyRecord& BodyOf(Guest g, GuestAddr f) {
  return g.ref<Fighter>(f).object.body;
}
GuestAddr BlockOf(GuestAddr f) {
  return AddrOf(f, &Fighter::spawnParams);
}
// s * scale * units, s = 1 - 2 * facing: an offset along the facing, in wrapping arithmetic.
int32_t Along(const BodyRecord& b, int32_t scale, uint32_t units) {
  // Multiplying by 0xFFFFFFFF is negation modulo 2^32, so the mirrored case needs no signed
  // arithmetic. A scale of 256 and 9216 units give 2359296 for facing 0 and -2359296 for facing 1,
  // that is 36.0 either way in 16.16. Only the low bit of facing counts.
  uint32_t s = (b.facing & 1) ? 0xFFFFFFFFu : 1u;
  return int32_t(s * uint32_t(scale) * units);
}
// y - scale * units.
int32_t Up(const BodyRecord& b, uint32_t units) {
  // Subtracting raises the point, since y grows downward. With a scaleY of 256, 12800 units take
  // off 3276800, or 50.0 in 16.16.
  return int32_t(uint32_t(b.position[1].get()) - uint32_t(b.scaleY.get()) * units);
}
// The gate of the key-frame actions: the step, the end through `end` (true: the action ended),
// then `work` on the first tick of `frame`.
template <typename Work>
uint32_t OnKeyFrame(Guest g, GuestAddr f, uint32_t end, int32_t frame, Work work) {
  // The end test comes first, so the work cannot run on the tick that hands over. The 1 returned
  // below says only that the action goes on, not that the work ran.
  if (StepOrEnd(g, f, end)) return 0;
  if (FirstTickOf(g, f, frame)) work();
  return 1;
}
// The frame-2 AttackObject08 and the counter's AttackObject13 share their place and display.
void FillPairBlock(Guest g, GuestAddr f, TransformRecord& t) {
  // The caller passes the block it took from FreshSpawnParams and sets what is left alone here,
  // such as halves108 and, for AttackObject13, the velocity. The height is fixed at 0 whatever the
  // fighter's own, while depth and extent are copied from the body.
  const BodyRecord& b = BodyOf(g, f);
  t.position[1] = 0;
  t.displayParam = 1;
  t.spriteParam = 2;
  t.position[2] = b.position[2];
  t.extent = b.scale;
  t.position[0] = PointAhead(b, uint32_t(b.scaleX.get()), 12288);
}
// The block of the AttackObject07 shots that follow the owner: the class word, the layer word,
// the extent, the offset from the owner and the action and frame at the spawn.
void FillFollowerBlock(Guest g, GuestAddr f, int32_t word64, int16_t half108, int32_t extent,
                       int32_t dx, int32_t dy) {
  TransformRecord& t = FreshSpawnParams(g, f);
  t.param64 = word64;
  t.halves108[0] = half108;
  t.defaultSound = 1;
  t.extent = extent;
  t.offset[2] = 0;
  t.spawnSound = 0;
  t.offset[0] = dx;
  t.offset[1] = dy;
  t.param88 = int32_t(Slot(g, f, kind_slot::kCurrentAction));
  // Both callers get here on frame 2, so that is the frame recorded.
  t.param92 = CurrentAnimationFrame(g, f);
  t.displayParam = 0;
  t.spriteParam = 3;
}
void ShootFollower(Guest g, GuestAddr f) {
  // The create call is given the block as it stands, so FillFollowerBlock must have run before.
  // The shot is then tied to handle384, through which UpdateAirShot finds it again on later ticks.
  GuestAddr shot = CreateAttackObject07(g, f, BlockOf(f));
  HandleRelease(g, AddrOf(f, &Fighter::handle384), shot);
  Slot(g, f, kind_slot::kAttackEventA);
}

}  // namespace

uint32_t FighterKind08::UpdateAttack01Action(Guest g, GuestAddr fighter) {
  return OnKeyFrame(g, fighter, kind_slot::kEndAction, 1, [&] {
    const BodyRecord& b = BodyOf(g, fighter);
    TransformRecord& t = FreshSpawnParams(g, fighter);
    t.velocity[1] = 0;
    // 0x8000 is 0.5 in 16.16 and goes to each axis with the same sign; of the motion words, only
    // velocity[0] below follows the facing.
    for (auto& a : t.acceleration) a = 0x8000;
    t.velocity[2] = 0;
    t.displayParam = 0;
    t.spriteParam = 0;
    t.halves108[0] = 64;
    t.position[1] = Up(b, 12800);
    t.position[2] = b.position[2];
    t.extent = b.scale;
    t.position[0] = PointAhead(b, uint32_t(b.scaleX.get()), 9216);
    t.velocity[0] = b.facing == 0 ? Fixed16(4) : Fixed16(-4);
    CreateAttackObject01(g, fighter, BlockOf(fighter));
    // The effect takes its place and size back from the spawn block, so nothing may refill the
    // block between the create call and this read.
    const TransformRecord& r = g.ref<Fighter>(fighter).spawnParams;
    SpawnEffectB28At(g, r.position[0], r.position[1], r.position[2], r.extent,
                     int32_t(BodyOf(g, fighter).drawLayer) + 1, 0);
    TriggerSoundEffect(g, kSoundShot, 0);
    Slot(g, fighter, kind_slot::kAttackEventB);
  });
}

uint32_t FighterKind08::UpdateAttack40Action(Guest g, GuestAddr fighter) {
  return OnKeyFrame(g, fighter, kind_slot::kEndActionB, 2, [&] {
    // The attack is described by arguments alone, so this action fills no spawn block. It also
    // passes the fighter's y unchanged instead of raising it with Up.
    const BodyRecord& b = BodyOf(g, fighter);
    CreateAttackObject40(g, fighter, PointAhead(b, uint32_t(b.scaleX.get()), 20480), b.position[1],
                         b.position[2], b.scale, 8, 257, 64);
    TriggerSoundEffect(g, kSoundStrike, 0);
    Slot(g, fighter, kind_slot::kSignalAttack, 80);
  });
}

uint32_t FighterKind08::UpdateAttack16Action(Guest g, GuestAddr fighter) {
  return OnKeyFrame(g, fighter, kind_slot::kEndActionB, 2, [&] {
    // The size passed is three quarters of the scale, divided before it is tripled so that the
    // product stays within 32 bits. A scale of 65536 gives 49152; a scale of 10 gives 6, because
    // 10 / 4 truncates to 2.
    const BodyRecord& b = BodyOf(g, fighter);
    // The offset scales by the size word, not by the x scale.
    CreateAttackObject16(g, fighter, PointAhead(b, uint32_t(b.scale.get()), 20480), b.position[1],
                         b.position[2], Fixed16(4),
                         int32_t(3u * uint32_t(rex::ppc::DivS32(b.scale, 4))), 256, 6);
    Slot(g, fighter, kind_slot::kSignalAttack, 50);
  });
}

uint32_t FighterKind08::UpdateAttack02Action(Guest g, GuestAddr fighter) {
  return OnKeyFrame(g, fighter, kSlotEnd, 2, [&] {
    // A draw of 0 to 62 puts the angle between 320 and 382.
    int32_t angle = RandomBelow(g, 63) + 320;
    const BodyRecord& b = BodyOf(g, fighter);
    TransformRecord& t = FreshSpawnParams(g, fighter);
    t.position[1] = Up(b, 4096);
    t.position[2] = b.position[2];
    t.position[0] = PointAhead(b, uint32_t(b.scaleX.get()), 16384);
    // The speed follows the angle alone, whatever the facing.
    t.velocity[0] = int32_t(uint32_t(int32_t(int16_t(SinFromTable(g, angle)))) * 32u);
    // The int16 cast restores the sign of the table value before scaling: 0xF000 is -4096, and 32
    // times that is -131072, or -2.0 in 16.16. The cosine is negated because upward is negative y.
    t.velocity[1] = int32_t(0u - uint32_t(int32_t(int16_t(CosFromTable(g, angle)))) * 32u);
    t.velocity[2] = 0;
    t.displayParam = 0;
    t.halves108[0] = 64;
    t.spriteParam = 0;
    CreateAttackObject02FromTemplate(g, fighter, BlockOf(fighter));
    const TransformRecord& r = g.ref<Fighter>(fighter).spawnParams;
    // This action writes no extent into the block, so the effect is sized from the body's scale
    // and not from r.extent.
    SpawnEffectB28At(g, r.position[0], r.position[1], r.position[2], b.scale,
                     int32_t(b.drawLayer) + 1, 0);
    TriggerSoundEffect(g, kSoundShot, 0);
    Slot(g, fighter, kind_slot::kAttackEventB);
  });
}

uint32_t FighterKind08::UpdateAttack08Action(Guest g, GuestAddr fighter) {
  return OnKeyFrame(g, fighter, kSlotEnd, 2, [&] {
    TransformRecord& t = FreshSpawnParams(g, fighter);
    // FillPairBlock leaves these three members alone, so they may be set before it; all of them
    // must be in place before the create call.
    t.param64 = 0;
    t.halves108[0] = 32;
    t.float68 = g.f32(addr::kCoordLow);
    FillPairBlock(g, fighter, t);
    CreateAttackObject08(g, fighter, BlockOf(fighter));
    TriggerSoundEffect(g, kSoundPair, 0);
    Slot(g, fighter, kind_slot::kSignalAttack, 40);
  });
}

uint32_t FighterKind08::UpdateChainToAction114(Guest g, GuestAddr fighter) {
  constexpr int32_t kNext = 114;
  constexpr uint8_t kCommonCommand = 17;
  Slot(g, fighter, kind_slot::kStepAnimation);
  // Until the animation has finished, each tick only steps it and answers 1.
  if (!SlotByte(g, fighter, kind_slot::kAnimationFinished)) return 1;
  ResetForAction(g, fighter, true);
  StartActionSlot(g, fighter, kNext);
  ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  // Command and actionStarted are written after the reset and the start, so these values stand
  // whatever those two calls stored there.
  a.command = kCommonCommand;
  a.actionStarted = 0;
  return 0;
}

uint32_t FighterKind08::UpdateSpawnPair(Guest g, GuestAddr fighter) {
  constexpr int32_t kSecondTick = 16;
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  // OnKeyFrame does not fit here, because the second object needs the later ticks of frame 2 as
  // well. If the frame ends before the counter reaches 16, that object is not made.
  if (CurrentAnimationFrame(g, fighter) != 2) return 1;
  if (SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    TransformRecord& t = FreshSpawnParams(g, fighter);
    t.halves108[0] = 16;
    t.float68 = g.f32(addr::kCoordLow);
    t.param64 = 0;
    FillPairBlock(g, fighter, t);
    CreateAttackObject08(g, fighter, BlockOf(fighter));
    TriggerSoundEffect(g, kSoundPair, 0);
    // Restarts the count at the first object, so the 16 tested below is measured from here and not
    // from the start of the action.
    ClearStepCounter(g, fighter);
    Slot(g, fighter, kind_slot::kSignalAttack, 60);
    // Taken under the option; the answer is not used.
    if (GameRuleFlagActive(g)) FighterSpendGaugeBPortion(g, fighter, g.f32(kRatioRelease), 0);
  }
  // The test is for equality because a >= would make another object on each later tick of the
  // frame.
  if (g.ref<Fighter>(fighter).stepCounter.count == kSecondTick) {
    TransformRecord& t = FreshSpawnParams(g, fighter);
    t.velocity[0] = Fixed16(8);
    t.halves108[0] = 48;
    t.velocity[1] = 0;
    t.velocity[2] = 0;
    FillPairBlock(g, fighter, t);
    CreateAttackObject13(g, fighter, BlockOf(fighter));
    TriggerSoundEffect(g, kSoundPair, 0);
  }
  return 1;
}

uint32_t FighterKind08::UpdateGroundShot(Guest g, GuestAddr fighter) {
  return OnKeyFrame(g, fighter, kind_slot::kEndAction, 2, [&] {
    const BodyRecord& b = BodyOf(g, fighter);
    int32_t extent = rex::ppc::DivS32(b.scale, 4);
    // This is the distance Up would subtract, without the position, since the block holds an
    // offset from the owner. A scaleY of 256 gives -3276800, which is 50.0 upward in 16.16.
    int32_t dy = int32_t(0u - 12800u * uint32_t(b.scaleY.get()));
    FillFollowerBlock(g, fighter, 288, 16, extent, Along(b, b.scaleX, 9216), dy);
    ShootFollower(g, fighter);
  });
}

uint32_t FighterKind08::UpdateAirShot(Guest g, GuestAddr fighter) {
  // Animation and fall are stepped before anything is tested, so the landing checks below use this
  // tick's height.
  Slot(g, fighter, kind_slot::kStepAnimation);
  FallStep(g, fighter);
  if (CurrentAnimationFrame(g, fighter) == 2) {
    if (SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
      const BodyRecord& b = BodyOf(g, fighter);
      int32_t extent = rex::ppc::DivS32(b.scale, 2);
      int32_t dy = int32_t(0u - 4096u * uint32_t(b.scaleY.get()));
      FillFollowerBlock(g, fighter, 352, 64, extent, Along(b, b.scaleX, 16384), dy);
      ShootFollower(g, fighter);
    }
    GuestAddr shot = HandleGet(g, AddrOf(fighter, &Fighter::handle384));
    const BodyRecord& b = BodyOf(g, fighter);
    // Reaching the floor level during frame 2 also marks the shot as finished; on other frames the
    // shot is left alone. The zero test covers a handle with no shot behind it.
    if (shot != 0 && b.position[1] >= int32_t(b.familyWord.get())) {
      g.ref<GameObject>(shot).finished = 1;
    }
  }
  const BodyRecord& b = BodyOf(g, fighter);
  // The action lasts while the fighter is above the level in familyWord. Landing ends it, not the
  // end of the animation, whichever frame is showing.
  if (b.position[1] < int32_t(b.familyWord.get())) return 1;
  Slot(g, fighter, kind_slot::kFinishAction);
  return 0;
}

}  // namespace qf
