// The effect steps and complete updates whose shape is their own, and the motion rules that all
// of them share. Positions and speeds wrap as the guest's 32-bit adds do; life counters are
// 16-bit and stored before they are tested. Main thread only.
#include "world/effects/effect_steps.h"
#include "quillfang_pch.h"

#include "core/drawing/fader.h"
#include "core/graphics/graphics_object.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "core/records/game_state.h"
#include "core/records/settings.h"
#include "core/sprites/sprite_object.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_classes.h"
#include "world/display/display_effect_constants.h"
#include "world/effects/family_b_effects.h"
#include "world/fighter_services/world_random.h"

namespace qf {
namespace {

using rex::ppc::Fixed16;

using rex::ppc::DivS32;

constexpr uint32_t kDisplay = SpriteEffectObject::kDisplayMember;
constexpr uint32_t kSprite = offsetof(SpriteEffectObject, sprite);

constexpr int32_t Add(int32_t a, int32_t b) {
  return int32_t(uint32_t(a) + uint32_t(b));
}
constexpr int32_t Sub(int32_t a, int32_t b) {
  return int32_t(uint32_t(a) - uint32_t(b));
}
constexpr int32_t Abs(int32_t v) {
  return v < 0 ? Sub(0, v) : v;
}

void Finish(Guest g, GuestAddr object) {
  g.ref<GameObject>(object).finished = 1;
}

// The counter one lower, stored, as a signed 16-bit value.
int16_t CountDown(be<int16_t>& counter) {
  int16_t c = int16_t(uint16_t(counter.get()) - 1u);
  counter = c;
  return c;
}

// x moved by vx, mirrored while the facing byte is set.
void MoveX(BodyRecord& b) {
  b.position[0] =
      b.facing != 0 ? Sub(b.position[0], b.velocity[0]) : Add(b.position[0], b.velocity[0]);
}

bool BelowFloor(const BodyRecord& b) {
  return b.position[1].get() > EffectBody::Of(b).floorHeight().get();
}

// The life counter (+80, or +78 for `on_timer`) one lower: below 0 the effect is finished (false);
// otherwise in each of its last sixteen frames it loses a sixteenth of its scale (rounded toward
// zero, so below 16 it stops shrinking).
bool LiveAndShrink(Guest g, GuestAddr object, bool on_timer = false) {
  EffectBody& b = EffectObject::Body(g, object);
  int16_t left = CountDown(on_timer ? b.actionTimer : b.life());
  if (left < 0) {
    Finish(g, object);
    return false;
  }
  if (left < 16) b.scale = Sub(b.scale, DivS32(b.scale, 16));
  return true;
}

// Position by the old velocities on every axis, unmirrored; then each speed half a unit toward
// its axis's target, up to `cap` either way.
void SwingToward(BodyRecord& b, const int32_t (&target)[3], int32_t cap) {
  constexpr int32_t kPull = 0x8000;
  int32_t v[3];
  for (int i = 0; i < 3; ++i) {
    v[i] = b.velocity[i];
    b.position[i] = Add(b.position[i], v[i]);
  }
  for (int i = 0; i < 3; ++i) {
    int32_t p = b.position[i];
    if (p < target[i]) {
      if (v[i] < cap) b.velocity[i] = Add(v[i], kPull);
    } else if (v[i] > -cap) {
      b.velocity[i] = Sub(v[i], kPull);
    }
  }
  b.actionTimer = int16_t(uint16_t(b.actionTimer.get()) + 1u);
}

}  // namespace

bool MoveEffect(Guest g, GuestAddr object, EffectMotion motion, bool floor) {
  EffectBody& b = EffectObject::Body(g, object);
  switch (motion) {
    case EffectMotion::kNone:
      break;
    case EffectMotion::kM1:
      for (int i = 0; i < 3; ++i) b.position[i] = Add(b.position[i], b.velocity[i]);
      break;
    case EffectMotion::kM2:
      MoveX(b);
      b.position[1] = Add(b.position[1], b.velocity[1]);
      b.position[2] = Add(b.position[2], b.velocity[2]);
      break;
    case EffectMotion::kM3:
      MoveX(b);
      b.position[1] = Add(b.position[1], b.velocity[1]);
      break;
    case EffectMotion::kM4:
    case EffectMotion::kM5:
    case EffectMotion::kM6:
      for (int i = 0; i < 3; ++i) b.velocity[i] = Add(b.velocity[i], b.acceleration[i]);
      if (motion == EffectMotion::kM6) {
        b.position[0] = Add(b.position[0], b.velocity[0]);
      } else {
        MoveX(b);
      }
      b.position[1] = Add(b.position[1], b.velocity[1]);
      if (motion == EffectMotion::kM5) b.position[2] = Add(b.position[2], b.velocity[2]);
      break;
  }
  if (floor && BelowFloor(b)) {
    Finish(g, object);
    return true;
  }
  return false;
}

void TimedFallStep(Guest g, GuestAddr object) {
  if (CountDown(EffectObject::Body(g, object).life()) < 0) {
    Finish(g, object);
    return;
  }
  if (MoveEffect(g, object, EffectMotion::kM4, true)) return;
  StepFrameAnimationP(g, object + kDisplay);
}

void ShrinkingFallStep(Guest g, GuestAddr object) {
  if (!LiveAndShrink(g, object)) return;
  MoveEffect(g, object, EffectMotion::kM5, true);
}

void ShrinkingVerticalStep(Guest g, GuestAddr object) {
  if (!LiveAndShrink(g, object)) return;
  EffectBody& b = EffectObject::Body(g, object);
  b.velocity[1] = Add(b.velocity[1], b.acceleration[1]);
  b.position[1] = Add(b.position[1], b.velocity[1]);
  StepFrameAnimationE(g, object + kShrinkingVerticalDisplay);  // its done byte is not read
}

void TimedStep(Guest g, GuestAddr object) {
  if (CountDown(EffectObject::Body(g, object).actionTimer) <= 0) Finish(g, object);
}

void GrowingSpriteUpdate(Guest g, GuestAddr object) {
  EffectBody& b = EffectObject::Body(g, object);
  if (CountDown(b.actionTimer) <= 0) {
    Finish(g, object);
    return;
  }
  b.scale = Add(b.scale, 16);
  UpdateEffectScales(g, object);
  SpriteObjectSetFrame(g, object + kSprite, 1);
  SpriteObjectStepAnimation(g, object + kSprite, 1);
}

void GrowingTrailUpdate(Guest g, GuestAddr object) {
  EffectBody& b = EffectObject::Body(g, object);
  if (CountDown(b.life()) < 0) {
    Finish(g, object);
    return;
  }
  b.scale = Add(b.scale, b.acceleration[2]);  // +44: the growth per frame
  MoveX(b);
  UpdateEffectScales(g, object);
  b.position[1] = Add(b.position[1], b.velocity[1]);
  b.position[2] = Add(b.position[2], b.velocity[2]);
  SpriteObjectSetFrame(g, object + kGrowingTrailSprite, 5);
  SpriteObjectStepAnimation(g, object + kGrowingTrailSprite, 1);
}

void HomingArcStep(Guest g, GuestAddr object) {
  StepFrameAnimationP(g, object + kDisplay);
  if (g.u8(object + effect_rows::kDone1136)) {
    Finish(g, object);
    return;
  }
  EffectBody& b = EffectObject::Body(g, object);
  const auto& t = b.acceleration;  // the target point
  int32_t d =
      IntFromMath2(g, IntFromMath2(g, Abs(Sub(b.position[0], t[0])), Abs(Sub(b.position[1], t[1]))),
                   Abs(Sub(b.position[2], t[2])));
  // The aim is raised by an eighth of the distance, so the approach bends upward.
  const int32_t target[3] = {t[0], Sub(t[1], DivS32(d, 8)), t[2]};
  SwingToward(b, target, Fixed16(3));
}

void HomingShrinkStep(Guest g, GuestAddr object) {
  if (!LiveAndShrink(g, object)) return;
  EffectBody& b = EffectObject::Body(g, object);
  const auto& t = b.acceleration;
  const int32_t target[3] = {t[0], t[1], t[2]};
  SwingToward(b, target, Fixed16(8));
  constexpr int32_t kArrival = Fixed16(32);
  bool arrived = true;
  for (int i = 0; i < 3; ++i) arrived = arrived && Abs(Sub(b.position[i], t[i])) < kArrival;
  if (arrived) Finish(g, object);
}

void BounceStep(Guest g, GuestAddr object) {
  rex::CallVirtual<void>(g, object, EffectObject::kSlotPreStep);
  if (uint8_t(rex::CallVirtual<uint32_t>(g, object, EffectObject::kSlotFinishedTest)) != 0) {
    Finish(g, object);
    return;
  }
  EffectBody& b = EffectObject::Body(g, object);
  b.velocity[1] = Add(b.velocity[1], b.acceleration[1]);
  MoveX(b);
  b.position[1] = Add(b.position[1], b.velocity[1]);
  b.position[2] = Add(b.position[2], b.velocity[2]);
  if (!BelowFloor(b) || b.velocity[1] <= 0) return;  // rising through the floor changes nothing
  auto& bounces = b.acceleration[2];
  if (bounces > 0) {
    Finish(g, object);
    return;
  }
  b.velocity[0] = 2 * DivS32(b.velocity[0], 3);
  b.velocity[1] = 2 * DivS32(b.velocity[1], -3);
  b.velocity[2] = 2 * DivS32(b.velocity[2], 3);
  bounces = Add(bounces, 1);
}

void RandomLoopStep(Guest g, GuestAddr object) {
  GuestAddr display = object + kDisplay;
  StepFrameAnimationI(g, display);
  EffectBody& b = EffectObject::Body(g, object);
  if (g.u8(object + effect_rows::kDone1136)) {
    b.facing = uint8_t(RandomBelow(g, 2));
    int32_t r = RandomBelow(g, 2);
    if (r & 1) {
      StartFrameAnimation0(g, display);
    } else {
      StartFrameAnimation1(g, display);
    }
    SpriteObjectRestartAnimation(g, object + kSprite, kRandomLoopAnimations[r & 1]);
  }
  if (b.scale <= kRandomLoopGrowthCap && (GameStateView(g).stageFrames & 3u) == 0) {
    b.scale = Add(b.scale, 1);
  }
}

void EffectC34::Draw(Guest g, GuestAddr object) {
  FaderSubmitQuad(g, AddrOf(object, &EffectC34::fader));
}

// --- Family B -----------------------------------------------------------------------------------

namespace {

using rex::ppc::DivS;
using rex::ppc::MulS;

GraphicsObject& DisplayAt(Guest g, GuestAddr object, uint32_t at) {
  return g.ref<GraphicsObject>(object + at);
}

// EffectB14's step and EffectB26's update: life +78; with the fade flag the display (additive)
// fades as life / length, and for EffectB14 the sprite shows only while life is at least
// length - 1; then accelerated motion with x mirrored, finished below the floor.
void FadingFallStep(Guest g, GuestAddr object, bool sprite_alpha) {
  EffectBody& b = EffectObject::Body(g, object);
  int16_t t = CountDown(b.actionTimer);
  if (t < 0) {
    Finish(g, object);
    return;
  }
  const EffectB14Fade& f = g.ref<EffectB14Fade>(object);
  if (f.fade != 0) {
    SetBlendAdditiveAt100(g, object + kDisplay);
    int32_t length = f.length;
    // A fade over no frames would make the alpha infinite or NaN: it is left as it is.
    if (length > 0) DisplayAt(g, object, kDisplay).colourA[3] = DivS(float(t), float(length));
    if (sprite_alpha) {
      g.ref<SpriteEffectObject>(object).sprite.base.colour[3] =
          g.f32(t >= length - 1 ? addr::kCoordHigh : addr::kCoordLow);
    }
  }
  MoveEffect(g, object, EffectMotion::kM4, true);
}

}  // namespace

void EffectB09::Step(Guest g, GuestAddr object) {
  EffectBody& b = EffectObject::Body(g, object);
  int16_t t = CountDown(b.actionTimer);
  if (t <= 0) {
    Finish(g, object);
    return;
  }
  b.scaleFactorX = Add(b.scaleFactorX, 16);
  b.scaleFactorY = Add(b.scaleFactorY, 16);
  if (t <= 5) {
    // The image float at 0x8200EDBC, which the sound level steps read too.
    float k = MulS(float(t), g.f32(kSoundLevelStep));
    GuestAddr alpha = object + kDisplay + offsetof(GraphicsObject, colourA) + 12;
    LerpFloat(g, g.f32(addr::kCoordLow), alpha, g.f32(addr::kCoordHigh), k);
  }
}

void EffectB14::Step(Guest g, GuestAddr object) {
  FadingFallStep(g, object, true);
}

void EffectB26::Update(Guest g, GuestAddr object) {
  FadingFallStep(g, object, false);
}

void EffectB16::Step(Guest g, GuestAddr object) {
  if (!LiveAndShrink(g, object, /*on_timer=*/true)) return;
  EffectBody& b = EffectObject::Body(g, object);
  // The direction of this frame's velocity, before the acceleration enters it.
  int32_t a = ComputeShortRatioSteps(g, int16_t(uint32_t(b.velocity[0].get()) >> 16),
                                     int16_t(uint32_t(b.velocity[1].get()) >> 16)) &
              1023;
  MoveEffect(g, object, EffectMotion::kM6, false);
  g.ref<EffectB16Rotation>(object).rotation = MulS(float(a), g.f32(kAttackAngleFactor));
  if (BelowFloor(b)) Finish(g, object);
}

void EffectB22::Update(Guest g, GuestAddr object) {
  EffectBody& b = EffectObject::Body(g, object);
  int16_t t = CountDown(b.life());
  if (t < 0) {
    Finish(g, object);
    return;
  }
  b.scale = Add(b.scale, b.acceleration[2]);  // may pass below 0
  if (t <= 7) {
    float alpha = MulS(float(t), g.f32(display_effects::kParticleShrinkStep));
    for (uint32_t d : kDisplays) DisplayAt(g, object, d).colourA[3] = alpha;
  }
  MoveX(b);
  UpdateEffectScales(g, object);
  b.position[1] = Add(b.position[1], b.velocity[1]);
  b.position[2] = Add(b.position[2], b.velocity[2]);
  for (uint32_t s : kSprites) {
    SpriteObjectSetFrame(g, object + s, 0);
    SpriteObjectStepAnimation(g, object + s, 1);
  }
}

}  // namespace qf
