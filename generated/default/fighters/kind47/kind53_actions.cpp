/*
 * Builds and sets up a fighter derived from kind 47 and runs its frame, its flash and beam actions
 * and its long finale. The action updates step the animation first, then test for its end, then
 * act by frame number. The finale is split into helpers for its sparks, burst and rain, which
 * share the step counter, the spawnParams block and one effect handle: the burst stores an aura
 * there and the rain signals it later. The block is refilled for one creator call at a time, so
 * filling and creating must stay paired. References into the fighter are fetched again after many
 * calls rather than kept.
 */
#include "quillfang_pch.h"

#include <cstring>

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind47/fighter_kind53.h"
#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_broadcast.h"
#include "world/fighters/fighter_init.h"
#include "world/fighters/fighter_values.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::RemS32;
using rex::ppc::SubW;
using K = FighterKind53;

namespace {

constexpr int32_t kSoundBurst = 38;

GuestAddr Block(GuestAddr fighter) {
  return AddrOf(fighter, &Fighter::spawnParams);
}
// The kind-47 part is embedded as the member base, so its effectHandle is reached by adding the
// two offsets.
GuestAddr BurstHandle(GuestAddr fighter) {
  return AddrOf(fighter, &K::base) + offsetof(FighterKind47, effectHandle);
}

// x strictly inside the play work's view edges.
bool InView(Guest g, GuestAddr work, int32_t x) {
  const PlayWork& w = g.ref<PlayWork>(work);
  return w.edgeLeft < x && x < w.edgeRight;
}

}  // namespace

// The memory must have room for the whole derived type, since all of it is zeroed before the base
// constructor runs. If that returns 0, so does this, and the table pointer is not written.
GuestAddr FighterKind53::Construct(Guest g, GuestAddr fighter) {
  std::memset(g.host(fighter), 0, sizeof(FighterKind53));
  if (FighterKind47::Construct(g, fighter) == 0) return 0;
  // Written after the base constructor, so this kind's table is what the first word holds in the
  // end.
  g.set_u32(fighter, kVTable);
  return fighter;
}

// The descriptor, scale, frame table and view scale are stored first, so they are already in place
// when the shared initialisation runs.
void FighterKind53::Init(Guest g, GuestAddr fighter) {
  g.set_u32(AddrOf(fighter, &Fighter::viewScale), g.u32(kKindViewFactor));
  Fighter& f = g.ref<Fighter>(fighter);
  f.object.actor.descriptor = kKindRecord;
  f.object.body.scale = kScale;
  f.animations = kFrameTable;
  InitFighterBase(g, fighter);
}

void FighterKind53::RunFrame(Guest g, GuestAddr fighter) {
  constexpr int32_t kBoltChance = 32;
  constexpr uint32_t kBoltUp = 5 * 4096;  // 80.0 at scale 1.0
  constexpr uint32_t kBoltSpread = 4;
  constexpr uint32_t kBoltKind = 2;
  RepeatSlotUntilSet(g, fighter, kind_slot::kDispatchCommand, "kind-53 command dispatch");
  // Tested after the command dispatch, so a gauge that turned negative during this frame already
  // stops the bolts.
  if (g.ref<Fighter>(fighter).object.actor.gaugeA < 0) return;
  ThrowBoltPairs(g, fighter, kBoltChance, kBoltUp, kBoltSpread, kBoltKind);
}

// Two flashes, on the first ticks of frames 2 and 5. They differ in the second distance: 9216 is
// 36.0 at scale 1.0, and 8192 is 32.0.
uint32_t FighterKind53::UpdateFlashAction(Guest g, GuestAddr fighter) {
  constexpr uint32_t kAhead = 21504;  // 84.0 at scale 1.0
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter, kind_slot::kEndAction);
    return 0;
  }
  const int32_t size = g.ref<Fighter>(fighter).object.body.scale;
  if (FirstTickOf(g, fighter, 2)) ThrowFlash(g, fighter, kAhead, 9216, size);
  if (FirstTickOf(g, fighter, 5)) ThrowFlash(g, fighter, kAhead, 8192, size);
  return 1;
}

