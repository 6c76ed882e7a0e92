/*
 * Runs the per-tick steps of five attacks: the emitter, the stream, the launch, the twin burst and
 * the charge. Each step advances or watches the animation, then uses the current frame and the
 * new-frame test to decide when to spawn effects and attack objects, play sounds or let the
 * fighter fall. A step's result tells its caller whether the action still runs, so a path that
 * ends the action returns at once. State lasts between ticks in the fighter itself: the step
 * counter, the handles and the body's speed and acceleration words, which the stream and the
 * charge use for a target point and a stored charge. Spawns are described in the fighter's one
 * spawnParams block, which has to be filled anew before it is passed on.
 */
#include "quillfang_pch.h"

#include "core/clamps/word_clamps.h"
#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "fighters/kind26/fighter_kind26.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/ppc_trap.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::RemS32;
using rex::ppc::SubW;

namespace {

using K = FighterKind26;

// Command byte of the two paid stream starts. StepStreamAttack lets only this command fall; the
// free starts, command 41, stay at their height.
constexpr uint8_t kAirborneStream = 45;
constexpr uint8_t kEnemyTeam = 254;

bool OptionAction(Guest g) {
  return (GameStateView(g).profile.flagWord & ProfileRecord::kOptionAction25Alt) != 0;
}
// d = 2 facing - 1.
int32_t Dir(const BodyRecord& b) {
  // Facing 0 gives -1 and facing 1 gives 1, so one offset serves both sides by mirroring.
  return 2 * int32_t(b.facing) - 1;
}
// x + d * scale * units, in wrapping arithmetic.
int32_t Along(const BodyRecord& b, int32_t x, int32_t units) {
  // At scale 256 a unit of 0x100 is 1.0 in 16.16, so 0x5800 puts the point 88.0 along and -0x4000
  // puts it 64.0 the other way.
  return AddW(x, MulW(MulW(Dir(b), b.scaleX), units));
}
int32_t Above(const BodyRecord& b, int32_t units) {
  // y grows downward, so a higher point has the smaller value. At scale 256, 0x8000 is 128.0 up.
  return SubW(b.position[1], MulW(b.scaleY, units));
}
bool Landed(const BodyRecord& b) {
  // familyWord serves as the floor's y here, and standing exactly on it counts as landed.
  return b.position[1] >= int32_t(b.familyWord.get());
}
// The kind's fall speed from its rate record (none: 0).
int32_t Gravity(Guest g, GuestAddr fighter) {
  GuestAddr rates = GetKindRateRecordField(g, fighter);
  // With no record the acceleration becomes 0, and a fall goes on at the speed it already has.
  return rates ? int32_t(g.ref<KindParameterBlock>(rates).gravity) : 0;
}
// One frame of the fall: speed up by the acceleration, y down by the speed; on the floor the
// landing (slot 64): true.
bool FallAndLand(Guest g, GuestAddr fighter) {
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  // The speed grows before it is used: from rest with an acceleration of 1.0, y moves 1.0 on the
  // first tick and 2.0 on the second.
  b.velocity[1] = AddW(b.velocity[1], b.acceleration[1]);
  b.position[1] = AddW(b.position[1], b.velocity[1]);
  if (!Landed(b)) return false;
  // This slot ends the action, so callers return 0 straight after a true result and skip the rest
  // of their step.
  Slot(g, fighter, kind_slot::kFinishAction);
  return true;
}
// The end in the air: the option action under option 0x80, else the air follow-up.
void EndInTheAir(Guest g, GuestAddr fighter) {
  Slot(g, fighter, OptionAction(g) ? K::kSlotOptionAction : kind_slot::kFinishActionAirborne);
}
void MarkFinished(Guest g, GuestAddr handle) {
  // An empty handle gives null and nothing happens. The object is only flagged; the handle itself
  // stays as it was.
  GuestAddr object = HandleGet(g, handle);
  if (object) g.ref<GameObject>(object).finished = 1;
}

// The emitter's frame-0 bursts: up to two sparks between the fighter and a point 80.0 above it,
// and one in eight frames a sounded effect at a random point around it.
void EmitBursts(Guest g, GuestAddr fighter) {
  constexpr int32_t kSparkKind = 8;
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  int32_t x = b.position[0], y = b.position[1], z = b.position[2];
  int32_t y0 = SubW(y, MulW(MulW(5, b.scaleY), 4096));
  for (int i = 0; i < 2; ++i) {
    // Each of the two tries draws on its own, and the index, 1 to 6, is drawn only on success. The
    // number of random draws therefore varies, and moving one shifts the results of those after
    // it.
    if (RandomBelow(g, 16) != 0) continue;
    int32_t index = AddW(RandomBelow(g, 6), 1);
    CreateEffectC49(g, x, y0, z, x, y, z, kSparkKind, 1, index);
  }
  if (RandomBelow(g, 8) != 0) return;
  TriggerSoundEffect(g, 30, 0);
  TransformRecord& e = FreshSpawnParams(g, fighter);
  const BodyRecord& now = g.ref<Fighter>(fighter).object.body;
  int32_t r = RandomBelow(g, 96);
  // r runs from 0 to 95, so at scale 256 the offset lies between -48.0 and 47.0, mirrored by the
  // facing.
  e.position[0] = SubW(x, MulW(MulW(MulW(SubW(r, 48), Dir(now)), now.scaleX), 256));
  int32_t q = RandomBelow(g, 80);
  // q runs from 0 to 79, which places the effect from the fighter's own y up to 79.0 above it at
  // scale 256.
  e.position[1] = SubW(y, MulW(MulW(q, now.scaleY), 256));
  e.position[2] = z;
  e.extent = now.scale;
  e.displayParam = 1;
  e.spriteParam = 1;
  e.drawLayer = int16_t(now.drawLayer + 1);
  e.facing = now.facing;
  GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  if (RandomBelow(g, 2) != 0) {
    SpawnEffectB05FromEmitter(g, block);
  } else {
    SpawnEffectB04FromEmitter(g, block);
  }
}

// The charge's sparks and arcs on animation frames 2 and 3, whatever the state.
void ChargeSparks(Guest g, GuestAddr fighter) {
  const Fighter& f = g.ref<Fighter>(fighter);
  const BodyRecord& b = f.object.body;
  int32_t x = b.position[0], y = Above(b, 0x8000), z = b.position[2];
  // acceleration[2] holds the charge. A charge of 128.0 (0x800000) at scale 256 gives 32768, then
  // an extent of 128. The scale is a run-time divisor and goes through the checked division.
  int32_t extent = DivS32(rex::ppc::CheckedDivS32(g.ctx, g.base, b.acceleration[2], b.scale), 256);
  int32_t ax = Along(b, x, 0x5800), bx = Along(b, x, -0x4000);
  SpawnEffectB14At(g, Along(b, x, 0x800), y, z, extent, -20, 0, 1);
  // The three arcs share both end points, 88.0 to one side and 64.0 to the other at scale 256, and
  // differ only in their index.
  for (int32_t index : {2, 4, 6}) CreateEffectC49(g, ax, y, z, bx, y, z, 6, 0, index);
}

}  // namespace

