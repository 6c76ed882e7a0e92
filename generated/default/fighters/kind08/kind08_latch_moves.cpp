// Kind 8's moves on the action latch: the orbit and spiral bursts and the ring strike, the
// charge and its release; and the gauge charge and the lift.
#include "quillfang_pch.h"

#include "core/image_constants.h"
#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/sound/cue_slot.h"
#include "fighters/kind08/fighter_kind08.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/owner_sprite_copies.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_progress.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;

namespace {

using K = FighterKind08;

// The colour fades run between the image's 0.0 (addr::kCoordLow), 1.0 (addr::kCoordHigh) and the
// level of addr::kStateC; the orbit's colour is addr::kHalf and addr::kFloat82000D9C, the
// release's its ratio float.
BodyRecord& BodyOf(Guest g, GuestAddr f) {
  return g.ref<Fighter>(f).object.body;
}
// The moves fill the record they get from FreshSpawnParams and then hand this guest address to the
// attack creator, so the filling has to be complete before the call.
GuestAddr BlockOf(GuestAddr f) {
  return AddrOf(f, &Fighter::spawnParams);
}
float Level(Guest g, GuestAddr at) {
  return g.f32(at);
}
uint32_t StatB(Guest g, GuestAddr f) {
  return g.ref<Fighter>(f).object.actor.stats[2];
}
// The ring's sine and cosine at counter value c: a full turn every 32 ticks.
struct Ring {
  int32_t s, c;
};
// The count is masked to 0 to 31 and each step is 32 angle units, 1024 for a full turn. Count 8
// gives 256, a quarter turn, and count 33 gives the same angle as count 1.
Ring RingAt(Guest g, int32_t count) {
  int32_t a = (count & 31) * 32;
  return {int16_t(SinFromTable(g, a)), int16_t(CosFromTable(g, a))};
}
// Multiplies as unsigned so that overflow wraps at 32 bits; the same product on signed values
// would be undefined. Callers cast back where they need a sign.
uint32_t Mul(int32_t a, int32_t b) {
  return uint32_t(a) * uint32_t(b);
}
// The recovery of the latch specials: the fade back over 30 ticks, then the end through `end`.
uint32_t Recover(Guest g, GuestAddr f, const ActionLatch& l, uint32_t end,
                 uint32_t (*idle)(Guest, GuestAddr)) {
  // The fade is set once, on the tick that enters the recovery. Until the animation finishes the
  // idle function supplies the answer; 0 is returned only after the end slot has been called.
  if (l.entered) {
    float v = Level(g, addr::kCoordLow);
    Fighter::SetColourVectorsFromSetting(g, f, v, v, v, 30);
  }
  if (!SlotByte(g, f, kind_slot::kAnimationFinished)) return idle(g, f);
  Slot(g, f, end);
  return 0;
}
uint32_t Still(Guest, GuestAddr) {
  return 1;
}
// The orbit burst's trail: an EffectC12 every 20 of its ticks before frame 3.
uint32_t OrbitTrail(Guest g, GuestAddr f) {
  int32_t frame = CurrentAnimationFrame(g, f);
  BodyRecord& b = BodyOf(g, f);
  // The z acceleration field serves as a tick count here, not as motion. It is tested before it is
  // raised, so a count starting at 0 gives effects at 0, 20, 40 and so on, each of size 20 times
  // the stat plus 256.
  if (frame < 3 && rex::ppc::RemS32(b.acceleration[2], 20) == 0) {
    CreateEffectC12(g, f, 0, 0, 0, int32_t(Mul(20, int32_t(StatB(g, f))) + 256u), b.drawLayer,
                    b.facing, 4);
  }
  if (frame < 3) b.acceleration[2] = int32_t(uint32_t(b.acceleration[2].get()) + 1u);
  return 1;
}
// The shared plan: 0 a start tick, 1 until frame 2, 2 the routine's phase, 3 the recovery.
template <typename Phase>
uint32_t RunRingPlan(Guest g, GuestAddr f, uint32_t (*idle)(Guest, GuestAddr), Phase phase) {
  // The latch carries the state from tick to tick, and entered marks the tick on which one-time
  // setup belongs. State 0 advances without calling idle, so the orbit's trail first runs in state
  // 1. A state outside 0 to 3 just idles.
  ActionLatch l = CommitActionLatch(g, f);
  switch (l.state) {
    case 0:
      Slot(g, f, kind_slot::kStepAnimation);
      return l.Advance();
    case 1:
      if (CurrentAnimationFrame(g, f) >= 2) return l.Advance();
      return idle(g, f);
    case 2:
      return phase(l);
    case 3:
      return Recover(g, f, l, kind_slot::kEndAction, idle);
    default:
      return idle(g, f);
  }
}

// The charge's six ring points around a point 48.0 above the fighter (at unit scale).
struct Point {
  int32_t x, y;
};
// Both offsets are multiplied by the body's scale and divided by 256, so 256 is unit scale. The
// centre's height is 384 * 32 * 256 = 3145728, which is 48.0 in 16.16 fixed point. Subtracting
// from y goes up, so angle 0 lies straight above the centre.
Point RingPoint(Guest g, GuestAddr f, int32_t angle) {
  const BodyRecord& b = BodyOf(g, f);
  int32_t s = int16_t(SinFromTable(g, angle)), c = int16_t(CosFromTable(g, angle));
  int32_t sx = DivS32(int32_t(Mul(s, b.scaleX)), 256);
  int32_t cz = DivS32(int32_t(Mul(c, b.scaleY)), 256);
  return {
      int32_t(uint32_t(b.position[0].get()) + Mul(384, sx)),
      int32_t(uint32_t(b.position[1].get()) - Mul(384, int32_t(uint32_t(cz) + Mul(32, b.scaleY))))};
}
// A sixth of 1024 is about 170.7; steps of 170 leave a slightly wider last gap of 174 between 850
// and the full turn.
constexpr int32_t kRingAngles[] = {0, 170, 340, 510, 680, 850};
// The charge is accumulated in the z acceleration field. With scale 256, an accumulated 65536
// gives 65536 / 256 / 256 = 1.
int32_t RingSize(Guest g, GuestAddr f) {
  const BodyRecord& b = BodyOf(g, f);
  return DivS32(DivS32(b.acceleration[2], b.scale), 256);
}

}  // namespace

