/*
 * Per-update handlers for the fighter's strikes, shots and movement actions. Each one steps the
 * animation, does its work in certain frames and, once the animation has ended, hands over through
 * a class slot and returns 0; until then it returns 1. Work meant to happen once is guarded by the
 * new-frame test, and repeated shots are spaced by stepCounter. Body fields such as velocity,
 * acceleration and actionTimer carry state between updates and change meaning from one handler to
 * the next. Spawn parameters go through one shared block that is reset before it is filled.
 */
#include "quillfang_pch.h"

#include "core/maths/vector_routines.h"
#include "fighters/kind47/fighter_kind47.h"
#include "fighters/kind47/kind47_steps.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_objects.h"
#include "world/attacks/launcher_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::SubW;

namespace {

using kind_slot::kAttackEventB;
using kind_slot::kFinishActionAirborne;

using kind47::Block;
using kind47::ClearAttackWords;
using kind47::ResetBlock;

uint32_t Side(const Fighter& f) {
  return kind47::Side(f.object.body);
}
// True on a frame's first update. Since a frame can last several updates, this test is what makes
// an event happen once per frame.
bool NewFrame(Guest g, GuestAddr f) {
  return SlotByte(g, f, kind_slot::kIsNewFrame);
}

// The strike's spark `shift` units ahead (2^14: 64.0, 2^12: 16.0 at scale 1.0), its hit sound and
// the handler's sound.
void SparkBlock(Guest g, GuestAddr fighter, uint32_t shift, int32_t sound) {
  TransformRecord& e = ResetBlock(g, fighter);
  const Fighter& f = g.ref<Fighter>(fighter);
  const BodyRecord& b = f.object.body;
  for (auto& v : e.velocity) v = 0;
  e.param52 = 64;
  e.halves108[0] = 32;
  e.displayParam = 3;
  e.facing = b.facing;
  e.position[1] = b.position[1];
  e.position[2] = b.position[2];
  e.extent = b.scale;
  e.position[0] = SubW(b.position[0], MulW(MulW(Side(f), b.scaleX), (1u << shift)));
  CreateEffectC52(g, Block(fighter));
  PlayHitSound(g, fighter, 16, 64, 0);
  TriggerSoundEffect(g, sound, 0);
}

}  // namespace

// The spark appears once, on the first update of frame 4, 64.0 ahead at scale 1.0.
uint32_t FighterKind47::HandleStrikeSpark(Guest g, GuestAddr fighter) {
  if (StepOrEnd(g, fighter, kind_slot::kEndActionB)) return 0;
  if (CurrentAnimationFrame(g, fighter) == 4 && NewFrame(g, fighter)) {
    SparkBlock(g, fighter, 14, 676);
  }
  return 1;
}

// On the first update of frame 21 the launcher and its attack object are created at the same point
// and lane, so the two line up.
uint32_t FighterKind47::HandleLaunch(Guest g, GuestAddr fighter) {
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  if (CurrentAnimationFrame(g, fighter) == 21 && NewFrame(g, fighter)) {
    const Fighter& f = g.ref<Fighter>(fighter);
    const BodyRecord& b = f.object.body;
    auto [x, lane] = kind47::LaunchPointOf(b);
    int32_t y = b.position[1], scale = b.scale;
    CreateLauncherObject05(g, fighter, x, y, lane);
    CreateAttackObject40(g, fighter, x, y, lane, scale, 8, 192, 60);
    TriggerSoundEffect(g, 31, 0);
    Slot(g, fighter, kind_slot::kAttackEventA);
  }
  return 1;
}

uint32_t FighterKind47::HandleRush(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  // The landing slot is asked only outside frame 3, because the left side of the test already
  // decides frame 3.
  if (CurrentAnimationFrame(g, fighter) == 3 || SlotByte(g, fighter, kind_slot::kCheckLanding)) {
    MoveForward(g, fighter, g.ref<Fighter>(fighter).object.body.velocity[0]);
    BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    b.position[1] = AddW(b.position[1], b.velocity[1]);
    // y grows downward, so reaching or passing familyWord, the ground height here, means landing.
    // The position is set to the ground before the spark, which copies the fighter's height.
    if (b.position[1] >= int32_t(b.familyWord.get())) {
      b.position[1] = int32_t(b.familyWord.get());
      Slot(g, fighter, kind_slot::kLandWithImpact, 4);
      SparkBlock(g, fighter, 12, 675);
    }
  }
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter, kind_slot::kEndAction);
    return 0;
  }
  return 1;
}