uint32_t FighterKind26::StepEmitterAttack(Guest g, GuestAddr fighter) {
  constexpr int16_t kLife = 64;
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    // The action is not ended through a slot: the fighter object is flagged finished and the
    // result stays 1.
    g.ref<Fighter>(fighter).object.finished = 1;
    return 1;
  }
  // The bursts run on every tick of frame 0, while the attack object below needs the new-frame
  // test to be made just once.
  if (CurrentAnimationFrame(g, fighter) == 0) EmitBursts(g, fighter);
  if (CurrentAnimationFrame(g, fighter) == 1 && SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    TriggerSoundEffect(g, 24, 0);
    int32_t m = g.ref<Fighter>(fighter).object.body.scale;
    GuestAddr made =
        CreateAttackObject26(g, fighter, 0, 0, 0, MulW(2, m), DivS32(MulW(m, 32), 256), kLife);
    // Creation can yield no object, so the team bytes are written only when there is one.
    if (made) {
      ActorRecord& a = g.ref<GameObject>(made).actor;
      a.team = kEnemyTeam;
      a.teamB = kEnemyTeam;
    }
  }
  return 1;
}

uint32_t FighterKind26::StepStreamAttack(Guest g, GuestAddr fighter) {
  constexpr int32_t kStreamFrame = 1, kFallFrame = 2, kSoundEvery = 6;
  // The target sinks 1.5 a frame (0x18000). The step's line, "lower the target depth by
  // 0x180000 (1.5)", gives beside the 1.5 the word 0x180000, which is 24.0: the word is set aside
  // (the steps below and the clamp agree on 1.5, as the thrower's vy does).
  constexpr int32_t kDepthStep = Fixed16(1.5);
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    // The animation can run out on the floor or above it, and each case has its own ending slot.
    if (Landed(g.ref<Fighter>(fighter).object.body)) {
      Slot(g, fighter, kind_slot::kEndAction);
    } else {
      EndInTheAir(g, fighter);
    }
    return 0;
  }
  if (CurrentAnimationFrame(g, fighter) == kStreamFrame) {
    // Clearing on the frame's first tick starts the sound and attack rhythm below from the
    // beginning of the stream, whatever the counter held before.
    if (SlotByte(g, fighter, kind_slot::kIsNewFrame)) ClearStepCounter(g, fighter);
    int32_t n = g.ref<Fighter>(fighter).stepCounter.count;
    if (RemS32(n, kSoundEvery) == 0) TriggerSoundEffect(g, 33, 0);
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    // The target point rides in the action's speed words.
    CreateEffectC50(g, Along(b, b.position[0], -0x1F00), Above(b, 0x6100),
                    SubW(b.position[2], Fixed16(4)), b.velocity[0], b.velocity[1], b.velocity[2], 1,
                    8);
    TransformRecord& e = FreshSpawnParams(g, fighter);
    const BodyRecord& now = g.ref<Fighter>(fighter).object.body;
    // The extent is three quarters of the scale, divided first: 256 gives 192, but 255 gives 189
    // because the quarter is cut to 63.
    int32_t q = DivS32(now.scale, 4);
    e.position[0] = now.velocity[0];
    e.position[1] = now.velocity[1];
    e.position[2] = now.velocity[2];
    e.extent = MulW(3, q);
    e.displayParam = 0;
    e.spriteParam = 0;
    e.facing = now.facing;
    e.drawLayer = int16_t(now.drawLayer + 1);
    SpawnEffectB02FromEmitter(g, AddrOf(fighter, &Fighter::spawnParams));
    // The effect above appears every tick, the attack object only on even counts, at the same
    // target point.
    if (RemS32(n, 2) == 0) {
      const BodyRecord& t = g.ref<Fighter>(fighter).object.body;
      CreateAttackObject17(g, fighter, t.velocity[0], t.velocity[1], t.velocity[2], MulW(3, q), 32);
      Slot(g, fighter, kind_slot::kAttackEventB);
    }
    BodyRecord& after = g.ref<Fighter>(fighter).object.body;
    // The point moves after this tick's spawns, so the first hit lands on the depth set by the
    // start. After 32 ticks the target is 48.0 lower in depth, unless the clamp stops it.
    after.velocity[2] = SubW(after.velocity[2], kDepthStep);
    ClampWordToRange(g, GetScaleRecord(g),
                     AddrOf(AddrOf(fighter, &GameObject::body), &BodyRecord::velocity) + 8);
  }
  if (g.ref<Fighter>(fighter).object.actor.command == kAirborneStream && !OptionAction(g)) {
    if (Slot(g, fighter, kind_slot::kFrameEvent, kFallFrame) != 0) {
      g.ref<Fighter>(fighter).object.body.acceleration[1] = Gravity(g, fighter);
    }
    // The test takes later frames too, so the fall goes on past frame 2 until the floor or the
    // animation's end.
    if (CurrentAnimationFrame(g, fighter) >= kFallFrame && FallAndLand(g, fighter)) return 0;
  }
  StepSpritePage(g, fighter);
  return 1;
}

