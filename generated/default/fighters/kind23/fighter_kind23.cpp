/*
 * Carries out a fighter's lane shift and charged shot, along with small slot-tested switches that
 * set its action variants. During the charge, ChargeActionStep redraws the visuals and raises a
 * counter in the body's acceleration[2]; on stopping, it hands that counter on through
 * acceleration[0] and starts the release. ReleaseActionStep then shows the flash, restarts the
 * step counter and fires when it reaches 16. The acceleration fields thus serve as storage whose
 * meaning depends on the running action: a charge, a distance, a variant or a target lane.
 */
#include "quillfang_pch.h"

#include "fighters/kind23/fighter_kind23.h"

#include "core/handles/handle.h"
#include "core/input/sequence_records.h"
#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::MulW;
using rex::ppc::SubW;

namespace {

using K = FighterKind23;

constexpr int32_t kLaneAction = 31;
constexpr uint8_t kLaneCommand = 36;
constexpr int16_t kEffectLayer = -20;

// The depth bit of a held lane button: with the down bit toward the near side unless z is below
// 0, without it toward the far side unless z is beyond the far lane.
uint32_t WithLaneBit(uint32_t w, int32_t z) {
  // The comparisons are strict, so a fighter standing on an outer lane still gets the outward bit:
  // with down held at z 0 the near bit is added, which LaneTarget then turns into a wrap to the
  // far lane.
  if ((w & Fighter::kInputDown) != 0) {
    return w | (z < K::kLaneNear ? Fighter::kInputDepthFar : Fighter::kInputDepthNear);
  }
  return w | (z > K::kLaneFar ? Fighter::kInputDepthNear : Fighter::kInputDepthFar);
}

// The lane the shift makes for: near goes far, middle near, far middle (another z falls to the
// next rule); away goes near middle, middle far, anything else near.
int32_t LaneTarget(uint32_t w, int32_t z) {
  // The near bit is tested first and wins on a lane when both bits are set. Lanes match by exact
  // value, so a z of 50.0 fits no rule and ends at the near lane.
  if ((w & Fighter::kInputDepthNear) != 0) {
    if (z == K::kLaneFar) return K::kLaneMiddle;
    if (z == K::kLaneMiddle) return K::kLaneNear;
    if (z == K::kLaneNear) return K::kLaneFar;
  }
  if ((w & Fighter::kInputDepthFar) != 0) {
    if (z == K::kLaneNear) return K::kLaneMiddle;
    if (z == K::kLaneMiddle) return K::kLaneFar;
  }
  return K::kLaneNear;
}

// Facing 0 gives -1 and facing 1 gives +1.
int32_t FacingSign(const BodyRecord& b) {
  return 2 * int32_t(b.facing) - 1;
}

// The charge's ball, spark and cross of lines around (x', y') with the charge's extent C.
void RefreshChargeVisuals(Guest g, GuestAddr fighter) {
  constexpr uint32_t kBallAhead = 9728, kBallUp = 10240;
  constexpr int32_t kBallVariant = 6, kBallTimer = 2;
  constexpr uint32_t kLineStrength = 4, kLineVariant = 6;
  Fighter& f = g.ref<Fighter>(fighter);
  const BodyRecord& b = f.object.body;
  // Scale counts in 256ths, so a product with these constants is already 16.16: at scale 256, 256
  // * 10240 is 2621440, or 40.0 up.
  int32_t s = b.scale;
  int32_t x = PointAhead(b, uint32_t(s), kBallAhead);
  int32_t y = SubW(b.position[1], MulW(s, kBallUp));
  int32_t z = b.position[2];
  int32_t c = DivS32(MulW(s, b.acceleration[2]), 256);
  GuestAddr ball = AddrOf(fighter, &Fighter::handle384);
  // The ball is not resized; the old one is finished and a new one with the current extent takes
  // its place in the handle.
  if (GuestAddr old = HandleGet(g, ball)) g.ref<GameObject>(old).finished = 1;
  HandleRelease(g, ball, SpawnEffectB14At(g, x, y, z, c, kEffectLayer, kBallVariant, kBallTimer));

  int32_t a = RandomBelow(g, 1023);
  int32_t sn = int16_t(SinFromTable(g, a));
  int32_t cs = int16_t(CosFromTable(g, a));
  GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  ResetTransformRecord(g, block);
  Fighter& after = g.ref<Fighter>(fighter);
  TransformRecord& e = after.spawnParams;
  // Sine and cosine come from one random angle, so the spark starts roughly on a circle around the
  // ball's centre whose radius grows with the extent.
  e.position[0] = AddW(x, MulW(MulW(c, DivS32(sn, 512)), 256));
  e.position[1] = SubW(y, MulW(MulW(c, DivS32(cs, 512)), 256));
  e.position[2] = z;
  e.extent = c;
  e.displayParam = 6;
  e.spriteParam = 6;
  e.drawLayer = int16_t(after.object.body.drawLayer + 1);
  e.facing = after.object.body.facing;
  SpawnEffectB05FromEmitter(g, block);

  // Half the length of each line: an extent of 64 gives 262144, or 4.0 to either side.
  int32_t span = MulW(c, 4096);
  for (int32_t index : {2, 4}) {
    CreateEffectC49(g, AddW(x, span), y, z, SubW(x, span), y, z, kLineStrength, kLineVariant,
                    index);
  }
  for (int32_t index : {2, 4}) {
    CreateEffectC49(g, x, SubW(y, span), z, x, AddW(y, span), z, kLineStrength, kLineVariant,
                    index);
  }
  BodyRecord& nb = g.ref<Fighter>(fighter).object.body;
  // The charge grows by 2 after the visuals are drawn, so they show the value from before this
  // step.
  nb.acceleration[2] = AddW(nb.acceleration[2], 2);
}

}  // namespace

