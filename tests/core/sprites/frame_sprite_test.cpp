// The frame sprite family: frames shown in place from a FrameDataBlock, the rectangle's corners
// with flips, the strip's ribbon, the draws, the destructors, and the refusals of frame data that
// points outside its loaded block.
#include "core/sprites/frame_sprite.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>

#include "core/drawing/graphics_area.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_vector.h"
#include "platform/d3d/d3d_device.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "platform/xapi/scripted_files.h"
#include "platform/xapi/xfile.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/core/support/core_fixture.h"
#include "tests/core/support/sprite_fixture.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;
using ::testing::ElementsAre;

// Host-side description of one 28 byte frame record. Kind 0 is a compressed image, 1 an indexed
// image with a palette, and 2 has a size and origin but no image. The fields pixels and palette
// are byte offsets from the start of the block, not from the record.
struct Frame {
  uint32_t kind;
  int16_t width, height, originX, originY;
  uint32_t pixels, palette, paletteCount;
};

// Builds frame data and sprites in guest memory. A test usually attaches a block, picks a frame,
// builds the vertices through the virtual slot, then registers the sprite and dispatches the
// draws; the order matters because the vertices are computed from the frame's size and origin.
class FrameSprites : public SpriteTest {
 protected:
  // A FrameDataBlock in its own page-aligned block of `size` bytes (0: just large enough): the
  // header, the frame table at 12, the records after it, then free data space.
  GuestAddr Block(const std::vector<int16_t>& table, const std::vector<Frame>& frames,
                  uint32_t data = 4096, uint32_t size = 0) {
    // The table's entries are 16 bits, so its end is rounded up to a multiple of 4 for the
    // records: one entry ends at 14 and gives 16, two end at 16 and stay there, three end at 18
    // and give 20.
    uint32_t records = (12 + 2 * uint32_t(table.size()) + 3) & ~3u;
    uint32_t need = records + 28 * uint32_t(frames.size()) + data;
    // An explicit size replaces the computed one, so it must be large enough for the table and
    // records written below. The bounds tests use it to know exactly where the block ends.
    GuestAddr b = Alloc(size ? size : need, 4096);
    // The second and third words are the offsets of the frame table and of the records, both from
    // the block's start.
    image().Words(b, {0, 12, records});
    for (size_t i = 0; i < table.size(); ++i)
      image().U16(b + 12 + 2 * uint32_t(i), uint16_t(table[i]));
    for (size_t i = 0; i < frames.size(); ++i) {
      // Within the record the size is at 4, the origin at 12 and the image words from 16. The four
      // bytes at 8 are not written here.
      GuestAddr r = b + records + 28 * uint32_t(i);
      const Frame& f = frames[i];
      image().U32(r, f.kind);
      image().U16(r + 4, uint16_t(f.width));
      image().U16(r + 6, uint16_t(f.height));
      image().U16(r + 12, uint16_t(f.originX));
      image().U16(r + 14, uint16_t(f.originY));
      image().Words(r + 16, {f.pixels, f.palette, f.paletteCount});
    }
    return b;
  }
  GuestAddr Rect() {
    GuestAddr s = Alloc(sizeof(FrameSpriteRect));
    FrameSpriteRect::Construct(g(), s);
    return s;
  }
  GuestAddr Strip() {
    GuestAddr s = Alloc(sizeof(FrameSpriteStrip));
    FrameSpriteStrip::Construct(g(), s);
    return s;
  }
  FrameSprite& S(GuestAddr s) { return g().ref<FrameSprite>(s); }
  const d3d::TextureRecord& Tex(GuestAddr t) { return g().ref<d3d::TextureRecord>(t); }
  // Number of words waiting in a deferred list. Textures that a sprite gives up are put there and
  // not freed at once, so the tests count releases by its growth.
  uint32_t Deferred(uint32_t list) {
    const auto& v = g().ref<GuestWordVector>(list);
    return (v.last - v.first) / 4;
  }
  // A rectangle showing a 32 x 64 frame with origin (-16, -32).
  GuestAddr ShowingRect() {
    // The origin is minus half the size, which centres the frame on the sprite's position.
    GuestAddr s = Rect();
    FrameSprite::AttachData(g(), s, Block({0}, {{0, 32, 64, -16, -32, 1024, 0, 0}}));
    SetFrameFromTable(g(), s, 0);
    return s;
  }
};

