/*
 * Runs the updates of kind 0's actions: the jump, the shot, the shard burst, the pulses and the
 * charge move. The first four step the animation and then move the fighter or spawn effects and
 * attack objects at set frames. The charge move goes through three phases chosen by byte242, which
 * count their ticks in actionTimer and hand over by zeroing it and raising byte242. Its size lives
 * in acceleration[2], which the charge and release phases share. An answer of 0 means that the
 * action or phase has ended; PieceBurstTick starts its own follow-up and answers 1 throughout.
 */
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/maths/vector_setters.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind00/fighter_kind00.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/owner_sprite_copies.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_values.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::SubW;

namespace {

using K = FighterKind00;

// +1 facing left, -1 facing right: the sign the offsets ahead of the fighter are taken away with.
int32_t Side(const BodyRecord& b) {
  // Facing 1 gives 2 * 1 - 1 = 1 and facing 0 gives -1.
  return 2 * int32_t(b.facing) - 1;
}

// x and y of an image offset (h0 ahead, h1 down, in 1/256 of the scales).
int32_t AheadX(const BodyRecord& b, int32_t h0) {
  // A scale of 256 is 1.0 and positions are 16.16: an h0 of 10 at scaleX 256 makes 10 * 256 * 256
  // = 655360, which is 10.0, taken from x when facing left and added when facing right.
  return SubW(b.position[0], MulW(MulW(MulW(Side(b), h0), b.scaleX), 256));
}
int32_t DownY(const BodyRecord& b, int32_t h1) {
  // Not mirrored by the facing. y grows downward, so a negative h1 lies above the fighter's
  // position.
  return AddW(b.position[1], MulW(MulW(h1, b.scaleY), 256));
}

// The small effect the shot and the pulse leave: an EffectC12 on the fighter.
void SpawnPulse(Guest g, GuestAddr fighter) {
  constexpr uint32_t kPulseMode = 4;
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  // The size is twice the body's scale, 512 at scale 1.0, and the facing flag is handed over
  // inverted: 0 becomes 1 and 1 becomes 0.
  CreateEffectC12(g, fighter, 0, 0, 0, MulW(2, b.scale), int32_t(b.drawLayer), 1u - b.facing,
                  kPulseMode);
}

// The charge move's phase counter (+78): the value before the step, the counter one up.
int32_t StepCounter(Guest g, GuestAddr fighter) {
  // Callers compare the value from before the step, so a last tick of 143 ends the phase on its
  // 144th update.
  auto& counter = g.ref<Fighter>(fighter).object.body.actionTimer;
  int16_t c = counter;
  counter = int16_t(c + 1);
  return c;
}

// Phase 0 lasts 144 updates, counted 0 to 143: sparks gather around a centre above the fighter
// while a glow swells and then collapses. The last update starts the release sequence and moves on
// to phase 1.
uint32_t ChargePhase(Guest g, GuestAddr fighter) {
  constexpr int32_t kChargeSound = 46;
  constexpr int32_t kSpread = Fixed16(192);
  constexpr int32_t kHalfSpread = Fixed16(96);
  constexpr int32_t kCentreUp = 14336;  // 56.0 at scale 1.0
  constexpr int32_t kSparkExtent = 64;
  constexpr int16_t kGlowLayer = -20;
  constexpr int32_t kGrowTicks = 128;
  constexpr int32_t kLastTick = 143;
  constexpr int32_t kReleaseSequence = 221;
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  int32_t c = b.actionTimer;
  int32_t s = b.scale;
  int32_t x = b.position[0], z = b.position[2];
  int32_t cy = SubW(b.position[1], MulW(s, kCentreUp));
  if (c == 0) TriggerSoundEffect(g, kChargeSound, 0);
  if (c % 2 == 0) {
    // The three draws are separate statements because C++ leaves the order of evaluating call
    // arguments open, and the random sequence depends on x, y and z being drawn in this order.
    // Taking away the half spread turns 0 to 192 into -96 to 96 around the centre.
    int32_t a = int32_t(RandomBelow(g, kSpread));
    int32_t bb = int32_t(RandomBelow(g, kSpread));
    int32_t d = int32_t(RandomBelow(g, kSpread));
    SpawnEffectB18At(g, SubW(AddW(x, a), kHalfSpread), SubW(AddW(cy, bb), kHalfSpread),
                     SubW(AddW(z, d), kHalfSpread), x, cy, z, kSparkExtent,
                     int32_t(b.drawLayer) + 1, 0);
  }
  BodyRecord& w = g.ref<Fighter>(fighter).object.body;
  int32_t size = w.acceleration[2];
  int32_t extent = MulW(s, size) / 256;
  SpawnEffectB14At(g, x, cy, z, extent, kGlowLayer, 0, 1);
  // From a start of 0 the size gains 4 in each of 128 updates and reaches 512, then loses 32 in
  // each of the remaining 16 and is back at 0.
  w.acceleration[2] = c < kGrowTicks ? AddW(size, 4) : SubW(size, 32);
  if (StepCounter(g, fighter) >= kLastTick) {
    // ReleasePhase does its set-up only when it finds the counter at 0, so the counter has to be
    // cleared before the phase changes.
    g.ref<Fighter>(fighter).object.body.actionTimer = 0;
    BeginAction(g, fighter);
    ClearActionCounters(g, fighter);
    Slot(g, fighter, kind_slot::kStartSequence, kReleaseSequence);
    // Steps sequence 221 once here, because neither ReleasePhase nor FadePhase steps the
    // animation.
    Slot(g, fighter, kind_slot::kStepAnimation);
    uint8_t& phase = g.ref<Fighter>(fighter).object.actor.byte242;
    phase = uint8_t(phase + 1);
    return 0;
  }
  Slot(g, fighter, kind_slot::kFrameHold);
  return 1;
}

// Phase 1 lasts 256 updates. The first creates the glow, plays the sound and signals the attack;
// all of them replace the attack object with one of the current size and, with the fighter between
// the screen edges, push an entry to its left and right.
uint32_t ReleasePhase(Guest g, GuestAddr fighter) {
  constexpr int32_t kReleaseSound = 38;
  constexpr uint32_t kReleaseSignal = 286;
  constexpr int32_t kEdgeMargin = Fixed16(16);
  constexpr int32_t kMaxSize = 6144;
  constexpr int32_t kLastTick = 255;
  GuestAddr glow = AddrOf(fighter, &K::glow);
  GuestAddr held = AddrOf(fighter, &Fighter::handle384);
  if (g.ref<Fighter>(fighter).object.body.actionTimer == 0) {
    GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
    ResetTransformRecord(g, block);
    TransformRecord& e = g.ref<Fighter>(fighter).spawnParams;
    e.halves108[1] = 120;
    e.halves108[0] = 255;
    e.halves108[2] = 60;
    float full = g.f32(addr::kCoordHigh);
    Set4Floats(g, AddrOf(block, &TransformRecord::colour), full, full, full,
               g.f32(K::kReleaseAlpha));
    // Kept in the handle so that FadePhase can find the glow again when this phase is over.
    HandleRelease(g, glow, CreateEffectC34(g, block));
    TriggerSoundEffect(g, kReleaseSound, 0);
    Slot(g, fighter, kind_slot::kSignalAttack, kReleaseSignal);
  }
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  // The size grows by 32 an update after it has been used: from 0 the first object has the bare
  // scale, and after 192 updates the size stops at 6144, making 6400 at scale 1.0.
  int32_t w = AddW(b.scale, b.acceleration[2]);
  // Must come before the handle takes the new object, since afterwards this phase has no way to
  // reach the old one. The handle may be empty, as on a first update.
  if (GuestAddr old = HandleGet(g, held)) g.ref<GameObject>(old).finished = 1;
  HandleRelease(g, held, CreateAttackObject25(g, fighter, 0, 0, 0, w));
  GuestAddr work = GetPlayWork(g);
  const PlayWork& pw = g.ref<PlayWork>(work);
  int32_t left_edge = pw.edgeLeft, right_edge = pw.edgeRight;
  const BodyRecord& now = g.ref<Fighter>(fighter).object.body;
  int32_t x = now.position[0], y = now.position[1], z = now.position[2];
  GuestAddr object = HandleGet(g, held);
  if (left_edge < x && x < right_edge && object) {
    // The shift multiplies by 8192: an object scale of 256 reaches 2097152, which is 32.0 to
    // either side.
    int32_t reach = int32_t(uint32_t(g.ref<GameObject>(object).body.scale.get()) << 13);
    // Formed at full width, so that a reach past the edge clamps instead of wrapping.
    int64_t right = int64_t(x) + reach;
    // With the right edge at 640.0, a fighter at 100.0 and a reach of 800.0 give 624.0 instead of
    // 900.0. A fighter less than 16.0 from the edge gets an entry on the inner side of its own
    // position.
    if (right >= int64_t(right_edge) - kEdgeMargin) right = int64_t(right_edge) - kEdgeMargin;
    PushScaledEntry(g, work, int32_t(right), y, z);
    int64_t left = int64_t(x) - reach;
    if (left <= int64_t(left_edge) + kEdgeMargin) left = int64_t(left_edge) + kEdgeMargin;
    PushScaledEntry(g, work, int32_t(left), y, z);
  }
  BodyRecord& after = g.ref<Fighter>(fighter).object.body;
  if (after.acceleration[2] < kMaxSize) after.acceleration[2] = AddW(after.acceleration[2], 32);
  if (StepCounter(g, fighter) >= kLastTick) {
    Fighter& f = g.ref<Fighter>(fighter);
    // Zeroed so that FadePhase sees its first update and sends the glow its command.
    f.object.body.actionTimer = 0;
    f.object.actor.byte242 = 2;
    return 0;
  }
  return 1;
}

// Phase 2 waits 64 updates while the glow fades, then ends the action. The glow may already be
// gone, in which case the handle gives 0 and the wait runs on unchanged.
uint32_t FadePhase(Guest g, GuestAddr fighter) {
  constexpr int32_t kLastTick = 63;
  if (g.ref<Fighter>(fighter).object.body.actionTimer == 0) {
    if (GuestAddr glow = HandleGet(g, AddrOf(fighter, &K::glow))) {
      g.ref<GameObject>(glow).actor.command = 1;  // the glow fades out
    }
  }
  if (StepCounter(g, fighter) >= kLastTick) {
    Slot(g, fighter, kind_slot::kEndAction);
    return 0;
  }
  return 1;
}

}  // namespace

