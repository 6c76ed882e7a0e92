// Render-state records, the preset caches and the texture routines of the drawing core.
#include "core/drawing/render_states.h"

#include <gmock/gmock.h>

#include "core/drawing/frame_begin.h"
#include "core/drawing/graphics_area.h"
#include "platform/d3d/graphics_support.h"
#include "tests/core/support/draw_fixture.h"

namespace qf::test {
namespace {

using rex::GuestAddr;
using ::testing::ElementsAre;

// Fixture for the preset and texture tests. It fills the three preset tables so that a value
// handed to the device names both its table and its slot.
class RenderStates : public DrawTest {
 protected:
  // Each slot holds its table's base plus the index: 0xB00 + 27 can only be slot 27 of table B.
  // None is zero, because an empty slot is not sent to the device; a test that wants one clears it
  // itself.
  RenderStates() {
    for (uint32_t i = 0; i < 3; ++i) image().U32(gfx::kPresetTableA + 4 * i, 0xA0 + i);
    for (uint32_t i = 0; i < 28; ++i) image().U32(gfx::kPresetTableB + 4 * i, 0xB00 + i);
    for (uint32_t i = 0; i < 6; ++i) image().U32(gfx::kPresetTableC + 4 * i, 0xC0 + i);
  }
  // The header of a 2 x 2 DDS file of 32-bit colour at `file`; header words at or past `end` are
  // left alone.
  void PlantDds(GuestAddr file, uint64_t end = ~0ull) {
    auto le = [&](uint32_t at, uint32_t v) {
      // A header word is written whole or not at all. With the file 64 bytes before `end`, the
      // words at 0, 4, 12 and 16 are planted, while those at 80 and 88 are skipped.
      if (file + at + 4 > end) return;
      // DDS headers are little-endian, so the bytes are laid down lowest first instead of as a
      // guest word.
      for (int i = 0; i < 4; ++i) g().set_u8(file + at + i, uint8_t(v >> (8 * i)));
    };
    le(0, 0x20534444);
    le(4, 124);
    le(12, 2);
    le(16, 2);
    le(80, 0x41);
    le(88, 32);
  }
  std::vector<uint32_t> Words(GuestAddr at, int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(g().u32(at + 4 * i));
    return out;
  }
};

TEST_F(RenderStates, RecordInitialisersWriteTheirValues) {
  GuestAddr r = Alloc(16);
  struct Case {
    void (*init)(rex::Guest, GuestAddr);
    int words;
    std::vector<uint32_t> expected;
  } cases[] = {
      {&InitSamplerState, 3, {0, 0, 2}}, {&SetQuadStateDefaults, 3, {1, 1, 2}},
      {&SetAddressClampUV, 2, {2, 2}},   {&SetWordPairOne, 2, {1, 1}},
      {&ClearStateWord, 1, {0}},         {&SetStateWordOne, 1, {1}},
      {&SetStateWordTwo, 1, {2}},
  };
  for (const auto& c : cases) {
    // Filled with 9s first, so that an expected 0 proves a write and not memory that was clear
    // already.
    image().Words(r, {9, 9, 9, 9});
    c.init(g(), r);
    EXPECT_EQ(Words(r, c.words), c.expected);
  }
  struct Blend {
    void (*init)(rex::Guest, GuestAddr);
    std::vector<uint32_t> expected;
  } blends[] = {
      {&SetBlendAlpha, {6, 7, 0}}, {&SetBlendAdditive, {6, 1, 0}}, {&SetBlendSubtract, {6, 1, 1}}};
  for (const auto& b : blends) {
    // The first word starts at 0 because its leading byte must become 1; the rest start at 9, so
    // their zeros must be written too.
    image().Words(r, {0, 9, 9, 9});
    b.init(g(), r);
    EXPECT_EQ(g().u8(r), 1u);
    EXPECT_EQ(Words(r + 4, 3), b.expected);
  }
}

TEST_F(RenderStates, ACachedPresetIsSkippedUntilTheNextFrameBegin) {
  image().Words(gfx::kFrameSamplers, {0, 1, 2, 3});
  SelectRenderPresetA(g(), 1);
  SelectRenderPresetA(g(), 1);
  SelectRenderPresetB(g(), 27);
  SelectRenderPresetC(g(), 0);
  ReapplyRenderPresetC(g());
  // Five calls above give four device calls. The second preset A has a cached index and is
  // dropped, while reapplying C sends its shader again although the index is unchanged.
  EXPECT_THAT(rec().Names(),
              ElementsAre("D3DDevice_SetVertexDeclaration", "D3DDevice_SetPixelShader",
                          "D3DDevice_SetVertexShader", "D3DDevice_SetVertexShader"));
  EXPECT_EQ(rec().calls()[0].Arg(1), 0xA1u);
  EXPECT_EQ(rec().calls()[1].Arg(1), 0xB00u + 27);
  // The cache holds the preset's index, not the table's value, so 0 here means preset 0 is
  // selected and not that the cache is empty.
  EXPECT_EQ(g().u32(gfx::kPresetCacheC), 0u);

  FrameBegin(g());
  // Drops whatever the frame begin itself recorded, so only the two calls below are counted.
  d3d::Recording().Clear();
  ReapplyRenderPresetB(g());  // nothing cached since the frame began
  SelectRenderPresetA(g(), 1);
  EXPECT_THAT(rec().Names(), ElementsAre("D3DDevice_SetVertexDeclaration"));
  EXPECT_EQ(d3d::VertexDeclaration(), 0xA1u);
}

TEST_F(RenderStates, AnEmptyPresetSlotIsNeverHandedToTheDevice) {
  image().U32(gfx::kPresetTableB + 4 * 4, 0);
  SelectRenderPresetB(g(), 4);
  ReapplyRenderPresetB(g());
  EXPECT_EQ(rec().Count("D3DDevice_SetPixelShader"), 0u);
  // The index is cached even though nothing was sent. The reapply therefore finds preset 4, reads
  // its zero slot and again sends nothing.
  EXPECT_EQ(g().u32(gfx::kPresetCacheB), 4u);
}

TEST_F(RenderStates, TexturesAreBoundWithTheSamplersPendingBit) {
  GuestAddr node = Alloc(12);
  image().U32(node, 0x1234);
  BindTextureToStage(g(), 2, node);
  SetStageTexture(g(), 0, 0);
  EXPECT_EQ(d3d::BoundTexture(2), 0x1234u);
  const auto& calls = rec().calls();
  // The pending bit counts down from the top bit: stage 2 gives 0x80000000 >> 2 = 0x20000000, and
  // stage 0 gives 0x80000000. Binding texture 0 still marks its stage.
  EXPECT_EQ(calls[0].Arg(3), 0x20000000u);
  EXPECT_EQ(calls[1].Arg(3), 0x80000000u);
}

TEST_F(RenderStates, ATextureViewReplacesADeviceTextureAndOwnsOnlyItsDescriptor) {
  GuestAddr node = Alloc(sizeof(ResourceNode));
  // A reference into guest memory, so the checks below see each change to the node without
  // fetching it again.
  const auto& n = g().ref<ResourceNode>(node);
  CreateTextureNode(g(), 64, 32, 0x18280186, node);
  // Kept aside because creating the view overwrites the node's `resource`.
  GuestAddr texture = n.resource.get();
  ASSERT_TRUE(d3d::IsLive(texture));
  EXPECT_EQ(n.data.get(), texture);
  EXPECT_EQ(n.kind, 1u);

  GuestAddr texels = Alloc(16 * 16 * 4);
  // The pitch of 64 is 16 texels of 4 bytes. A view's `data` is the caller's texels and its kind
  // is 0, whereas a device texture has kind 1 and names itself in both fields.
  CreateTextureView(g(), 16, 16, 64, texels, 0x18280086, node);
  GuestAddr view = n.resource.get();
  EXPECT_EQ(n.data.get(), texels);
  EXPECT_EQ(n.kind, 0u);
  EXPECT_EQ(g().ref<d3d::TextureRecord>(view).base, texels);
  EXPECT_EQ(g().ref<d3d::TextureRecord>(view).pitch, 64u);
  // The device texture is only listed for release at the next frame begin.
  EXPECT_TRUE(d3d::IsLive(texture));
  EXPECT_EQ(GuestWordVectorSize(g(), gfx::kDeferredReleaseList), 1u);
}

TEST_F(RenderStates, LoadingATextureFileFillsTheNodeOnlyOnSuccess) {
  GuestAddr node = Alloc(sizeof(ResourceNode)), w = Alloc(4), h = Alloc(4), f = Alloc(4);
  const auto& n = g().ref<ResourceNode>(node);
  image().Words(w, {77});
  GuestAddr bad = Alloc(256);
  LoadTextureFromImage(g(), bad, w, h, f, node);
  EXPECT_EQ(g().u32(w), 77u);
  EXPECT_EQ(n.resource.get(), 0u);
  // The kind is 1 even though the load was refused, so only `resource` tells whether the node has
  // a texture.
  EXPECT_EQ(n.kind, 1u);

  GuestAddr file = Alloc(128 + 2 * 2 * 4);
  PlantDds(file);
  LoadTextureFromImage(g(), file, w, h, f, node);
  EXPECT_EQ(g().u32(w), 2u);
  EXPECT_EQ(g().u32(h), 2u);
  EXPECT_EQ(g().u32(f), d3d::kFormatLinearArgb8);
  EXPECT_TRUE(d3d::IsLive(n.resource.get()));
  EXPECT_EQ(n.data.get(), n.resource.get());
}

// A texture file inside a pack (a stage's layer, a portrait) is read only as far as the pack's
// file goes: a 2 x 2 colour file that ends the pack loads; moved 8 bytes nearer the end, or with
// its header across the end, it loads nothing and says why.
TEST_F(RenderStates, ATextureFileInsideAPackIsBoundByThePacksFile) {
  GuestAddr node = Alloc(sizeof(ResourceNode)), w = Alloc(4), h = Alloc(4), f = Alloc(4);
  constexpr uint32_t kPack = 4096, kFile = 128 + 2 * 2 * 4;
  const GuestAddr pack = Alloc(kPack, 4096);
  struct Case {
    uint32_t at;  // the file's offset in the pack
    const char* refusal;
  };
  // The file takes 144 bytes. At 3952 it ends exactly at 4096; at 3960 the header fits but the 16
  // bytes of texels would end at 4104; at 4032 only 64 of the 128 header bytes are left.
  for (const Case& c : {Case{kPack - kFile, nullptr},
                        Case{kPack - kFile + 8, "texels run past the end of the file"},
                        Case{kPack - 64, "shorter than its header"}}) {
    logs().Clear();
    g().set_u32(w, 77);
    PlantDds(pack + c.at, pack + kPack);  // the header's part past the pack is not written
    LoadTextureFromImage(g(), pack + c.at, w, h, f, node);
    const auto& n = g().ref<ResourceNode>(node);
    if (!c.refusal) {
      EXPECT_EQ(g().u32(w), 2u);
      EXPECT_TRUE(d3d::IsLive(n.resource.get()));
      continue;
    }
    EXPECT_EQ(g().u32(w), 77u) << c.at;
    // The first case left a live texture in this same node, so a refused load also clears what the
    // node held.
    EXPECT_EQ(n.resource.get(), 0u) << c.at;
    EXPECT_TRUE(logs().Contains(c.refusal)) << c.at;
  }
}

}  // namespace
}  // namespace qf::test
