/*
 * Gives a composition context its start values, in full when it is built and in part when it is
 * reset. The values come from constants in the guest image. Both routes take the ten floats from
 * the sigma on through one helper, so a start value changed there changes both.
 */
#include "quillfang_pch.h"

#include "core/composition/composition_area.h"
#include "core/composition/composition_context.h"
#include "core/image_constants.h"
#include "platform/guest_string.h"

namespace qf {
namespace {

// The start values from the sigma on (+68 to +104), each the float of the image at its address.
void SetStartFloatsFromSigma(Guest g, CompositionParams& p) {
  p.blurSigma = g.f32(addr::kFloat82000E7C);
  p.prefilterX = g.f32(addr::kOne);
  p.compositeX = g.f32(comp::kStartCompositeX);
  p.compositeY = g.f32(addr::kFloat82000D9C);
  p.prefilterY = g.f32(addr::kFloat82000D9C);
  p.secondaryAmount = g.f32(comp::kStartSecondaryAmount);
  p.secondaryW = g.f32(comp::kStartSecondaryW);
  p.secondaryZ = g.f32(comp::kStartSecondaryZ);
  p.compositeW = g.f32(comp::kStartCompositeW);
  p.compositeC1 = g.f32(comp::kStartCompositeC1);
}

}  // namespace

GuestAddr CompositionContextConstruct(Guest g, GuestAddr context) {
  // The fill comes first because it would wipe the values set below; what they do not cover,
  // alternateArmed included, stays 0.
  GuestMemset(g.base, context, 0, sizeof(CompositionContext));
  auto& c = ContextView(g, context);
  c.params.enabled = 1;
  c.params.blurRuns = 1;
  c.params.tapSpacing = g.f32(addr::kCoordHigh);
  c.params.blurAngle = g.f32(addr::kCoordLow);
  SetStartFloatsFromSigma(g, c.params);
  return context;
}

void CompositionContextReset(Guest g, GuestAddr context) {
  auto& c = ContextView(g, context);
  SetStartFloatsFromSigma(g, c.params);
  // alternateArmed is not cleared, so a set armed before the reset still serves the next run.
  c.debugSecondary = 0;
  c.debugQuarterA = 0;
  c.secondaryFull = 0;
  c.secondaryGaussian = 0;
}

}  // namespace qf
