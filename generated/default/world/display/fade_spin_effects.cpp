/*
 * Restarts and advances short countdown effects: spinning pictures that scale and fade, and a
 * burst of sparks. A reset writes the start values and fills the countdown slot; each step invokes
 * that slot first, then derives scale or alpha from its progress. Angles, spark offsets and speeds
 * are instead accumulated from one step to the next, so a reset has to come before the first step,
 * and an extra step moves the picture further.
 */
#include "world/display/fade_spin_effects.h"

#include "core/drawing/fader.h"
#include "platform/crt/crt.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_effect_constants.h"
#include "world/display/display_placement.h"
#include "world/display/number_layouts.h"
#include "world/fighter_services/world_random.h"

namespace qf {
namespace {

using rex::ppc::AddS;
using rex::ppc::MulS;
using rex::ppc::SubS;
using namespace display_effects;

// The turn of one step (the float the placement's fixed pitch also reads).
float TurnStep(Guest g) {
  return g.f32(addr::kFixedPitchWide);
}

}  // namespace

void DisplayObject44::ResetFadeSpin(Guest g, GuestAddr display) {
  auto& o = g.ref<DisplayObject44>(display);
  o.finished = 0;
  float one = g.f32(addr::kCoordHigh);
  o.scaleFactor = {one, one};
  o.alpha = g.f32(addr::kFloat8200F544);
  o.angle = g.f32(addr::kCoordLow);
  // Equal count and total start the progress at 32/32, its full value, which matches the scale and
  // alpha stored above.
  o.slot.count = kFadeSpinFrames;
  o.slot.total = kFadeSpinFrames;
  // Zero picks the upward turn, so an owner that wants the other sense must set this byte after
  // the reset.
  o.direction = 0;
}

void DisplayObject45::ResetFadeSpin(Guest g, GuestAddr display) {
  auto& o = g.ref<DisplayObject45>(display);
  o.finished = 0;
  float one = g.f32(addr::kCoordHigh);
  o.scaleFactor = {one, one};
  o.alpha = g.f32(addr::kFloat8200F544);
  // Both angles start equal, so the pair begins aligned and then turns apart.
  o.mirroredAngle = 0.0f;  // a zero word, not the default float
  o.plainAngle = 0.0f;
  o.slot.count = kFadeSpinFrames;
  o.slot.total = kFadeSpinFrames;
  o.direction = 0;
}

void StepFadeSpin(Guest g, GuestAddr display, const FadeSpinStep& row) {
  // The fields before the slot lie alike in both layouts (asserted in the header).
  auto& o = g.ref<DisplayObject45>(display);
  // The slot comes from the row because DisplayObject44 has it at +308 and the paired classes at
  // +312; o.slot would be wrong for the former.
  GuestAddr slot = display + row.slot;
  // Invoked before the ratio is read, so this step already uses the updated mark.
  TimedCallbackSlot::Invoke(g, slot);
  float t = GetProgressRatio(g, slot);
  float one = g.f32(addr::kCoordHigh);
  // Blends from full scale towards the row's end value as t falls from 1 to 0: at mark 24 of 32, t
  // is 0.75 and the factor is 0.25 x end + 0.75.
  float factor = AddS(MulS(SubS(one, t), g.f32(row.scaleEnd)), t);
  o.scaleFactor = {factor, factor};
  o.alpha = AddS(MulS(t, g.f32(addr::kFloat8200F544)), MulS(g.f32(addr::kCoordLow), SubS(one, t)));
  float d = TurnStep(g);
  bool up = g.u8(display + row.direction) == 0;
  o.mirroredAngle = up ? AddS(o.mirroredAngle, d) : SubS(o.mirroredAngle, d);
  // The row's pair flag guards memory too: in DisplayObject44 the word at +308 is the start of the
  // slot, which an angle written there would overwrite.
  if (row.pair) o.plainAngle = up ? SubS(o.plainAngle, d) : AddS(o.plainAngle, d);
  if (g.ref<TimedCallbackSlot>(slot).count <= 0) o.finished = 1;
}

void DisplayObject46::ResetBurst(Guest g, GuestAddr display) {
  using B = DisplayObject46Burst;
  g.set_u8(display + B::kFinished, 0);
  g.set_u32(display + kScale, g.u32(addr::kCoordHigh));
  g.set_u32(display + kScale + 4, g.u32(addr::kCoordHigh));
  g.set_u32(display + B::kAlpha, g.u32(addr::kFloat8200F544));
  // One value is both the argument of the angle draw and the spacing between sparks: spark 3 gets
  // 3 x p plus its jitter.
  const float p = g.f32(kSparkSpacing);
  for (uint32_t i = 0; i < B::kSparks; ++i) {
    auto& offset = g.ref<Vec2>(display + kOffsets + 8 * i);
    float b = g.f32(addr::kCoordLow);
    offset = {b, b};
    // The draws in this order, spark 0 first: the angle's jitter, the speed, the cell.
    float r = RandomFloat(g, p);
    float jitter = MulS(SubS(p, MulS(r, g.f32(addr::kKernelFactor))), g.f32(addr::kFloat82008814));
    g.set_f32(display + B::kAngles + 4 * i, AddS(jitter, MulS(float(int32_t(i)), p)));
    float v = g.f32(kBannerLabelGapMode1);  // also the spark speed
    g.set_f32(display + B::kSpeeds + 4 * i, AddS(RandomFloat(g, v), v));
    // The draw counts from 0, so one is added: 0 gives cell 1, 5 gives cell 6.
    g.set_u32(display + B::kCells + 4 * i, uint32_t(RandomBelow(g, 6) + 1));
  }
  auto& slot = g.ref<TimedCallbackSlot>(display + kSlot);
  slot.count = kFadeSpinFrames;
  slot.total = kFadeSpinFrames;
  g.set_u8(display + B::kSpare, 0);
}

void DisplayObject46::StepBurst(Guest g, GuestAddr display) {
  using B = DisplayObject46Burst;
  GuestAddr slot = display + kSlot;
  TimedCallbackSlot::Invoke(g, slot);
  float t = GetProgressRatio(g, slot);
  float one = g.f32(addr::kCoordHigh);
  g.set_f32(display + B::kAlpha,
            AddS(MulS(SubS(one, t), g.f32(addr::kCoordLow)), MulS(g.f32(addr::kFloat8200F544), t)));
  const float k = g.f32(addr::kAngleScale), q = g.f32(kSparkSpeedDecay);
  for (uint32_t i = 0; i < B::kSparks; ++i) {
    auto& offset = g.ref<Vec2>(display + kOffsets + 8 * i);
    float speed = g.f32(display + B::kSpeeds + 4 * i);
    // The stored angle is scaled to what Sin and Cos take, and stays unchanged, so a spark keeps
    // its direction.
    float theta = MulS(g.f32(display + B::kAngles + 4 * i), k);
    float s = float(crt::Sin(g, theta)), c = float(crt::Cos(g, theta));
    offset.x = AddS(MulS(speed, s), offset.x);
    // The cosine part is subtracted, so a spark at angle 0 moves by its whole speed towards lower
    // y and not at all in x.
    offset.y = SubS(offset.y, MulS(speed, c));
    // Scaled after the move, so the first step uses the speed as drawn; after n steps it has been
    // multiplied by q n times.
    g.set_f32(display + B::kSpeeds + 4 * i, MulS(speed, q));
  }
  if (g.ref<TimedCallbackSlot>(slot).count <= 0) g.set_u8(display + B::kFinished, 1);
}

}  // namespace qf
