/*
 * Runs three long moves of the fighter, one call per update: a charged shot, a large beam and a
 * summon. Each handler steps the animation first, then acts on the frame number or, for the beam,
 * on the phase byte. State between updates lives in the fighter: acceleration[2] serves here as a
 * charge, a size or an update count, not as a speed. Spawn parameters pass through the fighter's
 * spawnParams block, reset before it is filled, and sustained objects stay behind handles so that
 * a later update can replace or end them.
 */
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind47/fighter_kind47.h"
#include "fighters/kind47/kind47_steps.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_broadcast.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/fighter_values.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::Fixed16Whole;
using rex::ppc::MulW;
using rex::ppc::SubW;

namespace {

using K = FighterKind47;

constexpr uint32_t kUnit = 256;  // 1.0 world unit times an 8.8 scale, in 16.16
constexpr int32_t kViewMargin = Fixed16(16);
constexpr uint32_t kReleaseButtons = 0x700;

using kind47::ClearAttackWords;
using kind47::ResetBlock;
using kind47::Side;

// The unsigned product lets a negative n wrap modulo 2^32 and come out right once it is cast back.
// At scale 256 (1.0), n = 48 gives 48 * 256 * 256 = 3,145,728, which is 48.0 in 16.16; at scale
// 384 it gives 72.0.
uint32_t Units(int32_t n, int32_t scale) {
  return uint32_t(n) * kUnit * uint32_t(scale);
}
// The action's phase byte, cleared by every action start.
uint8_t& Phase(Fighter& f) {
  return f.object.actor.byte242;
}
// Sets only the flag; the object's address may be zero when the handle holds nothing, as on the
// first update of a move.
void Finish(Guest g, GuestAddr object) {
  if (object) g.ref<GameObject>(object).finished = 1;
}
// The held object's handle: a sustained attack (+384) or a sustained effect (+392).
GuestAddr HeldAttack(GuestAddr f) {
  // This is the address of the handle word, not of the object: HandleGet and HandleRelease take
  // the word's address.
  return AddrOf(f, &Fighter::handle384);
}
GuestAddr HeldEffect(GuestAddr f) {
  return AddrOf(f, &Fighter::handle392);
}
GuestAddr EffectHandle(GuestAddr f) {
  return AddrOf(f, &K::effectHandle);
}
// The aura of the beam and the summon, kept in effectHandle.
void CreateAura(Guest g, GuestAddr f, int16_t duration, int16_t c, int16_t d) {
  // The block is reset and filled before CreateEffectC34 reads it. The new aura then goes into
  // effectHandle, which is where FadeAura finds it.
  TransformRecord& e = ResetBlock(g, f);
  e.halves108[0] = duration;
  e.halves108[1] = c;
  e.halves108[2] = d;
  e.colour.r = K::kAuraLevel;
  e.colour.g = K::kAuraLevel;
  e.colour.b = K::kAuraLevel;
  e.colour.a = K::kAuraAlpha;
  GuestAddr aura = CreateEffectC34(g, AddrOf(f, &Fighter::spawnParams));
  HandleRelease(g, EffectHandle(f), aura);
}
void FadeAura(Guest g, GuestAddr f) {
  GuestAddr aura = HandleGet(g, EffectHandle(f));
  // The aura may already be gone by the time a move fades it, hence the test.
  if (aura) g.ref<GameObject>(aura).actor.command = 1;  // the effect's end request
}
bool InView(Guest g, int32_t x) {
  const PlayWork& w = g.ref<PlayWork>(GlobalRecordAddress(GlobalRecord::kPlayWork));
  // Both ends are excluded, so an x exactly on a scroll edge counts as out of view.
  return w.scrollLeft < x && x < w.scrollRight;
}
void PushLight(Guest g, int32_t x, int32_t y, int32_t z) {
  PushScaledEntry(g, GlobalRecordAddress(GlobalRecord::kPlayWork), x, y, z);
}

}  // namespace