uint32_t FighterKind26::StepLaunchAttack(Guest g, GuestAddr fighter) {
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  // Only the first tick of frame 1 goes on to spawn; without the new-frame test each tick of that
  // frame would launch another object.
  if (CurrentAnimationFrame(g, fighter) != 1 || !SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    return 1;
  }
  TransformRecord& e = FreshSpawnParams(g, fighter);
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  e.param64 = 416;
  e.halves108[0] = 16;
  e.defaultSound = 1;
  e.offset[2] = 0;
  e.spawnSound = 0;
  e.extent = DivS32(b.scale, 4);
  // At scale 256 the launch point is 98.0 up and 28.0 to the side, given as an offset from the
  // fighter and not as a position.
  e.offset[1] = -MulW(0x6200, b.scaleY);
  e.offset[0] = -MulW(MulW(0x1C00, Dir(b)), b.scaleX);
  e.param88 = int32_t(Slot(g, fighter, kind_slot::kCurrentAction));
  g.ref<Fighter>(fighter).spawnParams.param92 = CurrentAnimationFrame(g, fighter);
  TransformRecord& last = g.ref<Fighter>(fighter).spawnParams;
  last.displayParam = 0;
  last.spriteParam = 3;
  GuestAddr made = CreateAttackObject07(g, fighter, AddrOf(fighter, &Fighter::spawnParams));
  // Despite its name the call points handle384 at the new object. The twin burst and the charge
  // use the same handle.
  HandleRelease(g, AddrOf(fighter, &Fighter::handle384), made);
  Slot(g, fighter, kind_slot::kAttackEventA);
  return 1;
}