// A fresh rectangle, given a frame of direct colour, shows it at the origin at its own size, alpha
// blended and filtered, clamped, in screen pixels, with vertex preset 3 and pixel preset 1, opaque
// and without a second colour.
TEST_F(FrameSprites, AFreshRectangleShowsItsFrameAtItsOwnSizeAlphaBlended) {
  GuestAddr r = Rect();
  EXPECT_EQ(g().ref<FrameSpriteRect>(r).base.vtable, FrameSpriteRect::kVTable);
  FrameSprite::AttachData(g(), r, Block({0}, {{0, 32, 64, 0, 0, 512, 0, 0}}));
  SetFrameFromTable(g(), r, 0);
  // The draw uses the vertices stored in the sprite, so they are built before it is dispatched.
  rex::CallVirtual(g(), r, FrameSprite::kSlotBuildVertices);
  RegisterDrawable(g(), r);
  DrawDispatch(g());
  ASSERT_EQ(rec().draws().size(), 1u) << "drawn from its layer";
  const auto& d = rec().draws()[0];
  ASSERT_EQ(d.vertex_count, 3u);
  // A rectangle list takes three corners, here top left, top right and bottom left; the hardware
  // derives the fourth.
  EXPECT_THAT((std::vector<float>{d.X(0), d.Y(0), d.X(1), d.Y(1), d.X(2), d.Y(2)}),
              ElementsAre(0.0f, 0.0f, 32.0f, 0.0f, 0.0f, 64.0f));
  // A vertex is four floats: x, y, then u at byte 8 and v at byte 12.
  EXPECT_THAT((std::vector<float>{d.Float(0, 8), d.Float(0, 12), d.Float(1, 8), d.Float(2, 12)}),
              ElementsAre(0.0f, 0.0f, 1.0f, 1.0f));
  // Constant 0 carries the sprite's colour, with alpha last, and constant 1 the second colour.
  EXPECT_EQ(d.Constant(0)[3], 1.0f);
  EXPECT_EQ(d.Constant(1)[0], 0.0f);
  EXPECT_EQ(d.samplers[0].mag_filter, 1u);
  EXPECT_EQ(d.samplers[0].address_u, 2u);
  EXPECT_EQ(d.State(d3d::RS::kAlphaBlendEnable), 1u);
  EXPECT_EQ(d.State(d3d::RS::kDestBlend), 7u);
  EXPECT_EQ(d.State(d3d::RS::kViewportEnable), 0u);
  // The expected shader handles lie 4 apart, so vertex preset 3 is 0x710C and pixel preset 1 is
  // 0x7004.
  EXPECT_EQ(d.vertex_shader, 0x7100u + 4 * 3);
  EXPECT_EQ(d.pixel_shader, 0x7000u + 4 * 1);
}

// A fresh strip wraps its texture, draws in screen pixels and has no spine yet.
TEST_F(FrameSprites, AFreshStripWrapsItsTextureAndHasNoSpine) {
  GuestAddr st = Strip();
  const auto& strip = g().ref<FrameSpriteStrip>(st);
  EXPECT_EQ(strip.base.vtable, FrameSpriteStrip::kVTable);
  EXPECT_EQ(strip.base.material.address.u, 0u);
  EXPECT_EQ(strip.base.material.address.v, 0u);
  EXPECT_EQ(strip.base.material.viewport, 0);
  // These are the v coordinates of the ribbon's two edges: the top of the picture goes to the
  // raised edge, the bottom to the spine.
  EXPECT_EQ(strip.vRaised, 0.0f);
  EXPECT_EQ(strip.vSpine, 1.0f);
  // No storage is allocated until vertices are built.
  EXPECT_EQ(strip.vertices.first, 0u);
}

TEST_F(FrameSprites, AttachPointsAtTheTablesWithNoFrameShown) {
  GuestAddr s = Rect();
  GuestAddr b = Block({0, 1}, {{2, 1, 1, 0, 0, 0, 0, 0}});
  rex::CallVirtual(g(), s, FrameSprite::kSlotAttachData, b);
  EXPECT_EQ(S(s).block, b);
  EXPECT_EQ(S(s).frameTable, b + 12);
  // Two table entries end exactly at 16, so there is no padding before the records.
  EXPECT_EQ(S(s).records, b + 16);
  // Attaching does not choose a frame; -1 means none until one is asked for, and
  // CurrentFrameRecord then gives 0.
  EXPECT_EQ(S(s).frame, -1);
  EXPECT_EQ(FrameSprite::CurrentFrameRecord(g(), s), 0u);
}