// Frame 0 is held while the charge grows in acceleration[2], frames 0 to 2 show a glow of that
// size, and the first update of frame 3 fires one shot of the same size. The handler returns 0
// only when StepOrEnd reports the end of the animation.
uint32_t FighterKind47::HandleChargeShot(Guest g, GuestAddr fighter) {
  constexpr uint32_t kGrowth = Fixed16(2);  // a tick
  if (StepOrEnd(g, fighter, kSlotChainAction)) return 0;
  int32_t frame = CurrentAnimationFrame(g, fighter);
  const BodyRecord& b0 = g.ref<Fighter>(fighter).object.body;
  uint32_t s = Side(b0);
  uint32_t x = uint32_t(b0.position[0].get()), y = uint32_t(b0.position[1].get());
  int32_t z = b0.position[2], sx = b0.scaleX, sy = b0.scaleY;
  // The point that the bolts run to and the glow sits on: 4.0 ahead and 48.0 up at scale 1.0.
  // Heights are subtracted because y grows downward.
  int32_t hx = int32_t(x - s * Units(4, sx)), hy = int32_t(y - Units(48, sy));
  if (frame == 0) {
    if (SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
      TriggerSoundEffect(g, 46, 0);
      ClearAttackWords(g.ref<Fighter>(fighter));
    }
    // The bolts start from two places on either side of that point: 60.0 behind and 68.0 up, and
    // 48.0 ahead and 64.0 up.
    int32_t ax = int32_t(x + s * Units(60, sx)), ay = int32_t(y - Units(68, sy));
    int32_t bx = int32_t(x - s * Units(48, sx)), by = int32_t(y - Units(64, sy));
    for (int32_t last : {4, 6}) CreateEffectC49(g, ax, ay, z, hx, hy, z, 6, 0, last);
    for (int32_t last : {4, 6}) CreateEffectC49(g, bx, by, z, hx, hy, z, 6, 0, last);
    // The option is read once and used twice: while it is active the charge costs nothing and an
    // empty gauge does not end it, so only a button press does.
    bool option = GameRuleFlagActive(g);
    // One point of gauge B a tick, scaled by the kind's rate as the other charges pay.
    if (!option) FighterSpendGaugeB(g, fighter, 1, 0);
    Fighter& f = g.ref<Fighter>(fighter);
    BodyRecord& b = f.object.body;
    b.acceleration[2] = AddW(b.acceleration[2], kGrowth);
    // The gauge is tested after this update's cost and growth, so the update that takes it below
    // zero still adds to the charge. A button counts only from step count 5 on, and one of the
    // three mask bits is enough.
    if ((!option && f.object.actor.gaugeB < 0) ||
        (f.stepCounter.count >= 5 && (f.input.pad.pressed & kReleaseButtons) != 0)) {
      // Returning here skips both the frame hold and the glow, so the glow of the update before
      // stays in the handle.
      Slot(g, fighter, kind_slot::kLandWithImpact, 1);
      return 1;
    }
    // Asked for again on each charging update, since the animation was already stepped at the top.
    Slot(g, fighter, kind_slot::kFrameHold);
  }
  if (frame >= 0 && frame <= 2) {
    // The glow is replaced, not resized. The old one must be finished before HandleRelease puts
    // the new one in the handle, or it could no longer be reached from here.
    Finish(g, HandleGet(g, HeldEffect(fighter)));
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    // The charge's whole part times the scale. After 30 charging updates from zero the charge is
    // 60.0, so scale 256 gives an extent of 60 and scale 384 gives 90.
    int32_t extent = b.scale * Fixed16Whole(b.acceleration[2]) / 256;
    GuestAddr glow = SpawnEffectB14At(g, hx, hy, z, extent, int32_t(b.drawLayer) + 1, 0, 1);
    HandleRelease(g, HeldEffect(fighter), glow);
  }
  // The first-update test keeps this to a single shot, however long frame 3 lasts.
  if (frame == 3 && SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    int32_t extent = b.scale * Fixed16Whole(b.acceleration[2]) / 256;
    int32_t ex = SubW(b.position[0], MulW(s, Units(16, b.scaleX)));
    int32_t ey = b.position[1], ez = b.position[2];
    TransformRecord& e = ResetBlock(g, fighter);
    e.position[0] = ex;
    e.position[1] = ey;
    e.position[2] = ez;
    e.velocity[0] = Fixed16(1.75);
    e.velocity[1] = Fixed16(8);
    e.velocity[2] = 0;
    for (auto& a : e.acceleration) a = 0;
    e.displayParam = 0;
    e.spriteParam = 0;
    e.extent = extent;
    CreateAttackObject30(g, fighter, AddrOf(fighter, &Fighter::spawnParams));
    TriggerSoundEffect(g, 29, 0);
    Slot(g, fighter, kind_slot::kSignalAttack, 50);
  }
  return 1;
}

