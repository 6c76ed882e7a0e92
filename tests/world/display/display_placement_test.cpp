// Placement methods: the frame-offset family and the classes with a cell rule of their own, the
// composites that move their member first, the rotated quad and its members.
#include "world/display/display_placement.h"

#include <cmath>

#include "core/records/settings.h"
#include "core/system/platform_services.h"
#include "rex/ppc/numeric.h"
#include "tests/world/display/display_fixture.h"
#include "world/display/frame_animators.h"

namespace qf::test {
namespace {

using rex::GuestAddr;
using rex::ppc::AddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

class Placement : public DisplayTest {
 protected:
  // Animation 0 of `table` with one frame showing `cell` at offset (ox, oy).
  void PlantFrame(GuestAddr table, int16_t cell, float ox, float oy) {
    GuestAddr frame = Alloc(12);
    image().U16(frame, uint16_t(cell));
    image().U16(frame + 2, 1);
    image().Floats(frame + 4, {ox, oy});
    image().Words(table, {frame, 1});
  }
  void Run(GuestAddr address, GuestAddr o) { rex::CallGuest<uint32_t>(g(), address, o); }
};

TEST_F(Placement, FrameOffsetPlacesTheFrameCellAtItsAnchorPlusOffset) {
  const auto& row = kFrameOffsetPlacements[0];  // DisplayObject22
  PlantCells(row.cellTable, 8);
  GuestAddr o = MakeObject(224);
  Place(o, 100, 200);
  PlantFrame(row.animationTable, 4, 0, 0);  // cell 4: anchor (4, 8), 14 x 24
  Run(row.address, o);
  V v0 = Vertex(o + 160, 0), v1 = Vertex(o + 160, 1), v2 = Vertex(o + 160, 2);
  EXPECT_EQ(v0.x, 104);
  EXPECT_EQ(v0.y, 208);
  EXPECT_EQ(v0.u, 4);  // the frame's cell
  EXPECT_EQ(v1.x, 118);
  EXPECT_EQ(v2.y, 232);
  PlantFrame(row.animationTable, 4, 0.5f, -3);
  Run(row.address, o);
  EXPECT_EQ(Vertex(o + 160, 0).x, 104.5f);
  EXPECT_EQ(Vertex(o + 160, 0).y, 205);
}

// An animation without frames places nothing: the frame before the list is not read.
TEST_F(Placement, FrameOffsetPlacesNothingForAnAnimationWithoutFrames) {
  const auto& row = kFrameOffsetPlacements[12];  // DisplayObject40
  ASSERT_EQ(row.classNumber, 40);
  PlantCells(row.cellTable, 8);
  GuestAddr frames = Alloc(24) + 12;
  image().U16(frames - 12, 4);
  image().U16(frames, 4);
  for (bool list : {true, false}) {
    SCOPED_TRACE(list ? "count 0" : "no frame list");
    image().Words(row.animationTable, {list ? frames : 0u, list ? 0u : 1u});
    GuestAddr o = MakeObject(224);
    Place(o, 100, 200);
    image().Words(o + 212, {uint32_t(-1)});  // the hold rule's frame over no frames
    for (uint32_t k = 0; k < 48; k += 4) image().U32(o + 160 + k, 0xA5A5A5A5);
    Run(row.address, o);
    for (uint32_t k = 0; k < 48; k += 4) EXPECT_EQ(g().u32(o + 160 + k), 0xA5A5A5A5u) << k;
  }
}

// The far corner is one fused multiply-add, whichever instructions the host runs it with.
TEST_F(Placement, FrameOffsetFusesTheFarCorner) {
  const auto& row = kFrameOffsetPlacements[0];
  const float s = 1.0f + 0x1p-12f, w = 1.0f + 0x1p-12f;
  PlantCell(row.cellTable, w, w, -1, -1);
  PlantFrame(row.animationTable, 0, 0, 0);
  GuestAddr o = MakeObject(224);
  Place(o, 0, 0, s, s);
  float ax = -s;
  float fused = std::fmaf(w, s, ax), apart = AddS(MulS(w, s), ax);
  ASSERT_NE(fused, apart);  // operands on which the two roundings differ
  Run(row.address, o);
  EXPECT_EQ(Vertex(o + 160, 1).x, fused);
  EXPECT_EQ(Vertex(o + 160, 2).y, fused);
}

// The animated sprites' placement (vector instructions where the host has them) writes the bits
// that FlipOffset2D writes with the frame's anchor: every flip byte that is not zero, signed zeros,
// a scale that is negative already, operands whose fused and unfused far corners differ, and
// texture words that are no numbers, copied as they stand.
TEST_F(Placement, FrameOffsetWritesTheBitsOfFlipOffset2D) {
  const auto& row = kFrameOffsetPlacements[0];
  const float e = 1.0f + 0x1p-12f;
  struct Case {
    const char* what;
    uint8_t fx, fy;
    float x, y, sx, sy, w, h, ax, ay, ox, oy;
  };
  const Case cases[] = {
      {"no flip", 0, 0, 100.5f, -20, 2, 3, 10, 20, 4, 8, 0.5f, -3},
      {"flip x by 2", 2, 0, 100.5f, -20, 2, 3, 10, 20, 4, 8, 0.5f, -3},
      {"flip y by 0x80", 0, 0x80, 7, 9, 0.75f, 1.25f, 33, 17, -16, -8, 1, 1},
      {"both flips, negative scale", 1, 1, -3, 4, -2, -0.5f, 12, 6, 3, 5, -1, 2},
      {"signed zeros", 1, 0, 0, -0.0f, 1, 1, 0, 0, -0.0f, -0.0f, -0.0f, 0},
      {"fused far corner", 0, 1, 0, 0, e, e, e, e, -1, -1, 0, 0},
  };
  GuestAddr placed = MakeObject(224), built = MakeObject(224), anchor = Alloc(8);
  GuestAddr cell = row.cellTable + 32 * 3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    image().Words(cell, {0x7FA00001, 0xFF800002, 0x00000001, 0x80000000});
    image().Floats(cell + 16, {c.w, c.h, c.ax, c.ay});
    PlantFrame(row.animationTable, 3, c.ox, c.oy);
    for (GuestAddr o : {placed, built}) {
      Place(o, c.x, c.y, c.sx, c.sy);
      g().ref<DisplayObject>(o).flipX = c.fx;
      g().ref<DisplayObject>(o).flipY = c.fy;
    }
    Run(row.address, placed);
    image().Floats(anchor, {AddS(c.ax, c.ox), AddS(c.oy, c.ay)});
    FlipOffset2D(g(), built, built + 160, cell, built + 140, anchor);
    for (uint32_t k = 0; k < 48; k += 4) {
      EXPECT_EQ(g().u32(placed + 160 + k), g().u32(built + 160 + k)) << "word +" << 160 + k;
    }
  }
}

TEST_F(Placement, CellRulesOfSingleClasses) {
  PlantCells(0x829ADDF8, 24);
  PlantCells(kCellPlacements[3].cells, 4);  // DisplayObject25
  GuestAddr o = MakeObject(400);
  Place(o, 0, 0);

  // DisplayObject25 is drawn upside down: the height goes up the screen.
  image().U32(o + 208, 2);
  Run(kCellPlacements[3].address, o);
  EXPECT_LT(Vertex(o + 160, 2).y, Vertex(o + 160, 0).y);
  EXPECT_EQ(Vertex(o + 160, 0).y, -4);

  // DisplayObject7: cell 22 while its byte is set, 23 when clear.
  for (auto [flag, cell] :
       {std::pair{uint8_t(0), 23.0f}, {uint8_t(1), 22.0f}, {uint8_t(9), 22.0f}}) {
    image().U8(o + 208, flag);
    DisplayObject7::UpdateGeometry(g(), o);
    EXPECT_EQ(Vertex(o + 160, 0).u, cell) << int(flag);
  }

  // DisplayObject24 takes its alpha from +228 first.
  PlantCells(kCellPlacements[2].cells, 2);
  image().U32(o + 208, 1);
  image().F32(o + 228, 0.375f);
  Run(kCellPlacements[2].address, o);
  EXPECT_EQ(g().f32(o + 52), 0.375f);
  EXPECT_EQ(Vertex(o + 160, 0).u, 1);
}

TEST_F(Placement, DisplayObject51PicksByModeLanguageAndDisplayMode) {
  PlantCells(0x829AE198, 31);
  GuestAddr o = MakeObject(400);
  struct Case {
    int32_t mode;
    uint32_t language;
    float cell;
  };
  const Case cases[] = {{1, 2, 26}, {1, 3, 27}, {1, 4, 28}, {1, 5, 29}, {1, 6, 29},
                        {1, 7, 25}, {1, 0, 25}, {2, 3, 30}, {3, 2, 30}};
  for (const auto& c : cases) {
    image().U32(o + 220, uint32_t(c.mode));
    image().U32(kLanguageIndex, c.language);
    DisplayObject51::UpdateGeometry(g(), o);
    EXPECT_EQ(Vertex(o + 160, 0).u, c.cell) << c.mode << " " << c.language;
  }
  // Display mode 1 switches the table.
  image().Floats(0x829AE718 + 32 * 30, {77, 0, 0, 0, 0, 0, 0, 0});
  SetDisplayMode(1);
  image().U32(o + 220, 2);
  DisplayObject51::UpdateGeometry(g(), o);
  EXPECT_EQ(Vertex(o + 160, 0).u, 77);
}

TEST_F(Placement, DisplayObject3CountsItsRectangles) {
  PlantCells(0x829ADB18, 4);
  GuestAddr o = MakeObject(400);
  image().U32(o + 160 + 48, 0xFEEDFACE);
  image().U8(o + 308, 0);
  image().U8(o + 309, 0);
  DisplayObject3::UpdateGeometry(g(), o);
  EXPECT_EQ(g().u32(o + 312), 1u);
  EXPECT_EQ(g().u32(o + 160 + 48), 0xFEEDFACEu);  // only the first rectangle written
  image().U8(o + 308, 1);
  image().U8(o + 309, 1);
  image().U32(o + 304, 3);
  DisplayObject3::UpdateGeometry(g(), o);
  EXPECT_EQ(g().u32(o + 312), 3u);
  EXPECT_EQ(Vertex(o + 160, 3).u, 3);  // the digit cell in the second rectangle
}

TEST_F(Placement, PulsingScale) {
  image().F32(kPulseFactor, 2);
  image().F32(kPulseFactorLarge, 3);
  image().F32(addr::kProfilerDisplayScale, 1.5f);  // threshold
  image().F32(kSoundLevelStep, 0.5f);              // blend factor
  PlantCell(0x829ABA78, 10, 10, 0, 0);
  PlantCell(0x829ABA58, 10, 10, 0, 0);
  GuestAddr o = MakeObject(400);
  auto width = [&] { return SubS(Vertex(o + 160, 1).x, Vertex(o + 160, 0).x); };
  Place(o, 0, 0, 2, 2);
  image().U32(o + 208, 0);
  DisplayObject15::UpdateGeometry(g(), o);
  EXPECT_EQ(width(), 20);  // plain scale
  image().U32(o + 208, 1);
  DisplayObject15::UpdateGeometry(g(), o);
  EXPECT_EQ(width(), 60);  // at or above the threshold: the large factor only
  Place(o, 0, 0, 1, 1);    // below: t = 0.5, factor = 0.5 x 2 + 0.5 x 3
  DisplayObject15::UpdateGeometry(g(), o);
  EXPECT_EQ(width(), 25);
  DisplayObject16::UpdateGeometry(g(), o);
  EXPECT_EQ(width(), 20);
}

TEST_F(Placement, CompositesMoveTheirMemberFirst) {
  // DisplayObject21: member DisplayObject19 at +224; its slot 9 sees the owner's position.
  GuestAddr member_table = Alloc(14 * 4), slot9 = NextFakeAddress();
  std::vector<float> seen;
  GuestAddr o = MakeObject(1800);
  Fake(slot9, [&](rex::Guest gg) {
    GuestAddr m = uint32_t(gg.ctx.r3.u64);
    for (uint32_t k = 0; k < 16; k += 4) seen.push_back(gg.f32(m + 132 + k));
  });
  image().U32(member_table + 4 * 9, slot9);
  image().U32(o + 224, member_table);
  image().U32(o + 220, member_table);
  PlantCells(0x829ABBD8, 2);
  PlantCells(0x829ABAD8, 2);
  PlantFrame(0x82013C58, 1, 0, 0);
  Place(o, 10, 20, 3, 4);
  DisplayObject21::UpdateGeometry(g(), o);
  EXPECT_EQ(seen, (std::vector<float>{10, 20, 3, 4}));
  EXPECT_EQ(Vertex(o + 160, 0).u, 1);
  seen.clear();
  Place(o, 5, 6, 7, 8);
  DisplayObject20::UpdateGeometry(g(), o);
  EXPECT_EQ(seen, (std::vector<float>{5, 6, 7, 8}));
  EXPECT_EQ(CallCount(slot9), 2u);
}

// --- Rotated quads -----------------------------------------------------------------------------

TEST_F(Placement, RotatedQuadAtAngleZeroCoversTheRectangle) {
  GuestAddr o = MakeObject(400), cell = Alloc(32), anchor = Alloc(8);
  PlantCell(cell, 10, 20, 4, 8);
  image().Floats(anchor, {4, 8});
  for (uint8_t flip : {0, 1}) {
    Place(o, 100, 50, 2, 3);
    g().ref<DisplayObject>(o).flipX = flip;
    FlipOffset2D(g(), o, o + 160, cell, o + 140, anchor);
    FlipOffsetRotated2D(g(), o, o + 208, cell, o + 140, 0.0f, anchor);
    V r0 = Vertex(o + 160, 0), r1 = Vertex(o + 160, 1), r2 = Vertex(o + 160, 2);
    V q[4] = {Vertex(o + 208, 0), Vertex(o + 208, 1), Vertex(o + 208, 2), Vertex(o + 208, 3)};
    EXPECT_EQ(q[0].x, r0.x);
    EXPECT_EQ(q[0].y, r0.y);
    EXPECT_EQ(q[1].x, r1.x);
    EXPECT_EQ(q[2].x, r1.x);
    EXPECT_EQ(q[2].y, r2.y);
    EXPECT_EQ(q[3].x, r0.x);
    EXPECT_EQ(q[3].y, r2.y);
    // Texture corners around the quad, words as they stand.
    EXPECT_EQ(q[1].u, 3);
    EXPECT_EQ(q[2].v, 4);
    EXPECT_EQ(q[3].u, 1);
  }
}

TEST_F(Placement, RotatedQuadSumsTheFourthCornerInItsOwnOrder) {
  // Operands on which (py + c ly) + s lx and (py + s lx) + c ly round apart.
  const float py = 153.75f, lx = -23.25f, ly = -38.0f, angle = 0.875f;
  GuestAddr o = MakeObject(400), cell = Alloc(32), anchor = Alloc(8);
  PlantCell(cell, 10, 10, 0, 0);
  image().Floats(anchor, {lx, ly - 10});
  Place(o, 0, py);
  FlipOffsetRotated2D(g(), o, o + 160, cell, o + 140, angle, anchor);
  float th = MulS(0.5f, angle);
  float s = float(std::sin(double(th))), c = float(std::cos(double(th)));
  float part = AddS(AddS(py, MulS(s, lx)), MulS(c, ly));
  float other = AddS(AddS(py, MulS(c, ly)), MulS(s, lx));
  ASSERT_NE(part, other);
  EXPECT_EQ(Vertex(o + 160, 3).y, part);
  EXPECT_EQ(Vertex(o + 160, 3).x, SubS(AddS(0.0f, MulS(c, lx)), MulS(s, ly)));
}

TEST_F(Placement, TrioWrapsFromTheLastCell) {
  constexpr int32_t kN = 5;
  image().U32(kWrapCounterLimit, kN);
  image().F32(addr::kFloat8200F544, 0.5f);
  PlantCells(0x829AB538, kN);
  GuestAddr o = MakeObject(400);
  image().U32(o + 356, kN - 1);
  DisplayObject11::PlaceRotatedCellTrio(g(), o);
  EXPECT_EQ(Vertex(o + 288, 0).u, kN - 1);
  EXPECT_EQ(Vertex(o + 224, 0).u, 0);
  EXPECT_EQ(Vertex(o + 160, 0).u, 1);
  EXPECT_EQ(g().u32(o + 356), uint32_t(kN - 1));  // not written back
  // Each pass a factor smaller: cell 1 (11 wide) at a quarter of the scale.
  EXPECT_EQ(SubS(Vertex(o + 160, 1).x, Vertex(o + 160, 0).x), 2.75f);
}

TEST_F(Placement, MirroredPairSetsAlphaAndLeavesTheFlipsClear) {
  const auto& row = kMirroredPairPlacements[0];
  PlantCell(row.cellMode0, 10, 10, 2, 2);
  PlantCell(row.cellOther, 10, 10, 2, 2);
  image().F32(0x8200ECB4, 0.5f);
  GuestAddr o = MakeObject(400);
  Place(o, 100, 100);
  image().Floats(o + 292, {1, 1, 0.625f});  // scale factors, alpha
  image().Floats(o + 304, {0, 0});
  for (uint8_t mode : {0, 1}) {
    image().U8(o + 329, mode);
    Run(row.address, o);
    EXPECT_EQ(g().f32(o + 52), mode == 0 ? 0.625f : 0.5f);
    EXPECT_EQ(g().ref<DisplayObject>(o).flipX, 0);
    EXPECT_EQ(g().ref<DisplayObject>(o).flipY, 0);
    EXPECT_EQ(Vertex(o + 160, 0).x, 98);  // pass 0 mirrored in both axes
    EXPECT_EQ(Vertex(o + 160, 0).y, 98);
    EXPECT_EQ(Vertex(o + 224, 0).x, 101);  // pass 1 at half the scale
    EXPECT_EQ(Vertex(o + 224, 2).x, 106);
  }
}

}  // namespace
}  // namespace qf::test
