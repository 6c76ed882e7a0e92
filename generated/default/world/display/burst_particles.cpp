// The burst of DisplayObject19 (twelve particles around a centre picture) and the two holders that
// step it and count its end: each particle waits for its delay, grows, holds, shrinks and
// vanishes, flying outward all the while. Single precision; fused only where the game fuses.
#include "core/image_constants.h"
#include "core/initialisers/sprite_cell.h"
#include "core/records/settings.h"
#include "core/sprites/sprite_object_a.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_effect_constants.h"
#include "world/display/display_object.h"
#include "world/display/frame_animators.h"
#include "world/fighter_services/view_projection.h"

namespace qf {
namespace {

using rex::ppc::AddS;
using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;
using namespace display_effects;

constexpr int8_t kGrowFrames = 4;
constexpr int8_t kHoldFrames = 4;
constexpr int8_t kShrinkFrames = 8;
// Three words of the particle step keep the names other modules give them: kPictureScale is the
// growing step per counter frame, kGlowCoefficientB one frame's distance factor, kSpanFullFactor
// the speed lost per frame.

// The y size factor of a particle from its counter before the decrement.
float GrowingStretch(Guest g, int8_t counter) {
  float v = MulS(float(counter), g.f32(kPictureScale));
  return FmaddS(SubS(g.f32(addr::kCoordHigh), v), g.f32(addr::kHalf),
                MulS(v, g.f32(addr::kCoordLow)));
}
float ShrinkingStretch(Guest g, int8_t counter) {
  float o = MulS(float(counter), g.f32(kParticleShrinkStep));
  return AddS(MulS(SubS(g.f32(addr::kCoordHigh), o), g.f32(addr::kCoordLow)),
              MulS(o, g.f32(addr::kHalf)));
}

int8_t Dec(int8_t v) {
  return int8_t(uint8_t(v) - 1u);
}

void StepPhase(Guest g, DisplayParticle& p) {
  switch (p.phase) {
    case 0:
      p.counter = Dec(p.counter);
      if (p.counter > 0) return;
      p.counter = kGrowFrames;
      p.visible = 1;
      p.phase = 1;
      [[fallthrough]];  // the first growing step in the same frame
    case 1: {
      int8_t c = p.counter;
      p.counter = Dec(c);
      p.alpha = GrowingStretch(g, c);
      if (p.counter <= 0) {
        p.counter = kHoldFrames;
        p.phase = 2;
      }
      return;
    }
    case 2:
      p.counter = Dec(p.counter);
      if (p.counter <= 0) {
        p.counter = kShrinkFrames;
        p.phase = 3;
      }
      return;
    case 3: {
      int8_t c = p.counter;
      p.counter = Dec(c);
      p.alpha = ShrinkingStretch(g, c);
      if (p.counter <= 0) {
        p.visible = 0;
        p.phase = 4;
      }
      return;
    }
    default:
      return;  // finished: counter and stretch stay
  }
}

void Move(Guest g, DisplayParticle& p) {
  float a = MulS(p.angle, g.f32(addr::kAngleScale));
  float s = float(crt::Sin(g, a)), c = float(crt::Cos(g, a));
  float d = MulS(MulS(p.size, p.speed), g.f32(kGlowCoefficientB));
  p.size = MulS(p.size, g.f32(kParticleSizeFactor));
  p.speed = SubS(p.speed, g.f32(kSpanFullFactor));
  p.offset.x = FmaddS(d, c, p.offset.x);
  p.offset.y = FmaddS(d, s, p.offset.y);
}

}  // namespace

void DisplayObject19::StepParticles(Guest g, GuestAddr display) {
  g.set_f32(display + kCentreScale, MulS(g.f32(display + kCentreScale), g.f32(kCentreScaleFactor)));
  auto& centre = g.ref<GraphicsObject>(display + kMember);
  centre.colourA[3] = MulS(centre.colourA[3], g.f32(addr::kFloat8200F544));
  auto* particles = &g.ref<DisplayParticle>(display + kParticles);
  for (uint32_t i = 0; i < kParticleCount; ++i) {
    DisplayParticle& p = particles[i];
    StepPhase(g, p);
    if (p.visible) Move(g, p);
  }
}

void DisplayObject19::BuildParticleQuads(Guest g, GuestAddr display) {
  const auto& o = g.ref<DisplayObject>(display);
  auto& centre = g.ref<DisplayObject>(display + kMember);
  float factor = g.f32(display + kCentreScale);
  centre.position = o.position;  // copied as words
  centre.scale.x = MulS(factor, o.scale.x);
  centre.scale.y = MulS(o.scale.y, factor);
  rex::CallVirtual<void>(g, display + kMember, GraphicsObject::kSlotUpdateVertices);

  const auto& cell = g.ref<SpriteCell>(kGlowCell);
  const float k = g.f32(addr::kAngleScale);
  const auto* particles = &g.ref<DisplayParticle>(display + kParticles);
  for (uint32_t i = 0; i < kParticleCount; ++i) {
    const DisplayParticle& p = particles[i];
    if (!p.visible) continue;  // its quad stays as it was
    float sx, sy;
    if (i % 4 == 0) {
      sx = MulS(o.scale.x, p.size);
      sy = MulS(MulS(p.alpha, p.size), g.f32(kParticleStretchScale));
    } else {
      sx = sy = MulS(MulS(o.scale.x, p.size), g.f32(kParticleScale));
    }
    float w1 = MulS(cell.offset.x, sx), h1 = MulS(cell.offset.y, sy);
    float w2 = FmaddS(cell.size.x, sx, w1), h2 = FmaddS(cell.size.y, sy, h1);
    float a = MulS(p.angle, k);
    float s = float(crt::Sin(g, a)), c = float(crt::Cos(g, a));
    float bx = AddS(o.position.x, p.offset.x), by = AddS(o.position.y, p.offset.y);
    auto* v = &g.ref<SpriteVertex>(display + kDisplayVertices + 64 * i);
    const float corner[4][2] = {{w1, h1}, {w2, h1}, {w2, h2}, {w1, h2}};
    const be<float>* tex[4][2] = {{&cell.uvTopLeft.x, &cell.uvTopLeft.y},
                                  {&cell.uvBottomRight.x, &cell.uvTopLeft.y},
                                  {&cell.uvBottomRight.x, &cell.uvBottomRight.y},
                                  {&cell.uvTopLeft.x, &cell.uvBottomRight.y}};
    for (int n = 0; n < 4; ++n) {
      float u = corner[n][0], w = corner[n][1];
      v[n].x = SubS(AddS(bx, MulS(u, c)), MulS(w, s));
      v[n].y = AddS(AddS(by, MulS(u, s)), MulS(w, c));
      v[n].u = *tex[n][0];
      v[n].v = *tex[n][1];
    }
  }
}

void DisplayObject20::StepBurst(Guest g, GuestAddr display) {
  DisplayObject19::StepParticles(g, display + kMember);
  int32_t countdown = DecWrapping(int32_t(g.u32(display + kCountdown)));
  g.set_u32(display + kCountdown, uint32_t(countdown));
  if (countdown > 0) return;
  int32_t n = int32_t(g.u32(display + kIndex));
  g.set_u32(display + kCountdown, n <= 2 ? 2u : 4u);
  g.set_u32(display + kIndex, uint32_t(IncWrapping(n)));
  if (IncWrapping(n) >= int32_t(g.u32(kBurstIndexLimit))) {
    g.set_u32(display + kIndex, 0u);
    g.set_u8(display + kDone, 1);
  }
}

void DisplayObject21::StepBurst(Guest g, GuestAddr display) {
  DisplayObject19::StepParticles(g, display + kMember);
  // The animator step with its end rule: frame 0 and the looped (done) byte when it wraps.
  static constexpr TableAnimator kAnimator{StepBurstAddress, kAnimatorAt208, kBurstAnimationTable,
                                           AnimationEnd::kWrap, 21};
  static_assert(kLoopedFlagAt220 == kDone);
  StepTableAnimator(g, display, kAnimator);
}

}  // namespace qf