namespace {

// Frames 3 to 24 of the finale, every fourth tick: three sparks at random within 32.0 before or
// behind the fighter and 96.0 above it.
void FinaleSparks(Guest g, GuestAddr fighter) {
  constexpr uint32_t kSpread = Fixed16(0.75);
  constexpr int32_t kSoundSparks = 23;
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  TransformRecord& t = FreshSpawnParams(g, fighter);
  const int32_t dx = RandomBelow(g, 64) - 32;
  // A whole-unit random number times the scale and 256 gives 16.16: dx of 10 at scale 256 is 10 *
  // 256 * 256, or 10.0.
  t.position[0] = PointAhead(b, MulW(uint32_t(dx), uint32_t(b.scaleX.get())), 256);
  const int32_t up = RandomBelow(g, 96);
  t.position[1] = SubW(b.position[1], MulW(MulW(uint32_t(up), uint32_t(b.scaleY.get())), 256));
  t.position[2] = int32_t(b.position[2]);
  t.velocity[0] = int32_t(kSpread);
  t.velocity[1] = int32_t(kSpread);
  t.extent = int32_t(b.scale);
  t.displayParam = 0;
  t.spriteParam = 0;
  t.drawLayer = int16_t(b.drawLayer + 1);
  t.facing = b.facing;
  // The block is filled once, so the random point is drawn once for the three calls.
  for (int i = 0; i < 3; ++i) SpawnEffectB06FromEmitter(g, Block(fighter));
  TriggerSoundEffect(g, kSoundSparks, 0);
}

// The entry of frame 25: the sound, the tick counters and the fade pair, the aura (held by the
// burst handle) and the blast that follows the fighter, and the screen's flash.
void FinaleBurst(Guest g, GuestAddr fighter) {
  constexpr int32_t kFade = 128;
  const GuestAddr block = Block(fighter);
  TriggerSoundEffect(g, kSoundBurst, 0);
  // FinaleBurstTick runs right after this on the same tick; the cleared count makes its flash and
  // its ring particle both fire at once.
  ClearStepCounter(g, fighter);
  Fighter& f = g.ref<Fighter>(fighter);
  // count and total start equal, so the alpha ratio computed from them begins at 1.0; at 64 of 128
  // it would be 0.5.
  f.stepCallback.count = kFade;
  f.stepCallback.total = kFade;
  {
    TransformRecord& t = FreshSpawnParams(g, fighter);
    t.halves108[0] = -1;
    t.halves108[1] = 120;
    t.halves108[2] = 180;
    const float level = g.f32(addr::kCoordHigh);
    Set4Floats(g, AddrOf(block, &TransformRecord::colour), level, level, level,
               g.f32(K::kBurstAlpha));
  }
  // This has to come before the block is refilled for the next effect. The stored handle is what
  // lets the rain on frame 27 find the aura again.
  HandleRelease(g, BurstHandle(fighter), CreateEffectC34(g, block));
  {
    TransformRecord& t = FreshSpawnParams(g, fighter);
    t.offset[0] = 0;
    // Negative y is up, so this lies 29.0 above the offset's origin.
    t.offset[1] = Fixed16(-29);
    t.halves108[0] = 90;
    t.halves108[1] = 4;
    t.halves108[2] = 180;
  }
  CreateEffectC38(g, fighter, block);
  RequestGlobalEffect260(g);
}

// Every tick of frame 25: the fade's ratio into the base colour's alpha, the flash every 16 ticks
// and a ring particle every second tick.
void FinaleBurstTick(Guest g, GuestAddr fighter) {
  constexpr uint32_t kBurstUp = 0x3800;
  Fighter& f = g.ref<Fighter>(fighter);
  const int32_t total = f.stepCallback.total;
  // The zero test keeps the division from running with no fade set.
  f.vector1776.a = total == 0 ? g.f32(addr::kCoordLow)
                              : rex::ppc::DivS(float(int32_t(f.stepCallback.count)), float(total));
  const BodyRecord& b = f.object.body;
  // Taken as a value before the effect calls, it serves both the flash and the ring particle:
  // 0x3800 is 56.0 at scale 1.0.
  const int32_t up = MulW(uint32_t(b.scaleY.get()), kBurstUp);
  if (RemS32(f.stepCounter.count, 16) == 0) CreateEffectC33(g, fighter, 0, SubW(0, up), 0, 128, 32);
  if (RemS32(g.ref<Fighter>(fighter).stepCounter.count, 2) == 0) {
    // A full turn of the table is 1024 steps, so the particle may leave in any direction; sine and
    // negated cosine form its velocity.
    const int32_t a = RandomBelow(g, 1024);
    const int32_t s = int16_t(SinFromTable(g, a));
    const int32_t c = int16_t(CosFromTable(g, a));
    const BodyRecord& n = g.ref<Fighter>(fighter).object.body;
    SpawnEffectB16At(g, n.position[0], SubW(n.position[1], up), n.position[2],
                     MulW(uint32_t(s), 128), MulW(0u - uint32_t(c), 128), 0,
                     MulW(2, uint32_t(n.scale.get())), 16, 256, int16_t(n.drawLayer + 1), n.facing,
                     5, 32);
  }
}

// Frame 27: debris raining from above the view every fourth tick.
void FinaleRain(Guest g, GuestAddr fighter) {
  constexpr int32_t kSoundRain = 34;
  if (SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    TriggerSoundEffect(g, kSoundRain, 0);
    // The aura may have ended already, in which case the lookup gives 0 and there is nothing to
    // signal.
    if (GuestAddr aura = HandleGet(g, BurstHandle(fighter))) {
      g.ref<GameObject>(aura).actor.command = 1;
    }
    // Restarting the count lets the first piece of debris fall on the frame's first tick.
    ClearStepCounter(g, fighter);
  }
  if (RemS32(g.ref<Fighter>(fighter).stepCounter.count, 4) != 0) return;
  const int32_t rx = RandomBelow(g, Fixed16(512));
  const int32_t ry = RandomBelow(g, Fixed16(384));
  const int32_t rz = RandomBelow(g, Fixed16(512));
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  // x is spread about the fighter, from 256.0 on one side to 256.0 on the other, but y and z are
  // stage coordinates: y starts at -64.0 or higher up, and z runs from -160.0 towards 352.0. The
  // positive y velocity makes the debris fall.
  SpawnEffectB15At(g, AddW(SubW(b.position[0], Fixed16(256)), rx), SubW(Fixed16(-64), ry),
                   SubW(rz, Fixed16(160)), 0, 0x400, 0, 64, int32_t(b.drawLayer) + 1, 5, 64);
}

}  // namespace

