// Graphics objects: what a fresh object of each class draws, textures made from image headers
// and image files, the render states pushed to the device, the vertex updates (the worked
// rectangle, flips, rotation, fixed rectangles, band strips) and the draw sequences against the
// recording device.
#include "core/graphics/graphics_object.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "core/composition/sprite_blur.h"
#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/image_constants.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "platform/xapi/scripted_files.h"
#include "platform/xapi/xfile.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/core/support/core_fixture.h"
#include "tests/core/support/sprite_object_fixture.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;
using ::testing::ElementsAre;

// The tests build graphics objects in guest memory, give them an image header or a texture file,
// and read the outcome back from the object's fields, the deferred delete list, the logs or the
// recording device. Creating textures takes the size, views and material settings from the image;
// the vertex update turns size and placement into corners stored in the object; the draw sends
// those stored corners with the states and colours. An update therefore has to come before a draw
// whose corners matter. The helpers here keep to that split: they allocate and bind images but
// leave updating and drawing to each test.
class GraphicsObjects : public SpriteObjectTest {
 protected:
  // T gives the block its size, while the constructor passed in decides what is built, so the two
  // must name the same class. The constructor has to hand back the address it was given.
  template <class T>
  GuestAddr Make(GuestAddr (*construct)(rex::Guest, GuestAddr)) {
    GuestAddr o = Alloc(sizeof(T));
    EXPECT_EQ(construct(g(), o), o);
    return o;
  }
  // The reference looks straight into guest memory as the base class, and it serves derived
  // objects too, because their base fields start at the object's own address.
  GraphicsObject& O(GuestAddr o) { return g().ref<GraphicsObject>(o); }
  // An image header of `type` with its pixels and palette right after it.
  GuestAddr Image(uint32_t type, uint32_t width, uint32_t height, uint32_t palette_count = 0) {
    // The block must reach the end of whichever part ends later. A 64 x 32 image needs 64 + 8192 =
    // 8256 bytes, more than the 2048 up to the palette; an 8 x 8 one with 4 entries needs 2048 +
    // 16 = 2064, more than its 320. In a big indexed image the texels run over the palette's
    // place, which does no harm while addresses are compared and not colours.
    GuestAddr h = Alloc(std::max<uint32_t>(2048 + 4 * palette_count, 64 + 4 * width * height));
    // Texels start 64 bytes and the palette 2048 bytes after the header; the view tests expect
    // exactly these offsets in the base addresses.
    image().Words(h, {type, width, height, 0, 0, palette_count, 64, 2048});
    return h;
  }
  // A header at `h` of an image without a palette, its texels `pixels` bytes after it.
  void ImageHeader(GuestAddr h, uint32_t type, uint32_t width, uint32_t height, uint32_t pixels) {
    // The header is written over whatever is at the address, without allocating, so a test can put
    // a second image where the first one was. Clearing it first leaves the palette count and
    // offset at zero.
    auto& header = g().ref<GraphicsImageHeader>(h);
    header = {};
    header.type = type;
    header.width = width;
    header.height = height;
    header.pixelOffset = pixels;
  }
  // A quad showing a texture of `width` x `height`.
  GuestAddr TexturedQuad(uint32_t width, uint32_t height) {
    // The quad comes back with its texture bound but its corners not yet computed from the image's
    // size; a caller that checks positions runs the vertex update itself.
    GuestAddr q = Make<GraphicsObjectQuad>(&GraphicsObjectQuad::Construct);
    GraphicsObjectCreateTextures(g(), q, Image(0, width, height));
    return q;
  }
};

