/*
 * Lays numbers and clock times out as rows of glyphs and turns those rows into rectangles. A
 * setter clamps its value, splits it into decimal digits from the right and fills the object's
 * slots and count. BuildDigitRects later reads the same slots and count, so a setter must have run
 * before it draws anything meaningful. The centred classes add up glyph widths first and then
 * place from left to right, while the right-aligned ones place each glyph as it is split off.
 */
#include "world/display/digit_displays.h"

#include <algorithm>

#include "core/composition/composition_area.h"
#include "core/image_constants.h"
#include "core/initialisers/sprite_cell.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_geometry.h"
#include "world/display/number_layouts.h"

namespace qf {
namespace {

using rex::ppc::AddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

constexpr int32_t kMostCentred = 99999;          // five digits
constexpr uint32_t kMostRightAligned = 9999999;  // seven digits
// In the counter glyph table the suffixed digits are cells 1 to 10, the suffix is 11 and the
// overlapping digits are 12 to 21. The separator's 10 belongs to the mode's layout table, where
// digit n is cell n.
constexpr uint32_t kSuffixCell = 11;
constexpr uint32_t kOverlapDigit0Cell = 12;
constexpr uint32_t kClockSeparatorCell = 10;
// 99 hours; a started minute counts as a whole one.
constexpr uint32_t kClockMost = 356400;
constexpr uint32_t kMinuteRoundUp = 59;

const SpriteCell& CellOf(Guest g, GuestAddr table, uint32_t index) {
  return g.ref<SpriteCell>(table + 32u * index);
}
float Width(Guest g, GuestAddr table, uint32_t index) {
  return CellOf(g, table, index).size.x;
}
float Height(Guest g, GuestAddr table, uint32_t index) {
  return CellOf(g, table, index).size.y;
}

int32_t ClampCentred(int32_t number) {
  return number > kMostCentred ? kMostCentred : std::max(number, 0);
}

// The glyphs of classes 8 and 9, appended right to left: each one pitch left of the one before,
// its right edge on the pen.
struct RightAligned {
  GuestAddr table;
  float edge, pitch;
  bool first = true;