// Three phases timed by actionTimer: 144 updates of gathering, 256 of beam and 64 of winding down.
// Each change of phase sets the timer back to 0, because the next phase does its one-time work
// when it reads 0. The handler returns 0 on the last update of the third phase.
uint32_t FighterKind47::HandleGiantBeam(Guest g, GuestAddr fighter) {
  constexpr int32_t kSpread = Fixed16(192);
  constexpr int32_t kHalfSpread = Fixed16(96);
  Slot(g, fighter, kind_slot::kStepAnimation);
  Fighter& f = g.ref<Fighter>(fighter);
  switch (Phase(f)) {
    case 0: {
      const BodyRecord& b = f.object.body;
      int32_t px = b.position[0], pz = b.position[2];
      int32_t py = SubW(b.position[1], Units(56, b.scaleY));
      int16_t tick = b.actionTimer;
      if (tick == 0) {
        TriggerSoundEffect(g, 46, 0);
        TriggerSoundEffect(g, 1126, 0);
      }
      if (tick % 2 == 0) {
        // Each axis starts at a random offset from -96.0 up to just under 96.0 around the
        // gathering point, which is also passed as the second point of the effect.
        int32_t r1 = RandomBelow(g, kSpread);
        int32_t r2 = RandomBelow(g, kSpread);
        int32_t r3 = RandomBelow(g, kSpread);
        const BodyRecord& n = g.ref<Fighter>(fighter).object.body;
        SpawnEffectB18At(g, AddW(SubW(px, kHalfSpread), r1), AddW(SubW(py, kHalfSpread), r2),
                         AddW(SubW(pz, kHalfSpread), r3), px, py, pz, 64, int32_t(n.drawLayer) + 1,
                         0);
      }
      const BodyRecord& n = g.ref<Fighter>(fighter).object.body;
      SpawnEffectB14At(g, px, py, pz, n.acceleration[2] * n.scale / 256, -20, 0, 1);
      BodyRecord& w = g.ref<Fighter>(fighter).object.body;
      uint32_t acc = uint32_t(w.acceleration[2].get());
      // The timer is tested before it is raised: values 0 to 127 add 4 each, 512 in all, and
      // values 128 to 143 take 32 each, again 512. The size is therefore back at its starting
      // value when the beam phase takes over the same field.
      w.acceleration[2] = int32_t(w.actionTimer < 128 ? acc + 4u : acc - 32u);
      w.actionTimer = int16_t(w.actionTimer + 1);
      // This update returns without the frame hold, so the animation is free to leave the held
      // frame as the beam phase begins.
      if (w.actionTimer == 144) {
        w.actionTimer = 0;
        Phase(g.ref<Fighter>(fighter)) = 1;
        return 1;
      }
      Slot(g, fighter, kind_slot::kFrameHold);
      return 1;
    }
    case 1: {
      if (f.object.body.actionTimer == 0) {
        CreateAura(g, fighter, 255, 120, 60);
        TriggerSoundEffect(g, 1111, 0);
        TriggerSoundEffect(g, 1116, 0);
        Slot(g, fighter, kind_slot::kSignalAttack, 286);
      }
      // The attack object is made anew on each update with the current size, so the previous one
      // is finished first, while the handle still leads to it.
      Finish(g, HandleGet(g, HeldAttack(fighter)));
      const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
      GuestAddr beam = CreateAttackObject25(g, fighter, 0, 0, 0, AddW(b.acceleration[2], b.scale));
      HandleRelease(g, HeldAttack(fighter), beam);
      const BodyRecord& n = g.ref<Fighter>(fighter).object.body;
      int32_t x = n.position[0], y = n.position[1], z = n.position[2];
      if (beam && InView(g, x)) {
        const PlayWork& w = g.ref<PlayWork>(GlobalRecordAddress(GlobalRecord::kPlayWork));
        int32_t left = w.scrollLeft, right = w.scrollRight;
        // At a beam scale of 256 the reach is 8192 * 256 = 2,097,152, or 32.0 to each side. The
        // two lights are kept 16.0 inside the scroll edges.
        uint32_t reach = 8192u * uint32_t(g.ref<GameObject>(beam).body.scale.get());
        int32_t x1 = AddW(x, reach);
        int32_t limit1 = SubW(right, kViewMargin);
        PushLight(g, x1 > limit1 ? limit1 : x1, y, z);
        int32_t x2 = SubW(x, reach);
        int32_t limit2 = AddW(left, kViewMargin);
        PushLight(g, x2 < limit2 ? limit2 : x2, y, z);
      }
      BodyRecord& m = g.ref<Fighter>(fighter).object.body;
      // Growth stops at 0x1800 (6144). From 0 that takes 192 updates of 32, and the beam keeps its
      // full size for the remaining 64 of the phase.
      if (m.acceleration[2] <= 0x17FF) m.acceleration[2] = m.acceleration[2] + 32;
      m.actionTimer = int16_t(m.actionTimer + 1);
      if (m.actionTimer == 256) {
        m.actionTimer = 0;
        Phase(g.ref<Fighter>(fighter)) = 2;
      }
      return 1;
    }
    case 2: {
      // Runs once, on the update that finds the timer at the 0 left by the beam phase.
      if (f.object.body.actionTimer == 0) FadeAura(g, fighter);
      BodyRecord& m = g.ref<Fighter>(fighter).object.body;
      m.actionTimer = int16_t(m.actionTimer + 1);
      if (m.actionTimer == 64) {
        Slot(g, fighter, kind_slot::kEndAction);
        return 0;
      }
      return 1;
    }
    default:
      return 1;
  }
}

