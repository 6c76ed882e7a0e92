// DisplayObject1's ribbon: 30 cross-sections from the object's position along its angle, a half
// width that pulses along the length and a sideways sway whose amplitude grows from the start.
#include "core/composition/composition_area.h"
#include "core/image_constants.h"
#include "core/initialisers/sprite_cell.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_effect_constants.h"
#include "world/display/strip_builders.h"

namespace qf {

// Fills the display's vertices in pairs, one pair for each cross-section, walking from the
// position by a fixed step. Scale, flips and the sprite cell give the width and the step, which is
// turned by the object's angle. The loop carries position, sway, half width, phase and v from one
// section to the next, so the sections must be built in order. The object's own phase and v offset
// are read but not advanced.
void DisplayObject1::BuildWaveRibbon(Guest g, GuestAddr display) {
  using rex::ppc::AddS;
  using rex::ppc::FmaddS;
  using rex::ppc::MulS;
  using rex::ppc::SubS;
  using namespace display_effects;
  auto& o = g.ref<DisplayObject1>(display);
  const auto& cell = g.ref<SpriteCell>(kTrailStyleCells + 32u * o.style.get());
  const float krad = g.f32(addr::kAngleScale), z = g.f32(addr::kCoordLow);
  const float seg = g.f32(kRibbonSegment), wmax = g.f32(kFloat82012378);
  auto sin = [&](float x) { return float(crt::Sin(g, x)); };
  auto cos = [&](float x) { return float(crt::Cos(g, x)); };

  // A flip enters as a negated scale: flipX changes the sign of the half width and pulse, flipY
  // that of b in the step.
  float sx = o.base.flipX ? -o.base.scale.x : float(o.base.scale.x);
  float sy = o.base.flipY ? -o.base.scale.y : float(o.base.scale.y);
  float a = MulS(cell.size.x, sx), b = MulS(cell.offset.y, sy);
  float theta = MulS(o.angle, krad);
  float s = sin(theta), c = cos(theta);
  float w0 = MulS(a, g.f32(addr::kStateC));
  float pulse = MulS(g.f32(addr::kLevelWeight), a);
  // The step is the vector (z, b * seg) turned by theta.
  float dx = FmaddS(c, z, -MulS(MulS(s, b), seg));
  float dy = FmaddS(MulS(c, b), seg, MulS(s, z));
  float dv =
      MulS(seg, MulS(g.f32(addr::kKernelFactor), SubS(cell.uvBottomRight.y, cell.uvTopLeft.y)));
  float v = AddS(o.vOffset, cell.uvTopLeft.y);
  // Each edge has its own angle; wmax is an angle in the object's units here and the width limit
  // below.
  float a1 = FmaddS(o.angle, krad, g.f32(comp::kSecondPassAngle));
  float a2 = MulS(SubS(o.angle, wmax), krad);

  float px = o.base.position.x, py = o.base.position.y, ox = z, oy = z;
  float w = w0 > wmax ? wmax : w0;
  float amp = pulse, phi = o.phase;
  auto* out = &g.ref<SpriteVertex>(display + kDisplayVertices);
  for (uint32_t k = 0; k < kSections; ++k) {
    float s1 = sin(a1), c1 = cos(a1);
    float cx = AddS(px, ox);
    SpriteVertex& first = out[2 * k];
    first.x = FmaddS(-w, s1, cx);
    first.y = AddS(FmaddS(w, c1, py), oy);
    first.u = cell.uvTopLeft.x;
    first.v = v;
    float s2 = sin(a2), c2 = cos(a2);
    SpriteVertex& second = out[2 * k + 1];
    second.x = FmaddS(-w, s2, cx);
    second.y = AddS(FmaddS(w, c2, py), oy);
    second.u = cell.uvBottomRight.x;
    second.v = v;
    // The sway of the next cross-section, from this one's phase and amplitude.
    float m = MulS(sin(MulS(phi, krad)), amp);
    // The sway runs along (cos, sin) of the angle, at right angles to the step's b part, (-sin,
    // cos).
    ox = MulS(cos(MulS(o.angle, krad)), m);
    oy = MulS(sin(MulS(o.angle, krad)), m);
    amp = AddS(amp, g.f32(addr::kProfilerDisplayScale));
    if (amp > w0) amp = w0;
    // The phase advances between its two uses: the next section's sway comes from the old phase,
    // its half width from the new one.
    phi = AddS(phi, g.f32(addr::kOverlayPanelExtraHeight));
    px = AddS(dx, px);
    v = AddS(v, dv);
    py = AddS(py, dy);
    w = FmaddS(sin(MulS(phi, krad)), pulse, w0);
    if (w > wmax) w = wmax;
  }
}

}  // namespace qf
