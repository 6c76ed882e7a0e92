#include "quillfang_pch.h"

#include "core/composition/composition_area.h"
#include "core/composition/composition_context.h"
#include "generated/default/core/image_constants.h"
#include "platform/guest_string.h"

namespace qf {
namespace {

// The start values from the sigma on (+68 to +104), each the float of the image at its address.
void SetStartFloatsFromSigma(Guest g, CompositionParams& p) {
  p.blur_sigma = g.f32(addr::kFloat82000E7C);
  p.prefilter_x = g.f32(addr::kOne);
  p.composite_x = g.f32(comp::kStartCompositeX);
  p.composite_y = g.f32(addr::kFloat82000D9C);
  p.prefilter_y = g.f32(addr::kFloat82000D9C);
  p.secondary_amount = g.f32(comp::kStartSecondaryAmount);
  p.secondary_w = g.f32(comp::kStartSecondaryW);
  p.secondary_z = g.f32(comp::kStartSecondaryZ);
  p.composite_w = g.f32(comp::kStartCompositeW);
  p.composite_c1 = g.f32(comp::kStartCompositeC1);
}

}  // namespace

GuestAddr CompositionContextConstruct(Guest g, GuestAddr context) {
  GuestMemset(g.base, context, 0, sizeof(CompositionContext));
  auto& c = ContextView(g, context);
  c.params.enabled = 1;
  c.params.blur_runs = 1;
  c.params.tap_spacing = g.f32(addr::kCoordHigh);
  c.params.blur_angle = g.f32(addr::kCoordLow);
  SetStartFloatsFromSigma(g, c.params);
  return context;
}

void CompositionContextReset(Guest g, GuestAddr context) {
  auto& c = ContextView(g, context);
  SetStartFloatsFromSigma(g, c.params);
  c.debug_secondary = 0;
  c.debug_quarter_a = 0;
  c.secondary_full = 0;
  c.secondary_gaussian = 0;
}

}  // namespace qf
