/*
 * Advances a fighter by one update: gauge upkeep, freeze and shake, input hooks, then a variable
 * number of animation steps, knockback, box registration and countdowns. The body's frameSpeed is
 * an accumulator carried between updates; each step adds 32 until it reaches the computed speed,
 * so a higher speed gives more steps. A step runs the kind's hooks, moves the sprite on and
 * applies the new frame's movement and sounds. During a freeze the steps still run, but without
 * the step hooks and the frame movement.
 */
#include "quillfang_pch.h"

#include "core/records/game_state.h"
#include "core/sprites/sprite_object.h"
#include "core/timing/clamped_counter.h"
#include "core/timing/timed_callback_slot.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_animation.h"
#include "world/fighters/fighter_queries.h"

namespace qf {
namespace {

// The sprite's animation step (by address: the sprite routines' entry).

constexpr int16_t kPinnedGauge = 9999;
constexpr int32_t kOneStep = 32;
constexpr int32_t kMode3Action = 114;
constexpr uint8_t kMode3Command = 34;
constexpr int32_t kGaugeCDrainEffectSound = 41;
constexpr int16_t kGaugeCDrainPeriod = 24;
constexpr int16_t kGaugeCRegenPeriod = 16;
constexpr uint32_t kKnockBackWhole = 0xFFFF0000;
constexpr int32_t kKnockBackDecay = 40960;  // 0.625

// Inline, as the call helpers are: five hooks an update, each a guest call already.
[[gnu::always_inline]] inline uint8_t Hook(Guest g, GuestAddr f, uint32_t slot) {
  return uint8_t(rex::CallVirtual<uint32_t>(g, f, slot));
}

// Factors are in 1/256 units: 256 leaves the scale as it is and 128 halves it. The unsigned
// product wraps instead of overflowing.
int32_t Scale(int32_t factor, int32_t scale) {
  return int32_t(uint32_t(factor) * uint32_t(scale)) / 256;
}

void CountDown(be<int16_t>& v) {
  if (v > 0) v = int16_t(v - 1);
}
void CountDown(int8_t& v) {
  if (v > 0) --v;
}

// The frame data of the current animation, 0 when there is none (no array, no entry).
GuestAddr CurrentFrames(Guest g, GuestAddr f, uint32_t animation) {
  GuestAddr holder = g.u32(AddrOf(f, &Fighter::animations));
  if (!holder) return 0;
  GuestAddr array = g.u32(holder);
  if (!array) return 0;
  return g.ref<AnimationEntry>(array + sizeof(AnimationEntry) * animation).frames;
}

void DrainEffect(Guest g, GuestAddr f, int16_t gauge_c) {
  switch (GaugeCEffectNumber(gauge_c)) {
    case 3:
      CreateEffectC03(g, f);
      break;
    case 4:
      CreateEffectC04(g, f);
      break;
    case 5:
      CreateEffectC05(g, f);
      break;
    case 6:
      CreateEffectC06(g, f);
      break;
    default:
      CreateEffectC07(g, f);
      break;
  }
}

// One animation step (the body of the step loop after the accumulator moved on).
void AnimationStep(Guest g, GuestAddr f) {
  Fighter& fr = g.ref<Fighter>(f);
  auto& body = fr.object.body;
  auto& actor = fr.object.actor;
  if (actor.freezeTimer == 0) {
    rex::CallVirtual<void>(g, f, Fighter::kSlotStepFirst);
    rex::CallVirtual<void>(g, f, Fighter::kSlotStep);
  }
  uint8_t entered = 0;
  // Hook B is asked before the sprite moves only if hook A agrees, and once more afterwards; a yes
  // at either point counts as entering a frame.
  if (Hook(g, f, Fighter::kSlotNewFrameA) != 0) {
    entered = Hook(g, f, Fighter::kSlotNewFrameB) != 0 ? 1 : 0;
  }
  SpriteObjectStepAnimation(g, AddrOf(f, &Fighter::sprite),
                            uint8_t(actor.freezeTimer != 0 ? 1 : 0));
  uint8_t again = Hook(g, f, Fighter::kSlotNewFrameB);
  fr.frameFlags = 0;
  entered |= again;
  uint32_t animation = rex::CallVirtual<uint32_t>(g, f, Fighter::kSlotAnimationNumber);
  if (GuestAddr frames = CurrentFrames(g, f, animation)) {
    const auto& rec = g.ref<FighterFrameRecord>(frames + uint32_t(sizeof(FighterFrameRecord)) *
                                                             uint32_t(fr.sprite.base.frame));
    fr.frameFlags = uint8_t(rec.frameFlags | fr.frameFlags);
    bool live = entered != 0 && actor.freezeTimer == 0;
    if (((rec.flagBytes[0] | rec.flagBytes[1] | rec.flagBytes[2]) &
         FighterFrameRecord::kHitActive) &&
        live) {
      actor.hitMask = 0xFFFFFFFF;
    }
    if (live) {
      // Whole units to 16.16: a forwardStep of 3 becomes 196608, subtracted when facing bit 0 is
      // set. Unsigned arithmetic keeps negative steps and wrapping well defined.
      uint32_t step = uint32_t(int32_t(rec.forwardStep)) << 16;
      uint32_t x = uint32_t(body.position[0].get());
      body.position[0] = int32_t((body.facing & 1) ? x - step : x + step);
      body.position[1] =
          int32_t(uint32_t(body.position[1].get()) + (uint32_t(int32_t(rec.verticalStep)) << 16));
      if (fr.frameSounds != 0) {
        for (const auto& id : rec.sounds) {
          if (uint16_t sound = id) TriggerSoundEffect(g, sound, 0);
        }
      }
    }
  } else {
    rex::CallVirtual<uint32_t>(g, f, Fighter::kSlotAnimationNumber);
    fr.frameFlags |= body.position[1] < int32_t(body.familyWord.get()) ? kFrameFlagsBelowBody
                                                                       : kFrameFlagsAtBody;
  }
  actor.reactionCode = 0;
  // Wraps from 1023 to 0. As 1024 is not a multiple of 24, the drain cue due at 1008 is followed
  // by the one at 0 only 16 steps later.
  actor.frameCounter = int16_t((actor.frameCounter + 1) & 0x3FF);
  TimedCallbackSlot::Invoke(g, AddrOf(f, &Fighter::stepCallback));
  CounterIncrementClamped(g, AddrOf(f, &Fighter::stepCounter));
  fr.stepsThisUpdate = fr.stepsThisUpdate + 1;
}

}  // namespace

// Steps per update average speed / 32. A stat of 100 gives 80, or two and a half steps (63 under
// the rule flag); without the flag, stats up to 5 end at the floor of one step.
int32_t ComputeFighterFrameSpeed(Guest g, GuestAddr fighter) {
  if (GameStateView(g).stageEvent != 0) return kOneStep;
  int32_t s = g.ref<Fighter>(fighter).object.actor.stats[4];  // +230
  int32_t speed = GameRuleFlagActive(g) ? s / 3 + 30 : s / 2 + 30;
  return speed < kOneStep ? kOneStep : speed;
}

uint32_t GaugeCEffectNumber(int16_t gauge_c) {
  if (gauge_c <= -64) return 3;
  if (gauge_c <= -48) return 4;
  if (gauge_c <= -32) return 5;
  if (gauge_c <= -16) return 6;
  return 7;
}

void Fighter::FrameUpdate(Guest g, GuestAddr f) {
  Fighter& fr = g.ref<Fighter>(f);
  auto& body = fr.object.body;
  auto& actor = fr.object.actor;
  const GameState& gs = GameStateView(g);

  if (gs.stageEvent == 0) {
    const auto& switches =
        g.ref<SystemSwitches>(GlobalRecordAddress(GlobalRecord::kSystemSwitches));
    // Both refills ask for gauge A above zero, so a fighter at zero is not brought back.
    if (switches.refillGaugeA != 0 && actor.gaugeA > 0) actor.gaugeA = actor.gaugeAMax.get();
    if (switches.refillGaugeB != 0 && actor.gaugeA > 0) actor.gaugeB = actor.gaugeBMax.get();
  }
  // The hook stands first and is therefore called in every game mode; only its effect is limited
  // to mode 0.
  if (Hook(g, f, kSlotPinGaugeA) != 0 && gs.gameMode == 0) {
    actor.gaugeAMax = kPinnedGauge;
    actor.gaugeA = kPinnedGauge;
  }
  if (gs.gameMode == 2 && actor.gaugeA < 0) actor.gaugeA = 0;

  fr.stepsThisUpdate = 0;
  body.shakeOffset = 0;
  body.drawOffsetB = 0;
  body.scaleX = Scale(body.scaleFactorX, body.scale);
  body.scaleY = Scale(body.scaleFactorY, body.scale);

  if (Hook(g, f, kSlotGaugeCRules) == 0) {
    actor.gaugeCMax = kPinnedGauge;
    actor.gaugeC = kPinnedGauge;
  } else if (actor.gaugeC < 0) {
    // The counter moves with animation steps, not updates. This branch only cues sound and effect
    // and leaves gauge C as it is.
    if (actor.frameCounter % kGaugeCDrainPeriod == 0) {
      TriggerSoundEffect(g, kGaugeCDrainEffectSound, 0);
      DrainEffect(g, f, actor.gaugeC);
    }
  } else if (actor.frameCounter % kGaugeCRegenPeriod == 0) {
    int16_t max = actor.gaugeCMax;
    // The added 1 keeps small maxima moving: a maximum of 200 gains 4 at a time, one of 40 gains
    // 1.
    int16_t c = int16_t(actor.gaugeC + max / 64 + 1);
    actor.gaugeC = c > max ? max : c;
  }

  uint8_t& amplitude = actor.shakeAmplitude;
  if (actor.freezeTimer > 0) {
    // Counted down before the steps, so a timer of 1 thaws the fighter within this same update.
    int16_t left = int16_t(actor.freezeTimer - 1);
    actor.freezeTimer = left;
    int32_t half = amplitude / 2;
    // The two offsets span the amplitude: 7 alternates between 4 and -3.
    body.shakeOffset = int8_t((left & 1) ? amplitude - half : -half);
  } else {
    amplitude = 0;
  }

  if (gs.stageEvent != 0 || actor.playerIndex == 255) actor.eventCleared = 0;

  actor.byte233 = actor.byte233 | fr.frameFlags | fr.frameFlagByte;
  rex::CallVirtual<void>(g, f, kSlotFrameFlags);

  if (gs.gameMode == 3 && rex::CallVirtual<int32_t>(g, f, kSlotActionNumber) == kMode3Action &&
      actor.command != kMode3Command) {
    rex::CallVirtual<void>(g, f, kSlotMode3Action114);
  }

  if (actor.freezeTimer != 0) {
    // Presses made while frozen collect here, are still there for the hook of the first unfrozen
    // update, and are cleared near the end of that update.
    fr.frozenInput = fr.frozenInput | fr.input.pad.pressed;
  } else {
    rex::CallVirtual<void>(g, f, kSlotNotFrozen);
  }
  // Cleared after the hooks above have had the flags and before the steps, so that what a step
  // hook writes here lasts into the next update.
  actor.byte233 = 0;
  actor.reaction = 0;
  fr.frameFlagByte = 0;

  // At most five steps: the speed is at most 157 and every step adds 32 to an accumulator that
  // is never negative.
  int16_t acc;
  int32_t speed;
  for (;;) {
    // Asked again on each pass, because a step may change the action or the stat it depends on.
    speed = ComputeFighterFrameSpeed(g, f);
    if (GameRuleFlagActive(g) && FighterActionIn96To159(g, f) != 0) speed = kOneStep;
    acc = body.frameSpeed;
    if (acc >= speed) break;
    body.frameSpeed = int16_t(acc + kOneStep);
    AnimationStep(g, f);
  }
  // At speed 80 from 0, three steps reach 96 and 16 is carried; the next update then needs only
  // two.
  body.frameSpeed = int16_t(acc - speed);

  if (GameRuleFlagActive(g)) {
    rex::CallVirtual<void>(g, f, kSlotAfterStepsA);
    int32_t v = int32_t(actor.knockbackVelocity.get());
    // A negative velocity has these bits set at any size, so it decays until it crosses zero,
    // while a positive one stops below 1.0: 2.0 moves the body by 2.0, then by 1.375, and rests at
    // 0.75.
    if (uint32_t(v) & kKnockBackWhole) {
      body.position[0] = int32_t(uint32_t(body.position[0].get()) + uint32_t(v));
      if (v > 0) {
        actor.knockbackVelocity = uint32_t(v - kKnockBackDecay);
      } else if (v < 0) {
        actor.knockbackVelocity = uint32_t(v + kKnockBackDecay);
      }
    }
    rex::CallVirtual<void>(g, f, kSlotAfterStepsB);
  }
  rex::CallVirtual<void>(g, f, kSlotLastHook, 1u);
  RegisterFrameBoxes(g, f);
  StepColourFade(g, f);

  if (actor.freezeTimer == 0) {
    fr.frozenInput = 0;
    for (auto& t : actor.actionWindows) CountDown(t);
    CountDown(actor.repelWindow);
    CountDown(actor.releaseWindow);
    CountDown(actor.trackedEndTimer);
    CountDown(fr.countdown1864);
    CountDown(fr.countdown1865);
    CountDown(fr.countdown1866);
  }
  CounterIncrementClamped(g, AddrOf(f, &Fighter::updateCounterA));
  CounterIncrementClamped(g, AddrOf(f, &Fighter::updateCounterB));
}

}  // namespace qf