// Frame 1 lifts the fighter, frames 1 to 24 throw bolts, 3 to 24 add sparks, 25 is the burst, 26
// repeats its sound and 27 rains debris. Unlike the other updates here it returns 1 at its end
// too, having started the next sequence itself.
uint32_t FighterKind53::UpdateFinaleAction(Guest g, GuestAddr fighter) {
  constexpr uint32_t kDebrisUp = 0x6000;
  constexpr uint32_t kDebrisSpread = 8;
  constexpr uint32_t kDebrisKind = 1;
  constexpr int32_t kAfterSequence = 0;
  constexpr uint8_t kAfterCommand = 1;
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    g.ref<Fighter>(fighter).object.finished = 1;
    BeginAction(g, fighter);
    ClearActionCounters(g, fighter);
    Slot(g, fighter, kind_slot::kStartSequence, uint32_t(kAfterSequence));
    // Set after the sequence has started, so this command stands whatever the slot stored.
    g.ref<Fighter>(fighter).object.actor.command = kAfterCommand;
    return 1;
  }
  if (CurrentAnimationFrame(g, fighter) == 1) {
    GameObject& o = g.ref<Fighter>(fighter).object;
    o.small.boxLists = 0;
    // Applied on each tick spent in frame 1, so the height gained depends on how long that frame
    // lasts.
    o.body.position[1] = SubW(o.body.position[1], Fixed16(1));
  }
  int32_t f = CurrentAnimationFrame(g, fighter);
  if (f >= 1 && f <= 24) ThrowBoltPairs(g, fighter, 16, kDebrisUp, kDebrisSpread, kDebrisKind);
  // The frame is read again because the bolt call has run in between.
  f = CurrentAnimationFrame(g, fighter);
  if (f >= 3 && f <= 24 && RemS32(g.ref<Fighter>(fighter).object.body.acceleration[2], 4) == 0) {
    FinaleSparks(g, fighter);
  }
  if (CurrentAnimationFrame(g, fighter) == 25) {
    if (SlotByte(g, fighter, kind_slot::kIsNewFrame)) FinaleBurst(g, fighter);
    FinaleBurstTick(g, fighter);
  }
  if (FirstTickOf(g, fighter, 26)) TriggerSoundEffect(g, kSoundBurst, 0);
  if (CurrentAnimationFrame(g, fighter) == 27) FinaleRain(g, fighter);
  const GuestAddr work = GetPlayWork(g);
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  if (InView(g, work, b.position[0])) {
    // At scale 256 the entry lies 256.0 above the fighter's position. It is pushed while the
    // fighter's x is inside the view and skipped otherwise.
    PushScaledEntry(g, work, b.position[0],
                    SubW(b.position[1], MulW(uint32_t(b.scale.get()), 65536)), b.position[2]);
  }
  BodyRecord& a = g.ref<Fighter>(fighter).object.body;
  // acceleration[2] is this action's own tick count, used to time the sparks. It is separate from
  // stepCounter, which the burst and the rain clear.
  a.acceleration[2] = AddW(a.acceleration[2], 1);
  return 1;
}

