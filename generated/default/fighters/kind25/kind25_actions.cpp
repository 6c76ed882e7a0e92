/*
 * Runs the per-tick action steps, the move starts and the computer control of one fighter kind. A
 * step advances the animation or the body, then returns 1 while the action goes on, or 0 once it
 * has called the slot that ends it or hands it over. The shooting steps fill the fighter's
 * spawnParams block, pass its address to an attack-object creator and then raise an attack event.
 * The controller half is a state machine that alternates between targeting and running. It acts on
 * the fighter by starting actions or pressing pad buttons, and the fighter's own button check
 * turns presses into moves.
 */
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/maths/vector_routines.h"
#include "fighters/kind25/fighter_kind25.h"
#include "fighters/kind_shapes/lane_duel.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AbsW;
using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::MulW;
using rex::ppc::RemS32;
using rex::ppc::SubW;

namespace {

using K = FighterKind25;

// Offsets are multiplied by a scale in which 256 means 1.0, giving a 16.16 position: 5120 * 256 =
// 1310720 = 20 * 65536.
constexpr uint32_t kShotAhead = 5120;  // 20.0 at scale 1.0
constexpr uint32_t kShotUp = 0x3800;   // 56.0

// Y grows downward, so a larger value is lower and a fighter exactly at the floor height counts as
// landed. The floor height is read from familyWord.
bool OnOrBelowFloor(const BodyRecord& b) {
  return b.position[1] >= int32_t(b.familyWord.get());
}

// The cast keeps the low 16 bits as a signed number, so a table result of 0xFFFF reads as -1 and
// not 65535.
int32_t Sine(Guest g, int32_t a) {
  return int16_t(SinFromTable(g, a));
}
int32_t Cosine(Guest g, int32_t a) {
  return int16_t(CosFromTable(g, a));
}

}  // namespace

void FighterKind25::ResetMembers(Guest g, GuestAddr fighter) {
  // The row is found by its text name, so this string must match the entry in kKind25Constructors.
  ResetKindMembers(g, fighter, RowNamed(kKind25Constructors, "FighterKind25::Construct"));
}

void FighterKind25::RequestMove(Guest g, GuestAddr fighter, int32_t code, uint32_t value) {
  ArmByCode(g, fighter, kKind25Arming, code, value);
}

uint32_t FighterKind25::SelectMovementSequence(Guest g, GuestAddr fighter) {
  constexpr int32_t kFast = Fixed16(2);
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  int32_t vz = b.velocity[2];
  uint32_t sequence = 33;
  // Sideways speed wins over depth speed, and its limit is inclusive while the depth limits are
  // strict. A sideways speed of exactly 2.0 picks 34, but a depth speed of exactly 2.0 with little
  // sideways speed stays at 33.
  if (AbsW(b.velocity[0]) >= kFast) {
    sequence = 34;
  } else if (vz > kFast) {
    sequence = 35;
  } else if (vz < -kFast) {
    sequence = 36;
  }
  return Slot(g, fighter, kind_slot::kRequestAction, sequence);
}

uint32_t FighterKind25::StepFall(Guest g, GuestAddr fighter) {
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  // The fall has a steady speed: no acceleration is added here, so velocity[1] must be set before
  // the action begins.
  b.position[1] = AddW(b.position[1], b.velocity[1]);
  if (!OnOrBelowFloor(b)) return 1;
  Slot(g, fighter, kind_slot::kFinishAction);
  return 0;
}

uint32_t FighterKind25::StepAirArc(Guest g, GuestAddr fighter) {
  constexpr int32_t kTurnBack = Fixed16(-4);
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  // Acceleration is added before the move on both axes, so the first tick already travels at the
  // changed speed.
  b.velocity[0] = AddW(b.velocity[0], b.acceleration[0]);
  MoveForward(g, fighter, b.velocity[0]);
  b.velocity[1] = AddW(b.velocity[1], b.acceleration[1]);
  b.position[1] = AddW(b.position[1], b.velocity[1]);
  // Landing is tested before the speed limit, so a tick that meets both finishes the action and
  // does not hand over.
  if (OnOrBelowFloor(b)) {
    Slot(g, fighter, kind_slot::kFinishAction);
    return 0;
  }
  // Negative Y speed is upward. The arc hands over once it rises faster than 4.0 per tick; exactly
  // -4.0 still goes on.
  if (b.velocity[1] < kTurnBack) {
    Slot(g, fighter, kSlotHandOver);
    return 0;
  }
  return 1;
}

