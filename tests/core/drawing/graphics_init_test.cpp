// Graphics initialisation and the graphics-state block: render-target placement in EDRAM, the
// clear colour, the state block's start values, the composition context and the start-up without
// a GPU program file.
#include "core/drawing/graphics_init.h"

#include <gmock/gmock.h>

#include <memory>

#include "core/drawing/fader.h"
#include "core/drawing/graphics_area.h"
#include "core/image_constants.h"
#include "platform/d3d/graphics_support.h"
#include "platform/guest_addresses.h"
#include "platform/xapi/scripted_files.h"
#include "platform/xapi/xfile.h"
#include "tests/core/support/draw_fixture.h"

namespace qf::test {
namespace {

using rex::GuestAddr;

// Sets up the guest image and a scripted file system, runs the graphics set-up functions and reads
// their results back from guest memory. Tests of a single step fill its input tables themselves,
// while the last two run GraphicsInit as a whole, with and without a program file. That file
// decides the shader tables, and the composition context then copies its shaders from those
// tables. The file backend is process-wide, so the destructor takes it out again after resetting
// the xapi objects.
class GraphicsInitTest : public DrawTest {
 protected:
  GraphicsInitTest() {
    constexpr GuestAddr kPrefixText = 0x82910A00;
    image().String(kPrefixText, "game:");
    image().U32(addr::kDevicePrefixPointer, kPrefixText);
    image().String(addr::kPathSeparatorText, "\\");
    image().String(gfx::kGpuProgramFileName, "shaders.bin");
    xapi::SetFileBackend(files_);
  }
  ~GraphicsInitTest() override {
    xapi::ResetObjects();
    xapi::SetFileBackend(nullptr);
  }
  // The initialiser runs before the constructor body, so the backend installed there is never
  // null. It starts empty, and a test that wants a program file adds one before calling
  // GraphicsInit.
  std::shared_ptr<xapi::ScriptedFiles> files_ = std::make_shared<xapi::ScriptedFiles>();
};

TEST_F(GraphicsInitTest, RenderTargetsFollowEachOtherInEdramUnlessFlagged) {
  // Tile counts 10, 20, 30, 40 (80 pixels wide, 160, 320, 480 and 640 rows of 32-bit pixels);
  // flags 0, 0, 1, 0; the last two descriptors fill slots 4 and 5.
  struct Desc {
    uint32_t index, height;
    uint8_t flag;
  } descs[] = {{2, 160, 0}, {0, 320, 0}, {1, 480, 1}, {3, 640, 0}, {5, 16, 0}, {4, 16, 1}};
  for (uint32_t i = 0; i < 6; ++i) {
    // Descriptors are 20 bytes apart: four words, then the flag byte at offset 16. The first word
    // picks the slot in the surface table, so descriptor order and slot order differ.
    GuestAddr d = gfx::kRenderTargetDescriptors + 20 * i;
    image().Words(d, {descs[i].index, 0x18280186, 80, descs[i].height});
    image().U8(d + 16, descs[i].flag);
  }
  CreateRenderTargets(g());
  auto base = [&](uint32_t slot) {
    return g()
        .ref<d3d::SurfaceRecord>(g().u32(gfx::kTargetSurfaceTable + 4 * slot))
        .edram_base.get();
  };
  // Checked in descriptor order. Slot 2 starts at 0 and takes 10 tiles, slot 0 starts at 10 and
  // takes 20, so the next free tile is 30. Flagged slot 1 goes to 0 and does not advance that
  // position, which is why slot 3 starts at 30 and not at 60. Its 40 tiles put slot 5 at 70.
  EXPECT_EQ(base(2), 0u);
  EXPECT_EQ(base(0), 10u);
  EXPECT_EQ(base(1), 0u);
  EXPECT_EQ(base(3), 30u);
  EXPECT_EQ(base(5), 70u);
  EXPECT_EQ(base(4), 0u);
}

// Each screen flag's getter and setter touch its own byte of the graphics-state block
// (0x8297BF28 + 0x40 .. 0x43: flag 0, A, C, B) and no other; the setter answers the byte.
TEST_F(GraphicsInitTest, EachScreenFlagIsItsOwnByte) {
  struct Row {
    uint8_t (*get)(Guest);
    uint8_t (*set)(Guest, uint8_t);
    GuestAddr byte;
  };
  const Row rows[] = {{GetScreenFlag0, SetScreenFlag0, 0x8297BF68},
                      {GetScreenFlagA, SetScreenFlagA, 0x8297BF69},
                      {GetScreenFlagC, SetScreenFlagC, 0x8297BF6A},
                      {GetScreenFlagB, SetScreenFlagB, 0x8297BF6B}};
  for (const Row& r : rows) {
    // All four bytes are cleared for each row, so a value left by the previous row cannot hide a
    // setter that writes the wrong byte.
    for (GuestAddr a = 0x8297BF68; a < 0x8297BF6C; ++a) g().set_u8(a, 0);
    EXPECT_EQ(r.set(g(), 0x5A), 0x5A);
    for (GuestAddr a = 0x8297BF68; a < 0x8297BF6C; ++a) {
      EXPECT_EQ(g().u8(a), a == r.byte ? 0x5A : 0) << std::hex << r.byte;
    }
    EXPECT_EQ(r.get(g()), 0x5A) << std::hex << r.byte;
  }
}

TEST_F(GraphicsInitTest, ClearColourAndStateBlockStartValues) {
  // Each component keeps its low byte, so 0x120 becomes 0x20, and the top byte is filled with
  // 0xFF.
  SetClearColour(g(), 0x120, 0x34, 0x56);
  EXPECT_EQ(g().u32(gfx::kClearColour), 0xFF203456u);

  // Three distinct values in three source cells, so the checks on adjust[0], rampEnd[3] and
  // zoomCentreY show which cell each field was loaded from.
  image().F32(gfx::kStateA, 0.5f);
  image().F32(addr::kFloat82000D98, 0.25f);
  image().F32(addr::kScreenCentreY, 360.0f);
  // The flags, the byte after them and fader 0 are first given values other than their start
  // values; otherwise a reset that skipped them would still pass.
  SetScreenFlagA(g(), 1);
  SetScreenFlagB(g(), 1);
  image().U8(gfx::kGraphicsStateBlock + 68, 1);
  // The faders must exist before the reset, which clears fader 0. The zero frame count makes the
  // fade to opaque take effect at once.
  ScreenFadersCreate(g());
  ScreenFadeToColour(g(), 0, 0, 0.0f, 0.0f, 0.0f, 1.0f);
  GraphicsStateReset(g());

  EXPECT_EQ(g().u32(gfx::kClearColour), 0xFF204020u);
  EXPECT_EQ(GetScreenFlag0(g()), 1u);
  EXPECT_EQ(GetScreenFlagA(g()), 0u);
  EXPECT_EQ(GetScreenFlagC(g()), 0u);
  EXPECT_EQ(GetScreenFlagB(g()), 0u);
  const auto& b = g().ref<GraphicsStateBlock>(GetGraphicsState(g()));
  EXPECT_EQ(b.zoomOverlay, 0u);
  EXPECT_EQ(b.adjust[0], 0.5f);
  EXPECT_EQ(b.adjust[3], 1.0f);
  EXPECT_EQ(b.blend.enable, 1u);
  EXPECT_EQ(b.blend.destination, 7u);
  EXPECT_EQ(b.rampEnd[3], 0.25f);
  EXPECT_EQ(b.rampEnd[0], 1.0f);
  EXPECT_EQ(b.zoomCentreY, 360.0f);
  // Screen fader 0 is clear at once.
  GuestAddr f0 = g().u32(gfx::kScreenFaderTable);
  EXPECT_EQ(g().f32(f0 + 12), 0.0f);
  EXPECT_EQ(ScreenFaderIsIdle(g(), 0), 1u);
}

TEST_F(GraphicsInitTest, CompositionContextGetsItsTexturesAndShaders) {
  // Every table entry gets its own value, so a context slot shows which preset it was filled from.
  for (uint32_t i = 0; i < 28; ++i) image().U32(gfx::kPresetTableB + 4 * i, 0xB00 + i);
  for (uint32_t i = 0; i < 6; ++i) image().U32(gfx::kPresetTableC + 4 * i, 0xC0 + i);
  GuestAddr context = Alloc(304), desc = Alloc(32);
  // Width and height are the words at offsets 24 and 28.
  image().Words(desc, {0x18280186, 2, 0, 0, 0, 0, 1280, 720});
  EXPECT_EQ(CompositionContextSetup(g(), context, device(), desc), 1u);
  auto size = [&](uint32_t slot) {
    const auto& t = g().ref<d3d::TextureRecord>(g().u32(context + slot));
    return std::pair<uint32_t, uint32_t>(t.width, t.height);
  };
  EXPECT_EQ(size(36), std::make_pair(1280u, 720u));
  // The first texture has the full size; the other two are a quarter each way, 1280 / 4 = 320 and
  // 720 / 4 = 180.
  EXPECT_EQ(size(40), std::make_pair(320u, 180u));
  EXPECT_EQ(size(44), std::make_pair(320u, 180u));
  EXPECT_EQ(g().u32(desc + 24), 320u);  // the description's size words are quartered
  EXPECT_EQ(g().u32(context + 32), device());
  const auto& decl = g().ref<d3d::VertexDeclarationRecord>(g().u32(context + 48));
  EXPECT_EQ(decl.count, 2u);
  EXPECT_EQ(decl.elements[1].offset, 8u);
  EXPECT_EQ(g().u32(context + 264), 0xC5u);
  // The presets do not follow slot order: the third slot, at offset 276, holds preset 23, so
  // 0xB17.
  const uint32_t shaders[] = {19, 20, 23, 21, 22, 24, 25, 26, 27};
  for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(g().u32(context + 268 + 4 * i), 0xB00u + shaders[i]);

  // Again, with the old textures released first; and a failure is reported as 0.
  GuestAddr old = g().u32(context + 40);
  // The first call left 320 x 180 in the description, so the full size has to be written back
  // before it is used again.
  image().Words(desc + 24, {1280, 720});
  heap().FailAll(true);
  EXPECT_EQ(CompositionContextSetup(g(), context, device(), desc), 0u);
  heap().FailAll(false);
  // The old texture is released before the new one is requested, so after a failed allocation the
  // slot holds 0 and not a dead address.
  EXPECT_FALSE(d3d::IsLive(old));
  EXPECT_EQ(g().u32(context + 40), 0u);
}

TEST_F(GraphicsInitTest, ShadersComeFromTheProgramFilesDirectoryWithinItsBounds) {
  // Directory entry e at 32 x (e + 1), its first word the program's offset (2000 + 16 e).
  std::vector<uint8_t> file(2600);
  // Writes the word with its high byte first, as the guest reads it: 2000 is stored as 00 00 07
  // D0.
  auto put = [&](uint32_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = uint8_t(v >> (24 - 8 * i));
  };
  for (uint32_t e = 0; e < 34; ++e) put(32 * (e + 1), 2000 + 16 * e);
  put(32 * (33 + 1), 5000);  // entry 33 points past the end of the file
  files_->AddFile("shaders.bin", file);
  // Table C is mapped backwards, preset 0 to entry 5 and preset 5 to entry 0. Table B is shifted
  // by 6, so preset 27 lands on entry 33, the one whose offset lies beyond the 2600 bytes.
  for (uint32_t i = 0; i < 6; ++i) image().U32(gfx::kPresetEntriesC + 4 * i, 5 - i);
  for (uint32_t i = 0; i < 28; ++i) image().U32(gfx::kPresetEntriesB + 4 * i, 6 + i);
  image().U32(gfx::kPresetEntriesB + 4 * 26, 900);  // no such directory entry

  GraphicsInit(g());
  GuestAddr loaded = g().u32(gfx::kGpuProgramFile);
  ASSERT_NE(loaded, 0u);
  auto program = [&](GuestAddr shader) { return g().ref<d3d::ShaderRecord>(shader).program.get(); };
  // The shader points into the loaded file instead of holding a copy, so the file's memory has to
  // stay for as long as the shaders are used. Preset 0 of table C uses entry 5, at 2000 + 80 =
  // 2080.
  EXPECT_EQ(program(GetRenderPresetC(g(), 0)), loaded + 2000 + 16 * 5);
  EXPECT_EQ(g().ref<d3d::ShaderRecord>(GetRenderPresetC(g(), 0)).header.type,
            uint32_t(d3d::ResourceType::kVertexShader));
  EXPECT_EQ(program(GetRenderPresetB(g(), 0)), loaded + 2000 + 16 * 6);
  EXPECT_EQ(g().ref<d3d::ShaderRecord>(GetRenderPresetB(g(), 0)).header.type,
            uint32_t(d3d::ResourceType::kPixelShader));
  // An entry number outside the directory and an offset outside the file both leave the preset at
  // 0, each with its own log line, and the other presets still load.
  EXPECT_EQ(GetRenderPresetB(g(), 26), 0u);
  EXPECT_EQ(GetRenderPresetB(g(), 27), 0u);
  EXPECT_TRUE(logs().Contains("no directory entry 900"));
  EXPECT_TRUE(logs().Contains("program 33 lies outside"));
  // The composition context took its shaders from the tables.
  EXPECT_EQ(g().u32(GetGraphicsAuxPointer(g()) + 264), GetRenderPresetC(g(), 5));
  EXPECT_EQ(g().u32(GetGraphicsAuxPointer(g()) + 300), GetRenderPresetB(g(), 27));
  EXPECT_EQ(g().u32(gfx::kPresetCacheC), 0xFFFFFFFFu);
}

TEST_F(GraphicsInitTest, WithoutTheGpuProgramFileTheShaderTablesStayEmpty) {
  GraphicsInit(g());
  EXPECT_TRUE(logs().Contains("GPU program file could not be loaded"));
  for (uint32_t i = 0; i < 28; ++i) EXPECT_EQ(GetRenderPresetB(g(), int32_t(i)), 0u);
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(GetRenderPresetC(g(), int32_t(i)), 0u);
  EXPECT_EQ(g().u32(gfx::kPresetCacheB), 0xFFFFFFFFu);
  // Everything else of the graphics area is there.
  EXPECT_NE(GetD3DDevice(g()), 0u);
  EXPECT_EQ(g().u32(gfx::kFrameColourTarget), d3d::RenderTarget(0));
  EXPECT_EQ(g().u32(gfx::kClearColour), 0xFF204020u);
  EXPECT_NE(g().u32(gfx::kFullScreenTexture), 0u);
  EXPECT_NE(g().u32(gfx::kFullScreenTarget), 0u);
  EXPECT_NE(GetGraphicsAuxPointer(g()), 0u);
  // Offset 20 is element 5 of the 4 x 4 matrix, the second one on its diagonal.
  EXPECT_EQ(g().f32(gfx::kIdentityMatrix + 20), 1.0f);
  // A selection of an empty preset draws nothing through the device.
  d3d::Recording().Clear();
  SelectRenderPresetB(g(), 3);
  EXPECT_EQ(rec().Count("D3DDevice_SetPixelShader"), 0u);
}

}  // namespace
}  // namespace qf::test