uint32_t FighterKind08::UpdateOrbitBurst(Guest g, GuestAddr fighter) {
  return RunRingPlan(g, fighter, OrbitTrail, [&](const ActionLatch& l) {
    constexpr int32_t kSound = 34;
    if (l.entered) {
      ClearStepCounter(g, fighter);
      Fighter::SetColourVectorsFromSetting(g, fighter, Level(g, addr::kHalf),
                                           Level(g, addr::kFloat82000D9C), Level(g, kRatioRelease),
                                           4);
    }
    // The exit is tested before the spawn, so the tick that reaches frame 3 creates nothing.
    if (CurrentAnimationFrame(g, fighter) >= 3) return l.Advance();
    int32_t c = g.ref<Fighter>(fighter).stepCounter.count;
    if (rex::ppc::RemS32(c, 64) == 0) TriggerSoundEffect(g, kSound, 0);
    // An object on every second count makes 16 for each turn of 32. With a stat of 5 the radius r
    // is 20 * 5 + 356 = 456, q is 456 / 32 = 14 after truncation, and the offsets use 4 * q = 56.
    // Sine moves x and cosine moves z, so the ring lies flat around the fighter.
    if (rex::ppc::RemS32(c, 2) == 0) {
      const BodyRecord& b = BodyOf(g, fighter);
      int32_t r = int32_t(Mul(20, int32_t(StatB(g, fighter))) + 356u);
      int32_t q = DivS32(r, 32);
      Ring ring = RingAt(g, c);
      int32_t sx = DivS32(int32_t(Mul(ring.s, b.scaleX)), 256);
      int32_t cz = DivS32(int32_t(Mul(ring.c, b.scaleY)), 256);
      CreateAttackObject21(g, fighter, int32_t(uint32_t(b.position[0].get()) + Mul(4 * q, sx)),
                           b.position[1], int32_t(uint32_t(b.position[2].get()) - Mul(4 * q, cz)),
                           int32_t(Mul(-1024, r)), r);
      Slot(g, fighter, kind_slot::kAttackEventA);
    }
    const Fighter& f = g.ref<Fighter>(fighter);
    if (GameStateView(g).stageEvent == 0 && f.object.actor.secondRange != 0) {
      constexpr uint32_t kAbove = Fixed16(120);
      const BodyRecord& b = f.object.body;
      PushScaledEntry(g, GetPlayWork(g), b.position[0], int32_t(b.familyWord.get() - kAbove),
                      b.position[2]);
    }
    // The trail goes on through this phase and its constant 1 is the phase's answer.
    return OrbitTrail(g, fighter);
  });
}