uint32_t FighterKind26::StepTwinBurstAttack(Guest g, GuestAddr fighter) {
  constexpr int32_t kBurstFrame = 2, kStrikeFrame = 3, kFallFrame = 4;
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    EndInTheAir(g, fighter);
    return 0;
  }
  if (CurrentAnimationFrame(g, fighter) == kBurstFrame) {
    if (SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
      ClearStepCounter(g, fighter);
      TriggerSoundEffect(g, 816, 0);
    }
    // Every second count the pair is replaced by a fresh one at the fighter's present position.
    if (RemS32(g.ref<Fighter>(fighter).stepCounter.count, 2) == 0) {
      GuestAddr first = AddrOf(fighter, &Fighter::handle384);
      GuestAddr second = AddrOf(fighter, &Fighter::handle392);
      // The old pair must be flagged before the handles are pointed at the new effects, as
      // afterwards nothing here could reach it.
      MarkFinished(g, first);
      MarkFinished(g, second);
      const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
      int32_t x = b.position[0], y = Above(b, 0x8000), z = b.position[2], s = b.scale;
      int16_t layer = int16_t(b.drawLayer + 1);
      int32_t far = Along(b, x, 0x5800), near = Along(b, x, -0x4000);
      HandleRelease(g, first, SpawnEffectB14At(g, far, y, z, s, layer, 1, 1));
      HandleRelease(g, second, SpawnEffectB14At(g, near, y, z, s, layer, 1, 1));
    }
  }
  if (Slot(g, fighter, kind_slot::kFrameEvent, kStrikeFrame) != 0) {
    TransformRecord& e = FreshSpawnParams(g, fighter);
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    int32_t x = b.position[0];
    e.halves108[0] = 32;
    e.float68 = g.f32(addr::kCoordLow);
    e.position[1] = 0;
    e.position[2] = b.position[2];
    e.param64 = 0;
    e.displayParam = 1;
    e.spriteParam = 1;
    e.extent = b.scale;
    // Both x values are worked out before the first object is made, so the pair stays 152.0 apart
    // at scale 256 whatever that call does to the fighter.
    int32_t far = Along(b, x, 0x5800);
    e.position[0] = Along(b, x, -0x4000);
    GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
    CreateAttackObject08(g, fighter, block);
    // The block is reused for the second object with only its x changed.
    g.ref<Fighter>(fighter).spawnParams.position[0] = far;
    CreateAttackObject08(g, fighter, block);
    TriggerSoundEffect(g, 32, 0);
    TriggerSoundEffect(g, 815, 0);
    Slot(g, fighter, kind_slot::kSignalAttack, 40);
  }
  if (!OptionAction(g) && CurrentAnimationFrame(g, fighter) == kFallFrame) {
    if (SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
      // Set on the frame's first tick, ahead of FallAndLand, so the fall already speeds up on that
      // same tick. Under the option action the fighter never falls in this step.
      g.ref<Fighter>(fighter).object.body.acceleration[1] = Gravity(g, fighter);
    }
    if (FallAndLand(g, fighter)) return 0;
  }
  StepSpritePage(g, fighter);
  return 1;
}

