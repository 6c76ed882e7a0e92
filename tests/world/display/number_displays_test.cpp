// The number displays: the digit setters and their rectangle builders, the clock, the append
// family, the two-row record and the two counters, on layout tables whose cells name themselves
// (u0 = i in the other modes' table, 1000 + i in display mode 1's) and pen constants that are not
// multiples of each other; and the blinking picture's alpha.
#include <vector>

#include "core/composition/composition_area.h"
#include "core/records/game_state.h"
#include "core/system/platform_services.h"
#include "core/timing/clamped_counter.h"
#include "rex/ppc/numeric.h"
#include "tests/world/display/display_fixture.h"
#include "world/display/digit_displays.h"
#include "world/display/display_placement.h"
#include "world/display/frame_animators.h"
#include "world/display/number_layouts.h"

namespace qf::test {
namespace {

using rex::GuestAddr;
using rex::ppc::AddS;
using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

constexpr float kAdvance = 7, kGap = 3, kPairGap = 5, kRowStep = 40, kLabelGap = 2,
                kLabelGapMode1 = 4.5f;
constexpr float kCentre = -0.5f, kOver = 0.75f, kEdge = 100, kPitch = 6.5f;
constexpr float kEdgeMode1 = 90, kPitchMode1 = 4.25f;
constexpr float kMode1Base = 1000;

// Plants the layout tables, the counter glyphs and the pen constants before a test makes its
// object. Expected positions go through AddS, SubS, MulS and FmaddS in a set order, because the
// comparisons are exact and another order could round differently.
class NumberDisplays : public DisplayTest {
 protected:
  NumberDisplays() {
    PlantCells(kDisplayLayoutTableOther, 44);
    // A mode 1 record has width 30 + i, height 40 + i, anchor x 2i and anchor y i. The other table
    // has 10 + i, 20 + i, i and 2i, so above record 0 the two differ in all four.
    for (uint32_t i = 0; i < 44; ++i) {
      float f = float(i);
      image().Floats(kDisplayLayoutTableMode1 + 32 * i,
                     {kMode1Base + f, 1, 2, 3, 30 + f, 40 + f, 2 * f, f});
    }
    PlantCells(kCounterGlyphTable, 22);
    image().F32(addr::kOverlayPanelExtraHeight, kAdvance);
    image().F32(addr::kOverlayPanelMarginY, kGap);
    image().F32(kDriftStepY, kPairGap);
    image().F32(kRecordRowStep, kRowStep);
    image().F32(kBannerLabelGap, kLabelGap);
    image().F32(kBannerLabelGapMode1, kLabelGapMode1);
    image().F32(comp::kRectOrigin, kCentre);
    image().F32(addr::kKernelFactor, kOver);
    image().F32(kDigitRightEdge, kEdge);
    image().F32(kDigitPitch, kPitch);
    image().F32(kDigitRightEdgeMode1, kEdgeMode1);
    image().F32(kDigitPitchMode1, kPitchMode1);
  }
  GameState& State() { return GameStateView(g()); }
  // Cell i of the other modes' table (as planted by PlantCells).
  static float W(uint32_t i) { return 10.0f + float(i); }
  static float H(uint32_t i) { return 20.0f + float(i); }