uint32_t FighterKind08::UpdateSpiralBurst(Guest g, GuestAddr fighter) {
  return RunRingPlan(g, fighter, Still, [&](const ActionLatch& l) {
    constexpr int32_t kStartSound = 503, kSound = 35;
    BodyRecord& b = BodyOf(g, fighter);
    if (l.entered) {
      // This move counts in actionTimer, not stepCounter. It is zeroed on entry and raised at the
      // bottom of the phase, so the first pass sees 0 and plays the sound, spawns and sets the
      // colour together.
      b.actionTimer = 0;
      TriggerSoundEffect(g, kStartSound, 0);
    }
    if (CurrentAnimationFrame(g, fighter) >= 3) return l.Advance();
    int32_t c = int16_t(b.actionTimer);
    if (rex::ppc::RemS32(c, 64) == 0) TriggerSoundEffect(g, kSound, 0);
    if (rex::ppc::RemS32(c, 2) == 0) {
      // The result is cut to 16 bits: a stat of 4 gives 20 * 16 = 320, while 2032 would give 32768
      // and wrap to -32768. It sets the extent and also the speed around the ring, so larger
      // objects fly faster.
      int32_t r = int16_t(Mul(int32_t(StatB(g, fighter)) + 16, 16));
      Ring ring = RingAt(g, c);
      TransformRecord& t = FreshSpawnParams(g, fighter);
      const BodyRecord& v = BodyOf(g, fighter);
      // At a vertical scale of 256 this is 36864 * 256 = 9437184, or 144.0 above the body's
      // position.
      t.position[1] = int32_t(uint32_t(v.position[1].get()) - Mul(36864, v.scaleY));
      t.position[0] = PointAhead(v, uint32_t(v.scaleX.get()), 2048);
      t.position[2] = v.position[2];
      t.velocity[1] = Fixed16(8);
      t.velocity[0] = int32_t(Mul(r, DivS32(ring.s, 32)));
      t.extent = r;
      t.displayParam = 1;
      t.spriteParam = 1;
      t.velocity[2] = int32_t(Mul(r, DivS32(ring.c, 32)));
      CreateAttackObject14(g, fighter, BlockOf(fighter));
      Slot(g, fighter, kind_slot::kAttackEventA);
    }
    if (rex::ppc::RemS32(c, 20) == 0) {
      float f = Level(g, addr::kCoordLow), gl = Level(g, addr::kCoordHigh),
            h = Level(g, addr::kStateC);
      // Inside the every-20-ticks test, a count below 20 means count 0: the first colour is set
      // over 4 ticks. Counts 20, 40 and later use the tint call with a span of 20 instead.
      if (c < 20) {
        Fighter::SetColourVectorsFromSetting(g, fighter, f, gl, gl, 4);
      } else {
        Fighter::SetTintFromSetting(g, fighter, f, h, h, f, gl, gl, 20);
      }
    }
    BodyRecord& after = BodyOf(g, fighter);
    after.actionTimer = int16_t(after.actionTimer + 1);
    return 1u;
  });
}

