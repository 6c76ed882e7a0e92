// The sprite base: binding a pack, cells and palette pages shown as views of the pack, the
// animation state machine (worked examples of frames, holds, loops and the end), and packs that do
// not fit their loaded block.
#include "core/sprites/sprite_object.h"

#include <gmock/gmock.h>

#include "core/drawing/graphics_area.h"
#include "core/sprites/sprite_object_c.h"
#include "platform/d3d/d3d_device.h"
#include "tests/core/support/sprite_object_fixture.h"

namespace qf::test {
namespace {

using rex::GuestAddr;
using ::testing::ElementsAre;

class SpriteObjects : public SpriteObjectTest {
 protected:
  // A strip sprite: the base with nothing bound and nothing drawn by the tests here.
  GuestAddr Sprite() {
    GuestAddr s = Alloc(sizeof(SpriteObjectC));
    SpriteObjectC::Construct(g(), s);
    return s;
  }
  SpriteObject& S(GuestAddr s) { return g().ref<SpriteObject>(s); }
  void Step(GuestAddr s, int times = 1) {
    for (int i = 0; i < times; ++i) SpriteObjectStepAnimation(g(), s, 0);
  }
  // Eight cells of 4 x 2 with origin (cell, -cell).
  static std::vector<Cell> Cells() {
    std::vector<Cell> c;
    for (int16_t i = 0; i < 8; ++i) c.push_back({4, 2, i, int16_t(-i)});
    return c;
  }
};

// A fresh sprite shows no cell and counts as finished, so steps change nothing until a pack is
// bound (its alternative palette pages, 13 to 15, show in the full sprite's attach). Its render
// states sample the cell unfiltered and blend by alpha; the additive switch blends additively.
TEST_F(SpriteObjects, AFreshSpriteShowsNothingAndBlendsByAlphaUntilMadeAdditive) {
  GuestAddr s = Sprite();
  Step(s, 3);
  EXPECT_EQ(S(s).pack.get(), 0u);
  EXPECT_EQ(S(s).cell.get(), -1);
  EXPECT_EQ(S(s).frame.get(), -1);
  d3d::Recording().Clear();
  SpriteObjectApplyRenderStates(g(), s);
  EXPECT_EQ(d3d::RenderState(d3d::RS::kAlphaBlendEnable), 1u);
  EXPECT_EQ(d3d::RenderState(d3d::RS::kDestBlend), 7u);
  const auto mag = rec().Named("D3DDevice_SetSamplerMagFilter");
  ASSERT_FALSE(mag.empty());
  EXPECT_EQ(mag[0].Arg(1), 0u) << "sampler 0, the cell";
  EXPECT_EQ(mag[0].Arg(2), 0u) << "unfiltered";
  SetBlendAdditiveAt72(g(), s);
  SpriteObjectApplyRenderStates(g(), s);
  EXPECT_EQ(d3d::RenderState(d3d::RS::kDestBlend), 1u);
}

TEST_F(SpriteObjects, BindShowsTheFirstFrameAtOnceAndTheFirstStepKeepsIt) {
  // Animation 2 starts with cell 7 for 3 steps, then cell 1.
  GuestAddr p = Pack(Cells(), {{{0, 1}}, {{0, 1}}, {{7, 3}, {1, 2}}});
  GuestAddr s = Sprite();
  SpriteObjectBindPack(g(), s, p, 2, 0);
  const auto& v = S(s);
  EXPECT_EQ(v.pack.get(), p);
  EXPECT_EQ(v.cells.get(), p + 24);
  EXPECT_EQ(v.palettes.get(), PackPage(p, 0));
  EXPECT_EQ(v.packValues[0].get(), 11);
  EXPECT_EQ(v.packValues[3].get(), -1);
  EXPECT_EQ(v.cell.get(), 7);
  EXPECT_EQ(v.timer.get(), 3);
  EXPECT_EQ(v.restart, 1);
  EXPECT_EQ(v.entered, 1);
  EXPECT_EQ(v.page.get(), 0);
  // The cell and page views point into the pack in place.
  const auto& cell = Tex(v.cellTexture.resource);
  EXPECT_EQ(cell.width.get(), 4u);
  EXPECT_EQ(cell.height.get(), 2u);
  EXPECT_EQ(cell.pitch.get(), 4u);
  EXPECT_EQ(cell.format.get(), 0x28000102u);
  EXPECT_EQ(cell.base.get(), PackImage(p, 7));
  EXPECT_EQ(v.cellWidth.get(), 4);
  EXPECT_EQ(v.originX.get(), 7);
  EXPECT_EQ(v.originY.get(), -7);
  const auto& page = Tex(v.paletteTexture.resource);
  EXPECT_EQ(page.width.get(), 256u);
  EXPECT_EQ(page.height.get(), 1u);
  EXPECT_EQ(page.pitch.get(), 1024u);
  EXPECT_EQ(page.format.get(), 0x18280086u);
  EXPECT_EQ(page.base.get(), PackPage(p, 0));

  Step(s);
  EXPECT_EQ(v.entered, 0);
  EXPECT_EQ(v.timer.get(), 3);
  EXPECT_EQ(v.restart, 0);
  Step(s);
  EXPECT_EQ(v.timer.get(), 2);
  Step(s);
  EXPECT_EQ(v.timer.get(), 1);
  EXPECT_EQ(SpriteObjectIsEnteringFrame(g(), s, 1), 0u);
  Step(s);
  EXPECT_EQ(v.frame.get(), 1);
  EXPECT_EQ(v.cell.get(), 1);
  EXPECT_EQ(v.entered, 1);
  EXPECT_EQ(SpriteObjectIsEnteringFrame(g(), s, 1), 1u);
  EXPECT_EQ(SpriteObjectIsEnteringFrame(g(), s, 0), 0u);
  Step(s);
  EXPECT_EQ(SpriteObjectIsEnteringFrame(g(), s, 1), 0u) << "only on the step that entered it";
}

TEST_F(SpriteObjects, HoldLoopAndEnd) {
  GuestAddr p = Pack(Cells(), {{{1, 1}, {2, 255}, {3, 1}}, {{4, 1}, {5, 1}}, {{6, 1}, {7, 2}}});
  // A frame of duration 255 holds until resumed; the next step then enters the next frame.
  GuestAddr s = Sprite();
  SpriteObjectBindPack(g(), s, p, 0, -1);
  Step(s, 2);
  EXPECT_EQ(S(s).cell.get(), 2);
  EXPECT_EQ(S(s).hold, 1);
  Step(s, 5);
  EXPECT_EQ(S(s).frame.get(), 1);
  SpriteObjectResumeHold(g(), s);
  EXPECT_EQ(S(s).entered, 1);
  Step(s);
  EXPECT_EQ(S(s).frame.get(), 2);
  EXPECT_EQ(S(s).cell.get(), 3);

  // Two frames of duration 1 alternate and count the loops.
  GuestAddr l = Sprite();
  SpriteObjectBindPack(g(), l, p, 1, -1);
  Step(l);
  std::vector<int32_t> cells;
  for (int i = 0; i < 4; ++i) {
    Step(l);
    cells.push_back(S(l).cell);
  }
  EXPECT_THAT(cells, ElementsAre(5, 4, 5, 4));
  EXPECT_EQ(S(l).loops.get(), 2);

  // Without the loop flag the end keeps the last frame, finished, not entered.
  GuestAddr e = Sprite();
  SpriteObjectBindPack(g(), e, p, 2, -1);
  S(e).loop = 0;
  Step(e, 4);
  EXPECT_EQ(S(e).frame.get(), 1);
  EXPECT_EQ(S(e).finished, 1);
  EXPECT_EQ(S(e).entered, 0);
  EXPECT_EQ(S(e).cell.get(), 7);
  Step(e, 3);
  EXPECT_EQ(S(e).frame.get(), 1);
  EXPECT_EQ(S(e).timer.get(), 2) << "a finished animation is not stepped";

  // Playing the finished animation again changes nothing; restarting it does.
  SpriteObjectPlayAnimation(g(), e, 2);
  EXPECT_EQ(S(e).finished, 1);
  SpriteObjectRestartAnimation(g(), e, 2);
  EXPECT_EQ(S(e).finished, 0);
  EXPECT_EQ(S(e).frame.get(), 0);
  EXPECT_EQ(S(e).restart, 1);
  Step(e);
  EXPECT_EQ(S(e).cell.get(), 6);

  // Pausing stops the clock; a pending restart is still applied.
  S(e).paused = 1;
  Step(e, 3);
  EXPECT_EQ(S(e).frame.get(), 0);
  SpriteObjectPlayAnimation(g(), e, 1);
  Step(e);
  EXPECT_EQ(S(e).cell.get(), 4);
}

TEST_F(SpriteObjects, SetFrameClampsAndAnEmptyAnimationFinishesWithoutACell) {
  GuestAddr p = Pack(Cells(), {{{1, 4}, {2, 4}, {3, 4}}, {}});
  GuestAddr s = Sprite();
  SpriteObjectBindPack(g(), s, p, 0, -1);
  SpriteObjectSetFrame(g(), s, 5);
  EXPECT_EQ(S(s).frame.get(), 2);
  EXPECT_EQ(S(s).restart, 1);
  Step(s);
  EXPECT_EQ(S(s).cell.get(), 3);
  SpriteObjectSetFrame(g(), s, 1);
  Step(s);
  EXPECT_EQ(S(s).cell.get(), 2);

  SpriteObjectPlayAnimation(g(), s, 1);
  Step(s);
  EXPECT_EQ(S(s).finished, 1);
  EXPECT_EQ(S(s).hold, 1);
  EXPECT_EQ(S(s).cell.get(), -1);
  EXPECT_EQ(S(s).cellTexture.resource.get(), 0u);
  EXPECT_EQ(S(s).cellWidth.get(), 4) << "the cell size stays";
  SpriteObjectSetFrame(g(), s, 0);
  EXPECT_EQ(S(s).frame.get(), 0);
  EXPECT_EQ(S(s).finished, 1) << "set-frame on an empty animation changes nothing";
}

TEST_F(SpriteObjects, ViewsAreMadeOnlyOnChange) {
  GuestAddr p = Pack(Cells(), {{{1, 1}, {1, 1}}});
  GuestAddr s = Sprite();
  SpriteObjectBindPack(g(), s, p, 0, 3);
  GuestAddr cell = S(s).cellTexture.resource, page = S(s).paletteTexture.resource;
  Step(s, 3);
  SpriteObjectSelectPage(g(), s, 3);
  EXPECT_EQ(S(s).cellTexture.resource.get(), cell) << "the same cell on every frame";
  EXPECT_EQ(S(s).paletteTexture.resource.get(), page);
  EXPECT_TRUE(Deferred(gfx::kDeferredDeleteList).empty());
  SpriteObjectSelectPage(g(), s, 4);
  EXPECT_EQ(Tex(S(s).paletteTexture.resource).base.get(), PackPage(p, 4));
  EXPECT_THAT(Deferred(gfx::kDeferredDeleteList), ElementsAre(page));
  // Binding again with page -1 keeps the palette; the cell view is replaced by the first step.
  GuestAddr shown = S(s).paletteTexture.resource;
  SpriteObjectBindPack(g(), s, p, 0, -1);
  EXPECT_EQ(S(s).paletteTexture.resource.get(), shown);
  EXPECT_EQ(S(s).page.get(), -1);
  // A pack of 0 changes nothing.
  SpriteObjectBindPack(g(), s, 0, 5, 5);
  EXPECT_EQ(S(s).pack.get(), p);
  EXPECT_EQ(S(s).animation.get(), 0);
}

TEST_F(SpriteObjects, DestructorsReleaseThePaletteThenTheCell) {
  GuestAddr p = Pack(Cells(), {{{1, 1}}});
  GuestAddr s = Sprite();
  SpriteObjectBindPack(g(), s, p, 0, 0);
  GuestAddr cell = S(s).cellTexture.resource, page = S(s).paletteTexture.resource;
  SpriteObject::Destruct(g(), s);
  EXPECT_EQ(S(s).vtable.get(), SpriteObject::kVTable);
  EXPECT_THAT(Deferred(gfx::kDeferredDeleteList), ElementsAre(page, cell));
  GuestAddr t = Sprite();
  EXPECT_EQ(SpriteObject::DeletingDestructor(g(), t, 0), t);
  EXPECT_NE(heap().BlockSize(t), 0u);
  EXPECT_EQ(SpriteObject::DeletingDestructor(g(), t, 1), t);
  EXPECT_EQ(heap().BlockSize(t), 0u);
}

// --- Packs that do not fit ----------------------------------------------------------------------

TEST_F(SpriteObjects, APackOutsideAnyLoadedBlockIsNotBound) {
  GuestAddr s = Sprite();
  GuestAddr p = Pack(Cells(), {{{1, 1}}});
  // The header of a pack placed 8 bytes before the end of its block.
  GuestAddr tail = p + heap().BlockSize(p) - 8;
  logs().Clear();
  SpriteObjectBindPack(g(), s, tail, 0, 0);
  EXPECT_EQ(S(s).pack.get(), 0u);
  EXPECT_EQ(S(s).finished, 1);
  EXPECT_TRUE(logs().Contains("not bound"));
  SpriteObjectBindPack(g(), s, 0x82000100, 0, 0);  // image data, not loaded
  EXPECT_EQ(S(s).pack.get(), 0u);
}

// A pack's tables need not lie on their records' alignment: cells, animations and frames at odd
// offsets read as they would at even ones.
TEST_F(SpriteObjects, TablesAtOddOffsetsAreRead) {
  GuestAddr p = Pack(Cells(), {{{1, 1}, {3, 1}}});
  const uint32_t cells = 1001, animations = 1201, frames = 1301;
  for (uint32_t i = 0; i < 12 * 8; ++i) g().set_u8(p + cells + i, g().u8(PackCell(p, 0) + i));
  for (uint32_t i = 0; i < 4; ++i) g().set_u8(p + animations + i, g().u8(p + g().u32(p + 12) + i));
  for (uint32_t i = 0; i < 8; ++i) g().set_u8(p + frames + i, g().u8(p + g().u32(p + 16) + i));
  image().Words(p + 8, {cells, animations, frames});
  GuestAddr s = Sprite();
  logs().Clear();
  SpriteObjectBindPack(g(), s, p, 0, 0);
  EXPECT_EQ(S(s).cell, 1);
  EXPECT_EQ(S(s).originX, 1);
  EXPECT_EQ(S(s).originY, -1);
  EXPECT_NE(S(s).cellTexture.resource, 0u);
  for (int i = 0; i < 4 && S(s).cell != 3; ++i) Step(s);
  EXPECT_EQ(S(s).cell, 3);
  EXPECT_EQ(S(s).originX, 3);
  EXPECT_FALSE(logs().Contains("outside the pack"));
}

TEST_F(SpriteObjects, RecordsOutsideThePackReadAsAbsent) {
  struct Case {
    const char* what;
    int32_t animation, page;
    uint32_t pages, trim;
    // What is left after the bind and one step.
    bool cellTexture, paletteTexture, finished;
  };
  const Case cases[] = {
      {"in range", 0, 1, 2, 0, true, true, false},
      {"animation past the block", 40000, 1, 2, 0, false, true, true},
      {"negative animation", -100, 1, 2, 0, false, true, true},
      {"palette page past the block", 0, 2, 2, 0, true, false, false},
      {"palette page cut short", 0, 1, 2, 3072 + 1, true, false, false},
      {"frame record past the block", 1, 0, 1, 0, false, true, false},
      {"cell past the block", 2, 0, 1, 0, false, true, false},
      {"cell image past the block", 3, 0, 1, 0, false, true, false},
  };
  for (const Case& c : cases) {
    // Animation 1 names frames past the block, animation 2 a cell past it, animation 3 a cell
    // whose image runs past it.
    GuestAddr p = Pack({{4, 2, 0, 0}, {8, 8, 0, 0}}, {{{0, 2}}, {{0, 1}}, {{30000, 1}}, {{1, 1}}},
                       c.pages, c.trim);
    g().set_u16(p + g().u32(p + 12) + 4 * 1, 40000);  // animation 1 starts at frame 40000
    g().set_u32(PackCell(p, 1) + 8, heap().BlockSize(p) - 10);
    GuestAddr s = Sprite();
    logs().Clear();
    SpriteObjectBindPack(g(), s, p, c.animation, c.page);
    Step(s);
    const auto& v = S(s);
    EXPECT_EQ(v.pack.get(), p) << c.what;
    EXPECT_EQ(v.cellTexture.resource != 0u, c.cellTexture) << c.what;
    EXPECT_EQ(v.paletteTexture.resource != 0u, c.paletteTexture) << c.what;
    EXPECT_EQ(v.finished != 0, c.finished) << c.what;
    EXPECT_EQ(logs().Contains("lies outside the pack"), std::string(c.what) != "in range")
        << c.what;
  }
}

}  // namespace
}  // namespace qf::test