uint32_t FighterKind25::StepVerticalMove(Guest g, GuestAddr fighter) {
  // The animation steps first, so the frame test below sees this tick's frame. The body stays
  // still during frames 0 and 1 and moves from frame 2 on.
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (CurrentAnimationFrame(g, fighter) > 1) {
    BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    b.position[1] = AddW(b.position[1], b.velocity[1]);
  }
  if (!SlotByte(g, fighter, kind_slot::kAnimationFinished)) return 1;
  // The counter is cleared before the hand-over, so the action that follows starts with it at
  // zero.
  ClampedCounter& c = g.ref<Fighter>(fighter).updateCounterB;
  c.count = 0;
  c.unused4 = 0;
  c.limit = 0;
  Slot(g, fighter, kSlotHandOver);
  TriggerSoundEffect(g, 654, 0);
  return 0;
}

uint32_t FighterKind25::StepRandomAngleShot(Guest g, GuestAddr fighter) {
  constexpr int32_t kShotFrame = 2, kVariant = 2;
  constexpr int16_t kShotLife = 64;
  if (StepOrEnd(g, fighter, kSlotHandOver)) return 0;
  // A frame can last several ticks; this lets a single shot out on the frame's first one.
  if (!FirstTickOf(g, fighter, kShotFrame)) return 1;
  // The angle runs from 320 to 382 on a turn of 1024 steps. Cosine is negative there, so the
  // factor of -32 below gives a positive Y speed and the shot heads downward.
  int32_t a = AddW(RandomBelow(g, 63), 320);
  TransformRecord& e = FreshSpawnParams(g, fighter);
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  e.position[0] = PointAhead(b, uint32_t(b.scaleX.get()), kShotAhead);
  e.position[1] = SubW(b.position[1], MulW(b.scaleY, kShotUp));
  e.position[2] = b.position[2];
  e.velocity[0] = MulW(32, Sine(g, a));
  e.velocity[1] = MulW(-32, Cosine(g, a));
  e.velocity[2] = 0;
  e.displayParam = 0;
  e.spriteParam = 2;
  e.halves108[0] = kShotLife;
  CreateAttackObject02FromTemplate(g, fighter, AddrOf(fighter, &Fighter::spawnParams));
  // The effect takes its X and Y from the block the shot was created with, so it must be spawned
  // before anything refills spawnParams. Depth, scale and layer come from the body, one layer up.
  const Fighter& f = g.ref<Fighter>(fighter);
  SpawnEffectB28At(g, f.spawnParams.position[0], f.spawnParams.position[1],
                   f.object.body.position[2], f.object.body.scale,
                   int16_t(f.object.body.drawLayer + 1), kVariant);
  TriggerSoundEffect(g, 648, 0);
  Slot(g, fighter, kind_slot::kAttackEventA);
  return 1;
}

uint32_t FighterKind25::StepForwardStrike(Guest g, GuestAddr fighter) {
  constexpr int32_t kStrikeFrame = 3;
  constexpr uint32_t kAhead = 10240, kUp = 0x4400;  // 40.0 and 68.0 at scale 1.0
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  if (!FirstTickOf(g, fighter, kStrikeFrame)) return 1;
  TriggerSoundEffect(g, 651, 0);
  TransformRecord& e = FreshSpawnParams(g, fighter);
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  e.displayParam = 4;
  e.spriteParam = 4;
  e.param64 = 960;
  e.position[1] = SubW(b.position[1], MulW(b.scale, kUp));
  // The strike object is given the fighter's own sideways speed, so it starts out moving at the
  // fighter's pace.
  e.velocity[0] = b.velocity[0];
  e.position[2] = b.position[2];
  e.position[0] = PointAhead(b, uint32_t(b.scale.get()), kAhead);
  CreateAttackObject22(g, fighter, AddrOf(fighter, &Fighter::spawnParams));
  Slot(g, fighter, kind_slot::kAttackEventA);
  return 1;
}

