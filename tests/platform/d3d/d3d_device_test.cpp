// The stand-in Direct3D device: the record translated code writes into, resource lifetimes, what
// a draw records, and the graphics support and texture-file routines beside it.
#include "platform/d3d/d3d_device.h"

#include <gmock/gmock.h>

#include <bit>
#include <string>
#include <vector>

#include "platform/d3d/graphics_support.h"
#include "platform/d3d/texture_loader.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "rex/block_data_length.h"
#include "tests/core/support/draw_fixture.h"

namespace qf::test {
namespace {

using rex::GuestAddr;
using ::testing::ElementsAre;

class D3DDevice : public DeviceTest {};

TEST_F(D3DDevice, InlineFieldsLandAtTheirDeviceOffsetsAndMarkPending) {
  GuestAddr d = device();
  d3d::WriteFetchField(g(), d, 0, d3d::kFetchAddressU, 2);
  d3d::WriteFetchField(g(), d, 0, d3d::kFetchAddressV, 9);  // masked to three bits: 1
  d3d::WriteFetchField(g(), d, 2, d3d::kFetchMipFilter, 2);
  EXPECT_EQ(g().u32(d + 1152), (2u << 10) | (1u << 13));
  EXPECT_EQ(g().u32(d + 1200 + 12), 2u << 23);
  EXPECT_EQ(rex::LoadU64(base(), d + 24), 0x80000000ull | 0x20000000ull);
  EXPECT_EQ(d3d::D3DDevice_GetSamplerAddressU(g(), d, 0), 2u);
  EXPECT_EQ(d3d::D3DDevice_GetSamplerAddressV(g(), d, 0), 1u);

  // The filter setters keep the address modes of the same fetch constant.
  d3d::D3DDevice_SetSamplerMagFilter(g(), d, 0, 1);
  d3d::D3DDevice_SetSamplerMinFilter(g(), d, 0, 1);
  EXPECT_EQ(d3d::D3DDevice_GetSamplerMagFilter(g(), d, 0), 1u);
  EXPECT_EQ(d3d::D3DDevice_GetSamplerAddressU(g(), d, 0), 2u);

  d3d::WriteFloatConstant(g(), d, 0, {1.0f, 2.0f, 3.0f, 4.0f});
  EXPECT_EQ(g().f32(d + 1920 + 8), 3.0f);
  EXPECT_EQ(rex::LoadU64(base(), d + 0), 0x8000000000000000ull);
}

TEST_F(D3DDevice, FloatConstantSetterMarksEveryGroupOfFourItWrites) {
  GuestAddr d = device();
  GuestAddr data = Alloc(26 * 16);
  for (uint32_t i = 0; i < 26 * 4; ++i) g().set_f32(data + 4 * i, float(i));
  // Registers 1..25: groups 0..6, the top seven bits.
  d3d::D3DDevice_SetShaderFloatConstants(g(), d, 1, data, 25);
  EXPECT_EQ(rex::LoadU64(base(), d + 0), 0xFE00000000000000ull);
  EXPECT_EQ(g().f32(d + 1920 + 16), 0.0f);
  EXPECT_EQ(g().f32(d + 1920 + 25 * 16 + 12), 99.0f);
  // Register 256 is the first of the second bank, at device +6016.
  d3d::D3DDevice_SetShaderFloatConstants(g(), d, 256, data + 16, 1);
  EXPECT_EQ(g().f32(d + 6016), 4.0f);
  EXPECT_EQ(rex::LoadU64(base(), d + 8), 0x8000000000000000ull);
  // Past the last register nothing is written outside the record.
  d3d::D3DDevice_SetShaderFloatConstants(g(), d, 510, data, 5);
  EXPECT_EQ(g().f32(d + 1920 + 511 * 16), 4.0f);
  EXPECT_TRUE(logs().Contains("past register 511"));
}

// The pending masks mark a block of four registers for any one written; the draw's record says
// which registers were written since the draw before, one by one, and which samplers were set.
TEST_F(D3DDevice, ADrawRecordsTheRegistersWrittenAndTheSamplersSetSinceTheDrawBefore) {
  GuestAddr d = device();
  GuestAddr data = Alloc(2 * 16);
  GuestAddr v = Alloc(3 * 8);
  d3d::D3DDevice_SetTexture(g(), d, 3, 0x1000, d3d::SamplerPendingBit(3));
  d3d::D3DDevice_SetShaderFloatConstants(g(), d, 256, data, 2);
  d3d::WriteFloatConstant(g(), d, 70, {1.0f, 0.0f, 0.0f, 1.0f});
  d3d::WriteFloatConstant(g(), d, 3, data);
  d3d::D3DDevice_DrawVerticesUP(g(), d, d3d::kPrimRectList, 3, v, 8);
  d3d::WriteFloatConstant(g(), d, 257, data);
  d3d::D3DDevice_SetTexture(g(), d, 0, 0, d3d::SamplerPendingBit(0));
  d3d::D3DDevice_SetTexture(g(), d, 3, 0x1000, d3d::SamplerPendingBit(3));
  d3d::D3DDevice_DrawVerticesUP(g(), d, d3d::kPrimRectList, 3, v, 8);
  d3d::D3DDevice_DrawVerticesUP(g(), d, d3d::kPrimRectList, 3, v, 8);
  ASSERT_EQ(rec().draws().size(), 3u);
  EXPECT_EQ(rec().draws()[0].constant_pending[1], d3d::ConstantPendingBit(256));
  EXPECT_THAT(rec().draws()[0].constants_written,
              ElementsAre(uint64_t{1} << 3, uint64_t{1} << 6, 0, 0, 0b11, 0, 0, 0));
  EXPECT_EQ(rec().draws()[1].constant_pending[1], d3d::ConstantPendingBit(259));
  EXPECT_THAT(rec().draws()[1].constants_written, ElementsAre(0, 0, 0, 0, 0b10, 0, 0, 0));
  EXPECT_THAT(rec().draws()[2].constants_written, ElementsAre(0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(rec().draws()[0].samplers_set, 1u << 3);
  EXPECT_EQ(rec().draws()[1].samplers_set, 1u << 3 | 1u << 0) << "the same texture again";
  EXPECT_EQ(rec().draws()[2].samplers_set, 0u);
}

TEST_F(D3DDevice, DrawRecordsVerticesAndTheStateItUsedThenClearsPending) {
  GuestAddr d = device();
  GuestAddr tex = d3d::D3DDevice_CreateTexture(g(), 64, 32, 1, 0, d3d::kFormatArgb8);
  d3d::D3DDevice_SetTexture(g(), d, 1, tex, d3d::SamplerPendingBit(1));
  d3d::D3DDevice_SetZEnable(g(), d, 0);
  d3d::D3DDevice_SetSrcBlend(g(), d, 6);
  d3d::WriteFloatConstant(g(), d, 0, {0.5f, 0.25f, 1.0f, 1.0f});
  d3d::WriteFetchField(g(), d, 1, d3d::kFetchAddressV, 2);
  GuestAddr v = Alloc(36);
  image().Floats(v, {10, 20});
  image().U32(v + 8, 0xFF00FF00);
  image().Floats(v + 12, {30, 40});
  d3d::D3DDevice_DrawVerticesUP(g(), d, d3d::kPrimRectList, 3, v, 12);

  ASSERT_EQ(rec().draws().size(), 1u);
  const auto& draw = rec().draws()[0];
  EXPECT_EQ(draw.primitive, 8u);
  EXPECT_EQ(draw.vertex_count, 3u);
  EXPECT_EQ(draw.X(0), 10.0f);
  EXPECT_EQ(draw.Y(1), 40.0f);
  EXPECT_EQ(draw.Word(0, 8), 0xFF00FF00u);
  EXPECT_EQ(draw.State(d3d::RS::kZEnable), 0u);
  EXPECT_EQ(draw.State(d3d::RS::kSrcBlend), 6u);
  EXPECT_EQ(draw.samplers[1].texture, tex);
  EXPECT_EQ(draw.samplers[1].address_v, 2u);
  EXPECT_EQ(draw.Constant(0)[1], 0.25f);
  EXPECT_EQ(draw.constant_pending[0], 0x8000000000000000ull);
  EXPECT_EQ(draw.fetch_pending, 0x40000000ull);
  EXPECT_EQ(draw.render_target, d3d::RenderTarget(0));
  EXPECT_EQ(rec().calls()[draw.call].name, std::string("D3DDevice_DrawVerticesUP"));
  // The draw uploaded what was pending.
  EXPECT_EQ(rex::LoadU64(base(), d + 0), 0u);
  EXPECT_EQ(rex::LoadU64(base(), d + 24), 0u);
}

// A device that does not record still keeps its state and writes the record; a reset keeps
// recording on or off as it was, and a recorded call keeps every argument it was given.
TEST_F(D3DDevice, RecordingIsSwitchedApartFromTheStateAndKeepsEveryArgument) {
  GuestAddr d = device();
  d3d::StopRecording();
  size_t calls = rec().calls().size();
  d3d::D3DDevice_SetSrcBlend(g(), d, 5);
  d3d::D3DDevice_SetSamplerMagFilter(g(), d, 3, 1);
  EXPECT_EQ(rec().calls().size(), calls);
  EXPECT_EQ(d3d::D3DDevice_GetSrcBlend(g(), d), 5u);
  EXPECT_EQ(d3d::D3DDevice_GetSamplerMagFilter(g(), d, 3), 1u);
  d3d::Reset();
  EXPECT_FALSE(d3d::IsRecording());

  d3d::StartRecording();
  d3d::Reset();
  ASSERT_TRUE(d3d::IsRecording());
  d3d::D3DDevice_Clear(g(), d, 2, 0x1000, 7, 0xFF102030, 0.5f, 9, 1);
  ASSERT_EQ(rec().calls().size(), 1u);
  const auto& call = rec().calls()[0];
  EXPECT_EQ(call.name, std::string("D3DDevice_Clear"));
  EXPECT_EQ(call.argc, 8);
  EXPECT_THAT(std::vector<uint64_t>(call.args.begin(), call.args.begin() + call.argc),
              ElementsAre(d, 2u, 0x1000u, 7u, 0xFF102030u, std::bit_cast<uint32_t>(0.5f), 9u, 1u));
}

// Recording the draws alone keeps the draws, their calls and the textures described, and no other
// call.
TEST_F(D3DDevice, RecordingTheDrawsAloneKeepsTheDrawsAndTheTexturesDescribed) {
  GuestAddr d = device();
  GuestAddr v = Alloc(3 * 8);
  d3d::StartRecording(d3d::RecordingScope::kDraws);
  GuestAddr tex = d3d::D3DDevice_CreateTexture(g(), 16, 16, 1, 0, d3d::kFormatArgb8);
  d3d::D3DDevice_SetTexture(g(), d, 0, tex, d3d::SamplerPendingBit(0));
  d3d::D3DDevice_DrawVerticesUP(g(), d, d3d::kPrimRectList, 3, v, 8);
  d3d::D3DDevice_BeginVertices(g(), d, d3d::kPrimQuadList, 4, 16);
  d3d::D3DDevice_EndVertices(g(), d);
  EXPECT_THAT(rec().Names(), ElementsAre("D3DDevice_DrawVerticesUP", "D3DDevice_EndVertices"));
  ASSERT_EQ(rec().draws().size(), 2u);
  EXPECT_EQ(rec().draws()[0].samplers[0].texture, tex);
  EXPECT_EQ(rec().draws()[1].call, 1u);
  EXPECT_THAT(rec().described_textures(), ElementsAre(tex, tex));
  d3d::StartRecording();
  d3d::D3DDevice_SetTexture(g(), d, 0, 0, d3d::SamplerPendingBit(0));
  EXPECT_EQ(rec().Count("D3DDevice_SetTexture"), 1u);
}

TEST_F(D3DDevice, VertexSpaceIsDrawnAtEndAndCanRunOut) {
  GuestAddr d = device();
  GuestAddr space = d3d::D3DDevice_BeginVertices(g(), d, d3d::kPrimQuadList, 8, 16);
  ASSERT_NE(space, 0u);
  image().Floats(space, {7, 8});
  d3d::D3DDevice_EndVertices(g(), d);
  ASSERT_EQ(rec().draws().size(), 1u);
  EXPECT_EQ(rec().draws()[0].vertex_count, 8u);
  EXPECT_EQ(rec().draws()[0].X(0), 7.0f);

  d3d::SetVertexSpace(64);
  EXPECT_EQ(d3d::D3DDevice_BeginVertices(g(), d, d3d::kPrimQuadList, 8, 16), 0u);
  d3d::D3DDevice_EndVertices(g(), d);  // without space nothing is drawn
  EXPECT_EQ(rec().draws().size(), 1u);
  EXPECT_TRUE(logs().Contains("EndVertices without"));
}

TEST_F(D3DDevice, ResourcesLiveUntilTheirLastReferenceIsReleased) {
  GuestAddr d = device();
  uint32_t blocks = heap().live_blocks();
  GuestAddr tex = d3d::D3DDevice_CreateTexture(g(), 16, 16, 1, 0, d3d::kFormatArgb8);
  ASSERT_NE(tex, 0u);
  EXPECT_EQ(heap().live_blocks(), blocks + 2);  // record and texels
  EXPECT_EQ(d3d::D3DResource_AddRef(g(), tex), 2u);
  EXPECT_EQ(d3d::D3DResource_Release(g(), tex), 1u);
  EXPECT_TRUE(d3d::IsLive(tex));
  EXPECT_EQ(d3d::D3DResource_Release(g(), tex), 0u);
  EXPECT_FALSE(d3d::IsLive(tex));
  EXPECT_EQ(heap().live_blocks(), blocks);

  // The target getter hands out a reference of its own.
  GuestAddr rt = d3d::D3DDevice_GetRenderTarget(g(), d, 0);
  EXPECT_EQ(g().u32(rt + 4), 2u);
  d3d::D3DResource_Release(g(), rt);
  EXPECT_TRUE(d3d::IsLive(rt));

  // Made where the released one was, whose texels were written: its own start cleared.
  GuestAddr written = d3d::D3DDevice_CreateTexture(g(), 16, 16, 1, 0, d3d::kFormatArgb8);
  const GuestAddr texels = g().ref<d3d::TextureRecord>(written).base;
  GuestMemset(base(), texels, 0xA5, 16 * 16 * 4);
  d3d::D3DResource_Release(g(), written);
  GuestAddr made = d3d::D3DDevice_CreateTexture(g(), 16, 16, 1, 0, d3d::kFormatArgb8);
  ASSERT_EQ(g().ref<d3d::TextureRecord>(made).base.get(), texels);
  EXPECT_EQ(g().u32(texels), 0u);
  EXPECT_EQ(g().u32(texels + 16 * 16 * 4 - 4), 0u);
  d3d::D3DResource_Release(g(), made);

  heap().FailAll(true);
  EXPECT_EQ(d3d::D3DDevice_CreateTexture(g(), 16, 16, 1, 0, d3d::kFormatArgb8), 0u);
  EXPECT_EQ(d3d::D3DDevice_CreatePixelShader(g(), d, 0x1000), 0u);
}

// A size whose row pitch or bytes wrap in 32 bits would get a block smaller than its texels (or
// none): the device refuses it, allocates nothing and says which size it was.
TEST_F(D3DDevice, ATextureSizeThatWrapsIn32BitsIsRefusedWithALine) {
  struct Case {
    uint32_t width, height, format;
    const char* line;
  };
  const Case cases[] = {
      // 16 bytes after the wrap
      {0x40000001, 4, d3d::kFormatArgb8, "a 1073741825x4 texture of format 0x18280186"},
      // a row pitch of 0: a texture with no memory
      {0x40000000, 1, d3d::kFormatArgb8, "a 1073741824x1 texture"},
      // the block count wraps before the pitch is formed
      {0xFFFFFFFD, 4, d3d::kFormatDxt1, "a 4294967293x4 texture of format 0x18280092"},
      {0x10000, 0x10000, d3d::kFormatArgb8, "its 17179869184 bytes do not fit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    logs().Clear();
    const uint32_t blocks = heap().live_blocks();
    EXPECT_EQ(d3d::D3DDevice_CreateTexture(g(), c.width, c.height, 1, 0, c.format), 0u);
    EXPECT_EQ(heap().live_blocks(), blocks);
    EXPECT_EQ(logs().Count(c.line), 1u);
  }
  // A size that fits is made as before.
  logs().Clear();
  GuestAddr tall = d3d::D3DDevice_CreateTexture(g(), 1, 4096, 1, 0, d3d::kFormatArgb8);
  ASSERT_NE(tall, 0u);
  EXPECT_EQ(g().ref<d3d::TextureRecord>(tall).pitch, 4u);
  d3d::D3DResource_Release(g(), tall);
  EXPECT_FALSE(logs().Contains("was refused"));
}

TEST_F(D3DDevice, CreationFailsCleanlyWhenMemoryRunsOut) {
  GuestAddr out = Alloc(4);
  g().set_u32(out, 0xDEADBEEF);
  heap().FailAfter(2);
  EXPECT_LT(d3d::Direct3D_CreateDevice(g(), 0, 1, 0, 0, 0, out), 0);
  EXPECT_EQ(g().u32(out), 0u);
}

TEST_F(D3DDevice, DescriptionsAndDeclarations) {
  GuestAddr d = device();
  GuestAddr tex = d3d::D3DDevice_CreateTexture(g(), 320, 180, 1, 0, d3d::kFormatArgb8);
  GuestAddr desc = Alloc(32);
  d3d::D3DTexture_GetLevelDesc(g(), tex, 0, desc);
  EXPECT_EQ(g().u32(desc + 0), d3d::kFormatArgb8);
  EXPECT_EQ(g().u32(desc + 24), 320u);
  EXPECT_EQ(g().u32(desc + 28), 180u);

  GuestAddr params = Alloc(16);
  g().set_u32(params, 30);
  GuestAddr rt = d3d::D3DDevice_CreateRenderTarget(g(), 1280, 720, 0x18280186, 0, params);
  EXPECT_EQ(g().ref<d3d::SurfaceRecord>(rt).edram_base, 30u);
  EXPECT_EQ(g().ref<d3d::SurfaceRecord>(rt).edram_tiles, 720u);
  d3d::D3DSurface_GetDesc(g(), rt, desc);
  EXPECT_EQ(g().u32(desc + 24), 1280u);

  GuestAddr elements = Alloc(36);
  auto* e = &g().ref<d3d::VertexElement>(elements);
  e[0].stream = 0;
  e[0].offset = 0;
  e[1].stream = 0;
  e[1].offset = 8;
  e[1].usage = d3d::kDeclUsageTexCoord;
  e[2].stream = d3d::kVertexElementEnd;
  GuestAddr decl = d3d::D3DDevice_CreateVertexDeclaration(g(), d, elements);
  EXPECT_EQ(g().ref<d3d::VertexDeclarationRecord>(decl).count, 2u);
  EXPECT_EQ(g().ref<d3d::VertexDeclarationRecord>(decl).elements[1].offset, 8u);
}

TEST(EdramTiles, CountsTilesOfTheSurface) {
  struct Case {
    uint32_t w, h, format;
    int32_t mode;
    uint32_t tiles;
  } cases[] = {
      {1280, 720, 0x18280186, 0, 720},   // 16 columns x 45 rows of 16
      {1280, 720, 0x18280195, 0, 1440},  // low bits 21: 8 bytes a pixel
      {1280, 720, 0x18280186, 2, 2880},  // four samples: width and height doubled
      {1280, 720, 0x18280186, 1, 1440},  // two samples: height doubled
      {81, 1, 0x18280186, 0, 2},         // partial column and row round up
      {0, 0, 0x18280186, 0, 0},
  };
  uint8_t* none = nullptr;
  rex::PPCContext ctx{};
  for (const auto& c : cases) {
    EXPECT_EQ(d3d::EdramTileCount({ctx, none}, c.w, c.h, c.format, c.mode), c.tiles)
        << c.w << "x" << c.h << " mode " << c.mode;
  }
}

class TextureLoader : public DeviceTest {
 protected:
  // A DDS file: magic, 124-byte header, texels.
  GuestAddr Dds(uint32_t w, uint32_t h, uint32_t pf_flags, uint32_t four_cc, uint32_t bits,
                uint32_t texel_bytes) {
    GuestAddr f = Alloc(128 + texel_bytes);
    auto le = [&](uint32_t at, uint32_t v) {
      for (int i = 0; i < 4; ++i) g().set_u8(f + at + i, uint8_t(v >> (8 * i)));
    };
    le(0, 0x20534444);
    le(4, 124);
    le(12, h);
    le(16, w);
    le(28, 1);
    le(80, pf_flags);
    le(84, four_cc);
    le(88, bits);
    for (uint32_t i = 0; i < texel_bytes; ++i) g().set_u8(f + 128 + i, uint8_t(i + 1));
    return f;
  }
};

TEST_F(TextureLoader, LoadsColourTexelsAndReportsTheFile) {
  GuestAddr file = Dds(4, 2, 0x41, 0, 32, 32);
  GuestAddr info = Alloc(28), out = Alloc(4);
  ASSERT_EQ(d3d::TextureLoader_CreateTextureFromImage(g(), device(), file, 0, info, out), 0);
  GuestAddr tex = g().u32(out);
  ASSERT_TRUE(d3d::IsLive(tex));
  EXPECT_EQ(g().u32(info + 0), 4u);
  EXPECT_EQ(g().u32(info + 4), 2u);
  EXPECT_EQ(g().u32(info + 16), d3d::kFormatLinearArgb8);
  GuestAddr texels = g().ref<d3d::TextureRecord>(tex).base;
  EXPECT_EQ(g().u8(texels), 1u);
  EXPECT_EQ(g().u8(texels + 31), 32u);
}

TEST_F(TextureLoader, RefusesFilesItCannotReadWithoutTouchingTheOutputs) {
  GuestAddr info = Alloc(28), out = Alloc(4);
  g().set_u32(out, 0x1234);
  struct Case {
    const char* what;
    GuestAddr file;
  } cases[] = {
      {"texels past the end", Dds(64, 64, 0x41, 0, 32, 16)},
      {"unknown block format", Dds(4, 4, 0x4, 0x31545844 + 1, 0, 16)},
      {"zero size", Dds(0, 4, 0x41, 0, 32, 16)},
      {"not DDS", Alloc(256)},
  };
  for (const auto& c : cases) {
    EXPECT_LT(d3d::TextureLoader_CreateTextureFromImage(g(), device(), c.file, 0, info, out), 0)
        << c.what;
  }
  EXPECT_EQ(g().u32(out), 0x1234u);
  // A block-compressed file of the right length loads: 8 x 8 DXT1 is four 8-byte blocks.
  GuestAddr dxt1 = Dds(8, 8, 0x4, 0x31545844, 0, 32);
  EXPECT_EQ(d3d::TextureLoader_CreateTextureFromImage(g(), device(), dxt1, 0, info, out), 0);
  EXPECT_EQ(g().u32(info + 16), d3d::kFormatDxt1);
}

// Given no size, a file read into a block of whole sectors ends with the file, not the block.
TEST_F(TextureLoader, AFileGivenNoSizeEndsWithItsKeptLength) {
  GuestAddr dds = Dds(4, 2, 0x41, 0, 32, 32);
  GuestAddr block = heap().Alloc(4096, 4096);
  for (uint32_t i = 0; i < 128 + 32; ++i) g().set_u8(block + i, g().u8(dds + i));
  GuestAddr info = Alloc(28), out = Alloc(4);
  for (uint32_t length : {128u + 31, 128u + 32}) {
    rex::SetBlockDataLength(heap(), block, length);
    logs().Clear();
    const int32_t r = d3d::TextureLoader_CreateTextureFromImage(g(), device(), block, 0, info, out);
    EXPECT_EQ(r == 0, length == 128 + 32) << length;
    EXPECT_EQ(logs().Contains("texels run past the end of the file"), length != 128 + 32);
  }
}

TEST_F(D3DDevice, PresentRunsTheFrameHookWithTheDevice) {
  RegisterPlatformFunctions();
  runtime().RegisterFunction(addr::kD3DFrameHook, &d3d::PresentFrame);
  rex::CallGuest(g(), addr::kD3DPresent, device());
  EXPECT_EQ(d3d::PresentCount(), 1u);
  EXPECT_THAT(rec().Names(), ElementsAre("D3DDevice_Present", "PresentFrame"));
  EXPECT_EQ(rec().calls()[1].Arg(0), device());
}

}  // namespace
}  // namespace qf::test
