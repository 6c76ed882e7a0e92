// What the extras screen's draw pass and its two pages share: the page constants read from the
// image, the colours made of them, and the wide strings the pages queue. Main thread only.
#pragma once

#include <cstdint>

#include "core/text/text_pen.h"
#include "platform/crt/std_string.h"
#include "rex/ppc/guest.h"

namespace qf::extras {

// The image's floats both pages place and colour their texts with.
struct PageConstants {
  float a;   // plain component and alpha
  float z;   // highlight component; start of the running sums
  float h;   // heading component; factor of the gaps and of the arrows' spread
  float xt;  // the title line's point
  float yt;
  float ka;  // factor of the inner arrows' (and the page row's brackets') distance
  float x0;  // left margin of the body
  float y1;  // y of the first body line

  static PageConstants Read(rex::Guest g);
  Rgba Plain() const { return {a, a, a, a}; }
  Rgba Heading() const { return {a, h, h, a}; }
  Rgba Highlight() const { return {a, z, z, a}; }
};

// A wide string of the guest built for one line: pieces appended, queued, freed with the line.
class PageLine {
 public:
  explicit PageLine(rex::Guest g) : g_(g), s_(g) {}
  PageLine& Add(rex::GuestAddr text) {
    stl::WString::AppendText(g_, s_.addr(), text);
    return *this;
  }
  PageLine& Number(rex::GuestAddr format, int32_t value);
  PageLine& Unit(uint16_t c) {
    stl::WString::AppendRepeated(g_, s_.addr(), 1, c);
    return *this;
  }
  rex::GuestAddr data() const { return s_.data(); }

 private:
  rex::Guest g_;
  stl::LocalString<stl::WString> s_;
};

}  // namespace qf::extras