  explicit RightAligned(Guest g) {
    bool mode1 = NumberDisplayMode1(g);
    table = DisplayLayoutTableFor(mode1);
    edge = g.f32(mode1 ? kDigitRightEdgeMode1 : kDigitRightEdge);
    pitch = g.f32(mode1 ? kDigitPitchMode1 : kDigitPitch);
  }
  template <class D>
  void Append(Guest g, D& d, uint32_t cell) {
    // The first glyph stays on the starting edge; the pen moves one pitch before each later one.
    if (!first) edge = SubS(edge, pitch);
    first = false;
    int32_t n = d.count;
    const SpriteCell& c = CellOf(g, table, cell);
    // The index is not checked here. The callers' limits keep it in range: 9999999 fills seven
    // slots, and 99 hours with two minute digits and a separator fills five.
    DigitSlot& s = d.slots[n];
    s.x = SubS(edge, c.offset.x);
    s.y = -float(c.size.y);
    s.cell = cell;
    d.count = n + 1;
  }
};

}  // namespace

void BuildDigitRects(Guest g, GuestAddr object, const DigitRectBuilder& row) {
  // An offset of 0 in the row means there is no guard, so the count is used as it stands.
  if (row.value != 0 && int32_t(g.u32(object + row.value)) == 0) {
    g.set_u32(object + row.count, 0u);
    return;
  }
  const auto& o = g.ref<DisplayObject>(object);
  float kx = o.scale.x, ky = o.scale.y;
  GuestAddr table = row.table;
  if (row.byMode) {
    bool mode1 = NumberDisplayMode1(g);
    table = DisplayLayoutTableFor(mode1);
    if (mode1) {
      float k = g.f32(addr::kKernelFactor);
      kx = MulS(kx, k);
      ky = MulS(ky, k);
    }
  }
  // The count is read again after every rectangle, as the game does; the setters keep it within
  // the slots.
  for (int32_t i = 0; i < int32_t(g.u32(object + row.count)); ++i) {
    // Slots are 12 bytes, cells 32 and rectangles 48, which is three vertices.
    const auto& slot = g.ref<DigitSlot>(object + row.slots + 12u * uint32_t(i));
    PlaceCellRect(g, object, object + kDisplayVertices + 48u * uint32_t(i),
                  table + 32u * slot.cell.get(), kx, ky, slot.x, slot.y);
  }
}

void DisplayObject5::SetNumber(Guest g, GuestAddr object, int32_t number) {
  auto& d = g.ref<DisplayObject5>(object);
  const GuestAddr t = kCounterGlyphTable;
  int32_t v = ClampCentred(number);
  d.value = v;
  d.count = 0;
  // Zero leaves the count at 0, so neither a digit nor the suffix is drawn.
  if (v == 0) return;
  // Digits least significant first from slot 1; slot 0 is the suffix's.
  float sum = g.f32(addr::kCoordLow);
  // For 305 slots 1 to 3 get cells 6, 1 and 4, the digits 5, 0 and 3.
  do {
    uint32_t cell = uint32_t(v % 10) + 1;
    d.slots[d.count + 1].cell = cell;
    sum = AddS(Width(g, t, cell), sum);
    d.count = d.count + 1;
    v /= 10;
  } while (v != 0);
  float x = MulS(g.f32(comp::kRectOrigin), AddS(Width(g, t, kSuffixCell), sum));
  int32_t n = d.count;
  // From the highest slot down, so the most significant digit is leftmost and x ends where the
  // suffix goes.
  for (int32_t k = n; k >= 1; --k) {
    DigitSlot& s = d.slots[k];
    uint32_t cell = s.cell;
    s.x = x;
    s.y = -Height(g, t, cell);
    x = AddS(Width(g, t, cell), x);
  }
  d.slots[0].x = x;
  d.slots[0].y = -Height(g, t, kSuffixCell);
  d.slots[0].cell = kSuffixCell;
  d.count = n + 1;
}

void DisplayObject6::SetNumber(Guest g, GuestAddr object, int32_t number) {
  auto& d = g.ref<DisplayObject6>(object);
  const GuestAddr t = kCounterGlyphTable;
  const float overlap = g.f32(addr::kKernelFactor);
  int32_t v = ClampCentred(number);
  d.value = v;
  d.count = 0;
  float sum = g.f32(addr::kCoordLow);
  // Unlike class 5, zero is shown, as a single glyph; the digit loop is skipped and the width is
  // that glyph's own.
  if (v == 0) {
    d.slots[0].cell = kOverlapDigit0Cell;
    sum = Width(g, t, kOverlapDigit0Cell);
    d.count = 1;
  } else {
    do {
      uint32_t cell = uint32_t(v % 10) + kOverlapDigit0Cell;
      int32_t n = d.count;
      d.slots[n].cell = cell;
      sum = AddS(Width(g, t, cell), sum);
      // One overlap per joint, none for the first digit: three glyphs 20 wide with an overlap of 4
      // take 60 - 8 = 52.
      if (n != 0) sum = SubS(sum, overlap);
      d.count = n + 1;
      v /= 10;
    } while (v != 0);
  }
  float x = MulS(g.f32(comp::kRectOrigin), sum);
  for (int32_t k = d.count - 1; k >= 0; --k) {
    DigitSlot& s = d.slots[k];
    uint32_t cell = s.cell;
    s.x = x;
    s.y = -Height(g, t, cell);
    x = SubS(AddS(Width(g, t, cell), x), overlap);
  }
}

void DisplayObject8::SetNumber(Guest g, GuestAddr object, uint32_t number) {
  auto& d = g.ref<DisplayObject8>(object);
  uint32_t v = std::min(number, kMostRightAligned);  // negative numbers show as 9999999
  d.value = v;
  RightAligned pen(g);
  d.count = 0;
  // The last digit is placed outside the loop so that 0 still shows one glyph.
  pen.Append(g, d, v % 10);
  while (v >= 10) {
    v /= 10;
    pen.Append(g, d, v % 10);
  }
}

void DisplayObject9::SetClockTime(Guest g, GuestAddr object, uint32_t seconds) {
  auto& d = g.ref<DisplayObject9>(object);
  // The game adds in 32 bits, so the last 59 durations wrapped to 0:00; the sum saturates here.
  uint32_t t = uint32_t(std::min<uint64_t>(uint64_t(seconds) + kMinuteRoundUp, kClockMost));
  // The stored value includes the added 59 seconds and is not cut to whole minutes.
  d.value = t;
  RightAligned pen(g);
  d.count = 0;
  // 3601 seconds become 3660, so h = 1 and m = 1. The glyphs go in as 1, 0, separator, 1 and read
  // 1:01; the minutes keep their leading zero, the hours have none.
  uint32_t h = t / 3600, m = (t - 3600 * h) / 60;
  pen.Append(g, d, m % 10);
  pen.Append(g, d, (m / 10) % 10);
  pen.Append(g, d, kClockSeparatorCell);
  pen.Append(g, d, h % 10);
  for (int32_t hours = int32_t(h); hours >= 10;) {  // one more glyph at most
    hours /= 10;
    pen.Append(g, d, uint32_t(hours % 10));
  }
}

}  // namespace qf