// While frame 3 lasts, the beam is rebuilt on even counts and kept on odd ones. Two entries
// marking its ends are pushed on every tick for which the beam exists and the fighter is in view.
uint32_t FighterKind53::UpdateBeamAction(Guest g, GuestAddr fighter) {
  constexpr int32_t kBeamFrame = 3;
  constexpr int32_t kSoundBeam = 677;
  constexpr int32_t kEdgeMargin = Fixed16(16);
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter, kind_slot::kEndAction);
    return 0;
  }
  if (CurrentAnimationFrame(g, fighter) != kBeamFrame) return 1;
  if (SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    ClearStepCounter(g, fighter);
    TriggerSoundEffect(g, kSoundBeam, 0);
  }
  const GuestAddr beam_handle = AddrOf(fighter, &Fighter::handle384);
  const int32_t tick = g.ref<Fighter>(fighter).stepCounter.count;
  if (RemS32(tick, 2) == 0) {
    // The old beam is finished before its handle is overwritten, so two do not overlap.
    if (GuestAddr old = HandleGet(g, beam_handle)) g.ref<GameObject>(old).finished = 1;
    TransformRecord& t = FreshSpawnParams(g, fighter);
    t.offset[0] = 0;
    t.offset[1] = 0;
    t.offset[2] = 0;
    const uint32_t s52 = uint32_t(g.ref<Fighter>(fighter).object.body.scale.get());
    // Works out as six times the fighter's scale, so 256 gives 1536.
    t.extent = DivS32(MulW(MulW(3, s52), 512), 256);
    t.float144 = rex::ppc::MulS(float(tick), g.f32(addr::kBannerDimStep));
    HandleRelease(g, beam_handle, CreateAttackObject24(g, fighter, Block(fighter)));
    Slot(g, fighter, kind_slot::kAttackEventA);
  }
  const GuestAddr beam = HandleGet(g, beam_handle);
  // With no live beam there is no scale to measure its ends from, so the action just goes on.
  if (!beam) return 1;
  const GuestAddr work = GetPlayWork(g);
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  const int32_t x = b.position[0];
  if (!InView(g, work, x)) return 1;
  const PlayWork& w = g.ref<PlayWork>(work);
  const int32_t right_limit = SubW(w.edgeRight, kEdgeMargin);
  const int32_t left_limit = AddW(w.edgeLeft, kEdgeMargin);
  // Half the distance between the two entries: a beam scale of 256 gives 3 * 256 * 0x2000, or
  // 96.0.
  const int32_t d = MulW(MulW(3, uint32_t(g.ref<GameObject>(beam).body.scale.get())), 0x2000);
  int32_t xr = AddW(x, d);
  // Held 16.0 inside the view edge. With the edge at 640.0 the limit is 624.0, so a fighter
  // standing at 630.0 gets its right entry slightly to its left.
  if (xr >= right_limit) xr = right_limit;
  PushScaledEntry(g, work, xr, b.position[1], b.position[2]);
  int32_t xl = SubW(x, d);
  if (xl <= left_limit) xl = left_limit;
  const BodyRecord& c = g.ref<Fighter>(fighter).object.body;
  PushScaledEntry(g, work, xl, c.position[1], c.position[2]);
  return 1;
}

}  // namespace qf
