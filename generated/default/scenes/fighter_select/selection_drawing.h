// What the fighter selection screen's draws share: a text position and colour on the guest stack
// as the text objects read them, and the cap of a stat's hand-placed points.
#pragma once

#include <cstdint>

#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "core/text/text_object.h"
#include "rex/ppc/guest.h"

namespace qf {

struct Rgba {
  float r, g, b, a;
};

// The position and the colour that TextObjectDrawString copies, in the caller's frame.
class TextPen {
 public:
  explicit TextPen(rex::Guest g) : g_(g), frame_(g, uint32_t(sizeof(Vec2) + sizeof(Vec4))) {}
  void Colour(const Rgba& c) { g_.ref<Vec4>(frame_.addr() + kColour) = {c.r, c.g, c.b, c.a}; }
  void Draw(rex::GuestAddr object, float x, float y, rex::GuestAddr text, uint32_t placement) {
    g_.ref<Vec2>(frame_.addr()) = {x, y};
    TextObjectDrawString(g_, object, frame_.addr(), frame_.addr() + kColour, text, placement);
  }

 private:
  static constexpr uint32_t kColour = sizeof(Vec2);
  rex::Guest g_;
  rex::GuestStackFrame frame_;
};

// One more point may go on a stat of base `base` holding `points`: below 32 for the sum, or for
// the points alone under the profile's cap flag.
bool StatBelowCap(rex::Guest g, uint8_t base, uint8_t points);

}  // namespace qf
