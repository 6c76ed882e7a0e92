// A text position and colour on the guest stack, as TextObjectDrawString reads them: the draws that
// queue many strings at computed places set the two and queue, without a stack frame each.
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

}  // namespace qf