uint32_t FighterKind00::JumpTick(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  // The speed never falls below one raw unit.
  b.velocity[0] = b.velocity[0] >= 2 ? AddW(b.velocity[0], b.acceleration[0]) : 1;
  MoveForward(g, fighter, b.velocity[0]);
  // With StartJump's values the speed goes from -6 up by 0.1875 an update, so the jump peaks 93
  // units up after 31 updates and is back at its starting height after 63.
  b.velocity[1] = AddW(b.velocity[1], b.acceleration[1]);
  b.position[1] = AddW(b.position[1], b.velocity[1]);
  if (b.position[1] >= int32_t(b.familyWord.get())) {
    Slot(g, fighter, kind_slot::kFinishAction);
    return 0;
  }
  return 1;
}

uint32_t FighterKind00::ShotTick(Guest g, GuestAddr fighter) {
  constexpr int32_t kStrikeFrame = 14;
  constexpr uint32_t kStrikeSignal = 40;
  constexpr int32_t kAhead = 9 * 2048;  // 72.0 at scale 1.0
  Slot(g, fighter, kind_slot::kStepAnimation);
  int32_t frame = CurrentAnimationFrame(g, fighter);
  // Frames outside the offset table (a negative one included) spawn no emitter effect.
  if (uint32_t(frame) < kShotFrames && SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    const ShotOffset& at = g.ref<ShotOffset>(kShotOffsets + sizeof(ShotOffset) * uint32_t(frame));
    int32_t h0 = at.ahead, h1 = at.down, h2 = at.depth;
    GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
    ResetTransformRecord(g, block);
    Fighter& f = g.ref<Fighter>(fighter);
    const BodyRecord& b = f.object.body;
    TransformRecord& e = f.spawnParams;
    e.position[0] = AheadX(b, h0);
    e.position[1] = DownY(b, h1);
    e.position[2] = AddW(b.position[2], MulW(MulW(h2, b.scale), 256));
    e.velocity[0] = Fixed16(1);
    e.velocity[1] = Fixed16(1);
    e.extent = MulW(2, b.scale);
    e.displayParam = 0;
    e.spriteParam = 0;
    e.drawLayer = int16_t(b.drawLayer + 1);
    e.facing = b.facing;
    SpawnEffectB06FromEmitter(g, block);
  }
  if (FirstTickOf(g, fighter, 1)) SpawnPulse(g, fighter);
  if (FirstTickOf(g, fighter, kStrikeFrame)) {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    // acceleration[0] serves as a flag here: StartShot stores 0 and StartShotFast stores 1, and
    // this update does not move the fighter with it.
    bool fast = b.acceleration[0] != 0;
    int32_t x = SubW(b.position[0], MulW(MulW(Side(b), b.scale), kAhead));
    // The scale is divided before it is multiplied, so its remainder is dropped: 256 and 257 both
    // give 3 * 64 = 192.
    CreateAttackObject16(g, fighter, x, b.position[1], b.position[2],
                         fast ? Fixed16(8) : Fixed16(4), MulW(3, b.scale / 4),
                         int16_t(fast ? 128 : 256), int16_t(fast ? 3 : 6));
    Slot(g, fighter, kind_slot::kSignalAttack, kStrikeSignal);
  }
  // Tested last, so that the effects and the strike of the closing frame are still made.
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter, kind_slot::kEndAction);
    return 0;
  }
  return 1;
}

