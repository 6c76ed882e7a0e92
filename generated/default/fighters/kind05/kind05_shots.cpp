/*
 * Runs the kind-5 fighter's spark, shot and leap moves, one call per update, returning 1 while a
 * move goes on and 0 once it has ended or handed over to another action. The four shots share one
 * latch-driven frame and differ only in a row of frame limits and a spawn step; the after-image
 * special walks its own latch states, and the remaining moves work directly on velocity, position
 * and animation. Positions are 16.16 with y growing downward, and a scale of 256 means 1.0. Tick
 * parity and actionTimer, both kept in the fighter, pace the sparks from call to call.
 */
#include "quillfang_pch.h"

#include <array>
#include <cstdlib>
#include <optional>

#include "fighters/kind05/fighter_kind05.h"
#include "fighters/kind05/kind05_steps.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_values.h"

namespace qf {

using rex::ppc::Fixed16;

using namespace kind05;  // NOLINT(google-build-using-namespace)

namespace {

using K = FighterKind05;

constexpr int32_t kSparkSound = 40;
constexpr int32_t kSparkVariant = 5;

// The shots' four-state frame on the action latch: the animation step, the wait for frame T1,
// the spawn state (its ticks cleared on entry, its spawn step every call) until frame T2, the
// closing state. The airborne shots fly and land through the airborne tail wherever the ground
// ones answer 1.
struct ShotRow {
  // State 1 ends only when the frame is greater than this, so a value of 2 opens the spawn state
  // after frame 3 is seen.
  int32_t t1;
  // The same strict comparison closes the spawn state, so frame t2 itself still spawns.
  int32_t t2;
  // Selects the airborne tail as the answer wherever a ground shot would just return 1.
  bool airborne;
  void (*spawn)(Guest g, GuestAddr fighter);
};

// Commits the latch once per call and acts on the state it reports; entered is true on the first
// call in a state. Advance supplies the return value on a change of state, so an airborne shot
// does not run its tail on that call.
uint32_t RunShotFrame(Guest g, GuestAddr fighter, const ShotRow& row) {
  ActionLatch l = CommitActionLatch(g, fighter);
  auto idle = [&] { return row.airborne ? RunAirborneTail(g, fighter) : 1u; };
  switch (l.state) {
    case 0:
      Slot(g, fighter, kind_slot::kStepAnimation);
      return l.Advance();
    case 1:
      if (CurrentAnimationFrame(g, fighter) > row.t1) return l.Advance();
      return idle();
    case 2:
      if (l.entered) ClearTicks(g.ref<Fighter>(fighter));
      // Spawning comes before the exit test, so the call that first sees a frame beyond t2 still
      // runs the spawn step once.
      row.spawn(g, fighter);
      if (CurrentAnimationFrame(g, fighter) > row.t2) return l.Advance();
      return idle();
    case 3:
      // The tail handles flight and landing, so an airborne shot does not wait for the animation's
      // end here.
      if (row.airborne) return RunAirborneTail(g, fighter);
      if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
        Slot(g, fighter, kind_slot::kEndAction);
        return 0;
      }
      return 1;
    default:
      return idle();
  }
}

// One spark of the fan on every even tick, the five directions 416 .. 160 in turn.
void SpawnFanSpark(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  if (!EvenTick(f)) return;
  BodyRecord& b = f.object.body;
  // actionTimer is the index of the direction, 0 to 4; index 3 gives 416 - 192 = 224 before
  // mirroring.
  int32_t o = b.actionTimer;
  int32_t a = Mirror(b, 416 - 64 * o);
  int32_t s = Sin(g, a), c = Cos(g, a);
  int32_t x =
      SubW(AddW(b.position[0], MulW(16, Scaled(s, b.scaleX))), MulW(MulW(Dir(b), 10240), b.scaleX));
  // The centre of the fan lies 16 * 768 = 12288 above the fighter, 48.0 at scale 1.0, and 10240
  // ahead, which is 40.0.
  int32_t y = SubW(b.position[1], MulW(16, AddW(MulW(768, b.scaleY), Scaled(c, b.scaleY))));
  // The sideways component is passed as a magnitude, since the facing goes along as its own
  // argument.
  SpawnEffectB17At(g, x, y, b.position[2], std::abs(8 * s), -8 * c, 0, MulW(2, b.scale), LayerUp(b),
                   b.facing, kSparkVariant);
  TriggerSoundEffect(g, kSparkSound, 0);
  Fighter& after = g.ref<Fighter>(fighter);
  // The remainder wraps the index after the fifth spark, 4 + 1 giving 0, so the angle stays within
  // the fan.
  after.object.body.actionTimer = int16_t(rex::ppc::RemS32(o + 1, 5));
  Slot(g, fighter, kind_slot::kAttackEventB);
}

// A shot and its flash on every call while the shot button is held and `gate` is open, `ahead`
// and `up` from the fighter (times the scales).
template <uint32_t Gate, int32_t Ahead, int32_t Up>
void FireHeldShot(Guest g, GuestAddr fighter) {
  constexpr uint32_t kShotButton = 0x200;
  constexpr int32_t kQuarter = 0x4000;
  constexpr int32_t kFlashVariant = 5;
  if (!GateOpen(g, fighter, Gate)) return;
  const Fighter& f = g.ref<Fighter>(fighter);
  if ((f.input.pad.pressed & kShotButton) == 0) return;
  const BodyRecord& b = f.object.body;
  int32_t x = SubW(b.position[0], MulW(MulW(Dir(b), Ahead), b.scaleX));
  int32_t y = SubW(b.position[1], MulW(Up, b.scaleY));
  int32_t z = b.position[2], extent = b.scale;
  int16_t layer = LayerUp(b);
  CreateAttackObject23(g, fighter, x, y, z, kQuarter, kQuarter, kQuarter, MulW(2, extent), 1);
  TriggerSoundEffect(g, kSparkSound, 0);
  SpawnEffectB28At(g, x, y, z, extent, layer, kFlashVariant);
  Slot(g, fighter, kind_slot::kAttackEventA);
}

// One shot on every even tick, 20.0 ahead and 52.0 up, at a random vertical speed.
void SpawnSprayShot(Guest g, GuestAddr fighter) {
  const Fighter& f = g.ref<Fighter>(fighter);
  if (!EvenTick(f)) return;
  const BodyRecord& b = f.object.body;
  int32_t x = SubW(b.position[0], MulW(MulW(Dir(b), 5120), b.scaleX));
  int32_t y = SubW(b.position[1], MulW(13312, b.scaleY));
  int32_t z = b.position[2], extent = b.scale;
  // Shifting the draw down by 16384 centres it on zero, giving vertical speeds from -0.25 to just
  // under 0.25.
  int32_t r = RandomBelow(g, 32768) - 16384;
  CreateAttackObject23(g, fighter, x, y, z, Fixed16(2), r, 0, MulW(2, extent), 0);
  TriggerSoundEffect(g, kSparkSound, 0);
  Slot(g, fighter, kind_slot::kAttackEventB);
}

// Sparks begin once the frame has passed 0 and stop with the first call that sees frame 3.
constexpr ShotRow kSparkFan = {0, 2, false, &SpawnFanSpark};
// Uses gate 3 and places the shot 64.0 ahead and 52.0 up at scale 1.0, as 16384 / 256 and 13312 /
// 256.
constexpr ShotRow kGroundShot = {2, 3, false, &FireHeldShot<3, 16384, 13312>};
constexpr ShotRow kAirSpray = {1, 2, true, &SpawnSprayShot};
// Uses gate 4 and a closer, lower point than the ground shot: 30.0 ahead and 12.0 up.
constexpr ShotRow kAirShot = {2, 3, true, &FireHeldShot<4, 7680, 3072>};

// The leap's sparks by animation frame: ahead and above (whole units at scale 1.0), frames 3 to
// 6 in both leaps, 8 to 11 in the long one only.
struct LeapSpark {
  int32_t frame;
  // A negative value puts the spark behind the fighter.
  int32_t ahead;
  int32_t up;
  // True lets the row apply in action 216 as well; false keeps it to the other actions.
  bool shortLeap;
};
constexpr auto kLeapSparks = std::to_array<LeapSpark>({
    {.frame = 3, .ahead = -24, .up = 32, .shortLeap = true},
    {.frame = 4, .ahead = 8, .up = 38, .shortLeap = true},
    {.frame = 5, .ahead = 30, .up = 58, .shortLeap = true},
    {.frame = 6, .ahead = 20, .up = 82, .shortLeap = true},
    {.frame = 8, .ahead = -24, .up = 32, .shortLeap = false},
    {.frame = 9, .ahead = 8, .up = 38, .shortLeap = false},
    {.frame = 10, .ahead = 30, .up = 58, .shortLeap = false},
    {.frame = 11, .ahead = 20, .up = 82, .shortLeap = false},
});
static_assert(kLeapSparks.size() == 8);
static_assert([] {
  // The long leap's second strike repeats the first four frames later.
  for (size_t i = 0; i < 4; ++i) {
    const LeapSpark &a = kLeapSparks[i], &b = kLeapSparks[i + 4];
    if (b.frame != a.frame + 5 || b.ahead != a.ahead || b.up != a.up) return false;
  }
  return true;
}());
constexpr int32_t kShortLeapAction = 216;

// Returns nothing for a frame without a row, such as 7. Frame 8 finds its row in the long leap but
// nothing in action 216.
std::optional<LeapSpark> LeapSparkAt(int32_t action, int32_t frame) {
  for (const LeapSpark& s : kLeapSparks) {
    if (s.frame == frame && (s.shortLeap || action != kShortLeapAction)) return s;
  }
  return std::nullopt;
}

}  // namespace