// Frames 2 and 5 each fire a shot on every second update, and actionTimer picks one of four angles
// in turn.
uint32_t FighterKind47::HandleFanShot(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  int32_t frame = CurrentAnimationFrame(g, fighter);
  if (frame == 2 || frame == 5) {
    if (NewFrame(g, fighter)) {
      ClearAttackWords(g.ref<Fighter>(fighter));
      Slot(g, fighter, kind_slot::kAttackEventA);
    }
    Fighter& f = g.ref<Fighter>(fighter);
    if (f.stepCounter.count % 2 == 0) {
      const BodyRecord& b = f.object.body;
      // Timer values 0 to 3 give angles 384, 320, 256 and 192 out of 1024: 45 degrees below level,
      // 22.5 below, level, then 22.5 above. The other facing mirrors them to 640, 704, 768 and
      // 832.
      int32_t angle = (6 - int32_t(b.actionTimer)) * 64;
      if (b.facing != 0) angle = 1024 - angle;
      int32_t s = int16_t(SinFromTable(g, angle));
      int32_t c = int16_t(CosFromTable(g, angle));
      bool late = CurrentAnimationFrame(g, fighter) == 5;
      const Fighter& now = g.ref<Fighter>(fighter);
      const BodyRecord& n = now.object.body;
      // Both are in quarter units at scale 1.0: 336 * 64 * 256 is 84.0 ahead and 144 gives 36.0 up
      // in frame 2, against 80.0 and 32.0 in frame 5. The sine and cosine terms then shift the
      // point along the shot's direction.
      uint32_t k1 = late ? 320u : 336u, k2 = late ? 128u : 144u;
      int32_t sx = n.scaleX, sy = n.scaleY;
      uint32_t dx = uint32_t(s * sx / 256) - Side(now) * uint32_t(sx) * k1;
      uint32_t dy = uint32_t(c * sy / 256) + uint32_t(sy) * k2;
      int32_t x = AddW(n.position[0], MulW(dx, 64));
      int32_t y = SubW(n.position[1], MulW(dy, 64));
      int32_t z = n.position[2], scale = n.scale;
      int32_t order = int32_t(n.drawLayer) + 1;
      TransformRecord& e = ResetBlock(g, fighter);
      e.position[0] = x;
      e.position[1] = y;
      e.position[2] = z;
      // The mirrored angles have a negative sine, so the sign is dropped and both facings store a
      // positive speed; the vertical speed keeps its sign.
      e.velocity[0] = s * 32 < 0 ? -(s * 32) : s * 32;
      e.velocity[1] = -(c * 32);
      e.velocity[2] = 0;
      e.displayParam = 0;
      e.spriteParam = 0;
      e.halves108[0] = 16;
      e.extent = scale / 3;
      CreateAttackObject05(g, fighter, Block(fighter));
      SpawnEffectB28At(g, x, y, z, scale / 2, order, 0);
      TriggerSoundEffect(g, 22, 0);
      BodyRecord& w = g.ref<Fighter>(fighter).object.body;
      // Wraps after 3, so the fan starts over at its lowest angle.
      w.actionTimer = int16_t((int32_t(w.actionTimer) + 1) % 4);
    }
  }
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter, kind_slot::kEndAction);
    return 0;
  }
  return 1;
}

