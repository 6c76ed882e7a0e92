// The status plate: its construction beside the glyph string, the six layouts against rows
// written out from the layout table, the badge, the numbers, the indicator and the 17-rectangle
// cap, the value line and the name in both text paths, the setters and the teardown.
#include "world/display/status_plate.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/drawing/graphics_area.h"
#include "core/flow/dialog_pages.h"
#include "core/records/game_state.h"
#include "core/records/save_blocks.h"
#include "core/text/text_object.h"
#include "platform/crt/std_string.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/world/display/display_fixture.h"
#include "world/display/display_construction.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;

class StatusPlate : public DisplayTest {
 protected:
  StatusPlate() {
    PlantCells(kTextQuadTable, 135 + 280);
    // The frame offset of the other modes' default kind, the bars, the numbers, the badge's y,
    // the digit spacing; everything else of that layout reads 0.25 or 1.
    for (auto [a, v] : std::initializer_list<std::pair<uint32_t, float>>{{0x82012EFC, 30},
                                                                         {0x820123C8, 5},
                                                                         {0x82013264, 4},
                                                                         {0x82008810, 6},
                                                                         {0x820123B0, 12},
                                                                         {0x82013260, 80},
                                                                         {0x82000E7C, 2},
                                                                         {0x82013288, 14},
                                                                         {0x82000DA4, 1.5f},
                                                                         {0x82008818, 3},
                                                                         {0x82000E58, 0.5f},
                                                                         {0x829126C8, 100},
                                                                         {0x82000E78, 2}}) {
      image().F32(a, v);
    }
    Plant(kPlateValueDFormat, u"%d");
    Plant(kPlateFallbackFormat, u"f%d");
    Plant(kPlateValueCFormat, u"%d");
    Plant(kPlateValueEFormat, u"%d");
    Plant(kPlateZeroEFormat, u"-%d");
    Plant(kPlateLineLead, u"L");
    Plant(kLegendTrailer, u"a");
    Plant(kPlateLineBeforeEB, u"b");
    Plant(kPlateLineBeforeDA, u"c");
    Plant(kPlateLineBeforeDB, u"d");
    plate_ = Alloc(sizeof(DisplayObject61));
  }
  void Plant(GuestAddr a, std::u16string_view s) { image().WideString(a, s); }

  DisplayObject61& P() { return g().ref<DisplayObject61>(plate_); }
  void Build(uint8_t mode, uint32_t kind, uint32_t badge = 0) {
    SetDisplayMode(mode);
    ConstructDisplayClass<61>(g(), plate_);
    Place(plate_, 100, 200);
    P().kind = kind;
    P().badge = badge;
  }
  void Name(std::u16string_view s) {
    GuestAddr src = Alloc(2 * uint32_t(s.size()) + 2);
    image().WideString(src, s);
    stl::WString::AssignText(g(), AddrOf(plate_, &DisplayObject61::name), src);
  }
  // The cells of the rectangles written, as indices of the layout's table.
  std::vector<int32_t> Cells(bool mode1) {
    std::vector<int32_t> out;
    for (int32_t r = 0; r < P().count; ++r) {
      out.push_back(int32_t(Vertex(plate_ + 160 + 48 * uint32_t(r), 0).u) - (mode1 ? 135 : 0));
    }
    return out;
  }
  std::vector<int32_t> Update(bool mode1) {
    DisplayObject61::UpdateGeometry(g(), plate_);
    return Cells(mode1);
  }
  std::vector<int32_t> GlyphCells() {
    std::vector<int32_t> out;
    const auto& v = P().glyphs.vertices;
    for (GuestAddr at = v.first; at < v.last; at += 48)
      out.push_back(int32_t(Vertex(at, 0).u) - 135);
    return out;
  }
  // The last queued text of a text object (its outline copies come first), and its node.
  GuestAddr LastNode(const TextObject& t) {
    return t.nodesEnd == t.nodesBegin ? 0 : GuestAddr(t.nodesEnd - sizeof(TextNode));
  }
  std::u16string LastText(const TextObject& t) {
    GuestAddr n = LastNode(t);
    return n ? stl::WString::Read(g(), n + kTextNodeText) : u"(none)";
  }

  GuestAddr plate_ = 0;
};

