/*
 * Fills vertex arrays for a trail, a line and a ribbon from the points or samples that the owner
 * has stored in the object. RebuildTrail and RebuildLine empty their arrays first and then build
 * either plain geometry or, in display mode 1, white dots. Both dotted forms go through
 * StepDottedSegment, which picks the major axis and leaves the walk to StepDots. BuildRibbon has
 * no dotted form. Vertices are prepared in one record on the guest stack and appended from there,
 * except that StepDots writes straight into the list's block while it has room.
 */
#include "world/display/trail_displays.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "core/composition/composition_area.h"
#include "core/image_constants.h"
#include "core/initialisers/sprite_cell.h"
#include "core/maths/vector_routines.h"
#include "core/records/global_records.h"
#include "core/records/settings.h"
#include "core/sprites/vector16.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_vector.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_effect_constants.h"
#include "world/display/vector12.h"

namespace qf {
namespace {

using rex::ppc::AddS;
using rex::ppc::DivS;
using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;
using namespace display_effects;

uint32_t Bits(float f) {
  return std::bit_cast<uint32_t>(f);
}

// Empties a strip: last = first, through Vector16Insert as the game does.
void EmptyStrip(Guest g, GuestAddr strip) {
  auto& v = g.ref<Vector16>(strip);
  if (v.first != v.last) v.last = Vector16Insert(g, v.last, v.last, v.first);
}

void EmptyDots(Guest g, GuestAddr dots) {
  rex::GuestStackFrame frame(g, 4);
  const auto& v = g.ref<Vector12>(dots);
  Vector12Erase(g, frame.addr(), dots, v.first, v.last);
}

// A PointVertex on the guest stack as the builders prepare it: the default position, white.
GuestAddr PrepareDot(Guest g, const rex::GuestStackFrame& frame) {
  // The record lives in the caller's frame, so the address is good only while that frame exists.
  GuestAddr dot = frame.addr();
  SetVec2Default(g, dot);
  g.ref<PointVertex>(dot).colour = kWhitePoint;
  return dot;
}

uint32_t VectorCount(Guest g, GuestAddr vector, uint32_t element) {
  const auto& v = g.ref<stl::Vector>(vector);
  // The byte distance is divided as a signed number: 24 bytes of 8-byte points give 3, and equal
  // pointers give 0.
  return uint32_t(int32_t(v.last - v.first) / int32_t(element));
}

}  // namespace

namespace {

// The dots of one segment along the major axis (x when XMajor). While the list's block has room
// the dots are written through one host pointer; where it is full the list grows through
// Vector12PushBack from the scratch record. Answers false when the segment met the bound.
template <bool XMajor>
bool StepDots(Guest g, GuestAddr dots, GuestAddr scratch, float x, float y, float xs, float ys,
              float m, float r, float unit, float z) {
  auto& v = g.ref<Vector12>(dots);
  // The local end runs ahead of the list's own while dots go through the host pointer, so it has
  // to be stored back before an append and on both returns.
  uint32_t last = v.last, room = 0;
  uint8_t* out = nullptr;
  // The room left in the block, when the block lies on one side of the shifted upper range (every
  // block of the heap does); otherwise each dot takes the append.
  auto measure = [&] {
    uint32_t end = v.end;
    bool linear = last != 0 && end > last &&
                  (last >= rex::kGuestShiftedBase) == (end - 1 >= rex::kGuestShiftedBase);
    // Whole records only: 40 bytes left make room for 3 dots of 12 bytes, and the fourth takes the
    // append.
    room = linear ? (end - last) / kVector12ElementSize : 0;
    out = room ? g.host(last) : nullptr;
  };
  measure();
  float acc = z;
  uint32_t n = 0;
  for (float k = z; k < m; k = AddS(k, unit)) {
    // Tested before the write, so at most kMaxDotsPerSegment dots are added; those already written
    // stay in the list because the end is stored first.
    if (n == kMaxDotsPerSegment) {
      v.last = last;
      return false;
    }
    ++n;
    if (room) {
      // x and y big-endian in one 8-byte store, then the colour word.
      const uint64_t xy =
          uint64_t(__builtin_bswap32(Bits(x))) | uint64_t(__builtin_bswap32(Bits(y))) << 32;
      std::memcpy(out, &xy, sizeof xy);
      // All bits are set, so the colour needs no byte swap.
      std::memcpy(out + 8, &kWhitePoint, sizeof kWhitePoint);
      out += kVector12ElementSize;
      last += kVector12ElementSize;
      --room;
    } else {
      v.last = last;
      auto& dot = g.ref<PointVertex>(scratch);
      dot.x = x;
      dot.y = y;
      dot.colour = kWhitePoint;
      Vector12PushBack(g, dots, scratch);
      // The append may have moved the block, so the end, the room and the host pointer are all
      // taken afresh.
      last = v.last;
      measure();
    }
    acc = AddS(acc, unit);
    if constexpr (XMajor) {
      x = AddS(x, xs);
    } else {
      y = AddS(y, ys);
    }
    // The accumulator decides when the minor coordinate moves, and the excess carries over so that
    // the slope holds on average. With r = 2.5 and a unit of 1 it reaches 3 after the third dot,
    // the minor axis steps, and 0.5 remains.
    if (!(acc < r)) {
      acc = SubS(acc, r);
      if constexpr (XMajor) {
        y = AddS(y, ys);
      } else {
        x = AddS(x, xs);
      }
    }
  }
  v.last = last;
  return true;
}

}  // namespace

DotSteps DotSteps::Read(Guest g) {
  // The values are matched to the fields by position and all are floats, so reordering DotSteps
  // would swap them without an error.
  return {g.f32(addr::kFloat82000E7C), g.f32(kDotStepBack), g.f32(addr::kCoordHigh),
          g.f32(comp::kTintStep), g.f32(addr::kCoordLow)};
}

void StepDottedSegment(Guest g, GuestAddr dots, GuestAddr scratch, const DotSteps& steps, float px,
                       float py, float qx, float qy) {
  const float f = steps.rising, back = steps.falling, unit = steps.unit;
  const float per_length = steps.perLength, z = steps.zero;
  // Equal coordinates take the falling step, since only a strictly smaller start counts as rising.
  float xs = px < qx ? f : back, ys = py < qy ? f : back;
  float dx = std::fabs(SubS(px, qx)), dy = std::fabs(SubS(py, qy));
  bool x_major = dx > dy;
  float major = x_major ? dx : dy, minor = x_major ? dy : dx;
  float m = MulS(SubS(AddS(major, f), unit), per_length);
  // The least count is one unit, so a segment whose end points coincide still leaves a dot at its
  // start.
  if (unit > m) m = unit;
  // The ratio is the major distance covered per minor step. With no minor distance the major
  // length stands in, which avoids a division by zero.
  float r = minor > z ? DivS(major, minor) : major;
  bool whole = x_major ? StepDots<true>(g, dots, scratch, px, py, xs, ys, m, r, unit, z)
                       : StepDots<false>(g, dots, scratch, px, py, xs, ys, m, r, unit, z);
  if (!whole) {
    REX_LOG_ONCE(rex::DrawLog(), warn,
                 "a dotted segment from ({}, {}) to ({}, {}) reached {} dots; the rest of it is "
                 "not drawn",
                 px, py, qx, qy, kMaxDotsPerSegment);
  }
}

void DisplayObject57::RebuildTrail(Guest g, GuestAddr display) {
  // Both arrays are emptied before the point count and the mode are looked at, so neither a
  // shortened trail nor a change of display mode leaves old geometry behind.
  EmptyStrip(g, display + kStrip);
  EmptyDots(g, display + kDots);
  uint32_t n = VectorCount(g, display + kPoints, sizeof(Vec2));
  if (n <= 1) return;  // fewer than two points show nothing
  if (DisplayModeIs1(g)) {
    BuildDottedPath(g, display);
  } else {
    BuildStrip(g, display);
  }
}

void DisplayObject57::BuildStrip(Guest g, GuestAddr display) {
  const auto& o = g.ref<DisplayObject>(display);
  const auto& cell =
      g.ref<SpriteCell>(kTrailStyleCells + 32u * (g.u32(display + kStyle) & 0x7FFFFFFu));
  float sx = o.flipX ? -o.scale.x : float(o.scale.x);
  uint32_t n = VectorCount(g, display + kPoints, sizeof(Vec2));
  float v = cell.uvTopLeft.y;
  // The texture range is spread over the gaps between points, so five points divide it by 4.
  // RebuildTrail has already turned away lists of fewer than two, which keeps the divisor from
  // being zero.
  float step = DivS(MulS(SubS(cell.uvBottomRight.y, cell.uvTopLeft.y), g.f32(addr::kKernelFactor)),
                    float(int32_t(n - 1)));
  // The distance from a point to either edge; a flipped object makes it negative, which swaps the
  // two sides.
  float w = MulS(g.f32(addr::kFloat82000D98), MulS(cell.size.x, sx));
  rex::GuestStackFrame frame(g, sizeof(SpriteVertex));
  GuestAddr vertex = frame.addr();
  SetVec2Default(g, vertex);
  SetVec2Default(g, vertex + 8);
  // A starting value only: the first of two or more points replaces it with a real direction.
  float a = g.f32(vertex);
  const float krad = g.f32(addr::kAngleScale);
  auto push = [&](float t, float x, float y, const be<float>& u) {
    auto& q = g.ref<SpriteVertex>(vertex);
    q.x = FmaddS(float(crt::Cos(g, t)), w, x);
    q.y = FmaddS(float(crt::Sin(g, t)), w, y);
    q.u = u;
    q.v = v;
    Vector16Push(g, display + kStrip, vertex);
  };
  for (uint32_t i = 0; i < n; ++i) {
    GuestAddr points = g.u32(display + kPoints);
    const auto& p = g.ref<Vec2>(points + 8 * i);
    float x = p.x, y = p.y;
    // The last point has no successor and keeps the angle of the segment before it, so the strip
    // ends square to that segment.
    if (i != n - 1) {
      const auto& q = g.ref<Vec2>(points + 8 * (i + 1));
      a = MulS(float(crt::Atan2(g, SubS(y, q.y), SubS(x, q.x))), g.f32(kTrailAngleFactor));
    }
    // Both edge points share the position, v and distance, and differ in direction and u. The
    // first adds its offset after the angle is scaled, the second subtracts its own before
    // scaling, so the two constants are in different units.
    push(FmaddS(a, krad, g.f32(comp::kSecondPassAngle)), x, y, cell.uvTopLeft.x);
    push(MulS(SubS(a, g.f32(kFloat82012378)), krad), x, y, cell.uvBottomRight.x);
    v = AddS(v, step);
    n = VectorCount(g, display + kPoints, sizeof(Vec2));
  }
}

void DisplayObject57::BuildDottedPath(Guest g, GuestAddr display) {
  rex::GuestStackFrame frame(g, sizeof(PointVertex));
  GuestAddr dot = PrepareDot(g, frame);
  uint32_t n = VectorCount(g, display + kPoints, sizeof(Vec2));
  // The count is unsigned and n - 1 would wrap for an empty list, so callers must pass at least
  // one point, as RebuildTrail does.
  if (n == 1) return;
  const DotSteps steps = DotSteps::Read(g);
  for (uint32_t i = 0; i < n - 1; ++i) {
    GuestAddr points = g.u32(display + kPoints);
    const auto& p = g.ref<Vec2>(points + 8 * i);
    const auto& q = g.ref<Vec2>(points + 8 * (i + 1));
    StepDottedSegment(g, display + kDots, dot, steps, p.x, p.y, q.x, q.y);
    n = VectorCount(g, display + kPoints, sizeof(Vec2));
  }
}

void DisplayObject58::RebuildLine(Guest g, GuestAddr display) {
  // Done in either mode, so dots from display mode 1 do not outlast a switch to the plain line.
  EmptyDots(g, display + kDots);
  if (DisplayModeIs1(g)) {
    BuildDottedLine(g, display);
    return;
  }
  // Words as they stand; the colours stay.
  auto& first = g.ref<PointVertex>(display + kFirstEnd);
  auto& second = g.ref<PointVertex>(display + kSecondEnd);
  const auto& a = g.ref<Vec2>(display + kPointA);
  const auto& b = g.ref<Vec2>(display + kPointB);
  first.x = a.x;
  first.y = a.y;
  second.x = b.x;
  second.y = b.y;
}

void DisplayObject58::BuildDottedLine(Guest g, GuestAddr display) {
  rex::GuestStackFrame frame(g, sizeof(PointVertex));
  GuestAddr dot = PrepareDot(g, frame);
  const auto& a = g.ref<Vec2>(display + kPointA);
  const auto& b = g.ref<Vec2>(display + kPointB);
  // The line is a single segment, so no following one supplies a first dot at the second end
  // point.
  StepDottedSegment(g, display + kDots, dot, DotSteps::Read(g), a.x, a.y, b.x, b.y);
}

void DisplayObject59::BuildRibbon(Guest g, GuestAddr display) {
  EmptyStrip(g, display + kStrip);
  uint32_t n = VectorCount(g, display + kSamples, sizeof(RibbonSample));
  if (n <= 1) return;  // fewer than two samples show nothing
  GuestAddr cell_at = g.u32(display + kCell);
  // No cell (while a constructor binds its block) reads as a cell of zeros.
  static const SpriteCell kNoCell{};
  const SpriteCell& cell = cell_at ? g.ref<SpriteCell>(cell_at) : kNoCell;
  rex::GuestStackFrame frame(g, sizeof(SpriteVertex));
  GuestAddr vertex = frame.addr();
  for (uint32_t i = 0; i < n; ++i) {
    const auto& s = g.ref<RibbonSample>(g.u32(display + kSamples) + sizeof(RibbonSample) * i);
    SetVec2Default(g, vertex);
    SetVec2Default(g, vertex + 8);
    // The sample's t places v within the cell: a range of 0.25 to 0.75 with t = 0.5 gives 0.5. It
    // is not clamped, so a t outside 0 to 1 leaves the cell.
    float v = FmaddS(SubS(cell.uvBottomRight.y, cell.uvTopLeft.y), s.t, cell.uvTopLeft.y);
    auto& q = g.ref<SpriteVertex>(vertex);
    // First edge, then second, for each sample: the strip relies on this alternation, and both
    // vertices share v while u spans the cell's width.
    q.x = s.x0;
    q.y = s.y0;
    q.u = cell.uvTopLeft.x;
    q.v = v;
    Vector16Push(g, display + kStrip, vertex);
    q.x = s.x1;
    q.y = s.y1;
    q.u = cell.uvBottomRight.x;
    q.v = v;
    Vector16Push(g, display + kStrip, vertex);
    n = VectorCount(g, display + kSamples, sizeof(RibbonSample));
  }
}

}  // namespace qf
