/*
 * Plants in guest image memory the constants, preset tables, textures and surfaces that the
 * composition pass reads, then offers helpers that build a context for it and read back what the
 * device recorded. The constructor relies on the device that the drawing fixture has already wired
 * in, and creates the other resources with it. It ends by clearing the recording, and so does
 * SetUpContext, so a test reads only the calls made after its set-up. Resolves and Setters are two
 * filtered views of that one recording.
 */
#include "tests/core/support/sprite_fixture.h"

#include <cmath>

#include "core/composition/composition_area.h"
#include "core/composition/composition_context.h"
#include "core/drawing/graphics_area.h"
#include "core/image_constants.h"
#include "core/sprites/frame_sprite.h"
#include "platform/d3d/d3d_device.h"
#include "platform/d3d/graphics_support.h"
#include "platform/guest_addresses.h"

namespace qf::test {

SpriteTest::SpriteTest() {
  PlantDrawnClasses(kFrameSpriteClasses);
  // A Gaussian: exp(-r / (2 sigma^2)) / sqrt(2 pi sigma^2).
  image().F32(addr::kMinusOne, -1.0f);
  image().F32(addr::kKernelFactor, 2.0f);
  image().F32(comp::kNormFactor, 6.2831855f);
  image().F32(comp::kWeightNormFactor, 3.1415927f);
  image().F32(comp::kCentreExponent, 0.0f);
  image().F32(comp::kSecondPassAngle, 1.5707964f);
  image().F32(0x82000E8C, 1.2f);
  image().F32(0x82000E88, 1.4f);
  image().F32(0x82000E84, 1.7f);
  image().F32(0x82000E80, 2.3f);
  image().F32(0x82000E7C, 2.6f);
  image().F32(addr::kHalf, 0.5f);
  image().F32(comp::kRectOrigin, 0.0f);
  image().F32(comp::kScreenRight, 1280.0f);
  image().F32(comp::kScreenBottom, 720.0f);
  image().F32(comp::kLogBias, 1.0f);
  image().F32(comp::kTintStep, 0.25f);
  image().F32(addr::kLevelWeight, 0.2f);
  // Near and far edges lie the extent apart: 63.5 - (-0.5) = 64.
  image().F32(comp::kBlurRectNear, -0.5f);
  image().F32(comp::kBlurRectFar, 63.5f);
  image().F32(comp::kBlurRectExtent, 64.0f);
  image().F32(comp::kSecondaryScale, 2.0f);
  image().Words(comp::kRecombineTextureList, {1, 2, 3, 4});
  // Neither row is normalised: the first sums to 12, the second to 6.
  image().Floats(comp::kFiveTapWeightsFirst, {1, 3, 4, 3, 1});
  image().Floats(comp::kFiveTapWeightsSecond, {1, 1, 2, 1, 1});
  // Start values of a composition parameter set.
  image().F32(addr::kOne, 0.75f);
  image().F32(comp::kStartCompositeX, 0.6f);
  image().F32(addr::kFloat82000D9C, 0.5f);
  image().F32(comp::kStartSecondaryAmount, 0.3f);
  image().F32(comp::kStartSecondaryW, 0.2f);
  image().F32(comp::kStartSecondaryZ, 0.1f);
  image().F32(comp::kStartCompositeW, 0.05f);
  image().F32(comp::kStartCompositeC1, 0.4f);

  // Preset tables with something in every entry, so that every selection reaches the device.
  for (uint32_t i = 0; i < gfx::kPresetCountA; ++i)
    image().U32(gfx::kPresetTableA + 4 * i, 0x7200 + 4 * i);
  for (uint32_t i = 0; i < gfx::kPresetCountB; ++i)
    image().U32(gfx::kPresetTableB + 4 * i, 0x7000 + 4 * i);
  // The three tables start 0x100 apart, so a recorded value tells both its table and its entry (up
  // to 64 entries each): 0x7108 is entry 2 of table C, 0x7008 entry 2 of table B.
  for (uint32_t i = 0; i < gfx::kPresetCountC; ++i)
    image().U32(gfx::kPresetTableC + 4 * i, 0x7100 + 4 * i);

  frame_target = d3d::RenderTarget(0);
  image().U32(gfx::kFrameColourTarget, frame_target);
  target_surface[0] = frame_target;
  // Starts at 1 because entry 0 is the device's own colour target; the loop writes only words 1 to
  // 5 of the guest table.
  for (uint32_t i = 1; i < target_surface.size(); ++i) {
    target_surface[i] = d3d::D3DDevice_CreateRenderTarget(g(), 320, 180, d3d::kFormatArgb8, 0, 0);
    image().U32(gfx::kTargetSurfaceTable + 4 * i, target_surface[i]);
  }
  for (uint32_t i = 0; i < target_texture.size(); ++i) {
    target_texture[i] = Texture(320, 180);
    // An entry takes 12 bytes: two texture words, both given the same texture here, and a byte at
    // offset 8. Entry 2 therefore starts at byte 24 and its byte is at 32.
    image().Words(gfx::kTargetTextureTable + 12 * i, {target_texture[i], target_texture[i]});
    image().U8(gfx::kTargetTextureTable + 12 * i + 8, 1);
  }
  scene_copy = Texture(1280, 720);
  image().U32(gfx::kFullScreenTexture, scene_copy);
  d3d::Recording().Clear();
}

rex::GuestAddr SpriteTest::Texture(uint32_t width, uint32_t height) {
  return d3d::D3DDevice_CreateTexture(g(), width, height, 1, 0, d3d::kFormatArgb8);
}

rex::GuestAddr SpriteTest::MakeContext() {
  rex::GuestAddr c = Alloc(sizeof(CompositionContext));
  CompositionContextConstruct(g(), c);
  SetUpContext(c);
  return c;
}

// Needs a context that is already constructed, since it only fills in fields. The context set up
// last is the one the pass finds, and calls recorded before are lost, so read them first.
void SpriteTest::SetUpContext(rex::GuestAddr c) {
  auto& v = g().ref<CompositionContext>(c);
  v.device = device();
  v.fullTexture = Texture(1280, 720);
  v.quarterA = Texture(320, 180);
  v.quarterB = Texture(320, 180);
  v.declaration = 0x6100;
  v.vertexShader = kVertexShader5;
  // The shader's number can be read back from its address: 19 gives 0x5000 + 4 * 19 = 0x504C.
  v.psCopy = PixelShader(19);
  v.ps20 = PixelShader(20);
  v.ps23 = PixelShader(23);
  v.psPrefilter = PixelShader(21);
  v.psSecondary = PixelShader(22);
  v.psBlur = PixelShader(24);
  v.psFiveTap = PixelShader(25);
  v.psComposite = PixelShader(26);
  v.ps27 = PixelShader(27);
  image().U32(gfx::kCompositionContext, c);
  d3d::Recording().Clear();
}

std::vector<rex::GuestAddr> SpriteTest::Resolves() const {
  std::vector<rex::GuestAddr> out;
  for (const auto& c : d3d::Recording().Named("D3DDevice_Resolve"))
    out.push_back(rex::GuestAddr(c.Arg(3)));
  return out;
}

// Drops the names that contain "_Get" and keeps everything else, so resolves are listed here too,
// not just state setters.
std::vector<std::string> SpriteTest::Setters() const {
  std::vector<std::string> out;
  for (const auto& c : d3d::Recording().calls()) {
    std::string name = c.name;
    if (name.find("_Get") == std::string::npos) out.push_back(name);
  }
  return out;
}

}  // namespace qf::test