TEST_F(StatusPlate, TheSixLayoutsPickTheirCells) {
  // Badge 1, number A 7, number B 0, state 0, no name: frame, second picture, badge, the bars
  // (g + 2, g, g + 3, g + 1), the two numbers' digits, the indicator.
  struct Case {
    uint8_t mode;
    uint32_t kind;
    std::vector<int32_t> cells;
  };
  const Case cases[] = {
      {1, 1, {37, 39, 276, 46, 44, 47, 45, 19, 12, 64}},
      {1, 2, {38, 39, 276, 50, 48, 51, 49, 31, 24, 76}},
      {1, 0, {36, 39, 276, 42, 40, 43, 41, 7, 0, 52}},
      {1, 3, {36, 39, 276, 42, 40, 43, 41, 7, 0, 52}},
      {0, 1, {39, 41, 131, 51, 49, 52, 50, 19, 12, 69}},
      {0, 2, {42, 44, 133, 55, 53, 56, 54, 31, 24, 81}},
      {0, 0, {36, 38, 129, 47, 45, 48, 46, 7, 0, 57}},
      {2, 3, {36, 38, 129, 47, 45, 48, 46, 7, 0, 57}},
  };
  for (const Case& c : cases) {
    Build(c.mode, c.kind, 1);
    P().numberA = 7;
    EXPECT_EQ(Update(c.mode == 1), c.cells) << "mode " << int(c.mode) << " kind " << c.kind;
    if (c.mode == 1) {
      EXPECT_EQ(P().glyphs.glyphSet, c.kind == 1 || c.kind == 2 ? 1u : 0u);
    }
  }
}

TEST_F(StatusPlate, TheBadgeSelectorPicksTheSecondPictureAndTheBadge) {
  Build(0, 0, 0);
  EXPECT_EQ(Update(false), (std::vector<int32_t>{36, 37, 47, 45, 48, 46, 0, 0, 57}));
  Build(0, 0, 5);
  EXPECT_EQ(Update(false), (std::vector<int32_t>{36, 38, 130, 47, 45, 48, 46, 0, 0, 57}));
  Build(1, 0, 0);
  EXPECT_EQ(Update(true), (std::vector<int32_t>{36, 42, 40, 43, 41, 0, 0, 52}))
      << "mode 1 shows no second picture and no badge without a badge";
}

TEST_F(StatusPlate, PicturesArePlacedFromTheFrame) {
  Build(0, 0, 0);
  P().bar1 = 0.5f;
  P().numberA = 7;
  P().indicator = 2;
  Update(false);
  GuestAddr r = plate_ + 160;
  auto rect = [&](uint32_t i) {
    return std::vector<float>{Vertex(r + 48 * i, 0).x, Vertex(r + 48 * i, 1).x,
                              Vertex(r + 48 * i, 0).y, Vertex(r + 48 * i, 2).y};
  };
  // Frame (cell 36: 46 x 56) at the position plus F (30, 5).
  EXPECT_EQ(rect(0), (std::vector<float>{130, 176, 205, 261}));
  // The second picture at the frame's right edge plus Q (0.25, 0.25), cell 37.
  EXPECT_EQ(rect(1), (std::vector<float>{176.25f, 223.25f, 205.25f, 262.25f}));
  // Bar 1 (cell 47, 57 wide) at R1 (4, 6), half its width.
  EXPECT_EQ(rect(2), (std::vector<float>{134, 162.5f, 211, 278}));
  // Bar 2 (cell 45) at ratio 1 (the constructor's) in the same place.
  EXPECT_EQ(rect(3), (std::vector<float>{134, 189, 211, 276}));
  // The digit 7 (cell 7) at NA (80, 2).
  EXPECT_EQ(rect(6), (std::vector<float>{210, 227, 207, 234}));
  // The indicator (cell 59) stands on the frame's top edge, at I (0.25).
  EXPECT_EQ(rect(8), (std::vector<float>{130.25f, 199.25f, 205.0f - 79, 205}));

  P().base.flipX = 1;
  Update(false);
  EXPECT_EQ(rect(0), (std::vector<float>{130, 84, 205, 261})) << "a flip makes widths negative";
}