uint32_t FighterKind05::UpdateSparkFan(Guest g, GuestAddr fighter) {
  return RunShotFrame(g, fighter, kSparkFan);
}
uint32_t FighterKind05::UpdateGroundShot(Guest g, GuestAddr fighter) {
  return RunShotFrame(g, fighter, kGroundShot);
}
uint32_t FighterKind05::UpdateAirSpray(Guest g, GuestAddr fighter) {
  return RunShotFrame(g, fighter, kAirSpray);
}
uint32_t FighterKind05::UpdateAirShot(Guest g, GuestAddr fighter) {
  return RunShotFrame(g, fighter, kAirShot);
}

// Lifts the fighter while a ring of sparks turns around it, then hands over to a jump when the
// animation ends. It uses no latch, so the finished flag alone decides which part runs.
uint32_t FighterKind05::UpdateRisingSpin(Guest g, GuestAddr fighter) {
  constexpr int32_t kJumpSequence = 220;
  constexpr uint8_t kJumpCommand = 43;
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    g.ref<Fighter>(fighter).object.actor.pushVelocityX = 0;
    BeginAction(g, fighter);
    ClearActionCounters(g, fighter);
    Slot(g, fighter, kind_slot::kStartSequence, kJumpSequence);
    // The jump's values are written after the calls that begin the action and its sequence, so
    // these are the ones that stand. An acceleration of 0.125 added once per call would bring -4.0
    // to zero in 32 calls.
    Fighter& f = g.ref<Fighter>(fighter);
    f.object.actor.actionStarted = 0;
    f.object.body.actionTimer = 0;
    f.object.actor.command = kJumpCommand;
    f.object.body.velocity[0] = Fixed16(2);
    f.object.body.velocity[1] = Fixed16(-4);
    f.object.body.acceleration[1] = Fixed16(0.125);
    return 0;
  }
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  // The climb is a fixed 6.0 per call and bypasses velocity.
  b.position[1] = SubW(b.position[1], Fixed16(6));
  if (EvenTick(f)) {
    int32_t o = b.actionTimer;
    // The angle goes into x and z, so the ring lies flat, 64.0 above the fighter's position at
    // scale 1.0.
    int32_t a = Mirror(b, o);
    int32_t s = Sin(g, a), c = Cos(g, a);
    int32_t x = AddW(b.position[0], MulW(16, Scaled(s, b.scaleX)));
    int32_t y = SubW(b.position[1], MulW(16384, b.scale));
    int32_t z = SubW(b.position[2], MulW(16, Scaled(c, b.scale)));
    SpawnEffectB17At(g, x, y, z, std::abs(8 * s), 0, -8 * c, MulW(2, b.scale), LayerUp(b), b.facing,
                     kSparkVariant);
    TriggerSoundEffect(g, kSparkSound, 0);
    // A turn has 1024 steps and each spark advances 128, giving eight sparks a turn; the mask
    // takes 896 + 128 back to 0.
    g.ref<Fighter>(fighter).object.body.actionTimer = int16_t((o + 128) & 1023);
  }
  return 1;
}