// Driven by animation frames: a rise in frame 1, random bolts in frames 1 to 24, bursts of
// particles from frame 3, the main effect in frame 25 and falling effects in frame 27. It returns
// 1 on every path, even the one that ends the fighter.
uint32_t FighterKind47::HandleSummon(Guest g, GuestAddr fighter) {
  constexpr uint32_t kRise = Fixed16(1);  // one unit a tick
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    // The summon ends the fighter itself.
    g.ref<Fighter>(fighter).object.finished = 1;
    // Although the fighter is already marked finished, its action is reset to slot 0, so the
    // summon does not run on in the meantime.
    BeginAction(g, fighter);
    ClearActionCounters(g, fighter);
    StartActionSlot(g, fighter, 0);
    g.ref<Fighter>(fighter).object.actor.command = 1;
    return 1;
  }
  int32_t frame = CurrentAnimationFrame(g, fighter);
  bool first = SlotByte(g, fighter, kind_slot::kIsNewFrame);
  if (frame == 1) {
    Fighter& f = g.ref<Fighter>(fighter);
    f.object.small.boxLists = 0;  // the object's box flags
    f.object.body.position[1] = SubW(f.object.body.position[1], kRise);
  }
  if (frame >= 1 && frame <= 24) {
    for (int i = 0; i < 2; ++i) {
      // Two separate draws of one in 16 per update, about one hit every eight updates. A hit makes
      // two identical bolts from 96.0 above the fighter down to its position, with a shade from 1
      // to 6.
      if (RandomBelow(g, 16) != 0) continue;
      const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
      int32_t x = b.position[0], y = b.position[1], z = b.position[2];
      int32_t top = SubW(y, Units(96, b.scaleY));
      int32_t shade = RandomBelow(g, 6) + 1;
      CreateEffectC49(g, x, top, z, x, y, z, 4, 1, shade);
      CreateEffectC49(g, x, top, z, x, y, z, 4, 1, shade);
    }
  }
  // acceleration[2] is the update count raised at the end of this handler, so this runs on every
  // fourth update.
  if (frame >= 3 && frame <= 24 && g.ref<Fighter>(fighter).object.body.acceleration[2] % 4 == 0) {
    // The offset runs from -32 to 31 across and from 0 to 95 upward, before scaling. Units accepts
    // the negative values because its product wraps.
    int32_t rx = RandomBelow(g, 64) - 32;
    int32_t ry = RandomBelow(g, 96);
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    uint32_t s = Side(b);
    int32_t x = SubW(b.position[0], MulW(s, Units(rx, b.scaleX)));
    int32_t y = SubW(b.position[1], Units(ry, b.scaleY));
    int32_t z = b.position[2], scale = b.scale, order = int32_t(b.drawLayer) + 1;
    uint8_t facing = b.facing;
    TransformRecord& e = ResetBlock(g, fighter);
    e.position[0] = x;
    e.position[1] = y;
    e.position[2] = z;
    e.velocity[0] = Fixed16(0.75);
    e.velocity[1] = Fixed16(0.75);
    e.extent = scale;
    e.displayParam = 0;
    e.spriteParam = 0;
    e.drawLayer = int16_t(order);
    e.facing = facing;
    // The three spawns read the same block, so it is filled only once.
    for (int i = 0; i < 3; ++i)
      SpawnEffectB06FromEmitter(g, AddrOf(fighter, &Fighter::spawnParams));
    TriggerSoundEffect(g, 23, 0);
  }
  if (frame == 25) {
    if (first) {
      TriggerSoundEffect(g, 38, 0);
      Fighter& f = g.ref<Fighter>(fighter);
      ClearAttackWords(f);
      // Count and total start equal, so the ratio below begins at 1.0; a count of 64 gives 0.5.
      // The test for a zero total avoids a division by zero.
      f.stepCallback.count = 128;
      f.stepCallback.total = 128;
      CreateAura(g, fighter, -1, 120, 180);
      TransformRecord& e = ResetBlock(g, fighter);
      e.offset[0] = 0;
      e.offset[1] = Fixed16(-29);
      e.halves108[0] = 90;
      e.halves108[1] = 4;
      e.halves108[2] = 180;
      CreateEffectC38(g, fighter, AddrOf(fighter, &Fighter::spawnParams));
      RequestGlobalEffect260(g);
    }
    Fighter& f = g.ref<Fighter>(fighter);
    int32_t reload = f.stepCallback.total;
    // The callback's ratio (chosen: the darkening factor +1848).
    f.darkeningFactor =
        reload != 0 ? float(int32_t(f.stepCallback.count)) / float(reload) : kNoReloadRatio;
    int32_t t = f.stepCounter.count;
    if (t % 16 == 0) {
      int32_t dy = int32_t(0u - Units(56, f.object.body.scaleY));
      CreateEffectC33(g, fighter, 0, dy, 0, 128, 32);
    }
    if (t % 2 == 0) {
      // An angle out of 1024 steps to the turn. The cosine is negated because y grows downward, so
      // angle 0 points straight up.
      int32_t a = RandomBelow(g, 1024);
      int32_t sn = int16_t(SinFromTable(g, a));
      int32_t cs = int16_t(CosFromTable(g, a));
      const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
      int32_t y = SubW(b.position[1], Units(56, b.scaleY));
      SpawnEffectB16At(g, b.position[0], y, b.position[2], sn * 128, -cs * 128, 0, 2 * b.scale, 16,
                       256, int16_t(int32_t(b.drawLayer) + 1), b.facing, 5, 32);
    }
  }
  if (frame == 26 && first) TriggerSoundEffect(g, 38, 0);
  if (frame == 27) {
    if (first) {
      TriggerSoundEffect(g, 34, 0);
      // Ends the aura created on the first update of frame 25.
      FadeAura(g, fighter);
      ClearAttackWords(g.ref<Fighter>(fighter));
    }
    if (g.ref<Fighter>(fighter).stepCounter.count % 4 == 0) {
      int32_t rx = RandomBelow(g, Fixed16(512));
      int32_t ry = RandomBelow(g, Fixed16(384));
      int32_t rz = RandomBelow(g, Fixed16(512));
      const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
      // Only x follows the fighter, within 256.0 to either side. Height and depth are world
      // positions: y from -64.0 up to nearly -448.0, z from -160.0 to just under 352.0.
      SpawnEffectB15At(g, AddW(SubW(b.position[0], Fixed16(256)), rx), SubW(Fixed16(-64), ry),
                       AddW(Fixed16(-160), rz), 0, 1024, 0, 64, int32_t(b.drawLayer) + 1, 5, 64);
    }
  }
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  if (InView(g, b.position[0])) {
    PushLight(g, b.position[0], SubW(b.position[1], Units(256, b.scale)), b.position[2]);
  }
  BodyRecord& w = g.ref<Fighter>(fighter).object.body;
  // Steps the count that spaces the bursts above; without it they would come on every update or
  // not at all.
  w.acceleration[2] = AddW(w.acceleration[2], 1);
  return 1;
}

}  // namespace qf