// One sprite goes through the three kinds in turn, so each step also checks what becomes of the
// previous step's textures.
TEST_F(FrameSprites, FramesOfEachKindAreShownInPlace) {
  GuestAddr s = Rect();
  GuestAddr b = Block({0, 1, 2}, {{0, 32, 64, -16, -32, 1024, 0, 0},
                                  {1, 16, 8, 1, 2, 2048, 3072, 16},
                                  {2, 5, 6, 7, 8, 0, 0, 0}});
  FrameSprite::AttachData(g(), s, b);

  SetFrameFromTable(g(), s, 0);
  GuestAddr image = S(s).image.resource;
  ASSERT_NE(image, 0u);
  EXPECT_EQ(S(s).image.kind, 0);
  EXPECT_EQ(Tex(image).format, kFormatFrameCompressed);
  // The texture points into the block and the pixels are not copied, so the block must stay in
  // memory for as long as the frame is shown.
  EXPECT_EQ(Tex(image).base, b + 1024);
  EXPECT_EQ(S(s).palette.resource, 0u);
  EXPECT_EQ(S(s).width, 32.0f);
  EXPECT_EQ(S(s).originY, -32.0f);
  EXPECT_EQ(FrameSprite::CurrentFrameRecord(g(), s), S(s).records.get());

  SetFrameFromTable(g(), s, 1);
  EXPECT_EQ(S(s).tableIndex, 1u);
  // The compressed frame had no palette, so one texture is handed over.
  EXPECT_EQ(Deferred(gfx::kDeferredDeleteList), 1u);  // the old view, freed next frame
  GuestAddr indexed = S(s).image.resource, palette = S(s).palette.resource;
  EXPECT_EQ(Tex(indexed).format, kFormatFrameIndexed);
  EXPECT_EQ(Tex(indexed).pitch, 16u);
  EXPECT_EQ(Tex(palette).format, kFormatFramePalette);
  EXPECT_EQ(Tex(palette).width, 16u);
  EXPECT_EQ(Tex(palette).base, b + 3072);
  // An indexed frame also switches the material: pixel preset 2 in place of 1, and no filtering.
  EXPECT_EQ(S(s).material.presetB, 2);
  EXPECT_EQ(S(s).material.sampler.magFilter, 0u);
  EXPECT_EQ(S(s).material.sampler.mipFilter, 2u);

  SetFrameFromTable(g(), s, 2);  // no image: both released, the size still taken
  EXPECT_EQ(S(s).image.resource, 0u);
  EXPECT_EQ(S(s).palette.resource, 0u);
  // The one from before plus the indexed image and its palette.
  EXPECT_EQ(Deferred(gfx::kDeferredDeleteList), 3u);
  EXPECT_EQ(S(s).width, 5.0f);
  EXPECT_EQ(S(s).originX, 7.0f);
}

// SetFrame takes a frame number directly, without the table. Asking for the current frame is a
// no-op, which saves making the textures again and queueing the old ones.
TEST_F(FrameSprites, TheShownFrameKeepsItsTexturesAndMinusOneReleasesThem) {
  GuestAddr s = ShowingRect();
  GuestAddr image = S(s).image.resource;
  FrameSprite::SetFrame(g(), s, 0);
  EXPECT_EQ(S(s).image.resource, image);
  EXPECT_EQ(Deferred(gfx::kDeferredDeleteList), 0u);

  FrameSprite::SetFrame(g(), s, -1);
  EXPECT_EQ(S(s).image.resource, 0u);
  // A release through -1 takes the same deferred path as a change of frame.
  EXPECT_EQ(Deferred(gfx::kDeferredDeleteList), 1u);
  EXPECT_EQ(FrameSprite::CurrentFrameRecord(g(), s), 0u);
  RegisterDrawable(g(), s);
  DrawDispatch(g());
  // The sprite is registered and dispatched as usual; with its image gone it issues no draw.
  EXPECT_EQ(rec().draws().size(), 0u);
}

// Attaching sets the current frame to -1, so an entry of -1 names the frame that is already
// current and nothing is released. This differs from SetFrame with -1 after frame 0, as in the
// test above. The kept texture still points into the earlier block, so that block has to outlive
// the attach.
TEST_F(FrameSprites, AfterAttachAnEntryOfMinusOneKeepsThePreviousTextures) {
  GuestAddr s = ShowingRect();
  GuestAddr image = S(s).image.resource;
  FrameSprite::AttachData(g(), s, Block({-1}, {}));
  SetFrameFromTable(g(), s, 0);
  EXPECT_EQ(S(s).image.resource, image);
  EXPECT_EQ(S(s).frame, -1);
}

// Flips swap texture coordinates and leave the corners where they are, so the expected positions
// are the same in all four cases.
TEST_F(FrameSprites, RectangleCornersWithScaleAndFlips) {
  struct Case {
    bool flipX, flipY;
    // Vertex 2 shares u0 with vertex 0, and vertex 1 shares v0 with it, so four values describe
    // the three corners.
    float u0, u1, v0, v2;
  };
  for (const Case& c : {Case{false, false, 0, 1, 0, 1}, Case{true, false, 1, 0, 0, 1},
                        Case{false, true, 0, 1, 1, 0}, Case{true, true, 1, 0, 1, 0}}) {
    GuestAddr s = ShowingRect();
    auto& r = g().ref<FrameSpriteRect>(s);
    // Writes the position and the scale that follows it in memory.
    image().Floats(AddrOf(s, &FrameSpriteRect::position), {100, 100, 2, 2});
    r.flipX = c.flipX;
    r.flipY = c.flipY;
    rex::CallVirtual(g(), s, FrameSprite::kSlotBuildVertices);
    SCOPED_TRACE(testing::Message() << "flips " << c.flipX << c.flipY);
    // The origin is scaled with the frame: left is 100 - 16 * 2 = 68 and top is 100 - 32 * 2 = 36.
    // The scaled size of 64 by 128 then gives 132 for the right edge and 164 for the bottom.
    EXPECT_EQ(r.vertex[0].x, 68.0f);
    EXPECT_EQ(r.vertex[0].y, 36.0f);
    EXPECT_EQ(r.vertex[1].x, 132.0f);
    EXPECT_EQ(r.vertex[1].y, 36.0f);
    EXPECT_EQ(r.vertex[2].x, 68.0f);
    EXPECT_EQ(r.vertex[2].y, 164.0f);
    EXPECT_EQ(r.vertex[0].u, c.u0);
    EXPECT_EQ(r.vertex[1].u, c.u1);
    EXPECT_EQ(r.vertex[2].u, c.u0);
    EXPECT_EQ(r.vertex[0].v, c.v0);
    EXPECT_EQ(r.vertex[1].v, c.v0);
    EXPECT_EQ(r.vertex[2].v, c.v2);
  }
}