void SpawnShotFlash(Guest g, GuestAddr fighter, int32_t variant) {
  constexpr uint32_t kShotAhead = 15872, kShotUp = 17920;
  constexpr int32_t kSparks = 6, kShotSound = 325;
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  int32_t s = b.scale;
  int32_t x = PointAhead(b, uint32_t(s), kShotAhead);
  int32_t y = SubW(b.position[1], MulW(s, kShotUp));
  int32_t z = b.position[2];
  SpawnEffectB11At(g, x, y, z, s, kEffectLayer, variant);
  for (int32_t i = 0; i < kSparks; ++i) {
    // Subtracting 192 centres the sideways speed on zero: at scale 256 a draw of 0 gives -49152,
    // or -0.75. The vertical speed is zero or negative, which is upward.
    int32_t vx = MulW(SubW(RandomBelow(g, 384), 192), s);
    int32_t vy = MulW(0 - RandomBelow(g, 256), s);
    const BodyRecord& now = g.ref<Fighter>(fighter).object.body;
    SpawnEffectB17WithMotion(g, x, y, z, vx, vy, 0, 0, MulW(s, 16), 0, s,
                             int16_t(now.drawLayer + 1), now.facing, variant);
  }
  TriggerSoundEffect(g, kShotSound, 0);
}

namespace {

// The release's start-up: the flash and its sparks, and the release counter cleared.
void StartShot(Guest g, GuestAddr fighter) {
  SpawnShotFlash(g, fighter, 1);
  // ReleaseActionStep compares this counter with 16, so the wait for the shot runs from the flash
  // and not from the start of the action.
  ClearStepCounter(g, fighter);
}

// The projectile, (+36) units ahead at scale 1.0, owned by the fighter.
void FireShot(Guest g, GuestAddr fighter) {
  constexpr int16_t kShotLife = 64;
  constexpr int32_t kFireSound = 32;
  GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  // The block is the one the charge's spark was built in, so its old values are cleared before the
  // shot's are filled in.
  ResetTransformRecord(g, block);
  Fighter& f = g.ref<Fighter>(fighter);
  const BodyRecord& b = f.object.body;
  TransformRecord& e = f.spawnParams;
  e.halves108[0] = kShotLife;
  e.float68 = g.f32(addr::kCoordLow);
  e.position[1] = 0;
  e.param64 = 0;
  e.displayParam = 1;
  e.spriteParam = 1;
  e.position[2] = b.position[2];
  e.extent = b.scale;
  // With scaleX 256, facing 0 and a handed-on charge of 84, the reach is -21504; times 256 that is
  // -84.0, and subtracting it puts the shot 84.0 toward larger x.
  int32_t reach = MulW(MulW(b.scaleX, FacingSign(b)), b.acceleration[0]);
  e.position[0] = SubW(b.position[0], MulW(reach, 256));
  CreateAttackObject08(g, fighter, block);
  Slot(g, fighter, kind_slot::kAttackEventA);
  TriggerSoundEffect(g, kFireSound, 0);
}

}  // namespace