// Steps the animation on every call, adds sparks by frame, and moves the fighter from frame 3
// until it lands. After landing, byte242 is no longer 0, so movement stops while the animation
// plays out.
uint32_t FighterKind05::UpdateLeapStrike(Guest g, GuestAddr fighter) {
  constexpr int32_t kMovesFrom = 3;
  constexpr int32_t kFallGravity = Fixed16(0.1875);
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (EvenTick(g.ref<Fighter>(fighter))) {
    for (int spark = 0; spark < 2; ++spark) {
      // Both offsets are drawn before the row is looked up, so frames without a spark consume
      // random numbers too; reordering this would alter later draws.
      int32_t rx = RandomBelow(g, 32) - 16;
      int32_t ry = RandomBelow(g, 32) - 16;
      int32_t action = int32_t(Slot(g, fighter, kind_slot::kCurrentAction));
      std::optional<LeapSpark> at = LeapSparkAt(action, CurrentAnimationFrame(g, fighter));
      if (!at) continue;
      const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
      // On frame 5 the row's 30 plus an offset of -16 to 15 puts the spark 14 to 45 units ahead at
      // scale 1.0.
      int32_t x = SubW(b.position[0], MulW(MulW(MulW(Dir(b), 256), rx + at->ahead), b.scale));
      int32_t y = SubW(b.position[1], MulW(MulW(256, ry + at->up), b.scale));
      SpawnEffectB17At(g, x, y, b.position[2], 0, Fixed16(1), 0, b.scale, LayerUp(b), b.facing,
                       kSparkVariant);
      TriggerSoundEffect(g, kSparkSound, 0);
    }
  }
  if (g.ref<Fighter>(fighter).object.actor.byte242 == 0 &&
      CurrentAnimationFrame(g, fighter) >= kMovesFrom) {
    BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    // Forward movement happens only while rising; from the top of the leap the fighter comes
    // straight down.
    if (b.velocity[1] < 0) {
      int32_t vx = b.velocity[0];
      // A speed below 1 becomes 0, so the fighter cannot be carried backwards by a negative value.
      b.velocity[0] = vx >= 1 ? AddW(vx, b.acceleration[0]) : 0;
      MoveForward(g, fighter, b.velocity[0]);
    } else {
      // Set before the velocity update below, so the falling acceleration already counts in this
      // call.
      b.acceleration[1] = kFallGravity;
    }
    b.velocity[1] = AddW(b.velocity[1], b.acceleration[1]);
    b.position[1] = AddW(b.position[1], b.velocity[1]);
    // familyWord serves as the ground height here. The landing slot is asked only once the fighter
    // is at or below it.
    if (b.position[1] >= int32_t(b.familyWord.get()) &&
        SlotByte(g, fighter, kind_slot::kCheckLanding)) {
      Fighter& f = g.ref<Fighter>(fighter);
      // Puts the fighter exactly on the ground before the landing slot runs, removing any
      // overshoot of the last step.
      f.object.body.position[1] = int32_t(f.object.body.familyWord.get());
      Slot(g, fighter, kind_slot::kAfterLand);
      Fighter& landed = g.ref<Fighter>(fighter);
      landed.object.actor.byte242 = uint8_t(landed.object.actor.byte242 + 1);
      const BodyRecord& lb = landed.object.body;
      SpawnEffectB01Trio(g, lb.position[0], lb.position[1], lb.position[2], lb.scale,
                         uint32_t(int32_t(LayerUp(lb))));
      // Returning here leaves the animation-end test to the next call, even if the animation
      // finished during this one.
      return 1;
    }
  }
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter, kind_slot::kEndAction);
    return 0;
  }
  return 1;
}