  struct Rect {
    uint32_t cell;
    float x0, y0, x1, y1;
  };
  // The rectangles start 160 bytes into the object. The caller passes the count, so asking for
  // more than the object's own count reads what earlier builds left there.
  std::vector<Rect> Rects(GuestAddr o, int32_t count) {
    std::vector<Rect> r;
    for (int32_t i = 0; i < count; ++i) {
      V a = Vertex(o + 160 + 48 * uint32_t(i), 0), b = Vertex(o + 160 + 48 * uint32_t(i), 1),
        c = Vertex(o + 160 + 48 * uint32_t(i), 2);
      // Vertex 0 is the x0, y0 corner and gives the cell through its u; vertex 1 supplies x1 and
      // vertex 2 supplies y1.
      r.push_back({uint32_t(a.u), a.x, a.y, b.x, c.y});
    }
    return r;
  }
  std::vector<uint32_t> Cells(const std::vector<Rect>& rects) {
    std::vector<uint32_t> c;
    for (const Rect& r : rects) c.push_back(r.cell);
    return c;
  }
  template <class D>
  std::vector<uint32_t> SlotCells(GuestAddr o) {
    const auto& d = g().ref<D>(o);
    std::vector<uint32_t> c;
    for (int32_t i = 0; i < d.count; ++i) c.push_back(d.slots[i].cell);
    return c;
  }
  void Build(uint32_t row, GuestAddr o) {
    rex::CallGuest<uint32_t>(g(), kDigitRectBuilders[row].address, o);
  }
};

TEST_F(NumberDisplays, AppendWritesUnderItsCapacityOnly) {
  GuestAddr o = MakeObject(360), cell = kDisplayLayoutTableOther + 32 * 5, out = o + 160;
  auto append = [&] {
    return rex::CallGuest<uint32_t>(g(), AppendRectUpTo4Address, o, out, 1.0f, 2.0f, 3.0f, 4.0f,
                                    cell);
  };
  auto& count = g().ref<DisplayObject53>(o).list.count;
  // A count of 3 leaves room for one more: the first call writes 48 bytes and returns the address
  // after them.
  count = 3;
  EXPECT_EQ(append(), out + 48);
  EXPECT_EQ(count, 4);
  V a = Vertex(out, 0), b = Vertex(out, 1), c = Vertex(out, 2);
  EXPECT_EQ((std::vector<float>{a.x, a.y, a.u, a.v, b.x, b.y, b.u, c.x, c.y, c.v}),
            (std::vector<float>{1, 3, 5, 105, 2, 3, 205, 1, 4, 305}));
  g().set_u32(out + 48, 0xDEADBEEF);
  out += 48;
  for (int i = 0; i < 2; ++i) {  // full: nothing written, the pointer and the count stay
    EXPECT_EQ(append(), out);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(g().u32(out), 0xDEADBEEFu);
  }
}

TEST_F(NumberDisplays, CentredNumbersOfClassFive) {
  GuestAddr o = MakeObject(528);
  auto& d = g().ref<DisplayObject5>(o);
  for (int32_t n : {0, -5}) {
    d.count = 3;
    DisplayObject5::SetNumber(g(), o, n);
    EXPECT_EQ(d.value, 0) << n;
    EXPECT_EQ(d.count, 0) << "nothing shown, no suffix";
  }
  DisplayObject5::SetNumber(g(), o, 7);
  // Slot 0 holds the suffix, cell 11, and digit d is cell d + 1, so 7 is cell 8. Later slots lie
  // further left.
  ASSERT_EQ(SlotCells<DisplayObject5>(o), (std::vector<uint32_t>{11, 8}));
  // The leftmost slot starts at minus half the total width, here 21 for the suffix and 18 for the
  // digit, which centres the number on the position. kLow is where the sum starts.
  float x = MulS(kCentre, AddS(W(11), AddS(kLow, W(8))));
  EXPECT_EQ(float(d.slots[1].x), x);
  EXPECT_EQ(float(d.slots[1].y), -H(8));
  EXPECT_EQ(float(d.slots[0].x), AddS(W(8), x));
  EXPECT_EQ(float(d.slots[0].y), -H(11));
  DisplayObject5::SetNumber(g(), o, 123456);
  // The setter caps the number at 99999, so five digits and the suffix are the most it has to
  // place.
  EXPECT_EQ(d.value, 99999);
  EXPECT_EQ(SlotCells<DisplayObject5>(o), (std::vector<uint32_t>{11, 10, 10, 10, 10, 10}));

  // Its builder: one rectangle a slot at the scaled slot corner; value 0 clears the count.
  DisplayObject5::SetNumber(g(), o, 7);
  Place(o, 50, 60, 2, 1);
  Build(0, o);
  auto r = Rects(o, 2);
  EXPECT_EQ(Cells(r), (std::vector<uint32_t>{11, 8}));
  EXPECT_EQ(r[1].x0, AddS(50, MulS(x, 2)));
  EXPECT_EQ(r[1].x1, AddS(50, FmaddS(W(8), 2, MulS(x, 2))));
  // A slot's y is minus its cell's height, so 28 x 1 - 28 = 0 puts the bottom edge on the
  // position's y, 60.
  EXPECT_EQ(r[1].y1, AddS(60, FmaddS(H(8), 1, -H(8))));
  // Changing the value alone leaves the slots and the count of the 7 in place; the builder goes by
  // the value and clears the count itself.
  d.value = 0;
  Build(0, o);
  EXPECT_EQ(d.count, 0);
}

TEST_F(NumberDisplays, OverlappingDigitsOfClassSix) {
  GuestAddr o = MakeObject(468);
  auto& d = g().ref<DisplayObject6>(o);
  DisplayObject6::SetNumber(g(), o, 0);
  // Zero is a digit to show in this class: digits start at cell 12 and there is no suffix slot.
  ASSERT_EQ(SlotCells<DisplayObject6>(o), (std::vector<uint32_t>{12}));
  EXPECT_EQ(float(d.slots[0].x), MulS(kCentre, W(12)));
  DisplayObject6::SetNumber(g(), o, 10);
  ASSERT_EQ(SlotCells<DisplayObject6>(o), (std::vector<uint32_t>{12, 13}));
  // Neighbours overlap by 0.75, so 10 spans 23 + 22 - 0.75, kLow aside. The units digit then
  // starts 0.75 before the right end of the tens digit.
  float x = MulS(kCentre, SubS(AddS(W(13), AddS(W(12), kLow)), kOver));
  EXPECT_EQ(float(d.slots[1].x), x);
  EXPECT_EQ(float(d.slots[0].x), SubS(AddS(W(13), x), kOver));
  EXPECT_EQ(float(d.slots[0].y), -H(12));

  // Its builder mirrors about the position with flip x; the texture words stay.
  Place(o, 50, 60);
  g().ref<DisplayObject>(o).flipX = 1;
  Build(1, o);
  auto r = Rects(o, 2);
  // Flip x subtracts the offset from the position instead of adding it, so the rectangle runs
  // leftwards and x1 falls below x0.
  EXPECT_EQ(r[1].x0, SubS(50, x));
  EXPECT_LT(r[1].x1, r[1].x0);
  EXPECT_EQ(r[1].cell, 13u);
  d.count = 0;
  g().set_u32(o + 160, 0x12345678);
  Build(1, o);
  EXPECT_EQ(g().u32(o + 160), 0x12345678u) << "a count of 0 writes nothing";
}

TEST_F(NumberDisplays, RightAlignedDigitsOfClassEight) {
  GuestAddr o = MakeObject(588);
  auto& d = g().ref<DisplayObject8>(o);
  DisplayObject8::SetNumber(g(), o, 0);
  ASSERT_EQ(SlotCells<DisplayObject8>(o), (std::vector<uint32_t>{0}));
  EXPECT_EQ(float(d.slots[0].x), kEdge - 0);
  EXPECT_EQ(float(d.slots[0].y), -H(0));
  // The number is unsigned, so -1 is the largest 32-bit value and is capped at seven nines instead
  // of showing as 0.
  DisplayObject8::SetNumber(g(), o, uint32_t(-1));
  EXPECT_EQ(d.value, 9999999u);
  ASSERT_EQ(SlotCells<DisplayObject8>(o), std::vector<uint32_t>(7, 9));
  // The edge moves left by the pitch after each digit, and the cell's anchor comes off separately:
  // 100 - 9 = 91, then 93.5 - 9 = 84.5.
  float edge = kEdge;
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(float(d.slots[k].x), SubS(edge, 9)) << k;  // cell 9's anchor x is 9
    edge = SubS(edge, kPitch);
  }