void FighterKind23::DispatchCommand(PPCContext& ctx, uint8_t* base) {
  static constexpr CommandRoute kRoutes[] = {
      {36, 257}, {37, 258}, {38, 259}, {39, 260}, {40, 261}, {41, 262}, {42, 263},
  };
  ForwardKindCommand(ctx, base, kRoutes);
}

uint32_t FighterKind23::StartLaneShift(Guest g, GuestAddr fighter) {
  Fighter& f = OpenAction(g, fighter, 0, true, kLaneAction);
  f.object.actor.command = kLaneCommand;
  f.object.actor.actionStarted = 0;
  uint32_t w = Fighter::GetInputWord(g, fighter);
  uint32_t lane_button = GameRuleFlagActive(g) ? Fighter::kInputButtonB : Fighter::kInputButtonA;
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  int32_t z = b.position[2];
  if ((w & lane_button) != 0) w = WithLaneBit(w, z);
  // The field holds the target z here, not an acceleration. At z 96.0 with no depth bit held, the
  // lane button alone leads to 192.0, and together with down to 0.
  b.acceleration[2] = LaneTarget(w, z);
  return 1;
}

uint32_t FighterKind23::ClearVerticalAccelOnCheck(Guest g, GuestAddr fighter) {
  if (Slot(g, fighter, kSlotCheckA) == 0) return 0;
  // ChargeActionStep later reads this field: 1 selects command 39 for the release, anything else
  // 38.
  g.ref<Fighter>(fighter).object.body.acceleration[1] = 0;
  return 1;
}

uint32_t FighterKind23::SetModeOneOnCheck(Guest g, GuestAddr fighter) {
  if (Slot(g, fighter, kSlotCheckB) == 0) return 0;
  g.ref<Fighter>(fighter).object.body.acceleration[0] = 1;
  return 1;
}

void FighterKind23::InitSequenceKinds(Guest g, GuestAddr fighter) {
  Fighter::SetSequence4And5Mode8(g, fighter);
  SetSequenceKindByte(g, AddrOf(fighter, &K::member), 2);
}

uint32_t FighterKind23::RunArmedSequence(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kKind23Windows) ? 1 : 0;
}

uint32_t FighterKind23::ChargeActionStep(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  bool ended = SlotByte(g, fighter, kind_slot::kAnimationFinished);
  bool allowed = GateOpen(g, fighter, 0);
  bool held = (g.ref<Fighter>(fighter).input.pad.held & kChargeButton) != 0;
  // A closed gate, a released button or the end of the animation each stop the charge, so holding
  // the button can't stretch it past the animation.
  bool stop = !(allowed && held) || ended;
  if (stop) {
    BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    // A counter of 20 is handed on as 84, and a counter of 0 still gives 64. FireShot reads this
    // as its distance, so starting the release action must leave the field alone.
    b.acceleration[0] = AddW(b.acceleration[2], kChargeBase);
    BeginAction(g, fighter);
    StartActionSlot(g, fighter, kReleaseAction);
    Fighter& f = g.ref<Fighter>(fighter);
    f.object.actor.command = f.object.body.acceleration[1] == 1 ? 39 : 38;
    f.object.actor.actionStarted = 0;
    return 0;
  }
  // The counter rises inside this call, so the charge grows only during animation frame 0.
  if (CurrentAnimationFrame(g, fighter) == 0) RefreshChargeVisuals(g, fighter);
  Slot(g, fighter, kind_slot::kFrameHold);
  return 1;
}

uint32_t FighterKind23::ReleaseActionStep(Guest g, GuestAddr fighter) {
  constexpr int32_t kStartUpSound = 632;
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  if (uint8_t(Slot(g, fighter, kind_slot::kFrameEvent, 0)) != 0) {
    TriggerSoundEffect(g, kStartUpSound, 0);
  }
  if (CurrentAnimationFrame(g, fighter) != 1) return 1;
  // StartShot comes before the tick test because it clears the counter; a count left over from
  // frame 0 can't set off the shot on this tick.
  if (SlotByte(g, fighter, kind_slot::kIsNewFrame)) StartShot(g, fighter);
  if (g.ref<Fighter>(fighter).stepCounter.count == kFireTick) FireShot(g, fighter);
  return 1;
}

}  // namespace qf