TEST_F(StatusPlate, NumbersShowTheirDigitsRightmostFirst) {
  struct Case {
    int32_t a, b;
    std::vector<int32_t> digits;  // A's, then B's (11: the minus)
  };
  const Case cases[] = {
      {7, 0, {7, 0}},
      {1234, 0, {4, 3, 2, 1, 0}},
      {12345, 0, {5, 4, 3, 2, 0}},  // written directly: the last four
      {0, -42, {0, 2, 4, 11}},
      {0, -9999, {0, 9, 9, 9, 9, 11}},
  };
  for (const Case& c : cases) {
    Build(0, 0, 0);
    P().numberA = c.a;
    P().numberB = c.b;
    std::vector<int32_t> cells = Update(false);
    std::vector<int32_t> digits(cells.begin() + 6, cells.end() - 1);
    EXPECT_EQ(digits, c.digits) << c.a << " " << c.b;
  }
  // Each digit's left edge is the pen after the one to its right: its width less the spacing.
  Build(0, 0, 0);
  P().numberA = 21;
  Update(false);
  EXPECT_EQ(Vertex(plate_ + 160 + 48 * 7, 0).x, 210.0f - (11.0f - 1.5f));
  // The minus stands at the pen after the last digit.
  P().numberA = 0;
  P().numberB = -5;
  Update(false);
  EXPECT_EQ(Vertex(plate_ + 160 + 48 * 8, 0).x, 210.0f - (15.0f - 1.5f));
}

TEST_F(StatusPlate, TheIndicatorClampsItsStateAndNamedPlatesUseTheirOwnCells) {
  struct Case {
    int32_t state;
    bool named;
    int32_t cell;
  };
  for (const Case& c :
       {Case{15, false, 57 + 11}, Case{-3, false, 57}, Case{4, true, 57 + 36 + 4}}) {
    Build(0, 0, 0);
    P().indicator = c.state;
    if (c.named) Name(u"A");
    EXPECT_EQ(Update(false).back(), c.cell) << c.state;
  }
}

TEST_F(StatusPlate, SeventeenRectanglesAtMost) {
  Build(0, 0, 2);
  P().numberA = 1234;
  P().numberB = -9999;
  std::vector<int32_t> cells = Update(false);
  EXPECT_EQ(P().count, 17);
  EXPECT_EQ(cells.back(), 57) << "the indicator is the 17th";
  P().numberB = -12345;  // five digits, written directly
  cells = Update(false);
  EXPECT_EQ(P().count, 17);
  EXPECT_EQ(cells.back(), 11) << "the minus fills the list; no indicator";
  EXPECT_EQ(GetWordAt976(g(), plate_), 17u);
}

TEST_F(StatusPlate, TheValueLineAndTheNameInTextObjects) {
  struct Case {
    int32_t c, d, e;
    uint8_t showsD, gameMode, option0;
    std::u16string line;
  };
  const Case cases[] = {
      {200, 3, 0, 1, 0, 0, u"L200cdf0"},  // C above 199: the fallback, with no value (0)
      {199, 3, 0, 1, 0, 0, u"L199cd3"},  {199, 3, 0, 0, 0, 0, u"L199cdf0"},
      {199, 3, 0, 1, 2, 0, u"L199cdf0"},  // game mode 2
      {199, 3, 0, 1, 1, 1, u"L199ab-0"},  // condition G, value E 0: the zero format
      {199, 3, 7, 1, 1, 1, u"L199ab7"},  {199, 3, 7, 1, 1, 0, u"L199cd3"},
  };
  for (const Case& c : cases) {
    Build(0, 0, 0);
    P().valueC = c.c;
    P().valueD = c.d;
    P().valueE = c.e;
    P().showsValueD = c.showsD;
    GameStateView(g()).gameMode = c.gameMode;
    GameStateView(g()).profile.option0 = c.option0;
    Update(false);
    EXPECT_EQ(LastText(P().valueText), c.line) << c.c << " " << int(c.gameMode);
    EXPECT_EQ(LastText(P().nameText), u"(none)") << "no name, no name text";
    EXPECT_EQ(float(P().nameText.scaleX), g().f32(0x82000D90));
  }
  Build(0, 0, 0);
  Name(u"ABCDEFGHIJ");
  Update(false);
  GuestAddr n = LastNode(P().nameText);
  ASSERT_NE(n, 0u);
  EXPECT_EQ(stl::WString::Read(g(), n + kTextNodeText), u"ABCDEFGHIJ") << "read from the heap";
  EXPECT_EQ(g().u32(AddrOf(n, &TextNode::flags)), 2u);
  EXPECT_EQ(g().u32(AddrOf(LastNode(P().valueText), &TextNode::flags)), 2u);
}