// Moves through six latch states: a first animation step, a wait for frame 2, scattered sparks, a
// wait for frame 4, the after-image with its repeated strikes, and a wait for the animation to
// end.
uint32_t FighterKind05::UpdateAfterImageSpecial(Guest g, GuestAddr fighter) {
  constexpr int32_t kImageSound = 940, kTickSound = 33;
  ActionLatch l = CommitActionLatch(g, fighter);
  int32_t frame = 0;
  switch (l.state) {
    case 0:
      Slot(g, fighter, kind_slot::kStepAnimation);
      return l.Advance();
    case 1:
      return CurrentAnimationFrame(g, fighter) >= 2 ? l.Advance() : 1;
    case 2: {
      Fighter& f = g.ref<Fighter>(fighter);
      if (l.entered) ClearTicks(f);
      if (EvenTick(g.ref<Fighter>(fighter))) {
        int32_t a = RandomBelow(g, 1023);
        int32_t s = Sin(g, a), c = Cos(g, a);
        // The added 1 keeps the divisor from being zero. The result runs from 16384 down to 256,
        // and a smaller q throws the spark farther from the fighter.
        int32_t q = DivS32(16384, RandomBelow(g, 64) + 1);
        const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
        int32_t reach = MulW(256, b.scale);
        SpawnEffectB19At(g, AddW(b.position[0], MulW(reach, DivS32(s, q))), b.position[1],
                         SubW(b.position[2], MulW(reach, DivS32(c, q))), 0, -0x1000, 0, 256,
                         LayerUp(b), b.facing, VariantByDisplay(g, 3, 1), 64);
        Slot(g, fighter, kind_slot::kFrameHold);
      }
      return CurrentAnimationFrame(g, fighter) > 2 ? l.Advance() : 1;
    }
    case 3:
      return CurrentAnimationFrame(g, fighter) >= 4 ? l.Advance() : 1;
    case 4: {
      if (l.entered) {
        ClearTicks(g.ref<Fighter>(fighter));
        TransformRecord& e = ResetBlock(g, fighter);
        int32_t scale = g.ref<Fighter>(fighter).object.body.scale;
        e.offset[0] = 0;
        e.offset[1] = 0;
        e.offset[2] = 0;
        e.drawLayer = -20;
        e.halves108[0] = 64;
        e.defaultSound = 0;
        e.extent = MulW(2, scale);
        int32_t action = int32_t(Slot(g, fighter, kind_slot::kCurrentAction));
        // The current action and frame are stored before the effect is created, so that they are
        // in the spawn parameters when it is made.
        g.ref<Fighter>(fighter).spawnParams.param88 = action;
        frame = CurrentAnimationFrame(g, fighter);
        g.ref<Fighter>(fighter).spawnParams.param92 = frame;
        CreateEffectC14(g, fighter, Block(fighter));
        TriggerSoundEffect(g, kImageSound, 0);
      }
      int32_t n = g.ref<Fighter>(fighter).stepCounter.count;
      // The three periods share one counter: at 20 all three branches run, at 6 only the hitMask
      // write. The attack event comes before that write when both fall on one call.
      if (rex::ppc::RemS32(n, 4) == 0) {
        TriggerSoundEffect(g, kTickSound, 0);
        Slot(g, fighter, kind_slot::kAttackEventA);
      }
      if (rex::ppc::RemS32(n, 2) == 0) g.ref<Fighter>(fighter).object.actor.hitMask = 0xFFFFFFFFu;
      if (rex::ppc::RemS32(n, 20) == 0) {
        const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
        CreateEffectC12(g, fighter, 0, 0, 0, MulW(2, b.scale), int32_t(b.drawLayer), b.facing,
                        uint32_t(VariantByDisplay(g, 3, 1)));
      }
      return CurrentAnimationFrame(g, fighter) > 4 ? l.Advance() : 1;
    }
    case 5:
      if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
        Slot(g, fighter, kind_slot::kEndAction);
        return 0;
      }
      return 1;
    default:
      return 1;
  }
}

