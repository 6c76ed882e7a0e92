#include "world/display/number_layouts.h"

#include <algorithm>

#include "core/records/game_state.h"
#include "core/system/platform_services.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_geometry.h"
#include "world/display/frame_animators.h"

namespace qf {
namespace {

using rex::ppc::AddS;
using rex::ppc::MulS;
using rex::ppc::SubS;
using T = DisplayLayoutTable;

constexpr int32_t kRecordMost = 99999;
constexpr int32_t kCounterMost = 99;
constexpr int kRecordDigits = 5;

// The rectangles of one rebuild: written packed from +160 of the object in the order placed, each
// one only while its list has room.
template <class List>
class RectWriter {
 public:
  RectWriter(Guest g, GuestAddr object, GuestAddr table)
      : g_(g), object_(object), table_(table), out_(object + kDisplayVertices) {
    g.ref<List>(object + kDisplayVertices).count = 0;
  }
  GuestAddr Cell(uint32_t index) const { return table_ + 32u * index; }
  const SpriteCell& CellView(uint32_t index) const { return g_.ref<SpriteCell>(Cell(index)); }
  void Write(uint32_t index, const PlacedRect& r) {
    out_ = AppendRectUnder(g_, object_, out_, r.x0, r.x1, r.y0, r.y1, Cell(index),
                           AddrOf(kDisplayVertices, &List::count), List::kCapacity);
  }
  // The standard placement at pen `pen` on base line `base`.
  void Place(uint32_t index, float pen, float base, float sx, float sy) {
    Write(index, PlaceAtPen(CellView(index), pen, base, sx, sy));
  }
  GuestAddr out() const { return out_; }
  void set_out(GuestAddr out) { out_ = out; }