// Built over junk, an object has no image until it is given one, so it draws nothing; given an
// image without a palette, a fresh object of each drawable kind shows the whole texture from the
// origin at its own size (the fixed rectangle: the whole screen), alpha blended and filtered, in
// the first colour (white) with the second one cleared, its kind's addressing and vertex preset
// and pixel preset 1, in screen pixels.
TEST_F(GraphicsObjects, FreshObjectsDrawTheirWholeTextureWithTheirKindsStates) {
  // One row for each drawable kind. The two kinds drawn with primitive 8 hand over three corners
  // (top left, top right, bottom left); the rotated one hands over all four, going round the quad.
  struct Case {
    const char* what;
    GuestAddr (*construct)(rex::Guest, GuestAddr);
    uint32_t size, addressMode, presetC, primitive;
    std::vector<std::array<float, 4>> vertices;  // x, y, u, v
  };
  // clang-format off
  const Case cases[] = {
      {"quad", &GraphicsObjectQuad::Construct, sizeof(GraphicsObjectQuad), 2, 3, 8, {{0, 0, 0, 0}, {64, 0, 1, 0}, {0, 32, 0, 1}}},
      {"rotated", &GraphicsObjectRotatedQuad::Construct, sizeof(GraphicsObjectRotatedQuad), 2, 3, 13,
       {{0, 0, 0, 0}, {64, 0, 1, 0}, {64, 32, 1, 1}, {0, 32, 0, 1}}},
      {"fixed", &GraphicsObjectFixedRect::Construct, sizeof(GraphicsObjectFixedRect), 1, 3, 8, {{0, 0, 0, 0}, {1280, 0, 1, 0}, {0, 720, 0, 1}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    d3d::Recording().Clear();
    GuestAddr o = Alloc(c.size);
    // With junk in every word, a field the constructor forgets keeps a wild value and fails a
    // check below, where zeroed memory could hide it.
    for (uint32_t i = 0; i < c.size; i += 4) g().set_u32(o + i, 0xDEADBEEF);
    EXPECT_EQ(c.construct(g(), o), o) << c.what;
    EXPECT_EQ(O(o).layer.get(), 5u) << c.what << ": the layer the draw lists sort it into";
    // Calling through the virtual slot also proves that the constructor replaced the junk in the
    // vtable word.
    rex::CallVirtual(g(), o, GraphicsObject::kSlotDraw);
    EXPECT_TRUE(Draws().empty()) << c.what << ": no image yet";

    GraphicsObjectCreateTextures(g(), o, Image(0, 64, 32));
    // The draw sends the corners held in the object, so they have to be computed from the new 64 x
    // 32 size first. The fixed rectangle keeps its 1280 x 720 corners whatever the image's size.
    rex::CallVirtual(g(), o, GraphicsObject::kSlotUpdateVertices);
    rex::CallVirtual(g(), o, GraphicsObject::kSlotDraw);
    ASSERT_EQ(Draws().size(), 1u) << c.what;
    const auto& d = Draws()[0];
    EXPECT_EQ(d.primitive, c.primitive) << c.what;
    ASSERT_EQ(d.vertex_count, c.vertices.size()) << c.what;
    for (uint32_t i = 0; i < d.vertex_count; ++i) {
      // A vertex is 16 bytes: x and y, then u at byte 8 and v at byte 12.
      const std::array<float, 4> drawn = {d.X(i), d.Y(i), d.Float(i, 8), d.Float(i, 12)};
      EXPECT_EQ(drawn, c.vertices[i]) << c.what << " vertex " << i;
    }
    EXPECT_EQ(d.Constant(d3d::PixelShaderConstant(0)), (std::array<float, 4>{1, 1, 1, 1}))
        << c.what;
    EXPECT_EQ(d.Constant(d3d::PixelShaderConstant(1)), (std::array<float, 4>{0, 0, 0, 0}))
        << c.what;
    EXPECT_EQ(d.samplers[0].mag_filter, 1u) << c.what;
    EXPECT_EQ(d.samplers[0].min_filter, 1u) << c.what;
    EXPECT_EQ(d.samplers[0].mip_filter, 2u) << c.what;
    EXPECT_EQ(d.samplers[0].address_u, c.addressMode) << c.what;
    EXPECT_EQ(d.samplers[0].address_v, c.addressMode) << c.what;
    EXPECT_EQ(d.State(d3d::RS::kAlphaBlendEnable), 1u) << c.what;
    EXPECT_EQ(d.State(d3d::RS::kSrcBlend), 6u) << c.what;
    EXPECT_EQ(d.State(d3d::RS::kDestBlend), 7u) << c.what;
    EXPECT_EQ(d.State(d3d::RS::kBlendOp), 0u) << c.what;
    EXPECT_EQ(d.State(d3d::RS::kViewportEnable), 0u) << c.what;
    // The recorded shader handles step by 4 for each preset: pixel preset 1 is 0x7004 and vertex
    // preset 3 is 0x710C.
    EXPECT_EQ(d.pixel_shader, 0x7000u + 4 * 1) << c.what;
    EXPECT_EQ(d.vertex_shader, 0x7100u + 4 * c.presetC) << c.what;
  }
  // The base class and the band strip, built over junk, hold no image, no texture and no rows.
  GuestAddr o = Alloc(sizeof(GraphicsObject));
  for (uint32_t i = 0; i < sizeof(GraphicsObject); i += 4) g().set_u32(o + i, 0xDEADBEEF);
  GraphicsObject::Construct(g(), o);
  // Values joined by OR give zero when every one of them is zero, so a single check covers the
  // image and both resources.
  EXPECT_EQ(O(o).image.get() | O(o).texture.resource.get() | O(o).palette.resource.get(), 0u);
  GuestAddr b = Alloc(sizeof(GraphicsObjectBandStrip));
  for (uint32_t i = 0; i < sizeof(GraphicsObjectBandStrip); i += 4) g().set_u32(b + i, 0xDEADBEEF);
  GraphicsObjectBandStrip::Construct(g(), b);
  const auto& bands = g().ref<GraphicsObjectBandStrip>(b);
  EXPECT_EQ(bands.vertices.first.get() | bands.vertices.last.get() | bands.vertices.end.get(), 0u);
  EXPECT_EQ(bands.rowsFirst.get() | bands.rowsLast.get() | bands.rowsEnd.get(), 0u);
}

// Each image type picks a texture format, and types 1 and 3 add a palette view. The views point
// into the image's own block, so nothing is copied and the block has to stay alive as long as the
// object shows it.
TEST_F(GraphicsObjects, ImageTypesMakeTheirViews) {
  struct Case {
    // The pitch is the bytes in a row of texels: 100 texels take 400 bytes at 4 bytes each and 100
    // at one byte each. A pitch of 0 in the table means it is not compared for that type.
    uint32_t type, format, pitch;
    bool palette;
  };
  const Case cases[] = {
      {0, 0x18280086, 400, false}, {1, 0x28000002, 100, true}, {2, 0x18280186, 400, false},
      {3, 0x28000102, 100, true},  {4, 0x1A200152, 0, false},  {5, 0x1A200153, 0, false},
      {6, 0x1A200154, 0, false},   {7, 0x1A20017C, 0, false},
  };
  for (const Case& c : cases) {
    GuestAddr o = Make<GraphicsObject>(&GraphicsObject::Construct);
    // The 16 palette entries are given to every type, so the types without a palette also show
    // that they ignore the count.
    GuestAddr h = Image(c.type, 100, 50, 16);
    GraphicsObjectCreateTextures(g(), o, h);
    const auto& v = O(o);
    EXPECT_EQ(v.image.get(), h);
    EXPECT_EQ(v.width.get(), 100);
    EXPECT_EQ(v.height.get(), 50);
    ASSERT_NE(v.texture.resource.get(), 0u) << c.type;
    const auto& t = Tex(v.texture.resource);
    EXPECT_EQ(t.width.get(), 100u) << c.type;
    EXPECT_EQ(t.height.get(), 50u) << c.type;
    EXPECT_EQ(t.format.get(), c.format) << c.type;
    EXPECT_EQ(t.base.get(), h + 64) << c.type;
    if (c.pitch) {
      EXPECT_EQ(t.pitch.get(), c.pitch) << c.type;
    }
    EXPECT_EQ(v.texture.data.get(), h + 64) << c.type;
    // Kind 0 marks a view onto the image's memory; a texture the device creates for a loaded file
    // has kind 1.
    EXPECT_EQ(v.texture.kind, 0) << c.type;
    if (c.palette) {
      ASSERT_NE(v.palette.resource.get(), 0u) << c.type;
      const auto& p = Tex(v.palette.resource);
      // The palette is seen as a texture one row high: 16 entries of 4 bytes make the pitch of 64,
      // in the same format as a type 0 image.
      EXPECT_EQ(p.width.get(), 16u);
      EXPECT_EQ(p.height.get(), 1u);
      EXPECT_EQ(p.pitch.get(), 64u);
      EXPECT_EQ(p.format.get(), 0x18280086u);
      EXPECT_EQ(p.base.get(), h + 2048);
      // A palette switches the object to pixel preset 2 and turns filtering off. Blending two
      // neighbouring indices would give a third index, whose colour may have nothing to do with
      // either.
      EXPECT_EQ(v.material.presetB.get(), 2);
      EXPECT_EQ(v.material.sampler.magFilter.get(), 0u);
      EXPECT_EQ(v.material.sampler.minFilter.get(), 0u);
      EXPECT_EQ(v.material.sampler.mipFilter.get(), 2u);
    } else {
      EXPECT_EQ(v.palette.resource.get(), 0u) << c.type;
      EXPECT_EQ(v.material.presetB.get(), 1) << c.type;
      EXPECT_EQ(v.material.sampler.magFilter.get(), 1u) << c.type;
    }
  }
}

// Binding an image first lets go of the textures the object held, whether or not the new header
// yields one.
TEST_F(GraphicsObjects, NewTexturesReleaseTheOldOnesAndNoHeaderOrAnUnknownTypeMakesNone) {
  GuestAddr o = Make<GraphicsObject>(&GraphicsObject::Construct);
  GraphicsObjectCreateTextures(g(), o, Image(1, 8, 8, 4));
  GuestAddr first = O(o).texture.resource, first_palette = O(o).palette.resource;
  GraphicsObjectCreateTextures(g(), o, Image(0, 8, 8));
  // Replaced textures are queued instead of freed on the spot; the start of a frame frees what is
  // queued.
  EXPECT_THAT(Deferred(gfx::kDeferredDeleteList), ElementsAre(first, first_palette))
      << "main texture first, then the palette; the views are the object's own descriptors";
  EXPECT_NE(O(o).texture.resource.get(), 0u);

  // Type 8 is one past the last type in the table of views above. The object still takes the
  // image's address and size but ends up without a texture, and the one it held before is gone.
  GuestAddr unknown = Image(8, 30, 20);
  GraphicsObjectCreateTextures(g(), o, unknown);
  EXPECT_EQ(O(o).texture.resource.get(), 0u);
  EXPECT_EQ(O(o).image.get(), unknown);
  EXPECT_EQ(O(o).width.get(), 30) << "the size is taken before the type is looked at";
  GraphicsObjectCreateTextures(g(), o, 0);
  EXPECT_EQ(O(o).image.get(), 0u);
  EXPECT_EQ(O(o).texture.resource.get(), 0u);
  EXPECT_EQ(O(o).palette.resource.get(), 0u);
}

// An image is read only as far as its file goes: a header in a block's last bytes, texels or a
// palette past the end make no texture, with one line; the same image one byte longer makes one.
TEST_F(GraphicsObjects, AnImageOutsideItsFileMakesNoTexture) {
  struct Case {
    const char* name;
    uint32_t type, block;  // the image's bytes in its heap block
    const char* fault;
  };
  // 8 x 8 of type 0 (256 texel bytes at 64) or type 1 (64 index bytes at 64, 4 entries at 128).
  const Case cases[] = {
      {"header cut", 0, 31, "its header runs past"},
      {"texels cut", 0, 64 + 255, "its texels run past"},
      {"palette cut", 1, 128 + 15, "its palette runs past"},
      {"colour image whole", 0, 64 + 256, nullptr},
      {"indexed image whole", 1, 128 + 16, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logs().Clear();
    GuestAddr o = Make<GraphicsObject>(&GraphicsObject::Construct);
    // The heap block stands for the whole file, so its size is the limit the reader has to
    // respect.
    GuestAddr h = Alloc(c.block);
    const uint32_t words[8] = {c.type, 8, 8, 0, 0, 4, 64, 128};
    // Header words that would cross the block's end are left out. With 31 bytes, seven words are
    // written, since the eighth would end at byte 32.
    for (uint32_t k = 0; k < 8 && 4 * k + 4 <= c.block; ++k) g().set_u32(h + 4 * k, words[k]);
    GraphicsObjectCreateTextures(g(), o, h);
    EXPECT_EQ(O(o).image.get(), h);
    EXPECT_EQ(O(o).texture.resource.get() != 0, c.fault == nullptr);
    EXPECT_EQ(O(o).palette.resource.get() != 0, c.fault == nullptr && c.type == 1);
    // A header that does not fit whole is not read at all, so the size stays 0 even though its
    // width and height words are present. Once the header fits, the size is taken even if the
    // texels or the palette are cut.
    EXPECT_EQ(O(o).width.get(), c.block < 32 ? 0 : 8);
    if (c.fault) {
      EXPECT_EQ(logs().Count(c.fault), 1u);
    }
  }
}

// A size whose texel count reaches 2^64 counts as the greatest count, never as the few bytes the
// product wraps to: a 64-byte file whose header gives it makes no texture, and the device refuses
// the same size with its true figure. Each size goes through both.
TEST_F(GraphicsObjects, ATexelCountPast64BitsIsRefusedByTheReaderAndTheDevice) {
  // Each size is tried twice, as an image header for the reader and as a direct request to the
  // device, because both work out a byte count from it.
  struct Case {
    const char* name;
    uint32_t type, width, height;
    const char* figure;  // the device's line; nullptr: the size fits and both make a texture
  };
  // Block formats round each side up to whole 4 x 4 blocks. A side of 2^32 - 3 gives 2^30 blocks,
  // so a square holds 2^60 blocks of 16 bytes, which is 2^64 and wraps to 0 in 64 bits. The 2^31
  // square at 4 bytes a texel lands on 2^64 as well. Rounding 2^32 - 3 up in 32 bits would also
  // wrap, to no rows at all, so the sides need wider arithmetic too.
  const Case cases[] = {
      {"16-byte blocks, 2^32 - 1 square", 5, 0xFFFFFFFF, 0xFFFFFFFF, "its 2^64 or more bytes"},
      {"16-byte blocks, 2^32 - 3 square", 6, 0xFFFFFFFD, 0xFFFFFFFD, "its 2^64 or more bytes"},
      {"4-byte texels, 2^31 square", 0, 0x80000000, 0x80000000, "its 2^64 or more bytes"},
      {"4-byte texels, 2^32 - 1 square", 2, 0xFFFFFFFF, 0xFFFFFFFF, "its 2^64 or more bytes"},
      // The rows round up past 2^32: 2^30 rows of one 8-byte block.
      {"8-byte blocks, 4 wide and 2^32 - 3 tall", 4, 4, 0xFFFFFFFD, "its 8589934592 bytes"},
      {"4-byte texels, 4 x 8 in the file", 0, 4, 8, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logs().Clear();
    GuestAddr o = Make<GraphicsObject>(&GraphicsObject::Construct);
    // The 128 bytes after the header are exactly what the fitting case takes: 4 x 8 texels of 4
    // bytes.
    GuestAddr h = Alloc(64 + 128);
    ImageHeader(h, c.type, c.width, c.height, 64);
    GraphicsObjectCreateTextures(g(), o, h);
    EXPECT_EQ(O(o).texture.resource.get() != 0, c.figure == nullptr);
    EXPECT_EQ(logs().Count("its texels run past the end of its file"), c.figure ? 1u : 0u);

    // The device is asked for the format the reader uses for this type, so both judge the same
    // texel layout.
    const uint32_t format = kGraphicsImageFormats[c.type].format;
    // Counted just before the request, so a refusal can be shown to leave no block behind.
    const uint32_t blocks = heap().live_blocks();
    GuestAddr texture = d3d::D3DDevice_CreateTexture(g(), c.width, c.height, 1, 0, format);
    if (c.figure) {
      EXPECT_EQ(texture, 0u);
      EXPECT_EQ(heap().live_blocks(), blocks);
      EXPECT_EQ(logs().Count(std::string(c.figure) + " do not fit in guest memory"), 1u);
    } else {
      ASSERT_NE(texture, 0u);
      // Four texels of 4 bytes make a row of 16 bytes.
      EXPECT_EQ(g().ref<d3d::TextureRecord>(texture).pitch.get(), 16u);
      d3d::D3DResource_Release(g(), texture);
      EXPECT_FALSE(logs().Contains("was refused"));
    }
  }
  // One line an image: bound again it says nothing more; another size in its place has its own.
  logs().Clear();
  GuestAddr o = Make<GraphicsObject>(&GraphicsObject::Construct);
  GuestAddr h = Alloc(64);
  // The texels start at byte 32, inside the 64-byte block, so it is their length and not their
  // offset that gets the image refused.
  ImageHeader(h, 0, 0x80000000, 0x80000000, 32);
  GraphicsObjectCreateTextures(g(), o, h);
  GraphicsObjectCreateTextures(g(), o, h);
  EXPECT_EQ(logs().Count("its texels run past the end of its file"), 1u);
  // The header's address stays the same and just the height changes, so the once-per-image rule
  // for the line cannot go by the address alone.
  ImageHeader(h, 0, 0x80000000, 0x80000001, 32);
  GraphicsObjectCreateTextures(g(), o, h);
  EXPECT_EQ(logs().Count("its texels run past the end of its file"), 2u);
}

// A reset puts the material back to its defaults and forgets the image and its size, but the
// object goes on holding its textures.
TEST_F(GraphicsObjects, ResetMaterialKeepsTheTextures) {
  GuestAddr o = Make<GraphicsObject>(&GraphicsObject::Construct);
  // An indexed image and then additive blending move the preset, the filters and the blend away
  // from their defaults, so each return to the default is visible afterwards.
  GraphicsObjectCreateTextures(g(), o, Image(3, 64, 32, 256));
  SetBlendAdditiveAt100(g(), o);
  EXPECT_EQ(O(o).material.blend.destination.get(), 1u);
  GuestAddr texture = O(o).texture.resource, palette = O(o).palette.resource;
  GraphicsObject::ResetMaterial(g(), o);
  EXPECT_EQ(O(o).texture.resource.get(), texture);
  EXPECT_EQ(O(o).palette.resource.get(), palette);
  EXPECT_EQ(O(o).width.get(), 0);
  EXPECT_EQ(O(o).height.get(), 0);
  EXPECT_EQ(O(o).image.get(), 0u);
  EXPECT_EQ(O(o).material.presetB.get(), 1);
  EXPECT_EQ(O(o).material.sampler.magFilter.get(), 1u);
  EXPECT_EQ(O(o).material.blend.destination.get(), 7u);

  // The release still finds both textures after the reset, so they are queued for deletion and not
  // leaked.
  GraphicsObjectReleaseTextures(g(), o);
  EXPECT_THAT(Deferred(gfx::kDeferredDeleteList), ElementsAre(texture, palette));
}

// The destructor's last argument is a set of flags: bit zero also frees the object's own block.
// With or without it, the texture is passed to the deferred list.
TEST_F(GraphicsObjects, DestructorsHandTheTexturesOnAndFreeOnlyWithBitZero) {
  GuestAddr o = TexturedQuad(4, 4);
  SetBlendAlphaAt100(g(), o);
  GuestAddr texture = O(o).texture.resource;
  auto live = heap().live_blocks();
  EXPECT_EQ(GraphicsObject::DeletingDestructor(g(), o, 0), o);
  // Destruction ends in the base class, which leaves its own vtable in the object. It can still be
  // read here because flag 0 kept the block.
  EXPECT_EQ(O(o).vtable.get(), GraphicsObject::kVTable);
  EXPECT_THAT(Deferred(gfx::kDeferredDeleteList), ElementsAre(texture));
  EXPECT_EQ(heap().live_blocks(), live + 1) << "only the deferred list's storage";

  GuestAddr b = Make<GraphicsObjectBandStrip>(&GraphicsObjectBandStrip::Construct);
  GraphicsObjectCreateTextures(g(), b, Image(0, 4, 4));
  auto& bands = g().ref<GraphicsObjectBandStrip>(b);
  // The rows and vertices are given real heap blocks by hand, so the destructor has storage of its
  // own to free. The rows hold one 16-byte entry in room for four.
  GuestAddr rows = Alloc(64), vertices = Alloc(64);
  bands.rowsFirst = rows;
  bands.rowsLast = rows + 16;
  bands.rowsEnd = rows + 64;
  bands.vertices.first = vertices;
  bands.vertices.end = vertices + 64;
  live = heap().live_blocks();
  EXPECT_EQ(GraphicsObjectBandStrip::DeletingDestructor(g(), b, 1), b);
  EXPECT_EQ(heap().BlockSize(rows), 0u);
  EXPECT_EQ(heap().BlockSize(vertices), 0u);
  EXPECT_EQ(heap().BlockSize(b), 0u);
  // Rows, vertices and the object make three blocks. The texture adds no change, as it is a view
  // inside the object and the deferred list already has storage.
  EXPECT_EQ(heap().live_blocks(), live - 3);
}

// The fields hold more than the fetch constant has bits for. Mip filter 6 is binary 110 and keeps
// its low two bits, 2; address modes 9 and 10 lose their 8 and become 1 and 2.
TEST_F(GraphicsObjects, RenderStatesUseOnlyTheLowBitsOfTheFetchFields) {
  GuestAddr o = Make<GraphicsObject>(&GraphicsObject::Construct);
  auto& m = O(o).material;
  m.sampler.magFilter = 0u;
  m.sampler.minFilter = 1u;
  m.sampler.mipFilter = 6u;
  m.address.u = 9u;
  m.address.v = 10u;
  m.cullMode = 2u;
  m.viewport = 0;
  m.presetC = 4;
  m.presetB = 5;
  ApplyGraphicsObjectRenderStates(g(), o);
  // The list is in call order and has no setter for the mip filter or the address modes. Those are
  // written straight into the device's fetch constant, which is why they are read back from there
  // next.
  EXPECT_THAT(Setters(),
              ElementsAre("D3DDevice_SetSamplerMagFilter", "D3DDevice_SetSamplerMinFilter",
                          "D3DDevice_SetAlphaBlendEnable", "D3DDevice_SetSrcBlend",
                          "D3DDevice_SetDestBlend", "D3DDevice_SetBlendOp", "D3DDevice_SetCullMode",
                          "D3DDevice_SetViewportEnable", "D3DDevice_SetFillMode",
                          "D3DDevice_SetZEnable", "D3DDevice_SetVertexShader",
                          "D3DDevice_SetPixelShader", "D3DDevice_SetVertexDeclaration"));
  EXPECT_EQ(d3d::ReadFetchField(g(), device(), 0, d3d::kFetchMipFilter), 2u);
  EXPECT_EQ(d3d::ReadFetchField(g(), device(), 0, d3d::kFetchAddressU), 1u);
  EXPECT_EQ(d3d::ReadFetchField(g(), device(), 0, d3d::kFetchAddressV), 2u);
  EXPECT_NE(rex::LoadU64(base(), device() + d3d::kDeviceFetchPending) & 0x80000000u, 0u);
  EXPECT_EQ(d3d::RenderState(d3d::RS::kCullMode), 2u);
  EXPECT_EQ(d3d::RenderState(d3d::RS::kViewportEnable), 0u);
  EXPECT_EQ(d3d::RenderState(d3d::RS::kZEnable), 0u);
  // The caches hold the preset numbers applied last. B and C were set above, while A shows the
  // value the constructor gave.
  EXPECT_EQ(g().s32(gfx::kPresetCacheC), 4);
  EXPECT_EQ(g().s32(gfx::kPresetCacheB), 5);
  EXPECT_EQ(g().s32(gfx::kPresetCacheA), 1);
}

// --- Vertex updates ---------------------------------------------------------------------------

TEST_F(GraphicsObjects, QuadCornersFromSizeScalePivotAndFlips) {
  // The scaled size is 128 x 32 and the pivot sits in its middle, so the corners lie 64 and 16
  // away from (100, 100): left 36, right 164, top 84, bottom 116.
  GuestAddr q = TexturedQuad(64, 32);
  auto& quad = g().ref<GraphicsObjectQuad>(q);
  quad.position = {100.0f, 100.0f};
  quad.scale = {2.0f, 1.0f};
  quad.pivot = {0.5f, 0.5f};
  quad.uv0 = {0.1f, 0.2f};
  quad.uv1 = {0.9f, 0.8f};
  struct Case {
    uint8_t flipU, flipV;
    float u0, v0, u1, v1;
  };
  for (const Case& c : {Case{0, 0, 0.1f, 0.2f, 0.9f, 0.8f}, Case{1, 0, 0.9f, 0.2f, 0.1f, 0.8f},
                        Case{1, 1, 0.9f, 0.8f, 0.1f, 0.2f}}) {
    // A flip swaps the texture coordinates and leaves the positions alone. The swap must not be
    // stored in uv0 and uv1: flipU stays 1 from the second case to the third, and a stored swap
    // would turn u back to 0.1.
    quad.flipU = c.flipU;
    quad.flipV = c.flipV;
    rex::CallVirtual(g(), q, GraphicsObject::kSlotUpdateVertices);
    const float expect[3][4] = {{36, 84, c.u0, c.v0}, {164, 84, c.u1, c.v0}, {36, 116, c.u0, c.v1}};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(quad.vertex[i].x.get(), expect[i][0]) << i;
      EXPECT_EQ(quad.vertex[i].y.get(), expect[i][1]) << i;
      EXPECT_EQ(quad.vertex[i].u.get(), expect[i][2]) << i << " flips " << int(c.flipU);
      EXPECT_EQ(quad.vertex[i].v.get(), expect[i][3]) << i << " flips " << int(c.flipV);
    }
  }
}

TEST_F(GraphicsObjects, RotatedQuadTurnsAboutThePivotInQuadListOrder) {
  GuestAddr r = Make<GraphicsObjectRotatedQuad>(&GraphicsObjectRotatedQuad::Construct);
  GraphicsObjectCreateTextures(g(), r, Image(0, 64, 32));
  auto& quad = g().ref<GraphicsObjectRotatedQuad>(r);
  quad.position = {100.0f, 100.0f};
  quad.scale = {2.0f, 1.0f};
  quad.pivot = {0.5f, 0.5f};
  GraphicsObjectRotatedQuad::UpdateVertices(g(), r);
  // The corners go round the quad: top left, top right, bottom right, bottom left. Swapping the
  // last two would make the quad cross itself.
  const float flat[4][4] = {{36, 84, 0, 0}, {164, 84, 1, 0}, {164, 116, 1, 1}, {36, 116, 0, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(quad.vertex[i].x.get(), flat[i][0]) << i;
    EXPECT_EQ(quad.vertex[i].y.get(), flat[i][1]) << i;
    EXPECT_EQ(quad.vertex[i].u.get(), flat[i][2]) << i;
    EXPECT_EQ(quad.vertex[i].v.get(), flat[i][3]) << i;
  }
  // A quarter turn (the angle factor is 2 here): the top-left corner (-64, -16) goes to (16, -64).
  image().F32(addr::kAngleScale, 2.0f);
  // The stored angle is multiplied by the scale, so pi/4 becomes pi/2. The bottom-right corner
  // (64, 16) then goes to (-16, 64), which is (84, 164) on screen. Sine and cosine round, hence
  // the tolerance.
  quad.angle = float(std::numbers::pi / 4);
  GraphicsObjectRotatedQuad::UpdateVertices(g(), r);
  EXPECT_NEAR(quad.vertex[0].x.get(), 116.0f, 1e-4);
  EXPECT_NEAR(quad.vertex[0].y.get(), 36.0f, 1e-4);
  EXPECT_NEAR(quad.vertex[2].x.get(), 84.0f, 1e-4);
  EXPECT_NEAR(quad.vertex[2].y.get(), 164.0f, 1e-4);
}

TEST_F(GraphicsObjects, FixedRectWritesOnlyTextureCoordinates) {
  GuestAddr f = Make<GraphicsObjectFixedRect>(&GraphicsObjectFixedRect::Construct);
  GraphicsObjectCreateTextures(g(), f, Image(0, 4, 4));
  auto& r = g().ref<GraphicsObjectFixedRect>(f);
  // A marker in a position field: the update has to leave it there, because this kind's positions
  // come from its constructor and only u and v are rewritten.
  r.vertex[1].x = 7.0f;
  r.uv0 = {0.1f, 0.2f};
  r.uv1 = {0.9f, 0.8f};
  GraphicsObjectFixedRect::UpdateVertices(g(), f);
  EXPECT_EQ(r.vertex[1].x.get(), 7.0f);
  EXPECT_EQ(r.vertex[2].y.get(), 720.0f);
  const float uv[3][2] = {{0.1f, 0.2f}, {0.9f, 0.2f}, {0.1f, 0.8f}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.vertex[i].u.get(), uv[i][0]) << i;
    EXPECT_EQ(r.vertex[i].v.get(), uv[i][1]) << i;
  }
}

TEST_F(GraphicsObjects, WithoutATextureNothingIsUpdatedOrDrawnEvenWithAPalette) {
  GuestAddr q = Make<GraphicsObjectQuad>(&GraphicsObjectQuad::Construct);
  GraphicsObjectCreateTextures(g(), q, Image(1, 8, 8, 4));
  // Releasing just the main texture leaves the palette in place, so a check that accepted either
  // one would let the object be drawn.
  ReleaseResourceNode(g(), AddrOf(q, &GraphicsObject::texture));
  auto& quad = g().ref<GraphicsObjectQuad>(q);
  // The move means that an update which did run would change the corners and show up in the byte
  // comparison.
  quad.position = {50.0f, 50.0f};
  std::vector<uint8_t> before(g().host(q), g().host(q) + sizeof(GraphicsObjectQuad));
  rex::Guest guest = g();
  // Every kind's functions run on this one quad. Each has to stop at the missing texture before it
  // uses fields of its own kind, which a quad does not have.
  for (auto fn : {&GraphicsObjectQuad::UpdateVertices, &GraphicsObjectQuad::Draw,
                  &GraphicsObjectRotatedQuad::UpdateVertices, &GraphicsObjectRotatedQuad::Draw,
                  &GraphicsObjectFixedRect::UpdateVertices, &GraphicsObjectFixedRect::Draw,
                  &GraphicsObjectBandStrip::UpdateVertices, &GraphicsObjectBandStrip::Draw}) {
    fn(guest, q);
  }
  EXPECT_EQ(std::vector<uint8_t>(g().host(q), g().host(q) + sizeof(GraphicsObjectQuad)), before);
  EXPECT_TRUE(rec().calls().empty());
}

TEST_F(GraphicsObjects, BandStripBuildsTwoVerticesARowAndDrawsFromTwoRows) {
  GuestAddr b = Make<GraphicsObjectBandStrip>(&GraphicsObjectBandStrip::Construct);
  GraphicsObjectCreateTextures(g(), b, Image(0, 4, 4));
  auto& bands = g().ref<GraphicsObjectBandStrip>(b);
  rex::GuestStackFrame frame(g(), 16);
  // The push takes a guest address, so each row is first written to the guest stack frame: y, left
  // u, right u and v, 16 bytes in all. The three row pointers are handed over as a vector through
  // the address of the first.
  auto add_row = [&](float y, float ul, float ur, float v) {
    g().ref<BandRow>(frame.addr()) = {y, ul, ur, v};
    Vector16Push(g(), AddrOf(b, &GraphicsObjectBandStrip::rowsFirst), frame.addr());
  };
  // A band lies between two rows, so a single row gives no vertices and the draw has nothing to
  // send.
  add_row(10.0f, 0.0f, 1.0f, 0.0f);
  GraphicsObjectBandStrip::UpdateVertices(g(), b);
  EXPECT_EQ(Vector16Size(g(), AddrOf(b, &GraphicsObjectBandStrip::vertices)), 0u);
  GraphicsObjectBandStrip::Draw(g(), b);
  EXPECT_TRUE(Draws().empty()) << "no vertices";

  add_row(30.0f, 0.25f, 0.75f, 0.5f);
  GraphicsObjectBandStrip::UpdateVertices(g(), b);
  ASSERT_EQ(Vector16Size(g(), AddrOf(b, &GraphicsObjectBandStrip::vertices)), 4u);
  GuestAddr storage = bands.vertices.first;
  // A repeated update has to replace the vertices; appending would leave 8 instead of 4.
  GraphicsObjectBandStrip::UpdateVertices(g(), b);
  EXPECT_EQ(bands.vertices.first.get(), storage) << "rebuilt in the same storage";
  EXPECT_EQ(Vector16Size(g(), AddrOf(b, &GraphicsObjectBandStrip::vertices)), 4u);

  GraphicsObjectBandStrip::Draw(g(), b);
  ASSERT_EQ(Draws().size(), 1u);
  const auto& d = Draws()[0];
  EXPECT_EQ(d.primitive, 6u);
  EXPECT_EQ(d.vertex_count, 4u);
  // Each row becomes a left vertex at x 0 and a right one at x 1280, both at the row's y and v.
  // Two rows in turn give the zigzag order a strip needs.
  const float expect[4][4] = {
      {0, 10, 0, 0}, {1280, 10, 1, 0}, {0, 30, 0.25f, 0.5f}, {1280, 30, 0.75f, 0.5f}};
  for (uint32_t i = 0; i < 4; ++i) {
    for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(d.Float(i, 4 * k), expect[i][k]) << i << "," << k;
  }
}

// --- Draws ------------------------------------------------------------------------------------

TEST_F(GraphicsObjects, DrawPushesStatesColoursTexturesAndThePaletteUnfiltered) {
  struct Case {
    const char* what;
    GuestAddr (*construct)(rex::Guest, GuestAddr);
    uint32_t size, primitive, count, vertices;  // vertices: where the kind keeps them
  };
  // clang-format off
  const Case cases[] = {
      {"quad", &GraphicsObjectQuad::Construct, sizeof(GraphicsObjectQuad), 8, 3, offsetof(GraphicsObjectQuad, vertex)},
      {"rotated", &GraphicsObjectRotatedQuad::Construct, sizeof(GraphicsObjectRotatedQuad), 13, 4, offsetof(GraphicsObjectRotatedQuad, vertex)},
      {"fixed", &GraphicsObjectFixedRect::Construct, sizeof(GraphicsObjectFixedRect), 8, 3, offsetof(GraphicsObjectFixedRect, vertex)},
  };
  // clang-format on
  for (const Case& c : cases) {
    d3d::Recording().Clear();
    GuestAddr o = Alloc(c.size);
    c.construct(g(), o);
    // The indexed image gives every kind a palette, so both samplers are in use.
    GraphicsObjectCreateTextures(g(), o, Image(1, 16, 16, 8));
    for (int i = 0; i < 4; ++i) {
      // The eight components differ, from 0.1 to 0.4 in the first colour and 0.5 to 0.8 in the
      // second, so a swapped colour or a shifted component would be noticed.
      O(o).colourA[i] = 0.1f * float(i + 1);
      O(o).colourB[i] = 0.1f * float(i + 5);
    }
    // Written straight into the first vertex with no update after it: seeing 12.5 in the draw
    // shows that the stored corners are sent as they are and not recomputed.
    g().ref<SpriteVertex>(o + c.vertices).x = 12.5f;
    rex::CallVirtual(g(), o, GraphicsObject::kSlotDraw);
    ASSERT_EQ(Draws().size(), 1u) << c.what;
    const auto& d = Draws()[0];
    EXPECT_EQ(d.primitive, c.primitive) << c.what;
    EXPECT_EQ(d.vertex_count, c.count) << c.what;
    EXPECT_EQ(d.stride, 16u) << c.what;
    EXPECT_EQ(d.X(0), 12.5f) << c.what << ": the vertices inside the object";
    auto colour = d.Constant(d3d::PixelShaderConstant(0));
    EXPECT_EQ(colour[3], 0.4f) << c.what;
    EXPECT_EQ(d.Constant(d3d::PixelShaderConstant(1))[0], 0.5f) << c.what;
    EXPECT_NE(d.constant_pending[1] & (1ull << 63), 0u) << c.what;
    EXPECT_EQ(d.samplers[0].texture, O(o).texture.resource.get()) << c.what;
    EXPECT_EQ(d.samplers[1].texture, O(o).palette.resource.get()) << c.what;
    EXPECT_EQ(d.samplers[1].mag_filter, 0u) << c.what;
    EXPECT_EQ(d.samplers[1].mip_filter, 2u) << c.what;
    EXPECT_EQ(d.State(d3d::RS::kFillMode), 0u) << c.what;
  }
  // Without a palette sampler 1 is left alone.
  d3d::Recording().Clear();
  GuestAddr q = TexturedQuad(8, 8);
  GraphicsObjectQuad::Draw(g(), q);
  // One texture and one filter call, both for sampler 0; a palette would bring a second of each.
  EXPECT_EQ(rec().Count("D3DDevice_SetTexture"), 1u);
  EXPECT_EQ(rec().Count("D3DDevice_SetSamplerMagFilter"), 1u);
}

TEST_F(GraphicsObjects, AQuadRegisteredAsADrawableIsDrawnInItsLayer) {
  GuestAddr q = TexturedQuad(8, 8);
  // Registering puts the quad on the draw lists by its layer, and the dispatch then reaches its
  // draw with no direct call from here.
  RegisterDrawable(g(), q);
  DrawDispatch(g());
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(Draws()[0].primitive, 8u);
}

// --- Texture files ----------------------------------------------------------------------------

class GraphicsObjectFiles : public GraphicsObjects {
 protected:
  GuestAddr Name(const std::string& text) {
    // One byte more than the text, for the closing zero.
    GuestAddr a = Alloc(uint32_t(text.size() + 1));
    WriteGuestString(base(), a, text);
    return a;
  }
  // A DDS file of 32-bit colour texels.
  static std::vector<uint8_t> Dds(uint32_t width, uint32_t height) {
    // A DDS file starts with 128 bytes, the four-byte mark and a 124-byte header, followed here by
    // 4 bytes a texel. An 8 x 4 texture makes 128 + 128 = 256 bytes.
    std::vector<uint8_t> f(128 + 4 * width * height, 0);
    // DDS fields are little-endian whatever the guest's own byte order, so they are written byte
    // by byte.
    auto le = [&](size_t at, uint32_t v) {
      for (int i = 0; i < 4; ++i) f[at + i] = uint8_t(v >> (8 * i));
    };
    le(0, 0x20534444);
    // The header's own size excludes the mark before it, and height comes ahead of width.
    le(4, 124);
    le(12, height);
    le(16, width);
    le(28, 1);
    le(80, 0x40);
    le(88, 32);
    return f;
  }
  // The files pointer below is taken from this member, so this one has to be declared, and with
  // that constructed, first.
  GameFiles game_files_{image()};
  xapi::ScriptedFiles* files_ = &game_files_.files();
};

TEST_F(GraphicsObjectFiles, LoadTextureFileMakesTheTextureAndFreesTheFile) {
  files_->AddFile("tex.dds", Dds(8, 4));
  GuestAddr o = Make<GraphicsObjectQuad>(&GraphicsObjectQuad::Construct);
  // An indexed image first, so that loading a colour file has a palette to remove as well as a
  // texture to replace.
  GraphicsObjectCreateTextures(g(), o, Image(1, 2, 2, 2));
  GuestAddr old_palette = O(o).palette.resource;
  GuestAddr name = Name("tex.dds");
  GraphicsObject::LoadTextureFile(g(), o, name);
  ASSERT_NE(O(o).texture.resource.get(), 0u);
  EXPECT_EQ(O(o).texture.kind, 1) << "a texture of the device's";
  EXPECT_EQ(O(o).width.get(), 8);
  EXPECT_EQ(O(o).height.get(), 4);
  EXPECT_EQ(O(o).palette.resource.get(), 0u);
  EXPECT_THAT(Deferred(gfx::kDeferredDeleteList), ::testing::Contains(old_palette));
  // The file block is freed again: loading once more, with the old textures freed by the frame
  // begin each time (and the deferred lists grown once), leaves as many blocks as before.
  FrameBegin(g());
  GraphicsObject::LoadTextureFile(g(), o, name);
  FrameBegin(g());
  auto live = heap().live_blocks();
  GraphicsObject::LoadTextureFile(g(), o, name);
  FrameBegin(g());
  EXPECT_EQ(heap().live_blocks(), live);
}

TEST_F(GraphicsObjectFiles, AMissingFileLeavesNoTextureAndNeverReachesTheLoader) {
  // The object starts with a texture, so finding none afterwards shows that the old one is let go
  // even when the file is missing.
  GuestAddr o = TexturedQuad(4, 4);
  logs().Clear();
  GraphicsObject::LoadTextureFile(g(), o, Name("missing.dds"));
  EXPECT_EQ(O(o).texture.resource.get(), 0u);
  // The first line would come from the loader being handed no file. Its absence, with the
  // missing-file line present, shows that the load stopped earlier.
  EXPECT_FALSE(logs().Contains("not loaded: no file"));
  EXPECT_TRUE(logs().Contains("texture file is missing"));
}

TEST_F(GraphicsObjectFiles, GraphicsSlotsSetTheirObjectsUpThroughSlotSix) {
  std::vector<uint8_t> dds = Dds(16, 16);
  GuestAddr file = Alloc(uint32_t(dds.size()));
  // Copied byte by byte, so the file's little-endian fields arrive in guest memory unchanged.
  for (size_t i = 0; i < dds.size(); ++i) image().U8(file + uint32_t(i), dds[i]);
  GraphicsSlotLoad(g(), 2, file);
  // The slots are an array of 4-byte guest pointers, so slot 2 is at byte 8.
  GuestAddr object = g().u32(gfx::kGraphicsSlots + 8);
  ASSERT_NE(object, 0u);
  EXPECT_EQ(O(object).vtable.get(), GraphicsObject::kVTable);
  EXPECT_NE(GraphicsSlotTexture(g(), 2), 0u);
  EXPECT_EQ(GraphicsSlotTexture(g(), 2), O(object).texture.resource.get());
}

}  // namespace
}  // namespace qf::test