TEST_F(FrameSprites, RectangleDrawAppliesItsMaterialColoursAndPalette) {
  GuestAddr s = Rect();
  // An indexed frame, so that both samplers are in use: the image in 0 and the palette in 1.
  FrameSprite::AttachData(g(), s, Block({0}, {{1, 4, 4, 0, 0, 512, 1024, 4}}));
  SetFrameFromTable(g(), s, 0);
  image().Floats(AddrOf(s, &FrameSprite::colour), {0.25f, 0.5f, 0.75f, 1.0f});
  rex::CallVirtual(g(), s, FrameSprite::kSlotBuildVertices);
  RegisterDrawable(g(), s);
  DrawDispatch(g());
  ASSERT_EQ(rec().draws().size(), 1u);
  const auto& d = rec().draws()[0];
  EXPECT_EQ(d.primitive, d3d::kPrimRectList);
  EXPECT_EQ(d.vertex_count, 3u);
  EXPECT_EQ(d.stride, 16u);
  EXPECT_EQ(d.samplers[0].texture, S(s).image.resource);
  EXPECT_EQ(d.samplers[0].mag_filter, 0u);  // indexed frames are sampled unfiltered
  EXPECT_EQ(d.samplers[1].texture, S(s).palette.resource);
  // Filtering the palette would mix neighbouring entries, just as filtering the indices would
  // select unrelated colours.
  EXPECT_EQ(d.samplers[1].min_filter, 0u);
  EXPECT_EQ(d.samplers[1].mip_filter, 2u);
  EXPECT_EQ(d.State(d3d::RS::kViewportEnable), 0u);
  EXPECT_EQ(d.vertex_shader, 0x7100u + 4 * 3);
  // Preset 2, the one an indexed frame selects, so 0x7008.
  EXPECT_EQ(d.pixel_shader, 0x7000u + 4 * 2);
  EXPECT_EQ(d.Constant(0)[1], 0.5f);
  EXPECT_EQ(d.Constant(1)[3], 0.0f);
  EXPECT_TRUE(d.constant_pending[0] & 0x8000000000000000ull);
}

// A spine point is x, y, u and a height factor w. It yields two vertices, one raised above the
// point by the frame's height times w and one on the point itself, so a ribbon needs two points
// before it has any area.
TEST_F(FrameSprites, StripNeedsTwoSpinePointsAndDrawsTwoTriangles) {
  GuestAddr s = Strip();
  FrameSprite::AttachData(g(), s, Block({0}, {{0, 8, 10, 0, 0, 512, 0, 0}}));
  SetFrameFromTable(g(), s, 0);
  GuestAddr spine = AddrOf(s, &FrameSpriteStrip::spine);
  GuestAddr point = Alloc(16);
  image().Floats(point, {10, 50, 0.0f, 0.5f});
  // The push copies the 16 bytes, which is why the same scratch point can be refilled below
  // without changing the first entry.
  Vector16Push(g(), spine, point);
  rex::CallVirtual(g(), s, FrameSprite::kSlotBuildVertices);
  // With a single point the build leaves the list empty, and the draw then issues nothing.
  EXPECT_EQ(Vector16Size(g(), AddrOf(s, &FrameSpriteStrip::vertices)), 0u);
  RegisterDrawable(g(), s);
  DrawDispatch(g());
  EXPECT_EQ(rec().draws().size(), 0u);

  image().Floats(point, {30, 60, 1.0f, 2.0f});
  Vector16Push(g(), spine, point);
  rex::CallVirtual(g(), s, FrameSprite::kSlotBuildVertices);
  RegisterDrawable(g(), s);
  DrawDispatch(g());
  ASSERT_EQ(rec().draws().size(), 1u);
  const auto& d = rec().draws()[0];
  // A triangle strip: four vertices make two triangles.
  EXPECT_EQ(d.primitive, 6u);
  ASSERT_EQ(d.vertex_count, 4u);
  // Raised edge (height 10 x w above the point, v 0), then the spine edge (v 1).
  EXPECT_EQ(d.X(0), 10.0f);
  // 50 - 10 * 0.5 = 45. The second point gives 60 - 10 * 2 = 40, checked at vertex 2.
  EXPECT_EQ(d.Y(0), 45.0f);
  EXPECT_EQ(d.Float(0, 12), 0.0f);
  EXPECT_EQ(d.Y(1), 50.0f);
  EXPECT_EQ(d.Float(1, 12), 1.0f);
  EXPECT_EQ(d.X(2), 30.0f);
  EXPECT_EQ(d.Y(2), 40.0f);
  EXPECT_EQ(d.Float(2, 8), 1.0f);
  EXPECT_EQ(d.Y(3), 60.0f);

  // A rebuild starts from an empty list and keeps its storage.
  GuestAddr storage = g().u32(AddrOf(s, &FrameSpriteStrip::vertices));
  rex::CallVirtual(g(), s, FrameSprite::kSlotBuildVertices);
  // Appending to the old vertices would give 8 here. The same storage address shows that the
  // rebuild did not allocate.
  EXPECT_EQ(Vector16Size(g(), AddrOf(s, &FrameSpriteStrip::vertices)), 4u);
  EXPECT_EQ(g().u32(AddrOf(s, &FrameSpriteStrip::vertices)), storage);
}