// Each of frames 3 to 6 picks a random spot ahead, draws a column of line segments there that
// widens and shrinks, and drops one attack on it. The rule option makes the whole cycle run twice
// as fast.
uint32_t FighterKind47::HandlePillarStrike(Guest g, GuestAddr fighter) {
  constexpr int32_t kReach = Fixed16(384);
  constexpr int32_t kSegment = Fixed16(32);
  constexpr int32_t kHeight = Fixed16(512);
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  int32_t frame = CurrentAnimationFrame(g, fighter);
  if (frame == 2 && NewFrame(g, fighter)) TriggerSoundEffect(g, 683, 0);
  if (frame < 3 || frame > 6) return 1;
  if (NewFrame(g, fighter)) {
    int32_t r = RandomBelow(g, kReach);
    int32_t lane = RandomBelow(g, 3);
    Fighter& f = g.ref<Fighter>(fighter);
    BodyRecord& b = f.object.body;
    // For this action the velocity fields hold the target's position, not a speed: up to 384.0
    // ahead, at the fighter's height, in a lane at depth 0, 96.0 or 192.0. They are written before
    // ClearAttackWords runs and read afterwards, so that function must leave them alone.
    b.velocity[0] = SubW(b.position[0], MulW(Side(f), r));
    b.velocity[1] = b.position[1];
    b.velocity[2] = lane == 1 ? Fixed16(96) : lane == 2 ? Fixed16(192) : 0;
    ClearAttackWords(f);
    Slot(g, fighter, kAttackEventB);
  }
  {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    int32_t tx = b.velocity[0], ty = b.velocity[1], tz = b.velocity[2], w = b.acceleration[1];
    // Sixteen vertical segments, 32.0 apart, each reaching acceleration[1] above and below its
    // centre. At 16.0 they just meet and form an unbroken column 512.0 high.
    for (int32_t o = 0; o < kHeight; o += kSegment) {
      CreateEffectC50(g, tx, AddW(SubW(ty, o), w), tz, tx, SubW(SubW(ty, o), w), tz, 1, 4);
    }
  }
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  int32_t t = f.stepCounter.count;
  bool fast = GameRuleFlagActive(g);
  // Either way the half length grows by 16.0, as 8 updates of 2.0 or 4 of 4.0. Shrinking starts
  // after the strike and takes 16 updates of 1.0 or 8 of 2.0 to use that up.
  int32_t grow_until = fast ? 4 : 8, shrink_after = fast ? 8 : 16, strike_at = fast ? 8 : 16;
  int32_t grow = fast ? Fixed16(4) : Fixed16(2), shrink = fast ? Fixed16(2) : Fixed16(1);
  if (t < grow_until) b.acceleration[1] = AddW(b.acceleration[1], grow);
  if (t > shrink_after) b.acceleration[1] = SubW(b.acceleration[1], shrink);
  // An exact match, so one attack is made per chosen target. It starts 512.0 above the spot, at
  // the top of the column.
  if (t == strike_at) {
    int32_t tx = b.velocity[0], ty = b.velocity[1], tz = b.velocity[2];
    TransformRecord& e = ResetBlock(g, fighter);
    e.position[0] = tx;
    e.position[1] = SubW(ty, kHeight);
    e.position[2] = tz;
    e.extent = 384;
    e.displayParam = 0;
    e.spriteParam = 3;
    e.halves108[3] = 128;  // the delay
    CreateAttackObject10(g, fighter, Block(fighter));
  }
  return 1;
}

// During frame 2 each update moves the fighter 4.0 back and 6.0 up. There is no ground test here;
// the action that follows takes over in the air.
uint32_t FighterKind47::HandleHopBack(Guest g, GuestAddr fighter) {
  constexpr int32_t kBack = Fixed16(4);
  constexpr uint32_t kRise = Fixed16(6);
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (CurrentAnimationFrame(g, fighter) == 2) {
    MoveForward(g, fighter, -kBack);
    BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    b.position[1] = SubW(b.position[1], kRise);
  }
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    // The three work words after the action parameter (chosen: +176, +180, +184).
    ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
    // Cleared before the chain slot is called, so the next action does not start with values left
    // by this one.
    a.word176 = 0;
    a.pushVelocityX2 = 0;
    a.word184 = 0;
    Slot(g, fighter, kSlotChainAction);
    return 0;
  }
  return 1;
}

