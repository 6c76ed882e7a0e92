/*
 * Registers collision boxes in the five box lists, lets CollisionUpdate move them into the box
 * view's entry lists, and checks the recorded entries and what is drawn from them. The switches
 * choose the lists shown and whether their boxes appear flat or as cuboids, and must be set before
 * vertices are prepared. Tests either call PrepareVertices and then Draw, or go through the draw
 * hook and then the dispatch. The view, switches and view position live in guest memory, so
 * helpers look them up anew on each call, and expected coordinates come from separate arithmetic
 * in the fixture.
 */
#include <array>
#include <cstdint>
#include <vector>

#include "core/drawing/draw_lists.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "platform/crt/crt.h"
#include "platform/d3d/d3d_device.h"
#include "rex/ppc/numeric.h"
#include "tests/core/support/draw_fixture.h"
#include "ui/widgets/widget_constants.h"
#include "world/collision/box_records.h"
#include "world/collision/box_view.h"

namespace qf::test {
namespace {

// Every vertex's colour: the packed constant whose four bytes (alpha, red, green, blue) are all
// 255, opaque white.
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

using rex::ppc::MulS;

// The five list colours, as the test plants them in the image's palette.
constexpr std::array<std::array<float, 4>, 5> kColours = {
    {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 0, 1, 0.5f}}};

class BoxViewTest : public DrawTest {
 protected:
  // A box whose depth and the view's depth add up to 0 is divided by 256 after being multiplied by
  // 256, so it keeps its size.
  static constexpr int16_t kBase = 256;  // the perspective base

  // Turns the collision passes off, so an update just hands boxes over, and starts with no list
  // shown; a test that expects drawing has to set its switches itself.
  BoxViewTest() {
    for (size_t k = 0; k < kColours.size(); ++k) {
      const auto& c = kColours[k];
      image().Floats(kBoxListColours[k], {c[0], c[1], c[2], c[3]});
    }
    g().ref<ScaleRecord>(GetScaleRecord(g())).divisorBase = uint16_t(kBase);
    Switches().collisionEnabled = 0;
    Switches().boxViewSwitches = 0;
    CollisionBoxView::CreateInstance(g());
  }
  // Also runs after tests that have already destroyed the view, so destroying with no instance
  // must be harmless.
  ~BoxViewTest() override { CollisionBoxView::DestroyInstance(g()); }

  SystemSwitches& Switches() { return g().ref<SystemSwitches>(GetSystemSwitches(g())); }
  PlayWork& Work() { return g().ref<PlayWork>(GetPlayWork(g())); }
  GuestAddr View() { return g().u32(kCollisionBoxViewInstance); }