TEST_F(FrameSprites, NothingIsBuiltOrDrawnWithoutAnImage) {
  GuestAddr s = Rect();
  image().Floats(AddrOf(s, &FrameSpriteRect::position), {100, 100});
  rex::CallVirtual(g(), s, FrameSprite::kSlotBuildVertices);
  // With a build this corner would carry the position's 100; the vertices stay as the constructor
  // left them.
  EXPECT_EQ(g().ref<FrameSpriteRect>(s).vertex[1].x, 0.0f);
  RegisterDrawable(g(), s);
  DrawDispatch(g());
  // The test counts all recorded calls, not just draws, so the sprite must not set any device
  // state either.
  EXPECT_EQ(rec().calls().size(), 0u);
}

TEST_F(FrameSprites, DestructorsReleaseTexturesAndFreeTheStripLists) {
  // Room in the deferred list beforehand, so that the heap shows only what the destructors free.
  for (int i = 0; i < 8; ++i) stl::VectorAppendWord(g(), gfx::kDeferredDeleteList, 0);
  auto& deferred = g().ref<GuestWordVector>(gfx::kDeferredDeleteList);
  // Empties the list but keeps its capacity, so the appends made by the destructors do not
  // allocate and disturb the block counts.
  deferred.last = deferred.first.get();

  GuestAddr s = Strip();
  FrameSprite::AttachData(g(), s, Block({0}, {{1, 4, 4, 0, 0, 512, 1024, 4}}));
  SetFrameFromTable(g(), s, 0);
  GuestAddr point = Alloc(16);
  Vector16Push(g(), AddrOf(s, &FrameSpriteStrip::spine), point);
  // Two points, since with fewer the build makes no vertices and that list would have no storage
  // to free. Their values do not matter.
  Vector16Push(g(), AddrOf(s, &FrameSpriteStrip::spine), point);
  rex::CallVirtual(g(), s, FrameSprite::kSlotBuildVertices);
  uint32_t blocks = heap().live_blocks();
  FrameSpriteStrip::Destruct(g(), s);
  // The base destructor runs last and leaves its own table in place. Destruct does not free the
  // sprite itself, so its fields can still be read.
  EXPECT_EQ(S(s).vtable, FrameSprite::kVTable);
  EXPECT_EQ(heap().live_blocks(), blocks - 2);  // both lists' storage
  EXPECT_EQ(g().u32(AddrOf(s, &FrameSpriteStrip::spine)), 0u);
  // The third word of the vector, the end of its storage, is cleared along with the first.
  EXPECT_EQ(g().u32(AddrOf(s, &FrameSpriteStrip::vertices) + 8), 0u);
  EXPECT_EQ(S(s).image.resource, 0u);
  EXPECT_EQ(S(s).palette.resource, 0u);
  // The image and the palette, both handed to the deferred list.
  EXPECT_EQ(Deferred(gfx::kDeferredDeleteList), 2u);

  // Comes from the guest's operator new because the deleting destructor, called with 1, gives the
  // memory back.
  GuestAddr r = crt::OperatorNew(g(), sizeof(FrameSpriteRect));
  FrameSpriteRect::Construct(g(), r);
  FrameSprite::AttachData(g(), r, Block({0}, {{0, 4, 4, 0, 0, 512, 0, 0}}));
  SetFrameFromTable(g(), r, 0);
  blocks = heap().live_blocks();
  EXPECT_EQ(rex::CallVirtual<GuestAddr>(g(), r, FrameSprite::kSlotDeletingDestructor, 1u), r);
  // One block less: the sprite itself. A rectangle has no lists, and its single texture is queued,
  // which raises the count from 2 to 3.
  EXPECT_EQ(heap().live_blocks(), blocks - 1);
  EXPECT_EQ(Deferred(gfx::kDeferredDeleteList), 3u);
}