uint32_t FighterKind25::StepSweepingShots(Guest g, GuestAddr fighter) {
  constexpr int32_t kSweepFrame = 6, kEvery = 4, kSwingStep = 32;
  if (StepOrEnd(g, fighter, kSlotHandOver)) return 0;
  if (CurrentAnimationFrame(g, fighter) != kSweepFrame) return 1;
  // The sound belongs to the first tick of the sweep frame, while the shots below repeat for as
  // long as that frame lasts.
  if (SlotByte(g, fighter, kind_slot::kIsNewFrame)) TriggerSoundEffect(g, 649, 0);
  // Shots leave only on ticks whose step count divides by 4. The other ticks return before the
  // sweep phase is touched.
  if (RemS32(g.ref<Fighter>(fighter).stepCounter.count, kEvery) != 0) return 1;
  const BodyRecord& now = g.ref<Fighter>(fighter).object.body;
  bool left = now.facing != 0;
  // actionTimer serves as the sweep phase. Masking it to 0..1023 keeps it valid when the 16-bit
  // timer wraps, because 65536 is a multiple of 1024.
  int32_t v = DivS32(Sine(g, uint16_t(now.actionTimer.get()) & 1023), 128);
  // The two facings mirror each other about 512: with v = 10 the angle is 630 facing left and 394
  // facing right.
  int32_t a = left ? SubW(640, v) : AddW(v, 384);
  int32_t s = Sine(g, a), c = Cosine(g, a);
  TransformRecord& e = FreshSpawnParams(g, fighter);
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  e.position[1] = SubW(b.position[1], MulW(b.scaleY, kShotUp));
  e.position[0] = PointAhead(b, uint32_t(b.scaleX.get()), kShotAhead);
  e.velocity[0] = MulW(left ? -20 : 20, s);
  e.velocity[1] = MulW(-20, c);
  e.extent = DivS32(MulW(b.scale, 320), 256);
  e.displayParam = 0;
  e.spriteParam = 2;
  CreateAttackObject18(g, fighter, AddrOf(fighter, &Fighter::spawnParams));
  BodyRecord& after = g.ref<Fighter>(fighter).object.body;
  // The phase advances per shot and not per tick, so one full swing takes 1024 / 32 = 32 shots.
  after.actionTimer = int16_t(after.actionTimer + kSwingStep);
  Slot(g, fighter, kind_slot::kAttackEventB);
  return 1;
}

uint32_t FighterKind25::TryStartRecord1OrTimer2Move(Guest g, GuestAddr fighter) {
  static constexpr WindowRow kRows[] = {kKind25Record1Window, kKind25Member2Window};
  return TryWindowRows(g, fighter, kRows) ? 1 : 0;
}

uint32_t FighterKind25::TryStartRecordMove(Guest g, GuestAddr fighter) {
  static constexpr WindowRow kRows[] = {kKind25Record1Window, kKind25Record2Window};
  return TryWindowRows(g, fighter, kRows) ? 1 : 0;
}

uint32_t FighterKind25::TryStartTimer1OrButtonMove(Guest g, GuestAddr fighter) {
  static constexpr WindowRow kRows[] = {kKind25Member1Window};
  // A start is judged by the command being non-neutral now, not by a change, so the check suits a
  // fighter that enters it neutral. The command is read again at each call because the slots may
  // have changed it.
  auto started = [&] { return g.ref<Fighter>(fighter).object.actor.command != kNeutralCommand; };
  // A window whose start left the fighter neutral does not end the check: the buttons follow.
  if (TryWindowRows(g, fighter, kRows) && started()) return 1;
  // With both buttons pressed, 0x100 is tried first and 0x200 gets its turn only if the first left
  // the fighter neutral.
  if ((g.ref<Fighter>(fighter).input.pad.pressed & 0x100) != 0) {
    Slot(g, fighter, kSlotButton100Move);
    if (started()) return 1;
  }
  if ((g.ref<Fighter>(fighter).input.pad.pressed & 0x200) != 0) {
    Slot(g, fighter, kSlotButton200Move);
    return started() ? 1 : 0;
  }
  return 0;
}