// Velocity[0] is relative to the facing, so the same stick direction speeds up or slows down
// depending on which way the fighter looks. With left and right both held, the two steps cancel
// out unless a limit blocks one.
uint32_t FighterKind05::UpdateAirborneSteering(Guest g, GuestAddr fighter) {
  constexpr int32_t kStep = Fixed16(0.5);
  constexpr int32_t kBackLimit = Fixed16(-4);
  constexpr int32_t kForwardLimit = Fixed16(4);
  auto held = [&](uint32_t bit) { return (g.ref<Fighter>(fighter).input.pad.held & bit) != 0; };
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  bool plus_x = b.facing == 0;
  if ((held(Fighter::kInputLeft) && plus_x) || (held(Fighter::kInputRight) && !plus_x)) {
    // The limit is tested before the step, so a speed of exactly -4.0 still drops to -4.5; going
    // forward, 4.0 is not raised further.
    if (b.velocity[0] >= kBackLimit) b.velocity[0] = SubW(b.velocity[0], kStep);
  }
  if ((held(Fighter::kInputRight) && plus_x) || (held(Fighter::kInputLeft) && !plus_x)) {
    if (b.velocity[0] < kForwardLimit) b.velocity[0] = AddW(b.velocity[0], kStep);
  }
  MoveForward(g, fighter, b.velocity[0]);
  b.velocity[1] = AddW(b.velocity[1], b.acceleration[1]);
  b.position[1] = AddW(b.position[1], b.velocity[1]);
  // Smaller y is higher, so the fighter stays airborne until it reaches familyWord, the ground
  // height.
  if (b.position[1] < int32_t(b.familyWord.get())) return 1;
  Slot(g, fighter, kind_slot::kFinishAction);
  return 0;
}

// acceleration[2] is used as a countdown in raw units: starting at 3, two calls return 1 and the
// third ends the action.
uint32_t FighterKind05::UpdateCountdownFollowUp(Guest g, GuestAddr fighter) {
  constexpr uint32_t kFollowUps = 4;
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  b.acceleration[2] = SubW(b.acceleration[2], 1);
  if (b.acceleration[2] > 0) return 1;
  Slot(g, fighter, kind_slot::kEndAction);
  // The unsigned conversion turns a negative actionTimer into a large number, which fails the
  // bound below.
  uint32_t step = uint16_t(g.ref<Fighter>(fighter).object.body.actionTimer);
  // The old action is ended before the follow-up starts, so that the end does not fall on the new
  // one. A timer of 2 tests gate kGateD + 2 and starts slot kSlotD + 2.
  if (step < kFollowUps && GateOpen(g, fighter, kGateD + step)) Slot(g, fighter, kSlotD + step);
  return 0;
}

}  // namespace qf