 private:
  Guest g_;
  GuestAddr object_, table_, out_;
};

int32_t Clamp(int32_t v, int32_t most) {
  return std::clamp(v, 0, most);
}

struct Scale {
  float x, y;
};

// One row of the record: `right` from the units column at `px` leftwards, the separator, `left`
// one pair gap further left, then the label. Columns are fixed; a digit is placed when it or a
// higher one is non-zero (the units always).
void RecordRow(Guest g, RectWriter<RectangleList<24>>& w, float px, float base, Scale s,
               int32_t left, int32_t right, uint32_t label) {
  float advance = g.f32(addr::kOverlayPanelExtraHeight);
  auto number = [&](float pen, int32_t value) {
    int32_t q = value;
    for (int k = 0; k < kRecordDigits; ++k) {
      if (k > 0) pen = SubS(pen, advance);
      int32_t next = q / 10, digit = q - 10 * next;
      if (k == 0 || next > 0 || digit != 0)
        w.Place(T::kDigit0 + uint32_t(digit), pen, base, s.x, s.y);
      q = next;
    }
    return pen;  // the column of the highest digit
  };
  float separator = SubS(number(px, right), advance);
  w.Place(T::kRecordSeparator, separator, base, s.x, s.y);
  float highest = number(SubS(separator, g.f32(kDriftStepY)), left);
  w.Place(label, SubS(highest, advance), base, s.x, s.y);
}

int32_t Tally(Guest g, uint32_t i) {
  return Clamp(int32_t(GameStateView(g).tallies[i].get()), kRecordMost);
}

}  // namespace

GuestAddr AppendRectUnder(Guest g, GuestAddr object, GuestAddr out, float x0, float x1, float y0,
                          float y1, GuestAddr cell, uint32_t count_at, int32_t capacity) {
  int32_t count = int32_t(g.u32(object + count_at));
  if (count >= capacity) return out;
  const auto& c = g.ref<SpriteCell>(cell);
  auto* v = &g.ref<SpriteVertex>(out);
  display_geometry::SetVertex(v[0], x0, y0, c.uvTopLeft.x, c.uvTopLeft.y);
  display_geometry::SetVertex(v[1], x1, y0, c.uvBottomRight.x, c.uvTopLeft.y);
  display_geometry::SetVertex(v[2], x0, y1, c.uvTopLeft.x, c.uvBottomRight.y);
  g.set_u32(object + count_at, uint32_t(count + 1));
  return out + 48;
}

void DisplayObject54::BuildDigitRects(Guest g, GuestAddr object) {
  // The language index is used as it stands: the language setting only ever stores 0..5.
  uint32_t language = GetLanguageIndex(g);
  RectWriter<RectangleList<24>> w(g, object, DisplayLayoutTableFor(NumberDisplayMode1(g)));
  const auto& o = g.ref<DisplayObject>(object);
  float y = o.position.y;
  Scale s{o.scale.x, o.scale.y};
  float px = o.position.x;
  // The latest and the highest value of each quantity (tallies: highest first, highest second,
  // latest first, latest second).
  int32_t a = Tally(g, 2), b = Tally(g, 0), c = Tally(g, 3), d = Tally(g, 1);
  RecordRow(g, w, px, y, s, a, b, T::kRecordLabelRow1 + language);
  RecordRow(g, w, px, AddS(g.f32(kRecordRowStep), y), s, c, d, T::kRecordLabelRow2 + language);
}

void DisplayObject52::BuildDigitRects(Guest g, GuestAddr object) {
  RectWriter<RectangleList<3>> w(g, object, DisplayLayoutTableFor(NumberDisplayMode1(g)));
  const auto& o = g.ref<DisplayObject>(object);
  float px = o.position.x, py = o.position.y, sx = o.scale.x, sy = o.scale.y;
  float advance = g.f32(addr::kOverlayPanelExtraHeight);
  float units = SubS(px, g.f32(addr::kOverlayPanelMarginY));
  // The byte counts down and reads as signed: 128..255 show 0.
  int32_t n = Clamp(int8_t(GameStateView(g).runByte), kCounterMost);
  w.Place(T::kDigit0 + uint32_t(n % 10), units, py, sx, sy);
  float tens = SubS(units, advance);
  if (n / 10 > 0) w.Place(T::kDigit0 + uint32_t(n / 10), tens, py, sx, sy);
  w.Place(T::kCounterLead, SubS(tens, advance), py, sx, sy);
}

void DisplayObject53::BuildDigitRects(Guest g, GuestAddr object) {
  bool mode1 = NumberDisplayMode1(g);
  RectWriter<RectangleList<4>> w(g, object, DisplayLayoutTableFor(mode1));
  float gap = g.f32(mode1 ? kBannerLabelGapMode1 : kBannerLabelGap);
  const auto& o = g.ref<DisplayObject>(object);
  float sy = o.scale.y, py = o.position.y, sx = o.scale.x, px = o.position.x;
  // The two pictures of the banner end at the pen plus their scaled width (their anchor x does not
  // move the pen); the next pen starts there.
  auto picture = [&](uint32_t index, float pen) {
    PlacedRect r = PlaceAtPen(w.CellView(index), pen, py, sx, sy);
    float width = MulS(w.CellView(index).size.x, sx);
    r.x1 = AddS(r.x0, width);
    w.Write(index, r);
    return AddS(pen, width);
  };
  float pen = AddS(picture(T::kBannerLead, px), gap);
  int32_t v = g.ref<DisplayObject53>(object).value;
  if (v == 0) {
    w.Place(T::kBannerZero, pen, py, sx, sy);
    return;
  }
  float digits = AddS(picture(T::kBannerBeforeValue, pen), g.f32(addr::kOverlayPanelMarginY));
  // A value the setter did not clamp still shows within 0..99.
  int32_t n = Clamp(v, kCounterMost);
  if (n >= 10) {
    uint32_t tens = T::kDigit0 + uint32_t(n / 10);
    PlacedRect r = PlaceAtPen(w.CellView(tens), digits, py, sx, sy);
    w.set_out(AppendRectUpTo4(g, object, w.out(), r.x0, r.x1, r.y0, r.y1, w.Cell(tens)));
  }
  w.Place(T::kDigit0 + uint32_t(n % 10), AddS(digits, g.f32(addr::kOverlayPanelExtraHeight)), py,
          sx, sy);
}

}  // namespace qf