uint32_t ControllerKind23::Think(Guest g, GuestAddr controller) {
  constexpr int32_t kNeutralSequence = 33;
  constexpr int32_t kPlacedY = Fixed16(-128);
  FighterController& c = g.ref<FighterController>(controller);
  // The fighter may be gone, in which case f is null. The states still advance where they can, but
  // nothing is started.
  GuestAddr f = HandleGet(g, AddrOf(controller, &FighterController::fighter));
  switch (uint16_t(c.parameter)) {
    case ControllerState::kFresh:
      StepControllerState(g, controller, kSlotChooseWaiting);
      if (f) StartOpeningPose(g, f);
      return 1;
    case kPlaced:
      c.viewTargetTimer = 0;
      c.parameter = int16_t(kTargeting);
      if (f) {
        ResetForAction(g, f, true);
        StartActionSlot(g, f, kNeutralSequence);
        Fighter& v = g.ref<Fighter>(f);
        // These writes follow the action start so that they override whatever it set: the fighter
        // enters neutral, without push, at a height of -128.0.
        v.object.actor.command = FighterKind25::kNeutralCommand;
        v.object.actor.actionStarted = 0;
        v.object.actor.pushVelocityX = 0;
        v.object.body.position[1] = kPlacedY;
      }
      return 1;
    case ControllerState::kRunning: {
      // The chooser is called before the null test, so an implementation in this slot has to cope
      // with a missing fighter.
      rex::CallVirtual<uint32_t>(g, controller, kSlotChooseWaiting);
      if (!f) return 1;
      int32_t a = int32_t(Slot(g, f, kind_slot::kCurrentAction));
      // Actions 33 to 36 are the ones SelectMovementSequence picks. Seeing one after the chooser
      // has run means no attack is under way, so a target is sought again.
      if (a >= 33 && a <= 36) g.ref<FighterController>(controller).parameter = int16_t(kTargeting);
      return 1;
    }
    case kTargeting:
      if (f && TargetNearest(g, controller, f, kSlotChooseTargeted)) {
        g.ref<FighterController>(controller).parameter = int16_t(ControllerState::kRunning);
      }
      return 1;
    default:
      // 48 and 49 set the finished flag; any other state does nothing.
      return StepControllerState(g, controller, kSlotChooseWaiting);
  }
}

void ControllerKind23::KeepRangeAndAttack(Guest g, GuestAddr controller) {
  constexpr int32_t kDepth = rex::ppc::Fixed16(6);
  Duel d;
  if (!ResolveDuel(g, controller, d)) return;
  KeepRange(g, d);
  // The difficulty roll comes first and is drawn even when the target is too far away in depth.
  // Range keeping above happens regardless of both tests.
  if (FighterController::RollDifficultyChance(g, controller) == 0 || d.dz > kDepth) return;
  using rex::ppc::Fixed16;
  // The bands overlap and are tried in order. At dx 100 and dy 50 both specials get their chance,
  // and if both fail the press of 256 follows; at dx 300 only special 103 is possible. Chance
  // stands last in each condition, so a random number is drawn only when the distances fit.
  if (d.dx < Fixed16(128) && d.dy < Fixed16(256) && Chance(g, 16)) {
    return Special(g, controller, d, 102);
  }
  if (d.dx < Fixed16(384) && d.dy < Fixed16(128) && Chance(g, 16)) {
    return Special(g, controller, d, 103);
  }
  // The values 512 and 256 are the pad bits 0x200 and 0x100 that TryStartTimer1OrButtonMove tests.
  if (d.dx < Fixed16(96)) return Press(g, controller, d, 0, 512);
  if (d.dx < Fixed16(256) && d.dy < Fixed16(192)) Press(g, controller, d, 0, 256);
}

void ControllerKind23::ChooseMove(Guest g, GuestAddr controller) {
  RunLaneDuelThink(g, controller, kLaneDuelChooseMove);
}

}  // namespace qf
