/*
 * Steps timed fades and places the mirrored picture pairs they drive. Each fade turns its slot's
 * countdown into a ratio t and blends scale, alpha or offset between two end values with it.
 * DisplayObject56 adds a state latch that chains two such countdowns, while its placement method
 * later reads the factors the states wrote. The pair builders pass the mirroring through the
 * object's own flip fields.
 */
#include "world/display/countdown_fades.h"

#include "core/drawing/fader.h"
#include "core/image_constants.h"
#include "core/initialisers/sprite_cell.h"
#include "core/shared/step_until_done.h"
#include "platform/guest_addresses.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_construction.h"
#include "world/display/display_effect_constants.h"
#include "world/display/display_geometry.h"
#include "world/display/display_placement.h"
#include "world/display/fade_spin_effects.h"

namespace qf {
namespace {

using rex::ppc::AddS;
using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;
using namespace display_effects;

constexpr GuestAddr kRectPairCell = 0x829AD898;  // DisplayObject56's cell

// The two ends of a blend over t: t x at_one + (one - t) x at_zero, each product rounded.
float Blend(Guest g, float t, float at_one, float at_zero) {
  // The value for t = 1 comes first in the arguments: with t = 0.25, at_one 0 and at_zero 0.5 the
  // result is 0.375.
  return AddS(MulS(SubS(g.f32(addr::kCoordHigh), t), at_zero), MulS(t, at_one));
}

}  // namespace

void DisplayObject43::StepFade(Guest g, GuestAddr display) {
  GuestAddr slot = display + kSlot;
  // The slot is invoked before the ratio is read, so this frame's scale already reflects the new
  // count.
  TimedCallbackSlot::Invoke(g, slot);
  float t = GetProgressRatio(g, slot);
  // The t = 0 share of both blends below. They finish with a fused step, which rounds once, so
  // Blend could give different low bits.
  float a = MulS(SubS(g.f32(addr::kCoordHigh), t), g.f32(addr::kCoordLow));
  float scale = FmaddS(t, g.f32(display_build::kHalfScale), a);
  g.set_f32(display + kScale, scale);
  g.set_f32(display + kScale + 4, scale);
  g.set_f32(display + kFactor, FmaddS(t, g.f32(addr::kFloat8200F544), a));
  if (g.ref<TimedCallbackSlot>(slot).count <= 0) g.set_u8(display + kDone, 1);
}

void DisplayObject44::PlaceMirroredPair(Guest g, GuestAddr display) {
  auto& o = g.ref<DisplayObject44>(display);
  GuestAddr cell = kFadeSpinCellB;
  if (o.selector == 0) {
    o.base.base.colourA[3] = o.alpha;
    cell = kFadeSpinCellA;
  } else {
    o.base.base.colourA[3] = g.f32(addr::kHalf);
  }
  const auto& anchor = g.ref<SpriteCell>(cell).offset;
  float sx = MulS(o.base.scale.x, o.scaleFactor.x), sy = MulS(o.scaleFactor.y, o.base.scale.y);
  // The flips are set just for the first quad and end at 0, so whatever they held before the call
  // is lost.
  o.base.flipX = 1;
  o.base.flipY = 1;
  PlaceCellQuad(g, display, display + kDisplayVertices, cell, sx, sy, o.angle, anchor.x, anchor.y);
  o.base.flipX = 0;
  o.base.flipY = 0;
  PlaceCellQuad(g, display, display + kDisplayVertices + 64, cell, sx, sy, o.angle, anchor.x,
                anchor.y);
}

void DisplayObject56::PlaceMirroredRectPair(Guest g, GuestAddr display) {
  auto& o = g.ref<DisplayObject56>(display);
  o.base.base.colourA[3] = o.alpha;  // as a word
  const auto& c = g.ref<SpriteCell>(kRectPairCell);
  float ox = AddS(o.offset.x, c.offset.x), oy = AddS(o.offset.y, c.offset.y);
  float sx = MulS(o.base.scale.x, o.scaleFactor.x), sy = MulS(o.scaleFactor.y, o.base.scale.y);
  o.base.flipX = 1;
  o.base.flipY = 1;
  PlaceCellRect(g, display, AddrOf(display, &DisplayObject56::mirrored), kRectPairCell, sx, sy, ox,
                oy);
  o.base.flipX = 0;
  o.base.flipY = 0;
  PlaceCellRect(g, display, AddrOf(display, &DisplayObject56::plain), kRectPairCell, sx, sy, ox,
                oy);
}

uint32_t DisplayObject56::StepState(Guest g, GuestAddr display) {
  auto& o = g.ref<DisplayObject56>(display);
  GuestAddr slot = AddrOf(display, &DisplayObject56::slot);
  // The commit precedes the reads of current and changed, so a state requested by the previous
  // pass can take effect in this one.
  StateLatchCommit(g, AddrOf(display, &DisplayObject56::latch));
  uint16_t s = uint16_t(o.latch.current.get());
  float zero = g.f32(addr::kCoordLow), half = g.f32(addr::kHalf);
  switch (s) {
    case 0: {
      // Starting on the change alone keeps later frames from restarting the countdown.
      if (o.latch.changed) TimedCallbackSlot::Start(g, slot, kStretchFrames);
      float t = GetProgressRatio(g, slot);
      o.scaleFactor.x = Blend(g, t, zero, half);
      break;
    }
    case 1: {
      if (o.latch.changed) TimedCallbackSlot::Start(g, slot, kFadeFrames);
      // At t = 1 the picture has full alpha, x factor half and no slide; at t = 0 alpha and x
      // factor are zero and y has slid to kSlideStart. The x factor at t = 1 equals the one state
      // 0 reaches at t = 0, so the states join without a jump.
      float t = GetProgressRatio(g, slot);
      o.alpha = t;
      o.scaleFactor.x = Blend(g, t, half, zero);
      o.scaleFactor.y = AddS(MulS(SubS(g.f32(addr::kCoordHigh), t), g.f32(comp::kBlurRectNear)), t);
      o.offset.y = Blend(g, t, zero, g.f32(addr::kSlideStart));
      break;
    }
    case 2:
      // Returning before the count test keeps the latch from being asked for a state 3.
      o.done = 1;
      o.alpha = zero;
      return 1;
    default:
      return 1;
  }
  // The state's final values are already written when the next state is requested; the 0 makes
  // Step run another pass at once.
  if (o.slot.count <= 0) {
    o.latch.pending = int16_t(uint16_t(s + 1));
    return 0;
  }
  return 1;
}

void DisplayObject56::Step(Guest g, GuestAddr display) {
  // A state that has just ended hands over to the next within the frame; the states run forward
  // to 2, which answers 1, so the repeat ends.
  StepUntilDone(rex::WorldLog(), "a countdown fade's states",
                [&] { return StepState(g, display) != 0; });
  auto& o = g.ref<DisplayObject56>(display);
  GuestAddr slot = AddrOf(display, &DisplayObject56::slot);
  // The tick follows the states, so a countdown started in this frame is first used at its full
  // count. It calls the first entry of the slot's table, and not once the floor is reached.
  if (o.slot.count > o.slot.floor) rex::CallGuest(g, g.u32(o.slot.table), slot);
}

}  // namespace qf
