// The controller indicator panel's placement (DisplayObject50, slot 9).
#include "core/drawing/fader.h"
#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "core/initialisers/scene7_tables.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/sprites/sprite_object_a.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_geometry.h"
#include "world/display/display_object.h"

namespace qf {
namespace {

using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

// The panel's seven cells (the scene 7 table's seven).
constexpr auto& kIndicatorCells = init::scene7_tables::kQuadTable829B2038.data;
static_assert(kIndicatorCells.kCells == 7);
constexpr int32_t kPulseFrames = 40;

GuestAddr Cell(uint32_t i) {
  return kIndicatorCells.table + 32 * i;
}

struct Scale {
  float x, y;
};

struct Anchor {
  float x, y;
};
Anchor AnchorOf(Guest g, uint32_t i) {
  const auto& a = g.ref<SpriteCell>(Cell(i)).offset;
  return {a.x, a.y};
}

// Rectangle `n` (0..4) of cell `i` at scale `s` and anchor `a`.
void Rect(Guest g, GuestAddr panel, uint32_t n, uint32_t i, Scale s, Anchor a) {
  // A rectangle is three 16-byte vertices, hence 48 bytes; rectangle 4 starts at +160 + 192 =
  // +352.
  PlaceCellRect(g, panel, panel + kDisplayVertices + 48 * n, Cell(i), s.x, s.y, a.x, a.y);
}
void Rect(Guest g, GuestAddr panel, uint32_t n, uint32_t i, Scale s) {
  Rect(g, panel, n, i, s, AnchorOf(g, i));
}

}  // namespace

void DisplayObject50::UpdateGeometry(Guest g, GuestAddr panel) {
  // The mode is read as signed; a negative one leaves the geometry, the member quad and the pulse
  // as they were.
  if (int32_t(g.u32(panel + kMode)) < 0) return;
  float one = g.f32(addr::kCoordHigh);
  Scale s{one, one};
  // A set kVariant counts only while kVariantB is zero; it then picks cells 6 and 5 over 1 and 0.
  bool variant = g.u8(panel + kVariant) != 0 && g.u32(panel + kVariantB) == 0;
  Rect(g, panel, 0, variant ? 6 : 1, s);
  Rect(g, panel, 1, variant ? 5 : 0, s);

  const auto& o = g.ref<DisplayObject>(panel);
  auto& m = g.ref<GraphicsObjectQuad>(panel + kMember);
  // The member's fields are filled before its virtual update runs, so the update sees this call's
  // values.
  m.position = o.position;
  m.scale.x = one;
  m.scale.y = one;
  for (int k = 0; k < 4; ++k) m.base.colourA[k] = o.base.colourA[k];
  rex::CallVirtual(g, panel + kMember, GraphicsObject::kSlotUpdateVertices);

  // Rectangles 0 and 1 are already placed, so the sign flips reach only rectangles 2 to 4.
  switch (PlayerSetup::GetPad(g, GetPlayerSetup(g), 0)) {
    case 1:
      s.x = -s.x;
      break;
    case 2:
      s.y = -s.y;
      break;
    case 3:
      s = {-s.x, -s.y};
      break;
    default:
      break;
  }

  GuestAddr slot = panel + kPulseSlot;
  TimedCallbackSlot::Invoke(g, slot);
  // Restarting once the count runs out, before the ratio is read, makes the pulse repeat for as
  // long as the panel is updated.
  if (g.ref<TimedCallbackSlot>(slot).count <= 0) TimedCallbackSlot::Start(g, slot, kPulseFrames);
  float ratio = GetProgressRatio(g, slot);
  // A ratio of 0 gives one * low, and a ratio equal to one gives one.
  g.set_f32(panel + kAdditiveAlpha, FmaddS(SubS(one, ratio), g.f32(addr::kCoordLow), ratio));

  Rect(g, panel, 2, 2, s);
  Rect(g, panel, 3, 3, s);
  // The fifth picture smaller and its anchor moved in by a constant on both axes.
  float k = g.f32(addr::kKernelFactor), inset = g.f32(kGlowCoefficientB);
  Anchor a = AnchorOf(g, 4);
  // The sign of s carries into the reduced scale, but the inset is subtracted from the anchor
  // whichever way the picture is mirrored.
  Rect(g, panel, 4, 4, {MulS(s.x, k), MulS(s.y, k)}, {SubS(a.x, inset), SubS(a.y, inset)});
}

}  // namespace qf
