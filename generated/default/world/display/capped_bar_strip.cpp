// DisplayObject2's bar: a start cap, seven body cross-sections with a repeating texture and an
// end cap, turned by the object's angle, as a strip of two-vertex records from +160.
#include "core/composition/composition_area.h"
#include "core/image_constants.h"
#include "core/initialisers/sprite_cell.h"
#include "core/records/global_records.h"
#include "core/records/settings.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_effect_constants.h"
#include "world/display/strip_builders.h"

namespace qf {
namespace {

using rex::ppc::AddS;
using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

struct P2 {
  float x, y;
};
P2 Add(P2 a, P2 b) {
  return {AddS(a.x, b.x), AddS(a.y, b.y)};
}
P2 Sub(P2 a, P2 b) {
  return {SubS(a.x, b.x), SubS(a.y, b.y)};
}

// One record: two vertices with their texture words copied as they stand.
void Record(Guest g, GuestAddr at, P2 p0, const be<float>& u0, P2 p1, const be<float>& u1,
            const be<float>& v) {
  // Both vertices share v and differ in u, so one record is a cut across the bar at a single place
  // along its texture.
  auto* w = &g.ref<SpriteVertex>(at);
  w[0].x = p0.x;
  w[0].y = p0.y;
  w[0].u = u0;
  w[0].v = v;
  w[1].x = p1.x;
  w[1].y = p1.y;
  w[1].u = u1;
  w[1].v = v;
}

}  // namespace

// Finds the two edge points of the first cross-section, then reaches the later ones by adding
// rotated step vectors: d for a cap's length, e for the gap between body sections.
void DisplayObject2::BuildBarStrip(Guest g, GuestAddr display) {
  auto& o = g.ref<DisplayObject2>(display);
  const auto& body = g.ref<SpriteCell>(display_effects::kBarStripCells);
  const auto& cap = g.ref<SpriteCell>(display_effects::kBarStripCells + sizeof(SpriteCell));
  const float z = g.f32(addr::kCoordLow);

  float sx = o.base.scale.x, sy = o.base.scale.y;
  if (!DisplayModeIs1(g)) sx = MulS(sx, g.f32(comp::kStartCompositeX));
  float h = MulS(body.size.y, sy);  // the length budget
  float l = MulS(sx, g.f32(display_effects::kBarCapLength));
  // This shortened or lengthened l also serves the end cap, since both caps share it.
  if (o.startCap == 0) l = MulS(g.f32(addr::kStateC), l);
  l = MulS(l, cap.size.y);  // the cap length
  float fit = MulS(g.f32(addr::kKernelFactor), l);
  float r;
  // If the budget does not exceed what the caps need, each cap is cut to h times kHalf and the
  // body's span becomes z.
  if (h > fit) {
    r = SubS(h, fit);
  } else {
    l = MulS(h, g.f32(addr::kHalf));
    r = z;
  }
  float k = MulS(g.f32(kSoundLevelStep), r);  // between body cross-sections
  if (o.base.flipX) sx = -sx;                 // the cap length keeps its sign
  float theta = MulS(o.angle, g.f32(addr::kAngleScale));
  float s = float(crt::Sin(g, theta)), c = float(crt::Cos(g, theta));
  auto rot = [&](float u, float v) -> P2 {
    return {SubS(MulS(u, c), MulS(v, s)), AddS(MulS(u, s), MulS(v, c))};
  };

  float a = MulS(body.offset.x, sx);
  float b = FmaddS(body.size.x, sx, a);
  // For finite k this is zero, so the first edge points lie level with the object's position along
  // the bar.
  float z1 = AddS(-k, k);
  auto edge = [&](float u) -> P2 {
    return {SubS(FmaddS(u, c, o.base.position.x), MulS(z1, s)),
            AddS(FmaddS(u, s, MulS(z1, c)), o.base.position.y)};
  };
  P2 p0 = edge(a), p1 = edge(b);

  float a2 = MulS(cap.offset.x, sx);
  float b2 = FmaddS(cap.size.x, sx, a2);
  float z2 = AddS(-l, l);
  // d0 and d1 are the same vector except for rounding, as each is worked out from its own edge. At
  // angle 0 with l = 8 both are (0, -8), so the bar grows toward smaller y.
  P2 d0 = Sub(rot(a2, -l), rot(a2, z2)), d1 = Sub(rot(b2, -l), rot(b2, z2));

  GuestAddr at = display + kDisplayVertices;
  bool mode1 = DisplayModeIs1(g);
  // Without a start cap the body begins at the position and the extra record lies one cap length
  // before it. With one, the cap begins at the position and the body follows. Mode 1 leaves that
  // record out and does not advance the write address, so the strip is one record shorter.
  if (o.startCap == 0) {
    if (!mode1) {
      Record(g, at, Sub(p0, d0), cap.uvTopLeft.x, Sub(p1, d1), cap.uvBottomRight.x,
             cap.uvBottomRight.y);
      at += 32;
    }
  } else {
    if (!mode1) {
      Record(g, at, p0, cap.uvTopLeft.x, p1, cap.uvBottomRight.x, cap.uvBottomRight.y);
      at += 32;
    }
    p0 = Add(p0, d0);
    p1 = Add(p1, d1);
  }

  P2 e0 = Sub(rot(a, -k), rot(a, z1)), e1 = Sub(rot(b, -k), rot(b, z1));
  for (uint32_t j = 0; j < kBodySections; ++j) {
    if (j > 0) {
      p0 = Add(p0, e0);
      p1 = Add(p1, e1);
    }
    // Alternating v runs the texture forward and then back, so neighbouring spans meet on the same
    // texture row.
    const be<float>& v = j % 2 == 0 ? body.uvBottomRight.y : body.uvTopLeft.y;
    Record(g, at + 32 * j, p0, body.uvTopLeft.x, p1, body.uvBottomRight.x, v);
  }
  // p0 and p1 still hold the last body section, so one cap step from there gives the bar's end.
  Record(g, at + 32 * kBodySections, Add(p0, d0), cap.uvTopLeft.x, Add(p1, d1), cap.uvBottomRight.x,
         cap.uvBottomRight.y);
}

}  // namespace qf