// --- Frame data that points outside its block ----------------------------------------------------

TEST_F(FrameSprites, FrameRequestsWithoutABlockAreRefused) {
  GuestAddr s = Rect();
  SetFrameFromTable(g(), s, 3);
  FrameSprite::SetFrame(g(), s, 0);
  // The refused request for entry 3 is not stored, so the index keeps its old value.
  EXPECT_EQ(S(s).tableIndex, 0u);
  EXPECT_EQ(S(s).frame, 0);
  EXPECT_TRUE(logs().Contains("has no frame data"));
}

// Each case first shows a valid frame and then makes one bad request. The refusal must leave the
// frame, the table index and the size as they were, so checks have to come before any of the
// sprite's fields are written.
TEST_F(FrameSprites, IndicesAndFramesOutsideTheBlockAreRefused) {
  struct Case {
    const char* what;
    // Frame 200 would have its record at 16 + 28 * 200 = 5616, past the block's 4096 bytes.
    std::vector<int16_t> table;
    // A 4 x 4 compressed frame takes 16 bytes, so at offset 0xFFFFFFF0 its end wraps to 0 in 32
    // bits and would look as if it were inside. The range test must not wrap.
    std::vector<Frame> frames;
    // Entry 5000 would be read at 12 + 10000, past the end. For 0x7FFFFFFF the 32 bit sum 12 + 2 *
    // index wraps to 10, which is inside the block, so the index needs a check that cannot wrap.
    uint32_t index;
  };
  // clang-format off
  const Case cases[] = {
      {"index past the block's end", {0}, {{2, 1, 1, 0, 0, 0, 0, 0}}, 5000},
      {"huge index", {0}, {{2, 1, 1, 0, 0, 0, 0, 0}}, 0x7FFFFFFF},
      {"frame past the records", {0, 200}, {{2, 1, 1, 0, 0, 0, 0, 0}}, 1},
      {"pixels past the end", {0, 1}, {{2, 1, 1, 0, 0, 0, 0, 0}, {0, 64, 64, 0, 0, 4000, 0, 0}}, 1},
      {"palette past the end", {0, 1}, {{2, 1, 1, 0, 0, 0, 0, 0}, {1, 4, 4, 0, 0, 64, 64, 2000}}, 1},
      {"negative width", {0, 1}, {{2, 1, 1, 0, 0, 0, 0, 0}, {0, -4, 4, 0, 0, 64, 0, 0}}, 1},
      {"pixel offset wrapping", {0, 1}, {{2, 1, 1, 0, 0, 0, 0, 0}, {0, 4, 4, 0, 0, 0xFFFFFFF0, 0, 0}}, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so that the log line looked for below comes from this case.
    logs().Clear();
    GuestAddr s = Rect();
    // The size is fixed at 4096 whatever the table and frames need, which makes the limits in the
    // cases exact.
    FrameSprite::AttachData(g(), s, Block(c.table, c.frames, 256, 4096));
    SetFrameFromTable(g(), s, 0);
    ASSERT_EQ(S(s).frame, 0);
    SetFrameFromTable(g(), s, c.index);
    EXPECT_EQ(S(s).frame, 0);
    EXPECT_EQ(S(s).tableIndex, 0u);
    // The width of the valid first frame, still in place.
    EXPECT_EQ(S(s).width, 1.0f);
    auto lines = logs().lines();
    EXPECT_TRUE(
        std::ranges::any_of(lines, [](const LogLine& l) { return l.category == "sprite"; }));
  }
}

TEST_F(FrameSprites, ABlockWhoseHeaderPointsOutsideItIsRefused) {
  GuestAddr s = ShowingRect();
  GuestAddr shown = S(s).image.resource;
  GuestAddr bad_table = Block({0}, {}, 0, 4096);
  // An offset equal to the block's size is the first one outside it.
  image().U32(bad_table + 4, 4096);
  GuestAddr bad_records = Block({0}, {}, 0, 4096);
  image().U32(bad_records + 8, 5000);
  GuestAddr inside = 0x82100000;  // image data: no loaded block at all
  for (GuestAddr b : {bad_table, bad_records, inside}) {
    SCOPED_TRACE(b);
    FrameSprite::AttachData(g(), s, b);
    // A refused attach leaves the sprite without a block, not with the earlier one, so the frame
    // request that follows is refused too.
    EXPECT_EQ(S(s).block, 0u);
    EXPECT_EQ(S(s).image.resource, shown);  // what is shown stays
    SetFrameFromTable(g(), s, 0);
    EXPECT_EQ(S(s).image.resource, shown);
  }
  // One line at least for each of the three addresses.
  EXPECT_GE(logs().Count("points outside its loaded block"), 3u);
}

TEST_F(FrameSprites, ABlockInsideALargerLoadIsReadWithinThatLoad) {
  // A pack of 8 KiB holding a frame data block at +4096 + 64.
  GuestAddr pack = Alloc(8192, 4096);
  // The block does not start on a page and records no size of its own, so its limit is the end of
  // the enclosing load, 8192 - 4160 = 4032 bytes further on.
  GuestAddr b = pack + 4096 + 64;
  image().Words(b, {0, 12, 16});
  image().U16(b + 12, 0);
  // A kind 0 record: width and height 4 share the second word, and the pixels are at 64 from the
  // block, not from the pack.
  image().Words(b + 16, {0, 0x00040004, 0, 0, 64, 0, 0});
  GuestAddr s = Rect();
  FrameSprite::AttachData(g(), s, b);
  SetFrameFromTable(g(), s, 0);
  EXPECT_NE(S(s).image.resource, 0u);
  // The same table entry naming a frame past the pack's end is refused.
  image().U16(b + 12, 500);
  SetFrameFromTable(g(), s, 0);
  EXPECT_EQ(S(s).frame, 0);
}

// --- Loading the block ------------------------------------------------------------------------

class FrameSpriteFiles : public FrameSprites {
 protected:
  GuestAddr Name(const std::string& text) {
    // One byte more than the text, for the terminating zero.
    GuestAddr a = Alloc(uint32_t(text.size() + 1));
    WriteGuestString(base(), a, text);
    return a;
  }
  // A block file of one 4 x 4 compressed frame (table at 12, its record at 16), its pixels at 64.
  static std::vector<uint8_t> OneFrameFile() {
    // The 16 bytes after offset 64 are the whole image: one compressed 4 x 4 tile.
    std::vector<uint8_t> data(64 + 16, 0);
    // Offsets 4 and 8 are the header's table and record offsets; 20 and 32 are the record's size
    // and pixel offset, at 16 + 4 and 16 + 16. What is left at zero is meaningful too: table entry
    // 0 names frame 0, and kind 0 is compressed.
    for (const auto& [at, word] : {std::pair{4, 12u}, {8, 16u}, {20, 0x00040004u}, {32, 64u}}) {
      // Guest words are big-endian, so the high byte goes first: 64 becomes 00 00 00 40.
      for (int i = 0; i < 4; ++i) data[at + i] = uint8_t(word >> (24 - 8 * i));
    }
    return data;
  }
  GameFiles game_files_{image()};
  // Must stay declared after game_files_, because members are initialised in declaration order and
  // this pointer is taken from it.
  xapi::ScriptedFiles* files_ = &game_files_.files();
};

TEST_F(FrameSpriteFiles, LoadFileAttachesTheLoadedBlock) {
  std::vector<uint8_t> data = OneFrameFile();
  files_->AddFile("sprite.fdb", data);
  GuestAddr s = Rect();
  rex::CallVirtual(g(), s, FrameSprite::kSlotLoadFile, Name("sprite.fdb"));
  ASSERT_NE(S(s).block, 0u);
  SetFrameFromTable(g(), s, 0);
  EXPECT_EQ(Tex(S(s).image.resource).base, S(s).block + 64);

  // Four bytes short of the pixels it names: refused.
  data.resize(data.size() - 4);
  files_->AddFile("short.fdb", data);
  GuestAddr t = Rect();
  FrameSprite::LoadFile(g(), t, Name("short.fdb"));
  SetFrameFromTable(g(), t, 0);
  EXPECT_EQ(S(t).image.resource, 0u);

  GuestAddr u = Rect();
  FrameSprite::LoadFile(g(), u, Name("missing.fdb"));
  // A failed load leaves the sprite with no block, and a frame request after it is harmless to the
  // state: no texture appears.
  EXPECT_EQ(S(u).block, 0u);
  SetFrameFromTable(g(), u, 0);
  EXPECT_EQ(S(u).image.resource, 0u);
}

// Each class's table, as the program binds it over the image's words, answers every slot with the
// class's own routine: 7 loads a block and 6 attaches one, 8 builds the kind's vertices (the base
// builds none), 1 and 2 draw nothing and touch nothing, 3 and 4 keep the sprite out of both pass
// lists, 0 draws the kind (the base nothing), and 5 destroys the sprite as its kind, freeing its
// lists' storage and the sprite and handing its texture on.
TEST_F(FrameSpriteFiles, EveryClassAnswersEachSlotThroughItsTable) {
  files_->AddFile("sprite.fdb", OneFrameFile());
  // Room in the deferred list beforehand, so that the heap shows only what slot 5 frees.
  for (int i = 0; i < 8; ++i) stl::VectorAppendWord(g(), gfx::kDeferredDeleteList, 0);
  auto& deferred = g().ref<GuestWordVector>(gfx::kDeferredDeleteList);
  deferred.last = deferred.first.get();

  struct Class {
    const char* name;
    // Takes the class's constructor as a plain function, so one loop can run the same steps for
    // the three classes.
    GuestAddr (*construct)(rex::Guest, GuestAddr);
    uint32_t size;
    GuestAddr table;
    uint32_t primitive;  // what slot 0 draws once slot 8 built the vertices; 0: nothing
    uint32_t lists;      // the storage blocks of its lists that slot 5 frees besides the sprite
  };
  const Class classes[] = {
      {"FrameSprite", &FrameSprite::Construct, sizeof(FrameSprite), FrameSprite::kVTable, 0, 0},
      {"FrameSpriteRect", &FrameSpriteRect::Construct, sizeof(FrameSpriteRect),
       FrameSpriteRect::kVTable, d3d::kPrimRectList, 0},
      {"FrameSpriteStrip", &FrameSpriteStrip::Construct, sizeof(FrameSpriteStrip),
       FrameSpriteStrip::kVTable, d3d::kPrimTriangleStrip, 2},
  };
  for (const Class& c : classes) {
    SCOPED_TRACE(c.name);
    GuestAddr s = crt::OperatorNew(g(), c.size);
    c.construct(g(), s);
    ASSERT_EQ(S(s).vtable, c.table);
    // Copies the sprite's raw bytes, so that a write to any field shows up, not just to those the
    // test names.
    auto bytes = [&] {
      const uint8_t* at = g().host(s);
      return std::vector<uint8_t>(at, at + c.size);
    };

    rex::CallVirtual(g(), s, FrameSprite::kSlotLoadFile, Name("sprite.fdb"));
    ASSERT_NE(S(s).block, 0u) << "slot 7";
    SetFrameFromTable(g(), s, 0);
    ASSERT_NE(S(s).image.resource, 0u);
    EXPECT_EQ(Tex(S(s).image.resource).base, S(s).block + 64) << "slot 7";
    GuestAddr b = Block({0}, {{0, 4, 4, 0, 0, 512, 0, 0}});
    rex::CallVirtual(g(), s, FrameSprite::kSlotAttachData, b);
    EXPECT_EQ(S(s).block, b) << "slot 6";
    // The frame shown from the file is forgotten by the attach, so it has to be requested again
    // below before there is something to build.
    EXPECT_EQ(S(s).frame, -1) << "slot 6";
    SetFrameFromTable(g(), s, 0);

    if (c.table == FrameSpriteStrip::kVTable) {
      // A strip without two spine points would build nothing in slot 8. Pushing the same point
      // twice is enough, since the draw is counted and its shape is not checked.
      GuestAddr point = Alloc(16);
      image().Floats(point, {10, 50, 0.0f, 0.5f});
      for (int i = 0; i < 2; ++i) Vector16Push(g(), AddrOf(s, &FrameSpriteStrip::spine), point);
    }
    std::vector<uint8_t> before = bytes();
    rex::CallVirtual(g(), s, FrameSprite::kSlotBuildVertices);
    // The sprite's bytes must change exactly for the classes that draw something; for the base
    // class a build has to leave them untouched.
    EXPECT_EQ(bytes() != before, c.primitive != 0) << "slot 8";

    // Drops what was recorded so far, so that the empty call list below speaks for slots 1 to 4
    // alone.
    d3d::Recording().Clear();
    before = bytes();
    for (uint32_t slot : {Drawable::kSlotDrawFirstPass, Drawable::kSlotDrawSecondPass}) {
      rex::CallVirtual(g(), s, slot);
    }
    for (uint32_t slot : {Drawable::kSlotInFirstPass, Drawable::kSlotInSecondPass}) {
      EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), s, slot), 0u) << "slot " << slot;
    }
    EXPECT_EQ(bytes(), before) << "slots 1 to 4";
    EXPECT_TRUE(rec().calls().empty()) << "slots 1 to 4";
    // Called straight through the table, without registering the sprite or dispatching a layer.
    rex::CallVirtual(g(), s, Drawable::kSlotDraw);
    EXPECT_EQ(rec().draws().size(), c.primitive ? 1u : 0u) << "slot 0";
    for (const auto& d : rec().draws()) EXPECT_EQ(d.primitive, c.primitive) << "slot 0";

    // Taken right before the destructor, because changing frames earlier in the loop has already
    // put textures on the deferred list.
    const uint32_t blocks = heap().live_blocks(), handed_on = Deferred(gfx::kDeferredDeleteList);
    EXPECT_EQ(rex::CallVirtual<GuestAddr>(g(), s, FrameSprite::kSlotDeletingDestructor, 1u), s);
    // The 1 is the sprite itself; a strip frees two more blocks, for its spine and its vertices.
    EXPECT_EQ(heap().live_blocks(), blocks - 1 - c.lists) << "slot 5";
    // One texture, because the compressed frame shown last has no palette.
    EXPECT_EQ(Deferred(gfx::kDeferredDeleteList), handed_on + 1) << "slot 5: the image texture";
  }
}

}  // namespace
}  // namespace qf::test