uint32_t FighterKind00::PieceBurstTick(Guest g, GuestAddr fighter) {
  constexpr int32_t kFirstShard = 243;
  constexpr int32_t kBurstSound = 490;
  constexpr int32_t kWindUpSound = 489;
  constexpr int32_t kWindUpFrame = 6;
  constexpr uint8_t kStandCommand = 1;
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    // The thirteen shards take the numbers 243 to 255. They are placed before BeginAction, while
    // the body still belongs to the burst.
    for (uint32_t i = 0; i < kBurstShards; ++i) {
      const ShardOffset& at = g.ref<ShardOffset>(kBurstOffsets + sizeof(ShardOffset) * i);
      int32_t h0 = at.ahead, h1 = at.down;
      const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
      CreateEffectC40(g, fighter, AheadX(b, h0), DownY(b, h1), b.position[2],
                      kFirstShard + int32_t(i));
    }
    TriggerSoundEffect(g, kBurstSound, 0);
    BeginAction(g, fighter);
    ClearActionCounters(g, fighter);
    Slot(g, fighter, kind_slot::kStartSequence, 0);
    // Command 1 is not among this class's routes, so the next dispatch goes to the base. The
    // answer stays 1 because the follow-up is already started here.
    g.ref<Fighter>(fighter).object.actor.command = kStandCommand;
    return 1;
  }
  if (FirstTickOf(g, fighter, kWindUpFrame)) TriggerSoundEffect(g, kWindUpSound, 0);
  return 1;
}

uint32_t FighterKind00::PulseTick(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  int32_t frame = CurrentAnimationFrame(g, fighter);
  // Tests the frame alone, so a frame held for three ticks leaves three effects.
  if (frame == 2 || frame == 10 || frame == 18) SpawnPulse(g, fighter);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter, kind_slot::kEndAction);
    return 0;
  }
  return 1;
}

uint32_t FighterKind00::RunChargeRelease(Guest g, GuestAddr fighter) {
  switch (g.ref<Fighter>(fighter).object.actor.byte242) {
    case 0:
      return ChargePhase(g, fighter);
    case 1:
      return ReleasePhase(g, fighter);
    case 2:
      return FadePhase(g, fighter);
    // An unknown phase must not answer 0, or RunStepUntilDone would repeat the step without end.
    default:
      return 1;
  }
}

}  // namespace qf
