// The displays that turn owner-supplied geometry into vertex arrays each frame: DisplayObject57's
// trail (a strip along a polyline, or its dots in display mode 1), DisplayObject58's line (two
// vertices, or dots) and DisplayObject59's ribbon (two vertices per recorded cross-section). Their
// arrays are scratch: emptied and rebuilt on every call, their blocks kept. The dots of a segment
// come from one stepper. DisplayObject57 and 58 are declared in display_object.h.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "world/display/display_object.h"

namespace qf {

// An untextured vertex of dot lists and lines, drawn with a 12-byte stride.
struct PointVertex {
  be<float> x, y;
  be<uint32_t> colour;
};
static_assert(offsetof(PointVertex, colour) == 8);
static_assert(sizeof(PointVertex) == 12);

inline constexpr uint32_t kWhitePoint = 0xFFFFFFFF;

// A bound of the stepper: a segment that would take more dots (an infinite end point, or one so
// far away that the counter stops advancing) stops there, with one log line.
inline constexpr uint32_t kMaxDotsPerSegment = 10000;

// The stepper's image values, read once for a path.
struct DotSteps {
  float rising;     // the step where the coordinate rises; also added to the length
  float falling;    // the step where it does not
  float unit;       // counter and accumulator step, and the least dot count
  float perLength;  // dots per unit of length
  float zero;       // where the counter and the accumulator start
  static DotSteps Read(Guest g);
};

// Appends white dots stepped from p toward q (q itself is the next segment's first dot) to the
// Vector12 at `dots`, through the 12-byte guest record `scratch` where the list must grow. The
// major axis is x when |dx| > |dy|, else y; the minor coordinate steps once its share is used up.
void StepDottedSegment(Guest g, GuestAddr dots, GuestAddr scratch, const DotSteps& steps, float px,
                       float py, float qx, float qy);

// A cross-section of the ribbon, recorded by the owner.
struct RibbonSample {
  be<float> x0, y0;  // first edge point
  be<float> x1, y1;  // second edge point
  be<float> t;       // texture parameter along the ribbon
};
static_assert(offsetof(RibbonSample, x1) == 8);
static_assert(offsetof(RibbonSample, t) == 16);
static_assert(sizeof(RibbonSample) == 20);

struct DisplayObject59 {
  static constexpr GuestAddr kVTable = 0x820130D0;
  static constexpr uint32_t kStrip = 160;    // a Vector16 of strip vertices
  static constexpr uint32_t kSamples = 176;  // a vector of RibbonSample, written by the owner
  static constexpr uint32_t kCell = 192;     // u32: the ribbon's SpriteCell (0 reads as zeros)
  // Slot 9: empties the strip, then, from two samples on, two vertices per sample with v along
  // the cell's range by the sample's t.
  QF_STATIC_ROUTINE(0x82486DD0, void, BuildRibbon, GuestAddr object);
};

}  // namespace qf