// Throughout frame 4 a shot leaves on every fourth update, its angle swinging up and down on a
// sine wave.
uint32_t FighterKind47::HandleSweepShot(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (CurrentAnimationFrame(g, fighter) == 4) {
    if (NewFrame(g, fighter)) {
      ClearAttackWords(g.ref<Fighter>(fighter));
      TriggerSoundEffect(g, 685, 0);
    }
    if (g.ref<Fighter>(fighter).stepCounter.count % 4 == 0) {
      const Fighter& f = g.ref<Fighter>(fighter);
      const BodyRecord& b = f.object.body;
      bool left = b.facing != 0;
      int32_t q = int16_t(SinFromTable(g, int32_t(b.actionTimer) & 1023));
      // actionTimer is the phase of the swing. It rises by 32 per shot, so 32 shots, or 128
      // updates, make one full swing around 384, which is 45 degrees below level. The other facing
      // uses 1024 minus that angle, hence 640.
      int32_t angle = left ? 640 - q / 128 : q / 128 + 384;
      int32_t s = int16_t(SinFromTable(g, angle));
      int32_t c = int16_t(CosFromTable(g, angle));
      int32_t x = b.position[0], y = b.position[1], z = b.position[2], scale = b.scale;
      uint32_t sx = uint32_t(b.scaleX.get()), sy = uint32_t(b.scaleY.get()), side = Side(f);
      TransformRecord& e = ResetBlock(g, fighter);
      e.velocity[1] = (-(c * 6144)) >> 8;
      // One and a half times the fighter's scale: 384 gives 576.
      e.extent = (3 * scale * 128) / 256;
      e.position[2] = z;
      // At scale 1.0 the shot starts 32.0 up and, by the next line, 36.0 ahead.
      e.position[1] = SubW(y, MulW(sy, 8192));
      e.position[0] = SubW(x, MulW(MulW(MulW(side, sx), 9), 1024));
      // Equal to 24 times the sine. It is negated for the mirrored facing, where the sine around
      // angle 640 is negative.
      e.velocity[0] = left ? (-s * 6144) >> 8 : (s * 6144) >> 8;
      e.displayParam = 0;
      e.spriteParam = 0;
      CreateAttackObject18(g, fighter, Block(fighter));
      BodyRecord& w = g.ref<Fighter>(fighter).object.body;
      w.actionTimer = int16_t(w.actionTimer + 32);
      Slot(g, fighter, kAttackEventB);
    }
  }
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter, kSlotChainAction);
    return 0;
  }
  return 1;
}

// Frame 2 is the steered flight. It ends early when one of the contact bits is set, and the end of
// the animation chooses between an airborne and a grounded finish.
uint32_t FighterKind47::HandleFlight(Guest g, GuestAddr fighter) {
  constexpr int32_t kLimit = Fixed16(4);
  constexpr uint32_t kSteer = Fixed16(0.5);
  constexpr uint8_t kContactBits = 0x07;
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (CurrentAnimationFrame(g, fighter) == 2) {
    if (NewFrame(g, fighter)) ClearAttackWords(g.ref<Fighter>(fighter));
    if (g.ref<Fighter>(fighter).stepCounter.count % 3 == 0) {
      CreateEffectC39(g, fighter, 0, 0, 0, -20, 8);
    }
    Fighter& f = g.ref<Fighter>(fighter);
    BodyRecord& b = f.object.body;
    uint32_t input = f.input.pad.held;
    // Bit 0x01 steers up and 0x02 down, by 0.5 an update. From level flight the limit of 4.0 is
    // reached after eight updates; with both bits held the two steps normally cancel.
    if ((input & 0x01) && b.velocity[1] > -kLimit) {
      b.velocity[1] = SubW(b.velocity[1], kSteer);
    }
    if ((input & 0x02) && b.velocity[1] < kLimit) {
      b.velocity[1] = AddW(b.velocity[1], kSteer);
    }
    MoveForward(g, fighter, b.velocity[0]);
    BodyRecord& m = g.ref<Fighter>(fighter).object.body;
    m.position[1] = AddW(m.position[1], m.velocity[1]);
    if ((g.ref<Fighter>(fighter).object.actor.actionFlags & kContactBits) != 0) {
      Slot(g, fighter, kind_slot::kLandWithImpact, 3);
    }
  }
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  int32_t ground = int32_t(b.familyWord.get());
  // Applied in every frame, not just in flight, so the finish test below never finds the fighter
  // under the ground.
  if (b.position[1] >= ground) b.position[1] = ground;
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    BodyRecord& e = g.ref<Fighter>(fighter).object.body;
    int32_t floor = int32_t(e.familyWord.get());
    // After the clamp, a y smaller than the floor means the fighter is still in the air.
    if (e.position[1] < floor) {
      Slot(g, fighter, kFinishActionAirborne);
    } else {
      e.position[1] = floor;
      Slot(g, fighter, kind_slot::kFinishAction);
    }
    return 0;
  }
  return 1;
}

}  // namespace qf