  // Lists are numbered from 1 here, while Entries counts from 0. Extents reach both ways from the
  // centre: x 20 with extent 4 covers 16 to 24.
  void AddBox(size_t list, int16_t x, int16_t y, int16_t z, int16_t ex, int16_t ey, int16_t ez) {
    GuestAddr r = Alloc(32);
    BoxRecord& b = g().ref<BoxRecord>(r);
    b.x = x, b.y = y, b.z = z;
    b.extentX = ex, b.extentY = ey, b.extentZ = ez;
    AppendToBoxList(g(), list, r);
  }
  // The pointers lead into the view's own storage, which the next CollisionUpdate rewrites, so
  // fetch them again after each update.
  std::vector<const BoxViewEntry*> Entries(uint32_t list) {
    std::vector<const BoxViewEntry*> out;
    const GuestVector& v = g().ref<CollisionBoxView>(View()).lists[list];
    for (GuestAddr e = v.first; e != v.last; e += sizeof(BoxViewEntry)) {
      out.push_back(&g().ref<BoxViewEntry>(e));
    }
    return out;
  }
  uint32_t BoxCount() {
    uint32_t n = 0;
    for (size_t list = 1; list <= 5; ++list) n += BoxListCount(g(), list);
    return n;
  }
  // The screen coordinate of world `value` at box depth `z`, worked out apart from the view.
  float Screen(int16_t value, int32_t view, int16_t z, float offset) {
    // Both terms are 16.16 fixed point: value 20 seen from 0x00030000 gives 17 << 16. The unsigned
    // cast keeps the shift well defined for negative values.
    int32_t v = int32_t(uint32_t(int32_t(value)) << 16) - view;
    // The whole part of the view's depth alone counts, and the sum wraps at 16 bits. With depthZ
    // 0x00800000, a box at z 0 gets 256 + 128 = 384.
    int32_t d = kBase + int16_t(z + int16_t(Work().depthZ >> 16));
    if (d == 0) d = 1;
    // The product needs 64 bits, since 256 times a 16.16 value soon passes 32. For 17 << 16 over
    // 384 the result is 742741, about 11.33 once divided by 65536.
    int32_t s = int32_t(int64_t(kBase) * v / d);
    return float(s) / 65536.0f * kProjectionScale + offset;
  }
  float ScreenX(int16_t x, int16_t z) { return Screen(x, Work().centreX, z, ui::kLayoutX); }
  float ScreenY(int16_t y, int16_t z) { return Screen(y, Work().heightY, z, ui::kLayoutY); }
  // A closed strip of the rectangle x0..x1, y0..y1 at depth z.
  void ExpectStrip(const d3d::DrawRecord& d, int16_t x0, int16_t x1, int16_t y0, int16_t y1,
                   int16_t z) {
    // Asserted, not just expected, because the loop below reads five vertices. The fifth repeats
    // the first corner to close the outline.
    ASSERT_EQ(d.primitive, d3d::kPrimLineStrip);
    ASSERT_EQ(d.vertex_count, 5u);
    EXPECT_EQ(d.stride, 12u);
    const float xs[5] = {ScreenX(x0, z), ScreenX(x1, z), ScreenX(x1, z), ScreenX(x0, z),
                         ScreenX(x0, z)};
    const float ys[5] = {ScreenY(y0, z), ScreenY(y0, z), ScreenY(y1, z), ScreenY(y1, z),
                         ScreenY(y0, z)};
    for (uint32_t i = 0; i < 5; ++i) {
      EXPECT_FLOAT_EQ(d.X(i), xs[i]) << "vertex " << i;
      EXPECT_FLOAT_EQ(d.Y(i), ys[i]) << "vertex " << i;
      // The vertices stay white; the list's colour arrives through the pixel shader constant that
      // ExpectColour reads.
      EXPECT_EQ(d.Word(i, 8), kOpaqueWhite);
    }
  }
  void ExpectColour(const d3d::DrawRecord& d, std::array<float, 4> c) {
    EXPECT_EQ(d.Constant(d3d::PixelShaderConstant(0)), c);
  }
};

TEST_F(BoxViewTest, TheDriverHandsEveryBoxToTheViewAndEmptiesTheLists) {
  // Without the passes, list k's boxes still reach entry list k - 1 in their list's colour.
  for (size_t list = 1; list <= 5; ++list) {
    // The x of 10 times the list number ties an entry to the list it came from.
    AddBox(list, int16_t(10 * list), -3, 4, 5, 6, 7);
    if (list == 3) AddBox(list, 99, 98, 97, 1, 2, 3);
  }
  CollisionUpdate(g());
  EXPECT_EQ(BoxCount(), 0u);
  for (uint32_t k = 0; k < 5; ++k) {
    const auto entries = Entries(k);
    ASSERT_EQ(entries.size(), k == 2 ? 2u : 1u) << "list " << k;
    const BoxViewEntry& e = *entries[0];
    EXPECT_EQ(e.x, 10 * (k + 1));
    EXPECT_EQ(e.y, -3);
    EXPECT_EQ(e.z, 4);
    EXPECT_EQ(e.extentX, 5);
    EXPECT_EQ(e.extentY, 6);
    EXPECT_EQ(e.extentZ, 7);
    const auto& c = kColours[k];
    // List 5's alpha of 0.5 is what tells this apart from the far and edge colours, whose alpha is
    // 1.
    EXPECT_EQ(e.outlineColour.a, c[3]);  // the alpha kept for the near outline alone
    EXPECT_EQ(e.outlineColour.r, c[0]);
    EXPECT_EQ(e.farColour.r, MulS(c[0], kFarOutlineShade));
    EXPECT_EQ(e.farColour.b, MulS(c[2], kFarOutlineShade));
    EXPECT_EQ(e.edgeColour.g, MulS(c[1], kEdgeShade));
    EXPECT_EQ(e.farColour.a, 1.0f);
    EXPECT_EQ(e.edgeColour.a, 1.0f);
    EXPECT_EQ(e.nearOutline[0].colour, kOpaqueWhite);
    // Recording fills in the vertex colours but leaves positions at zero until PrepareVertices
    // projects them.
    EXPECT_EQ(e.edges[7].x, 0.0f);
  }
  EXPECT_EQ(Entries(2)[1]->x, 99);  // in registration order

  // The next step writes into the storage the last one left.
  AddBox(3, 7, 7, 7, 7, 7, 7);
  AddBox(3, 8, 8, 8, 8, 8, 8);
  CollisionUpdate(g());
  ASSERT_EQ(Entries(2).size(), 2u);
  EXPECT_EQ(Entries(2)[1]->extentZ, 8);
  EXPECT_EQ(Entries(2)[1]->edgeColour.b, MulS(1.0f, kEdgeShade));
  // An update replaces the previous step's entries, so a list with no new boxes ends up empty.
  EXPECT_TRUE(Entries(0).empty());

  // The storage stays; two steps with nothing registered leave the view empty.
  const GuestAddr storage = g().ref<CollisionBoxView>(View()).lists[2].first;
  CollisionUpdate(g());
  CollisionUpdate(g());
  for (uint32_t k = 0; k < 5; ++k) EXPECT_TRUE(Entries(k).empty());
  EXPECT_EQ(g().ref<CollisionBoxView>(View()).lists[2].first, storage);
}

TEST_F(BoxViewTest, WithoutAViewTheDriverStillEmptiesTheListsAndTheHookDoesNothing) {
  CollisionBoxView::DestroyInstance(g());
  ASSERT_EQ(View(), 0u);
  AddBox(1, 0, 0, 0, 1, 1, 1);
  AddBox(4, 0, 0, 0, 1, 1, 1);
  CollisionUpdate(g());
  EXPECT_EQ(BoxCount(), 0u);
  // Bits 0 to 5 are all on, so the missing view, not a hidden list, is why nothing is drawn.
  Switches().boxViewSwitches = 0x3F;
  CollisionBoxViewDrawHook(g());
  DrawDispatch(g());
  EXPECT_TRUE(rec().draws().empty());
}

TEST_F(BoxViewTest, AViewReleasedAfterTheHookIsNotDrawnNorWhatTakesItsBlock) {
  AddBox(3, 20, 10, 0, 4, 3, 9);
  CollisionUpdate(g());
  Switches().boxViewSwitches = 1u << 2;
  const GuestAddr view = View();
  CollisionBoxViewDrawHook(g());
  CollisionBoxView::DestroyInstance(g());
  ASSERT_EQ(heap().BlockSize(view), 0u);
  // The allocator has to give the same address back, or the test would not show what happens when
  // a queued address is reused.
  ASSERT_EQ(crt::OperatorNew(g(), sizeof(CollisionBoxView)), view);
  std::vector<GuestAddr> reached;
  // Puts a callable table in the block's first word, so a dispatch that still followed the old
  // address would be caught in `reached`.
  image().Words(view, {MakeTable({{0, [&](rex::Guest g) { reached.push_back(g.ctx.r3.u32); }}}),
                       CollisionBoxView::kLayer, 0});
  d3d::Recording().Clear();
  DrawDispatch(g());
  EXPECT_TRUE(reached.empty());
  EXPECT_TRUE(rec().draws().empty());
  crt::OperatorDelete(g(), view);
}

TEST_F(BoxViewTest, SwitchesZeroRecordButNeitherProjectNorTouchTheDevice) {
  AddBox(1, 10, 10, 0, 5, 5, 5);
  CollisionUpdate(g());
  CollisionBoxView::PrepareVertices(g(), View());
  EXPECT_EQ(Entries(0)[0]->nearOutline[1].x, 0.0f);
  d3d::Recording().Clear();
  CollisionBoxView::Draw(g(), View());
  // Checks calls, not just draws, so setting a render state would fail too.
  EXPECT_TRUE(rec().calls().empty());
  // A shown list with no entries draws nothing either.
  Switches().boxViewSwitches = 1u << 1;
  CollisionBoxView::Draw(g(), View());
  EXPECT_TRUE(rec().calls().empty());
}

TEST_F(BoxViewTest, FlatRectanglesOfTheShownListThroughTheHookAndTheDispatch) {
  Work().centreX = 0x00030000;
  Work().heightY = -0x00020000;
  Work().depthZ = 0x00800000;  // the view 128 units deep
  AddBox(3, 20, 10, 0, 4, 3, 9);
  // At z 128 the divisor is 256 + 128 + 128 = 512, so this rectangle is drawn at half size.
  AddBox(3, -8, 0, 128, 2, 2, 2);
  AddBox(1, 0, 0, 0, 1, 1, 1);  // list 1 is not shown
  CollisionUpdate(g());
  Switches().boxViewSwitches = 1u << 2;
  d3d::Recording().Clear();
  CollisionBoxViewDrawHook(g());
  DrawDispatch(g());
  const auto& draws = rec().draws();
  ASSERT_EQ(draws.size(), 2u);
  // Without bit 5 the rectangle lies at the box's own z, here 0, and the z extent of 9 plays no
  // part.
  ExpectStrip(draws[0], 16, 24, 7, 13, 0);
  ExpectStrip(draws[1], -10, -6, -2, 2, 128);
  for (const auto& d : draws) {
    ExpectColour(d, kColours[2]);
    EXPECT_EQ(d.State(d3d::RS::kAlphaBlendEnable), 1u);
    EXPECT_EQ(d.State(d3d::RS::kSrcBlend), 6u);
    EXPECT_EQ(d.State(d3d::RS::kDestBlend), 7u);
    EXPECT_EQ(d.State(d3d::RS::kViewportEnable), 0u);
    EXPECT_EQ(d.State(d3d::RS::kZEnable), 0u);
    EXPECT_EQ(d.samplers[0].mag_filter, 1u);
    EXPECT_EQ(d.samplers[0].mip_filter, 2u);
    EXPECT_EQ(d.samplers[0].address_u, 2u);
  }
  EXPECT_EQ(Entries(0)[0]->nearOutline[1].x, 0.0f);  // not projected
}

TEST_F(BoxViewTest, CuboidsDrawFarFaceEdgesAndNearFaceAtTheirDepths) {
  AddBox(1, 100, -40, 10, 20, 10, 6);
  CollisionUpdate(g());
  // Bit 0 shows list 1 and bit 5 turns its boxes into cuboids. The box at z 10 with extent 6 has
  // its near face at 4 and its far face at 16.
  Switches().boxViewSwitches = (1u << 0) | (1u << 5);
  CollisionBoxView::PrepareVertices(g(), View());
  d3d::Recording().Clear();
  CollisionBoxView::Draw(g(), View());
  const auto& draws = rec().draws();
  ASSERT_EQ(draws.size(), 3u);
  ExpectStrip(draws[0], 80, 120, -50, -30, 16);
  ExpectColour(draws[0], {MulS(1.0f, kFarOutlineShade), 0, 0, 1});
  ASSERT_EQ(draws[1].primitive, d3d::kPrimLineList);
  ASSERT_EQ(draws[1].vertex_count, 8u);
  ExpectColour(draws[1], {MulS(1.0f, kEdgeShade), 0, 0, 1});
  ExpectStrip(draws[2], 80, 120, -50, -30, 4);
  ExpectColour(draws[2], kColours[0]);
  // Edge i runs from near corner i to far corner i.
  const int16_t xs[4] = {80, 120, 120, 80}, ys[4] = {-50, -50, -30, -30};
  // Even vertices are near ends and odd ones far ends: for i = 1, vertex 2 has x 120 at depth 4
  // and vertex 3 has y -50 at depth 16.
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(draws[1].X(2 * i), ScreenX(xs[i], 4));
    EXPECT_FLOAT_EQ(draws[1].Y(2 * i + 1), ScreenY(ys[i], 16));
  }
}