TEST_F(StatusPlate, TheTextsAsGlyphsInDisplayMode1) {
  struct Case {
    uint32_t kind;
    uint8_t gameMode;
    std::vector<int32_t> cells;
  };
  // Value C 5, value D 3, value E 0, the name "A"; the alternative set is 76 cells on.
  const Case cases[] = {
      {0, 0, {184, 198, 186, 197, 124}},  // S1, 198, S2, 197, the name
      {3, 0, {184, 198, 186, 197, 124}},
      {1, 1, {181 + 76, 178 + 76, 275, 262, 273, 200}},  // S3 "-0", 275, S2, 273, the name
      {2, 1, {262, 273, 200}},                           // only S2 and its separator
  };
  for (const Case& c : cases) {
    Build(1, c.kind, 0);
    P().valueC = 5;
    P().valueD = 3;
    GameStateView(g()).gameMode = c.gameMode;
    GameStateView(g()).profile.option0 = 1;
    Name(u"A");
    Update(true);
    EXPECT_EQ(GlyphCells(), c.cells) << "kind " << c.kind;
    EXPECT_EQ(P().valueText.nodesEnd, P().valueText.nodesBegin) << "no queued text in mode 1";
  }
  // Every frame, with or without glyphs, the member is registered.
  Build(1, 2, 0);
  Plant(kPlateValueCFormat, u"");
  Update(true);
  EXPECT_TRUE(GlyphCells().empty() || GlyphCells() == std::vector<int32_t>{273});
  std::vector<uint32_t> layer8 = ListValues(gfx::kDrawLayerLists + 12 * 8);
  EXPECT_NE(std::find(layer8.begin(), layer8.end(), plate_ + 1444), layer8.end());
}

TEST_F(StatusPlate, SettersClampAndMoveTheBars) {
  image().F32(0x820123C0, 0.25f);
  image().F32(0x82011A84, 0.75f);
  Build(0, 0, 0);
  DisplayObject61::SetKind(g(), plate_, 7);
  EXPECT_EQ(P().kind, 3u);
  DisplayObject61::SetKind(g(), plate_, -1);
  EXPECT_EQ(P().kind, 0u);
  DisplayObject61::SetNumberA(g(), plate_, 10000, 1.0f);
  EXPECT_EQ(P().numberA, 9999);
  DisplayObject61::SetNumberA(g(), plate_, -5, 1.0f);
  EXPECT_EQ(P().numberA, 0);
  for (bool positive_only : {false, true}) {
    GameStateView(g()).profile.flagWord = positive_only ? 0x0020 : 0xFFDF;
    DisplayObject61::SetNumberB(g(), plate_, -10000, 1.0f);
    EXPECT_EQ(P().numberB, positive_only ? 0 : -9999);
  }
  DisplayObject61::SetNumberB(g(), plate_, 10000, 1.0f);
  EXPECT_EQ(P().numberB, 9999);
  EXPECT_EQ(float(P().bar1), 1.0f) << "a steady ratio keeps the bars";

  // Falling from 1 to 0.5: bar 2 at once, bar 1 eases (0.5 x 0.25 + 1 x 0.75).
  DisplayObject61::SetNumberA(g(), plate_, 1, 0.5f);
  EXPECT_EQ(float(P().bar2), 0.5f);
  EXPECT_EQ(float(P().bar1), 0.875f);
  // Rising to 2, clamped to 1 first: bar 1 at once, bar 2 eases.
  DisplayObject61::SetNumberA(g(), plate_, 1, 2.0f);
  EXPECT_EQ(float(P().bar1), 1.0f);
  EXPECT_EQ(float(P().bar2), 1.0f * 0.25f + 0.5f * 0.75f);
  // Below the lower constant (0.25): clamped to it.
  DisplayObject61::SetNumberB(g(), plate_, 1, -1.0f);
  EXPECT_EQ(float(P().bar4), 0.25f);
  EXPECT_EQ(float(P().bar3), 0.25f * 0.25f + 0.75f);
}

TEST_F(StatusPlate, DestroyMembersFreesOnlyWhatThePlateHolds) {
  Build(0, 0, 0);
  uint32_t before = heap().live_blocks();
  DisplayObject61::DestroyMembers(g(), plate_);
  EXPECT_EQ(heap().live_blocks(), before) << "a fresh plate holds no block";

  Build(1, 0, 0);
  Name(u"ABCDEFGHIJ");
  before = heap().live_blocks();
  DisplayObject61::DestroyMembers(g(), plate_);
  EXPECT_EQ(heap().live_blocks(), before - 1) << "the name's block, once";
  EXPECT_EQ(P().name.capacity, 7u);
  EXPECT_EQ(P().name.length, 0u);
}

}  // namespace
}  // namespace qf::test