uint32_t FighterKind08::UpdateRingStrike(Guest g, GuestAddr fighter) {
  return RunRingPlan(g, fighter, Still, [&](const ActionLatch& l) {
    constexpr int32_t kStartSound = 500, kSound = 32;
    if (l.entered) {
      // Entry work happens once: the held attack object is made and the step counter cleared
      // before the count is read below, so the first pass starts at count 0 and spawns at once.
      HoldAttackObject34(g, fighter, 64, 0);
      ClearStepCounter(g, fighter);
      float f = Level(g, addr::kCoordLow);
      Fighter::SetColourVectorsFromSetting(g, fighter, f, f, Level(g, addr::kCoordHigh), 4);
      TriggerSoundEffect(g, kStartSound, 0);
    }
    int32_t c = g.ref<Fighter>(fighter).stepCounter.count;
    // Every fourth count gives 8 objects in a turn of 32. A stat of 2 gives an extent of (2 + 22)
    // * 8 = 192, which also scales the x and z velocity.
    if (rex::ppc::RemS32(c, 4) == 0) {
      int32_t r = int32_t(Mul(int32_t(StatB(g, fighter)) + 22, 8));
      Ring ring = RingAt(g, c);
      TransformRecord& t = FreshSpawnParams(g, fighter);
      const BodyRecord& b = BodyOf(g, fighter);
      t.extent = r;
      // The height is set to a fixed 0, not taken from the fighter; z follows the body and x is a
      // point ahead of it.
      t.position[1] = 0;
      t.velocity[1] = 0;
      t.velocity[0] = int32_t(Mul(r, DivS32(ring.s, 8)));
      t.displayParam = 1;
      t.spriteParam = 1;
      t.velocity[2] = int32_t(Mul(r, DivS32(ring.c, 8)));
      t.halves108[0] = 16;
      t.position[2] = b.position[2];
      t.position[0] = PointAhead(b, uint32_t(b.scaleX.get()), 9216);
      CreateAttackObject13(g, fighter, BlockOf(fighter));
      TriggerSoundEffect(g, kSound, 0);
      Slot(g, fighter, kind_slot::kAttackEventA);
    }
    // The phase ends after its spawn: one last ring point on the tick that leaves it.
    if (CurrentAnimationFrame(g, fighter) >= 3) return l.Advance();
    return 1u;
  });
}