  // Display mode 1: the mode's cells and pitch, and the builder scales by the mode-1 factor.
  SetDisplayMode(1);
  DisplayObject8::SetNumber(g(), o, 42);
  ASSERT_EQ(SlotCells<DisplayObject8>(o), (std::vector<uint32_t>{2, 4}));
  // Mode 1 has its own right edge and pitch, and cell 4's anchor x is 8 in its table: 90 - 4.25 -
  // 8 = 77.75.
  EXPECT_EQ(float(d.slots[1].x), SubS(SubS(kEdgeMode1, kPitchMode1), 2 * 4));
  Place(o, 10, 20, 2, 4);
  Build(2, o);
  auto r = Rects(o, 2);
  EXPECT_EQ(r[0].cell, uint32_t(kMode1Base) + 2);
  // The x scale of 2 becomes 1.5. Slot 0 is at 90 - 4 = 86, so its rectangle runs from 10 + 129 =
  // 139 to 10 + 48 + 129 = 187.
  float sx = MulS(2, kOver);
  EXPECT_EQ(r[0].x0, AddS(10, MulS(float(d.slots[0].x), sx)));
  EXPECT_EQ(r[0].x1, AddS(10, FmaddS(30 + 2, sx, MulS(float(d.slots[0].x), sx))));
}

TEST_F(NumberDisplays, ClockShowsHoursAndMinutesRoundedUp) {
  GuestAddr o = MakeObject(468);
  auto& d = g().ref<DisplayObject9>(o);
  struct Case {
    // t is the time after 59 is added, which makes whole minutes round up; it is capped at 356400
    // seconds, shown as 99:00.
    uint32_t seconds, t;
    std::vector<uint32_t> cells;  // appended right to left
  };
  // Cell 10 separates minutes from hours and takes a full pitch like a digit. 3599 gives 3658,
  // which holds 60 whole minutes and shows as 1:00. The tens of hours get a slot only from ten
  // hours on.
  const Case cases[] = {
      {0, 59, {0, 0, 10, 0}},
      {1, 60, {1, 0, 10, 0}},
      {3599, 3658, {0, 0, 10, 1}},
      {36000, 36059, {0, 0, 10, 0, 1}},
      {356341, 356400, {0, 0, 10, 9, 9}},
      {400000, 356400, {0, 0, 10, 9, 9}},
      // The sum saturates: the game's 32-bit sum wrapped these to 0:00.
      {0xFFFFFFC5, 356400, {0, 0, 10, 9, 9}},
      {0xFFFFFFFF, 356400, {0, 0, 10, 9, 9}},
  };
  for (const Case& c : cases) {
    DisplayObject9::SetClockTime(g(), o, c.seconds);
    EXPECT_EQ(d.value, c.t) << c.seconds;
    ASSERT_EQ(SlotCells<DisplayObject9>(o), c.cells) << c.seconds;
    float edge = kEdge;
    for (size_t k = 0; k < c.cells.size(); ++k) {
      EXPECT_EQ(float(d.slots[k].x), SubS(edge, float(c.cells[k]))) << c.seconds << " " << k;
      EXPECT_EQ(float(d.slots[k].y), -H(c.cells[k]));
      edge = SubS(edge, kPitch);
    }
  }
}

TEST_F(NumberDisplays, BlinkingPictureAlpha) {
  constexpr float kStep = 0.1f, kSlowOut = 0.03f;
  image().F32(addr::kFloat82000D98, kStep);
  image().F32(kSlowBlinkFadeOutStep, kSlowOut);
  GuestAddr o = MakeObject(224);
  auto& d = g().ref<DisplayObject51>(o);
  auto& counter = g().ref<ClampedCounter>(o + 208);
  auto step = [&](int32_t pattern, int32_t n) {
    d.mode = pattern;
    // The step counts up before it picks the alpha, so starting from n - 1 lets a test name the
    // frame it wants.
    counter.count = n - 1;
    rex::CallGuest<uint32_t>(g(), DisplayObject51::StepBlinkAddress, o);
    return float(g().ref<GraphicsObject>(o).colourA[3]);
  };
  g().ref<GraphicsObject>(o).colourA[3] = 0.6f;
  EXPECT_EQ(step(0, 5), 0.6f) << "pattern 0 leaves the colour";
  EXPECT_EQ(counter.count, 4) << "and the count";
  EXPECT_EQ(step(1, 1), kStep);
  EXPECT_EQ(float(g().ref<GraphicsObject>(o).colourA[0]), 1.0f);
  EXPECT_EQ(step(1, 25), 1.0f);
  // Frame 45 is five frames into the fade: 1 - 5 x 0.03 = 0.85, rounded once. A separate product
  // and difference could differ in the last bit.
  EXPECT_EQ(step(1, 45), -FmaddS(5, kSlowOut, -1.0f)) << "fused";
  EXPECT_EQ(step(1, 60), 0.0f) << "the cycle restarts";
  EXPECT_EQ(step(2, 35), SubS(1, MulS(5, kStep)));
  EXPECT_EQ(step(3, 35), SubS(1, MulS(5, kStep)));
  // Both cycles fade in over ten frames: frames 8 and 9 are still rising, 10 is held.
  for (int32_t pattern : {1, 2}) {
    SCOPED_TRACE(pattern);
    for (int32_t n : {8, 9}) EXPECT_EQ(step(pattern, n), MulS(float(n), kStep)) << n;
    EXPECT_EQ(step(pattern, 10), 1.0f);
    // Pattern 1 repeats after 60 frames and pattern 2 after 40, so 69 and 49 are both frame 9 of
    // the second cycle, with alpha 0.9.
    EXPECT_EQ(step(pattern, pattern == 1 ? 69 : 49), MulS(9, kStep)) << "the next cycle's";
  }
}

// The record: both rows right-aligned on the position; columns fixed by the pen constants.
class Record : public NumberDisplays {
 protected:
  Record() {
    // The 160 bytes before the list and 24 rectangles of 48 end at 1312, which is as much as two
    // full rows need.
    o_ = MakeObject(1320);
    Place(o_, 300, 100);
  }
  // Row 1 shows the a pair and row 2 the b pair, the highest on the right and the latest on the
  // left. The state holds unsigned words, so a negative tally is stored as its bit pattern.
  void Tallies(int32_t highest_a, int32_t highest_b, int32_t latest_a, int32_t latest_b) {
    int32_t v[] = {highest_a, highest_b, latest_a, latest_b};
    for (int i = 0; i < 4; ++i) State().tallies[i] = uint32_t(v[i]);
  }
  std::vector<Rect> Build() {
    DisplayObject54::BuildDigitRects(g(), o_);
    return Rects(o_, g().ref<DisplayObject54>(o_).list.count);
  }
  // The pen a rectangle was placed at (the table's anchor x is the cell number).
  static float Pen(const Rect& r) { return r.x0 - float(r.cell); }
  GuestAddr o_ = 0;
};

TEST_F(Record, AllZeroShowsEightRectanglesOnFixedColumns) {
  g().set_u32(kLanguageIndex, 0);
  auto r = Build();
  // Digit d is cell 11 + d, 43 is the separator, and 31 and 37 are the row labels for language 0.
  // A row is appended from right to left.
  ASSERT_EQ(Cells(r), (std::vector<uint32_t>{11, 43, 11, 31, 11, 43, 11, 37}));
  float sep = 300;
  // The separator stays five columns left of the position however many digits there are: 300 - 35
  // = 265. The left number then starts at 260 and the label stands at 225.
  for (int k = 0; k < 5; ++k) sep = SubS(sep, kAdvance);
  float a = SubS(sep, kPairGap), label = a;
  for (int k = 0; k < 5; ++k) label = SubS(label, kAdvance);
  EXPECT_EQ(Pen(r[0]), 300);
  EXPECT_EQ(Pen(r[1]), sep);
  EXPECT_EQ(Pen(r[2]), a);
  EXPECT_EQ(Pen(r[3]), label);
  EXPECT_EQ(Pen(r[4]), 300);
  EXPECT_EQ(r[0].y0, 100 + 2 * 11);
  EXPECT_EQ(r[4].y0, AddS(kRowStep, 100) + 2 * 11);
}

TEST_F(Record, DigitsClampsAndLanguage) {
  Tallies(100, 10000, 123456, -3);
  // The label cells go up with the language index: 31 + 5 = 36 and 37 + 5 = 42.
  g().set_u32(kLanguageIndex, 5);
  auto r = Build();
  // Row 1: 100 right, 99999 left; row 2: 10000 right, 0 left.
  ASSERT_EQ(Cells(r), (std::vector<uint32_t>{11, 11, 12, 43, 20, 20, 20, 20, 20, 36, 11, 11, 11, 11,
                                             12, 43, 11, 42}));
  EXPECT_EQ(Pen(r[2]), SubS(SubS(300, kAdvance), kAdvance));

  // With five digits in all four tallies, two rows of 5 + 1 + 5 + 1 give 24 rectangles.
  Tallies(10000, 99999, 12345, 10001);
  r = Build();
  EXPECT_EQ(r.size(), 24u);
  EXPECT_EQ(g().ref<DisplayObject54>(o_).list.count, 24);

  SetDisplayMode(2);  // any mode but 1: the same table as mode 0
  Tallies(0, 0, 0, 0);
  EXPECT_EQ(Build()[0].cell, 11u);
  SetDisplayMode(1);
  EXPECT_EQ(Build()[0].cell, uint32_t(kMode1Base) + 11);
}

TEST_F(NumberDisplays, StageCounter) {
  GuestAddr o = MakeObject(308);
  Place(o, 200, 50);
  // The columns are 197, 190 and 183. With a single digit the tens column stays empty and cell 24
  // keeps its place.
  float units = SubS(200, kGap), tens = SubS(units, kAdvance), lead = SubS(tens, kAdvance);
  struct Case {
    uint8_t byte;
    std::vector<uint32_t> cells;
    std::vector<float> pens;
  };
  // The byte is read as signed and kept within 0 to 99: 100 shows as 99, and 200, which is -56,
  // shows as 0.
  const Case cases[] = {
      {0, {11, 24}, {units, lead}},
      {7, {18, 24}, {units, lead}},
      {42, {13, 15, 24}, {units, tens, lead}},
      {100, {20, 20, 24}, {units, tens, lead}},
      {200, {11, 24}, {units, lead}},  // a negative byte shows 0
  };
  for (const Case& c : cases) {
    State().runByte = c.byte;
    DisplayObject52::BuildDigitRects(g(), o);
    auto r = Rects(o, g().ref<DisplayObject52>(o).list.count);
    ASSERT_EQ(Cells(r), c.cells) << int(c.byte);
    for (size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i].x0 - float(r[i].cell), c.pens[i]);
  }
}