TEST_F(BoxViewTest, ADepthThatCancelsTheBaseIsProjectedWithDivisorOne) {
  // The zero extents put all corners on the centre, and z -256 brings the divisor to 0 before it
  // is replaced by 1.
  AddBox(2, 1, 2, int16_t(-kBase), 0, 0, 0);
  CollisionUpdate(g());
  Switches().boxViewSwitches = 1u << 1;
  CollisionBoxView::PrepareVertices(g(), View());
  const BoxViewEntry& e = *Entries(1)[0];
  EXPECT_FLOAT_EQ(e.nearOutline[0].x, float(kBase) + ui::kLayoutX);  // 256 x 1 / 1
  EXPECT_FLOAT_EQ(e.nearOutline[0].y, float(2 * kBase) + ui::kLayoutY);
}

TEST_F(BoxViewTest, CreatingAgainReplacesTheViewAndEmptiesTheBoxLists) {
  AddBox(5, 1, 1, 1, 1, 1, 1);
  CollisionUpdate(g());
  ASSERT_EQ(Entries(4).size(), 1u);
  // This box is still waiting in its list while the earlier one is already an entry, so creating
  // again must discard both kinds.
  AddBox(2, 1, 1, 1, 1, 1, 1);
  CollisionBoxView::CreateInstance(g());
  ASSERT_NE(View(), 0u);
  for (uint32_t k = 0; k < 5; ++k) EXPECT_TRUE(Entries(k).empty());
  EXPECT_EQ(BoxCount(), 0u);
  const CollisionBoxView& v = g().ref<CollisionBoxView>(View());
  EXPECT_EQ(v.drawable.layer, 10u);  // always layer 10
  EXPECT_EQ(v.lists[4].first, 0u);   // without storage
  EXPECT_EQ(v.lineWidth, 1.0f);
  CollisionBoxView::DestroyInstance(g());
  EXPECT_EQ(View(), 0u);
}

TEST_F(BoxViewTest, CopyingEntriesAnswersThePositionAfterTheLast) {
  GuestAddr from = Alloc(2 * sizeof(BoxViewEntry)), to = Alloc(2 * sizeof(BoxViewEntry));
  g().ref<BoxViewEntry>(from + sizeof(BoxViewEntry)).extentZ = 77;
  // An empty range copies nothing and answers the destination unchanged.
  EXPECT_EQ(CopyBoxViewEntries(g(), from, from, to), to);
  EXPECT_EQ(CopyBoxViewEntries(g(), from, from + 2 * sizeof(BoxViewEntry), to),
            to + 2 * sizeof(BoxViewEntry));
  EXPECT_EQ(g().ref<BoxViewEntry>(to + sizeof(BoxViewEntry)).extentZ, 77);
}

}  // namespace
}  // namespace qf::test