// Runs its own four states: wait for frame 2, charge, a single release tick, and recovery. The
// charge builds up in the z acceleration field and the release reads it back through RingSize, so
// nothing may overwrite that field in between.
uint32_t FighterKind08::UpdateChargeRelease(Guest g, GuestAddr fighter) {
  constexpr int32_t kChargeSound = 46, kReleaseSound = 29, kLongSound = 505;
  constexpr int32_t kLongCharge = 40;
  constexpr uint32_t kReleaseBits = 0x700;
  ActionLatch l = CommitActionLatch(g, fighter);
  switch (l.state) {
    case 0:
      if (l.entered) Slot(g, fighter, kind_slot::kStepAnimation);
      if (CurrentAnimationFrame(g, fighter) < 2) return 1;
      return l.Advance();
    case 1: {
      if (l.entered) {
        TriggerSoundEffect(g, kChargeSound, 0);
        float f = Level(g, addr::kCoordLow);
        Fighter::SetColourVectorsFromSetting(g, fighter, Level(g, addr::kCoordHigh), f, f, 4);
        ClearStepCounter(g, fighter);
      }
      // The charge has three ways out: the animation reaching frame 3, the gauge falling below
      // zero, and a button press. This one leaves before any effect is spawned or gauge spent.
      if (CurrentAnimationFrame(g, fighter) >= 3) return l.Advance();
      // Read before this tick's growth is added, so the glows show the charge as the previous tick
      // left it.
      int32_t size = RingSize(g, fighter);
      bool sparks = rex::ppc::RemS32(g.ref<Fighter>(fighter).stepCounter.count, 8) == 0;
      for (int32_t angle : kRingAngles) {
        Point p = RingPoint(g, fighter, angle);
        const BodyRecord& b = BodyOf(g, fighter);
        SpawnEffectB14At(g, p.x, p.y, b.position[2], size, -20, 0, 1);
        if (!sparks) continue;
        // Two draws for each point, after its glow.
        int32_t rx = RandomBelow(g, Fixed16(64));
        int32_t ry = RandomBelow(g, Fixed16(64));
        const BodyRecord& v = BodyOf(g, fighter);
        // A draw below 64.0 less 32.0 spreads each start point up to 32.0 either side of the
        // centre. The effect is given this point and then the ring point p.
        int32_t x = int32_t(uint32_t(v.position[0].get()) - uint32_t(Fixed16(32)) + uint32_t(rx));
        int32_t y = int32_t(uint32_t(v.position[1].get()) - Mul(12288, v.scale) -
                            uint32_t(Fixed16(32)) + uint32_t(ry));
        SpawnEffectB18At(g, x, y, v.position[2], p.x, p.y, v.position[2], 64,
                         int16_t(v.drawLayer + 1), 0);
      }
      // The flag is read once and governs both the spending and the exit on an empty gauge, so
      // while the rule is active neither applies.
      bool ruled = GameRuleFlagActive(g);
      if (!ruled) FighterSpendGaugeB(g, fighter, 1, 0);
      BodyRecord& b = BodyOf(g, fighter);
      // With a stat of 15 each tick adds 16 * 4096 = 65536, which at scale 256 raises RingSize by
      // 1.
      b.acceleration[2] =
          int32_t(uint32_t(b.acceleration[2].get()) + Mul(int32_t(StatB(g, fighter)) + 1, 4096));
      // The test comes after spending and growth, so the tick that overdraws the gauge still adds
      // its charge. A gauge of exactly 0 goes on charging.
      if (!ruled && g.ref<Fighter>(fighter).object.actor.gaugeB < 0) return l.Advance();
      // Counting from 0, five ticks must pass before a press is accepted. It looks at pressed, so
      // a button merely kept down does not release. The mask covers bits 0x100, 0x200 and 0x400.
      if (int16_t(b.actionTimer) > 4 &&
          (g.ref<Fighter>(fighter).input.pad.pressed & kReleaseBits) != 0) {
        return l.Advance();
      }
      b.actionTimer = int16_t(b.actionTimer + 1);
      Slot(g, fighter, kind_slot::kFrameHold);
      return 1;
    }
    case 2: {
      Slot(g, fighter, kind_slot::kLandWithImpact, 3);
      // Taken once before the loop, so all six objects share one extent. The parameters are made
      // fresh for each point, and the state advances unconditionally, which keeps the release to
      // one tick.
      int32_t size = RingSize(g, fighter);
      for (int32_t angle : kRingAngles) {
        Point p = RingPoint(g, fighter, angle);
        TransformRecord& t = FreshSpawnParams(g, fighter);
        t.halves108[0] = 64;
        t.displayParam = 0;
        t.spriteParam = 0;
        t.position[2] = BodyOf(g, fighter).position[2];
        t.position[0] = p.x;
        t.position[1] = p.y;
        t.extent = size;
        CreateAttackObject06(g, fighter, BlockOf(fighter));
      }
      TriggerSoundEffect(g, kReleaseSound, 0);
      // Exactly 40 does not play the long sound; 41 does. The count is updateCounterA, not the
      // actionTimer that gates the release.
      if (g.ref<Fighter>(fighter).updateCounterA.count > kLongCharge) {
        TriggerSoundEffect(g, kLongSound, 0);
      }
      Slot(g, fighter, kind_slot::kSignalAttack, 80);
      return l.Advance();
    }
    case 3:
      return Recover(g, fighter, l, kSlotEnd, Still);
    default:
      return 1;
  }
}