TEST_F(NumberDisplays, TheCounterDrawsItsListAsRectangles) {
  GuestAddr o = MakeObject(308), table = Alloc(14 * 4), type = NextFakeAddress();
  FakeReturning(type, 8);
  // Draw gets the vertices, the primitive count and the primitive type through the object's
  // function table, so these three slots and the table pointer at offset 0 have to be set before
  // it runs.
  image().U32(table + 4 * DisplayObject::kSlotGetVertices, GetVerticesAt160Address);
  image().U32(table + 4 * DisplayObject::kSlotGetPrimitiveCount, GetWordAt304Address);
  image().U32(table + 4 * DisplayObject::kSlotGetPrimitiveType, type);
  g().set_u32(o, table);
  Place(o, 200, 50);
  State().runByte = 42;
  DisplayObject52::BuildDigitRects(g(), o);
  DisplayObject::Draw(g(), o);
  const auto& draws = rec().draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].primitive, 8u);
  // 42 gives three rectangles, two digits and cell 24, of three vertices each.
  EXPECT_EQ(draws[0].vertex_count, 9u);
  EXPECT_EQ(draws[0].stride, 16u);
  EXPECT_EQ(draws[0].X(3), Vertex(o + 160, 3).x);
  EXPECT_EQ(draws[0].Y(8), Vertex(o + 160, 8).y);
}