uint32_t FighterKind26::StepChargeAttack(Guest g, GuestAddr fighter) {
  constexpr uint32_t kButtons = 0x700;
  constexpr int32_t kButtonsFrom = 5, kTurnFrom = 8, kTintEvery = 20;
  const float high = g.f32(addr::kCoordHigh), low = g.f32(addr::kCoordLow);
  const float third = g.f32(addr::kStateC);
  // The latch gives the state and whether this is its first tick; one-time work hangs on entered.
  // Each Advance below returns immediately, so a tick that changes state skips the sparks and the
  // sprite page.
  ActionLatch l = CommitActionLatch(g, fighter);
  // The charge c lives in the action word +44, its drain in +40.
  auto body = [&]() -> BodyRecord& { return g.ref<Fighter>(fighter).object.body; };
  switch (l.state) {
    case 0:
      if (l.entered) Slot(g, fighter, kind_slot::kStepAnimation);
      if (CurrentAnimationFrame(g, fighter) >= 2) return l.Advance();
      break;
    // The charge grows here until one of three things happens: the animation reaches frame 3,
    // gauge B runs out or a button is pressed. Under the game rule the gauge is neither spent nor
    // tested.
    case 1: {
      if (l.entered) {
        ClearStepCounter(g, fighter);
        Fighter::SetColourVectorsFromSetting(g, fighter, high, low, low, 4);
        TriggerSoundEffect(g, 46, 0);
      }
      bool ruled = GameRuleFlagActive(g);
      if (!ruled) FighterSpendGaugeB(g, fighter, 1, 0);
      GrowCharge(g, fighter, 19, 24);
      if (CurrentAnimationFrame(g, fighter) >= 3) return l.Advance();
      const Fighter& f = g.ref<Fighter>(fighter);
      // The test is for below zero, so a gauge of exactly 0 still lasts this tick.
      if (!ruled && f.object.actor.gaugeB < 0) return l.Advance();
      // Presses during counts 0 to 4 are ignored; from 5 on, any of the three bits in the mask
      // releases the charge.
      if (f.stepCounter.count >= kButtonsFrom && (f.input.pad.pressed & kButtons) != 0) {
        return l.Advance();
      }
      Slot(g, fighter, kind_slot::kFrameHold);
      break;
    }
    case 2: {
      GuestAddr handle = AddrOf(fighter, &Fighter::handle384);
      if (l.entered) {
        // The frame is still 2 when the gauge or a button cut the charge short, and only then does
        // this slot run.
        if (CurrentAnimationFrame(g, fighter) == 2) Slot(g, fighter, kind_slot::kLandWithImpact, 3);
        // This comes before the charge and the timer are read, so the extent and the attack signal
        // use the values it leaves.
        StartBeamCountdown(g, fighter);
        int32_t c = body().acceleration[2];
        TransformRecord& e = FreshSpawnParams(g, fighter);
        const BodyRecord& b = body();
        e.param64 = 384;
        e.halves108[0] = 256;
        e.defaultSound = 1;
        e.offset[2] = 0;
        e.spawnSound = 0;
        e.extent = DivS32(rex::ppc::CheckedDivS32(g.ctx, g.base, c, b.scale), 256);
        e.offset[0] = MulW(MulW(Dir(b), b.scaleX), 0x800);
        e.offset[1] = -MulW(b.scaleY, 0x8000);
        e.param88 = int32_t(Slot(g, fighter, kind_slot::kCurrentAction));
        g.ref<Fighter>(fighter).spawnParams.param92 = CurrentAnimationFrame(g, fighter);
        TransformRecord& last = g.ref<Fighter>(fighter).spawnParams;
        last.displayParam = 0;
        last.spriteParam = 0;
        HandleRelease(g, handle,
                      CreateAttackObject07(g, fighter, AddrOf(fighter, &Fighter::spawnParams)));
        Slot(g, fighter, kind_slot::kSignalAttack, uint32_t(int32_t(body().actionTimer) + 20));
        TriggerSoundEffect(g, 970, 0);
        ClearStepCounter(g, fighter);
      }
      // The beam may be gone before the countdown ends. Its turning and the growth of
      // acceleration[0] then stop, but the timer and the drain go on.
      if (GuestAddr made = HandleGet(g, handle)) {
        BodyRecord& o = g.ref<GameObject>(made).body;
        // Tested before the timer is lowered, so it matches on one tick only and sets the beam's
        // own timer to the same 8, just before the drain begins.
        if (body().actionTimer == 8) o.actionTimer = 8;
        body().acceleration[0] = AddW(body().acceleration[0], Fixed16(16));
        if (g.ref<Fighter>(fighter).stepCounter.count >= kTurnFrom) {
          // The angle wraps within 0 to 1023: from 0 it goes to 1022.
          o.halves74[0] = int16_t((int32_t(o.halves74[0]) - 2) & 1023);
        }
      }
      // The drain runs on timer values 7 down to 0, eight ticks in all when the timer starts at 7
      // or more.
      if (body().actionTimer <= 7) {
        body().acceleration[2] = SubW(body().acceleration[2], body().acceleration[1]);
      }
      int32_t left = int32_t(body().actionTimer) - 1;
      body().actionTimer = int16_t(left);
      // The state ends when the timer passes below zero, so a timer of 30 lasts 31 ticks, the
      // entry tick included.
      if (left < 0) return l.Advance();
      if (RemS32(g.ref<Fighter>(fighter).stepCounter.count, kTintEvery) == 0) {
        Fighter::SetTintFromSetting(g, fighter, third, low, low, high, low, low, kTintEvery);
      }
      break;
    }
    case 3:
      if (l.entered) {
        // As on entry to the state before, the slot is needed only while the animation has not yet
        // left frame 3.
        if (CurrentAnimationFrame(g, fighter) == 3) Slot(g, fighter, kind_slot::kLandWithImpact, 4);
        Fighter::SetColourVectorsFromSetting(g, fighter, low, low, low, 30);
      }
      if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
        EndInTheAir(g, fighter);
        return 0;
      }
      break;
    default:
      break;
  }
  // Read again after the switch, because the slots called there may have changed the frame.
  int32_t frame = CurrentAnimationFrame(g, fighter);
  if (frame == 2 || frame == 3) ChargeSparks(g, fighter);
  StepSpritePage(g, fighter);
  return 1;
}

}  // namespace qf