uint32_t FighterKind08::UpdateGaugeCharge(Guest g, GuestAddr fighter) {
  constexpr int32_t kLoop = 832, kBurst = 833;
  constexpr uint8_t kEndBits = 7;
  ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  int32_t max = a.gaugeBMax;
  // The gauge fills by 1/256 of its maximum per tick and by at least 1: a maximum of 1000 gives 3,
  // while 200 divides to 0 and is raised to 1, without which the gauge would not move.
  int32_t inc = DivS32(max, 256);
  if (inc == 0) inc = 1;
  // Formed at full width, then held at the maximum.
  int32_t next = int32_t(a.gaugeB) + inc;
  a.gaugeB = int16_t(next > max ? max : next);
  Slot(g, fighter, kind_slot::kStepAnimation);
  GuestAddr cue = AddrOf(fighter, &K::cue);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter, kind_slot::kEndAction);
    g.ref<Fighter>(fighter).object.actor.byte233 = kEndBits;
    Slot(g, fighter, kind_slot::kNotFrozen);
    // Asked after the end slot has run, so it sees the action that follows. If that is still
    // kCueAction the looping cue is kept; otherwise it is stopped and released.
    if (int32_t(Slot(g, fighter, kind_slot::kCurrentAction)) != kCueAction) {
      CueStopAndRelease(g, cue);
    }
    return 0;
  }
  if (Slot(g, fighter, kind_slot::kFrameEvent, 0) != 0) {
    CreateEffectC46(g, fighter);
    // The loop starts only when no cue is held, so repeated frame events do not stack it. The
    // burst sound has no such test and plays on each event.
    if (g.ref<K>(fighter).cue.cue == 0) TriggerSoundEffect(g, kLoop, cue);
    TriggerSoundEffect(g, kBurst, 0);
  }
  Slot(g, fighter, kind_slot::kFrameHold);
  return 1;
}

uint32_t FighterKind08::UpdateLiftAction(Guest g, GuestAddr fighter) {
  constexpr int32_t kLiftFrame = 16;
  constexpr int32_t kRise = Fixed16(8);
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (Slot(g, fighter, kind_slot::kFrameEvent, 0) != 0) {
    TriggerSoundEffect(g, 834, 0);
  } else if (Slot(g, fighter, kind_slot::kFrameEvent, uint32_t(kLiftFrame)) != 0) {
    TriggerSoundEffect(g, 835, 0);
    TriggerSoundEffect(g, 502, 0);
  }
  // Applies on every tick spent on frame 16, not once: three ticks there lift the fighter by 24.0.
  // Subtracting moves it up.
  if (CurrentAnimationFrame(g, fighter) == kLiftFrame) {
    BodyRecord& b = BodyOf(g, fighter);
    b.position[1] = int32_t(uint32_t(b.position[1].get()) - uint32_t(kRise));
  }
  if (CurrentAnimationFrame(g, fighter) < 14) {
    BodyRecord& b = BodyOf(g, fighter);
    // The z acceleration field again counts ticks, for an effect every 20 of them before frame 14.
    // The size is one and a half times the scale, so 256 gives 384.
    if (rex::ppc::RemS32(b.acceleration[2], 20) == 0) {
      int32_t size = b.scale;
      CreateEffectC12(g, fighter, 0, 0, 0, int32_t(uint32_t(size) + uint32_t(DivS32(size, 2))),
                      b.drawLayer, b.facing, 1);
    }
    BodyRecord& v = BodyOf(g, fighter);
    v.acceleration[2] = int32_t(uint32_t(v.acceleration[2].get()) + 1u);
  }
  if (!SlotByte(g, fighter, kind_slot::kAnimationFinished)) return 1;
  // All three fields of the counter are cleared before the end slot is called, so whatever runs
  // from that slot finds it at zero.
  ClampedCounter& counter = g.ref<Fighter>(fighter).updateCounterB;
  counter.count = 0;
  counter.unused4 = 0;
  counter.limit = 0;
  Slot(g, fighter, kSlotEnd);
  return 0;
}

}  // namespace qf