TEST_F(NumberDisplays, StageBannerCounter) {
  GuestAddr o = MakeObject(360);
  Place(o, 20, 50);
  auto& d = g().ref<DisplayObject53>(o);
  // The pictures end at the pen plus their width, whatever their anchor.
  float pen = AddS(AddS(20, W(21)), kLabelGap), digits = AddS(AddS(pen, W(22)), kGap);
  struct Case {
    int32_t value;
    std::vector<uint32_t> cells;
  };
  // Zero takes cell 23 in place of 22 and shows no digits. Otherwise digit d is cell 11 + d, with
  // the tens first.
  for (const Case& c : {Case{0, {21, 23}}, Case{5, {21, 22, 16}}, Case{57, {21, 22, 16, 18}}}) {
    d.value = c.value;
    DisplayObject53::BuildDigitRects(g(), o);
    auto r = Rects(o, d.list.count);
    ASSERT_EQ(Cells(r), c.cells) << c.value;
    EXPECT_EQ(r[0].x0, 20 + 21);
    EXPECT_EQ(r[0].x1, AddS(20 + 21, W(21)));
    EXPECT_EQ(r[1].x0, pen + float(r[1].cell));
  }
  // The object still holds the 57 of the last pass, so there are four rectangles to read.
  auto r = Rects(o, 4);
  EXPECT_EQ(r[1].x1, AddS(pen + 22, W(22)));
  EXPECT_EQ(r[2].x0, digits + 16);
  EXPECT_EQ(r[3].x0, AddS(digits, kAdvance) + 18);
  d.value = 5;
  DisplayObject53::BuildDigitRects(g(), o);
  EXPECT_EQ(Rects(o, 3)[2].x0, AddS(digits, kAdvance) + 16) << "one digit: the units column";

  SetDisplayMode(1);  // the mode's table and label gap
  d.value = 0;
  DisplayObject53::BuildDigitRects(g(), o);
  r = Rects(o, d.list.count);
  EXPECT_EQ(r[1].cell, uint32_t(kMode1Base) + 23);
  // Cell 21 is 51 wide in mode 1, so the pen is 20 + 51 + 4.5 = 75.5, and cell 23's anchor of 46
  // puts x0 at 121.5.
  EXPECT_EQ(r[1].x0, AddS(AddS(20, 30 + 21), kLabelGapMode1) + 2 * 23);
}

}  // namespace
}  // namespace qf::test
