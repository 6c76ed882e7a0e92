// The screen composition pass, the composition sub-pass and the full-screen pass primitives on
// the recording device: what each switch draws and copies, the zoom rectangle, the one-shot
// alternate parameter set, and the device-state guard.
#include "core/drawing/screen_composition.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "core/composition/composition_area.h"
#include "core/composition/composition_context.h"
#include "core/composition/composition_subpass.h"
#include "core/drawing/graphics_area.h"
#include "core/drawing/graphics_init.h"
#include "platform/d3d/d3d_device.h"
#include "platform/d3d/graphics_support.h"
#include "tests/core/support/sprite_fixture.h"

namespace qf::test {
namespace {

using rex::GuestAddr;
using ::testing::ElementsAre;

// Adds short readers for the guest's graphics block, the preset caches and the recorded calls.
// Each test sets switches in guest memory, runs a pass, then compares what the recording device
// saw and the state the device was left in.
class Composition : public SpriteTest {
 protected:
  // A reference into guest memory: a field set through it is what the pass reads on its next run.
  GraphicsStateBlock& Block() { return g().ref<GraphicsStateBlock>(gfx::kGraphicsStateBlock); }
  int32_t Cache(GuestAddr cache) { return g().s32(cache); }
  // Index of the first recorded call named `name` from `from` on, or -1.
  int32_t Find(const std::string& name, size_t from = 0) {
    const auto& calls = rec().calls();
    for (size_t i = from; i < calls.size(); ++i) {
      if (name == calls[i].name) return int32_t(i);
    }
    // -1 is below every call index, so an ordering check with EXPECT_LT fails when the call is
    // missing.
    return -1;
  }
  // One entry per draw, in draw order, so comparing the list checks which stages ran, how often
  // and in what sequence.
  std::vector<GuestAddr> PixelShadersDrawn() {
    std::vector<GuestAddr> out;
    for (const auto& d : rec().draws()) out.push_back(d.pixel_shader);
    return out;
  }
};

// flagB gates the whole pass. The other switches are on and a context exists, so only flagB can be
// the reason nothing is drawn, and the guard word still at 0 shows it was not touched either.
TEST_F(Composition, FlagBOffMakesNoDeviceCall) {
  MakeContext();
  auto& b = Block();
  b.flag0 = b.flagA = b.flagC = b.zoomOverlay = 1;
  b.flagB = 0;
  DrawScreenComposition(g());
  EXPECT_TRUE(rec().calls().empty());
  EXPECT_EQ(g().u32(comp::kKeptGuard), 0u);
}

TEST_F(Composition, FlagBAloneCopiesTheSceneIntoTextureZeroAndTheKeptPicture) {
  Block().flagB = 1;
  DrawScreenComposition(g());
  // Without any other stage the scene is copied twice and never drawn: to texture 0, which the
  // later stages work on, and to texture 5, which the zoom overlay of the next frame samples.
  EXPECT_THAT(Resolves(), ElementsAre(target_texture[0], target_texture[5]));
  EXPECT_TRUE(rec().draws().empty());
  for (const auto& r : rec().Named("D3DDevice_Resolve")) {
    EXPECT_EQ(r.Arg(1), 0u);  // flags
    EXPECT_EQ(r.F(8), 0.0f);  // depth kCoordLow
  }
  // The base states of the pass stay set.
  EXPECT_EQ(d3d::RenderState(d3d::RS::kAlphaBlendEnable), 0u);
  EXPECT_EQ(d3d::RenderState(d3d::RS::kViewportEnable), 0u);
  EXPECT_EQ(d3d::RenderState(d3d::RS::kZEnable), 0u);
  EXPECT_EQ(d3d::ReadFetchField(g(), device(), 0, d3d::kFetchMagFilter), 1u);
  EXPECT_EQ(d3d::ReadFetchField(g(), device(), 0, d3d::kFetchAddressV), 2u);
  // The caches hold preset indices, not shader addresses. Index 3 in cache C goes with the vertex
  // shader at 0x7100 + 4 * 3 = 0x710C checked below.
  EXPECT_EQ(Cache(gfx::kPresetCacheC), 3);
  EXPECT_EQ(Cache(gfx::kPresetCacheB), 1);
  EXPECT_EQ(Cache(gfx::kPresetCacheA), 1);
  EXPECT_EQ(d3d::VertexShader(), 0x7100u + 4 * 3);
}

TEST_F(Composition, PresetsAlreadySelectedMakeNoShaderCall) {
  // These are the indices the pass selects anyway, 1, 1 and 3, so each Set call would be redundant
  // and has to be left out.
  image().Words(gfx::kPresetCacheA, {1});
  image().Words(gfx::kPresetCacheB, {1, 3});
  Block().flagB = 1;
  DrawScreenComposition(g());
  EXPECT_EQ(rec().Count("D3DDevice_SetVertexShader"), 0u);
  EXPECT_EQ(rec().Count("D3DDevice_SetPixelShader"), 0u);
  EXPECT_EQ(rec().Count("D3DDevice_SetVertexDeclaration"), 0u);
}

TEST_F(Composition, ColourAdjustReplacesThePictureBeforeTheLaterStages) {
  auto& b = Block();
  b.flagB = 1;
  b.flag0 = 1;
  // The first four floats of the block turn into shader constant 0: 0.5 becomes 1.5 (one is
  // added), 0.25 passes through, 1.718282 becomes ln(2.718282), about 1, and the fourth comes out
  // as 1 although 3 is stored.
  image().Floats(gfx::kGraphicsStateBlock, {0.5f, 0.25f, 1.718282f, 3.0f});
  DrawScreenComposition(g());
  // Texture 0 appears twice: first the plain scene, then the adjusted picture drawn from it.
  // Writing the result back to the same texture is what lets later stages and the copy to texture
  // 5 see the adjusted colours.
  EXPECT_THAT(Resolves(), ElementsAre(target_texture[0], target_texture[0], target_texture[5]));
  ASSERT_EQ(rec().draws().size(), 1u);
  const auto& d = rec().draws()[0];
  EXPECT_EQ(d.pixel_shader, 0x7000u + 4 * 13);
  EXPECT_EQ(d.samplers[0].texture, target_texture[0]);
  EXPECT_EQ(d.State(d3d::RS::kAlphaBlendEnable), 0u);
  auto c0 = d.Constant(0);
  EXPECT_EQ(c0[0], 1.5f);
  EXPECT_EQ(c0[1], 0.25f);
  EXPECT_NEAR(c0[2], 1.0f, 1e-6);  // ln(c + 1)
  EXPECT_EQ(c0[3], 1.0f);
  EXPECT_EQ(d.X(1), 1280.0f);
  EXPECT_EQ(d.Y(2), 720.0f);
  EXPECT_EQ(d.Float(1, 8), 1.0f);

  // The rectangle is kept: a later change of the screen constant does not reach it.
  image().F32(comp::kScreenRight, 640.0f);
  d3d::Recording().Clear();
  DrawScreenComposition(g());
  EXPECT_EQ(rec().draws()[0].X(1), 1280.0f);
}

TEST_F(Composition, ZoomRectangleAtScalesOneAndZero) {
  struct Case {
    float s, cx, cy;
    float left, top, right, bottom;
  };
  // The expected edges follow left = cx * (1 - s) - 0.5 and right = left + 1280 * s, with cy and
  // 720 for top and bottom. Scale 0.5 about (640, 360) gives left 320 - 0.5 = 319.5 and right
  // 319.5 + 640 = 959.5. At scale 1 the centre drops out, which the first two cases check with
  // different centres; at scale 0 the rectangle shrinks to a point at the centre.
  for (const Case& c : {Case{1, 300, 200, -0.5f, -0.5f, 1279.5f, 719.5f},
                        Case{1, 0, 700, -0.5f, -0.5f, 1279.5f, 719.5f},
                        Case{0, 300, 200, 299.5f, 199.5f, 299.5f, 199.5f},
                        Case{0.5f, 640, 360, 319.5f, 179.5f, 959.5f, 539.5f}}) {
    SCOPED_TRACE(testing::Message() << "s " << c.s << " centre " << c.cx << "," << c.cy);
    // The recording accumulates over runs, so it is cleared for each case to expect exactly one
    // draw.
    d3d::Recording().Clear();
    auto& b = Block();
    b.flagB = 1;
    b.zoomOverlay = 1;
    b.zoomScale = c.s;
    b.zoomCentreX = c.cx;
    b.zoomCentreY = c.cy;
    b.zoomOpacity = 0.75f;
    DrawScreenComposition(g());
    ASSERT_EQ(rec().draws().size(), 1u);
    const auto& d = rec().draws()[0];
    // Vertices 0, 1 and 2 are the top left, top right and bottom left corners. That is why other
    // tests read the right edge from X(1) and the bottom edge from Y(2).
    EXPECT_EQ(d.X(0), c.left);
    EXPECT_EQ(d.Y(0), c.top);
    EXPECT_EQ(d.X(1), c.right);
    EXPECT_EQ(d.Y(1), c.top);
    EXPECT_EQ(d.X(2), c.left);
    EXPECT_EQ(d.Y(2), c.bottom);
    EXPECT_EQ(d.Constant(0)[3], 0.75f);
    EXPECT_EQ(d.pixel_shader, 0x7000u + 4 * 17);
    EXPECT_EQ(d.State(d3d::RS::kSrcBlend), 6u);
    EXPECT_EQ(d.State(d3d::RS::kDestBlend), 7u);
    // The overlay shows the previous frame's finished picture: drawn before this frame's copy.
    EXPECT_EQ(d.samplers[0].texture, target_texture[5]);
    // The search starts at the draw's own call, so this asks for a resolve after it.
    EXPECT_LT(int32_t(d.call), Find("D3DDevice_Resolve", d.call));
  }
}

TEST_F(Composition, BlurLevelsAndTintedRecombination) {
  // One level: target surface 2, source texture 0, destination texture 3, 320 x 180.
  image().U32(comp::kBlurLevelCount, 1);
  image().Words(comp::kBlurLevelRecords, {2, 0, 0, 0, 3, 320, 180, 0, 0});
  auto& b = Block();
  b.flagB = 1;
  b.flagA = 1;
  b.blend.enable = 1;
  b.blend.source = 6;
  b.blend.destination = 1;
  b.blend.operation = 0;
  // Two colours of four floats each, the start and then the end, between which the recombination
  // draws are tinted.
  image().Floats(gfx::kGraphicsStateBlock + 32, {1, 1, 1, 0, 0, 0.5f, 1, 1});
  DrawScreenComposition(g());

  auto resolves = rec().Named("D3DDevice_Resolve");
  // The plain pass makes two resolves; the one blur level adds two more, at positions 1 and 2.
  // Both go to the level's destination texture, the first also clearing the target before the taps
  // are drawn.
  ASSERT_EQ(resolves.size(), 4u);
  EXPECT_EQ(resolves[1].Arg(3), target_texture[3]);
  EXPECT_EQ(resolves[1].Arg(1), 0x100u);  // clears the level's target
  EXPECT_EQ(resolves[2].Arg(3), target_texture[3]);
  EXPECT_EQ(resolves[2].Arg(1), 0u);

  const auto& draws = rec().draws();
  // Five blur taps for the single level, then four recombination draws.
  ASSERT_EQ(draws.size(), 9u);
  // Tap offsets in pixels: the centre and its four diagonal neighbours. Each shifts the whole 320
  // x 180 rectangle, on top of the usual half pixel, so tap 1 starts at -1.5. The constant 0.2
  // checked below is one fifth, matching the five taps.
  const float offsets[5][2] = {{0, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const auto& d = draws[i];
    EXPECT_EQ(d.render_target, target_surface[2]);
    EXPECT_EQ(d.samplers[0].texture, target_texture[0]);
    EXPECT_EQ(d.State(d3d::RS::kSrcBlend), 1u);
    EXPECT_EQ(d.State(d3d::RS::kDestBlend), 1u);
    EXPECT_EQ(d.X(0), offsets[i][0] - 0.5f);
    EXPECT_EQ(d.Y(0), offsets[i][1] - 0.5f);
    EXPECT_EQ(d.X(1), offsets[i][0] + 320 - 0.5f);
    EXPECT_EQ(d.Y(2), offsets[i][1] + 180 - 0.5f);
    EXPECT_EQ(d.Constant(0)[2], 0.2f);
    EXPECT_EQ(d.Constant(1)[0], 0.0f);
  }
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const auto& d = draws[5 + i];
    EXPECT_EQ(d.render_target, frame_target);
    // Recombination reads textures 1 to 4 whatever the level count is; with one level only texture
    // 3 was filled by the blur here. The blend factors are the ones stored in b.blend above.
    EXPECT_EQ(d.samplers[0].texture, target_texture[1 + i]);
    EXPECT_EQ(d.State(d3d::RS::kSrcBlend), 6u);
    EXPECT_EQ(d.State(d3d::RS::kDestBlend), 1u);
    // The tint moves in quarters: 0, 0.25, 0.5, 0.75, so the end colour itself is never reached.
    // For i = 2 the red is 0.5, the green 0.75 and the alpha 0.5.
    float t = 0.25f * float(i);
    EXPECT_FLOAT_EQ(d.Constant(0)[0], 1.0f - t);  // start (1, 1, 1, 0) to end (0, 0.5, 1, 1)
    EXPECT_FLOAT_EQ(d.Constant(0)[1], 1.0f - 0.5f * t);
    EXPECT_FLOAT_EQ(d.Constant(0)[3], t);
    EXPECT_EQ(d.X(1), 1280.0f);
  }
}

TEST_F(Composition, NoBlurLevelsStillRecombines) {
  // The count is taken as signed: -3 has to mean no levels, not the four billion its unsigned
  // value would give. The four recombination draws do not depend on it.
  image().U32(comp::kBlurLevelCount, uint32_t(-3));
  Block().flagB = 1;
  Block().flagA = 1;
  DrawScreenComposition(g());
  EXPECT_EQ(rec().draws().size(), 4u);
  EXPECT_EQ(rec().draws()[0].render_target, frame_target);
}

TEST_F(Composition, FlagCRunsTheSubPassThenReappliesThePresets) {
  MakeContext();
  // The caches already name the wanted presets, which in a run without the sub-pass suppresses the
  // Set calls. The sub-pass binds shaders of its own, so the pass must bind the presets again even
  // though the caches match; otherwise the later layers would draw with the sub-pass's last
  // shader.
  image().Words(gfx::kPresetCacheA, {1});
  image().Words(gfx::kPresetCacheB, {1, 3});
  Block().flagB = 1;
  Block().flagC = 1;
  DrawScreenComposition(g());
  auto resolves = Resolves();
  ASSERT_GE(resolves.size(), 3u);
  // The scene goes to scene_copy first, as the input of the sub-pass, and the composed picture
  // reaches texture 0 in the second to last resolve.
  EXPECT_EQ(resolves.front(), scene_copy);
  EXPECT_EQ(resolves[resolves.size() - 2], target_texture[0]);
  // The sub-pass drew with its own shaders; the cached ones are back for the later layers.
  EXPECT_EQ(rec().draws().back().pixel_shader, PixelShader(26));
  EXPECT_EQ(d3d::PixelShader(), 0x7000u + 4 * 1);
  EXPECT_EQ(d3d::VertexShader(), 0x7100u + 4 * 3);
  EXPECT_EQ(d3d::VertexDeclaration(), 0x7200u + 4 * 1);
}

// A context constructed over junk composes nothing until graphics initialisation gives it its
// textures, then runs the start chain: the current set (not the alternate), one blur run of
// sigma 2.6 along x at one texel, the secondary chain reduced and five-tap filtered, and no debug
// view. The reset brings back the set from the sigma on and the four switches, and keeps the
// chain switch, the run count, the tap spacing, the angle and the alternate switch; a fresh
// alternate set is all zero.
TEST_F(Composition, AFreshContextRunsTheStartChainAndTheResetRestoresItsLaterStages) {
  GuestAddr c = Alloc(sizeof(CompositionContext));
  // A non-zero fill exposes any field that the constructor forgets, which zeroed memory would
  // hide.
  std::memset(g().host(c), 0xA5, sizeof(CompositionContext));
  CompositionContextConstruct(g(), c);
  CompositionSubPass(g(), c, scene_copy);
  EXPECT_TRUE(rec().calls().empty()) << "no textures yet";

  SetUpContext(c);
  CompositionSubPass(g(), c, scene_copy);
  EXPECT_THAT(PixelShadersDrawn(), ElementsAre(PixelShader(21), PixelShader(19), PixelShader(24),
                                               PixelShader(24), PixelShader(22), PixelShader(19),
                                               PixelShader(25), PixelShader(25), PixelShader(26)));
  ASSERT_EQ(rec().draws().size(), 9u);
  // The peak of a normalised Gaussian, 1 / (sigma * sqrt(2 * pi)): about 0.153 for sigma 2.6.
  const float sigma_weight = 1.0f / std::sqrt(2 * std::numbers::pi_v<float> * 2.6f * 2.6f);
  EXPECT_EQ(rec().draws()[0].Constant(0), (std::array<float, 4>{0.75f, 0.5f, 0.0f, 0.0f}));
  EXPECT_FLOAT_EQ(rec().draws()[2].Constant(0)[2], sigma_weight) << "blur centre tap";
  // One texel of the quarter-size picture, 1280 / 4 = 320 wide. The angle starts at 0, so the step
  // is all in x and the y part is 0.
  EXPECT_FLOAT_EQ(rec().draws()[2].Constant(1)[0], 1.0f / 320.0f) << "blur tap 1";
  EXPECT_EQ(rec().draws()[2].Constant(1)[1], 0.0f);
  EXPECT_EQ(rec().draws()[8].Constant(0), (std::array<float, 4>{0.6f, 0.5f, 0.3f, 0.05f}));
  EXPECT_EQ(rec().draws()[8].Constant(1)[0], -0.4f);

  // Scenes change the set and the switches between frames.
  auto& v = g().ref<CompositionContext>(c);
  v.params.blurRuns = 2;
  v.params.tapSpacing = 2.0f;
  v.params.blurAngle = std::numbers::pi_v<float> / 2;
  // From here on the values have to be gone after the reset, while the three set above have to
  // survive it. Each differs from its start value, so a field treated the wrong way shows in the
  // draws below.
  v.params.blurSigma = 9.0f;
  v.params.compositeC1 = 9.0f;
  v.debugSecondary = 1;
  v.debugQuarterA = 1;
  v.secondaryFull = 1;
  v.secondaryGaussian = 1;
  CompositionContextReset(g(), c);
  d3d::Recording().Clear();
  CompositionSubPass(g(), c, scene_copy);
  EXPECT_THAT(PixelShadersDrawn(),
              ElementsAre(PixelShader(21), PixelShader(19), PixelShader(24), PixelShader(24),
                          PixelShader(24), PixelShader(24), PixelShader(22), PixelShader(19),
                          PixelShader(25), PixelShader(25), PixelShader(26)))
      << "two blur runs kept; the secondary chain and the debug views back to their start";
  // Two more than the nine of the start chain: each blur run takes two draws, and the run count of
  // 2 was kept.
  ASSERT_EQ(rec().draws().size(), 11u);
  EXPECT_FLOAT_EQ(rec().draws()[2].Constant(0)[2], sigma_weight) << "sigma back to its start";
  // A quarter turn moves the step from x to y: 2 texels of a picture 180 high. The float cosine of
  // pi / 2 is tiny but not zero, hence the tolerance.
  EXPECT_NEAR(rec().draws()[2].Constant(1)[0], 0.0f, 1e-9) << "angle kept";
  EXPECT_FLOAT_EQ(rec().draws()[2].Constant(1)[1], 2.0f / 180.0f) << "spacing kept";
  EXPECT_EQ(rec().draws()[10].Constant(1)[0], -0.4f);

  // The chain switch and the alternate switch are kept too; the armed alternate set of a fresh
  // context is zero: a prefilter of zeros, no blur run and no secondary chain.
  v.params.enabled = 0;
  v.alternateArmed = 1;
  CompositionContextReset(g(), c);
  d3d::Recording().Clear();
  CompositionSubPass(g(), c, scene_copy);
  EXPECT_TRUE(rec().calls().empty()) << "the chain stays off";
  v.params.enabled = 1;
  // The call made while the chain was off did not use up the armed switch, so this one takes the
  // alternate set. Whether the chain is on is judged by the current set: the zeroed alternate set
  // has enabled at 0 as well, and the chain still runs.
  CompositionSubPass(g(), c, scene_copy);
  EXPECT_THAT(PixelShadersDrawn(), ElementsAre(PixelShader(21), PixelShader(19), PixelShader(26)));
  EXPECT_EQ(rec().draws()[0].Constant(0), (std::array<float, 4>{}));
}

// --- The composition sub-pass -------------------------------------------------------------

TEST_F(Composition, SubPassDoesNothingWhenOffOrWithoutItsTextures) {
  for (int which = 0; which < 4; ++which) {
    // A new context each round, so exactly one requirement is missing at a time: the chain switch
    // or one of the three textures.
    GuestAddr c = MakeContext();
    auto& v = g().ref<CompositionContext>(c);
    if (which == 0) v.params.enabled = 0;
    if (which == 1) v.fullTexture = 0;
    if (which == 2) v.quarterA = 0;
    if (which == 3) v.quarterB = 0;
    CompositionSubPass(g(), c, scene_copy);
    EXPECT_TRUE(rec().calls().empty()) << which;
  }
  // A context address of 0 is accepted and does nothing.
  CompositionSubPass(g(), 0, scene_copy);
  EXPECT_TRUE(rec().calls().empty());
}

TEST_F(Composition, DefaultChainPrefiltersReducesBlursAndComposes) {
  GuestAddr c = MakeContext();
  const auto& v = g().ref<CompositionContext>(c);
  CompositionSubPass(g(), c, scene_copy);
  // Prefilter (kept in EDRAM), reduction, two blur passes, secondary prefilter, reduction,
  // five-tap filter (two passes), composition.
  EXPECT_THAT(PixelShadersDrawn(), ElementsAre(PixelShader(21), PixelShader(19), PixelShader(24),
                                               PixelShader(24), PixelShader(22), PixelShader(19),
                                               PixelShader(25), PixelShader(25), PixelShader(26)));
  const auto& d = rec().draws();
  EXPECT_EQ(d[0].Constant(0)[0], 0.75f);  // prefilter c0.x
  EXPECT_EQ(d[0].Constant(0)[1], 0.5f);
  EXPECT_EQ(d[0].samplers[0].texture, scene_copy);
  EXPECT_EQ(d[0].vertex_shader, kVertexShader5);
  EXPECT_EQ(d[0].X(1), 1280.0f);
  EXPECT_EQ(d[1].X(1), 320.0f);  // drawn at the quarter size
  // The secondary prefilter steps by one texel of the full-size input; its result is reduced to
  // quarter size only afterwards.
  EXPECT_EQ(d[4].Constant(0)[0], 1.0f / 1280.0f);
  EXPECT_EQ(d[4].Constant(0)[3], 0.2f);
  // Five-tap weights {1, 3, 4, 3, 1}: offsets (0.25 - 2) / 320 and (0.75 + 1) / 320.
  EXPECT_FLOAT_EQ(d[6].Constant(0)[0], -1.75f / 320.0f);
  EXPECT_FLOAT_EQ(d[6].Constant(0)[2], 1.75f / 320.0f);
  EXPECT_EQ(d[6].Constant(1)[0], 4.0f);
  EXPECT_EQ(d[6].Constant(1)[1], 4.0f);
  const auto& composite = d[8];
  EXPECT_EQ(composite.samplers[0].texture, scene_copy);
  // Sampler 0 holds the untouched input, sampler 1 the blurred quarter picture and sampler 2 the
  // secondary result. In the default chain that is quarter B; at full size another texture takes
  // its place.
  EXPECT_EQ(composite.samplers[1].texture, v.quarterA.get());
  EXPECT_EQ(composite.samplers[2].texture, v.quarterB.get());
  // The start values of params.secondaryAmount and params.compositeC1.
  EXPECT_EQ(composite.Constant(0)[2], 0.3f);
  EXPECT_EQ(composite.Constant(1)[0], -0.4f);
  EXPECT_EQ(Resolves().back(), scene_copy);
  // The prefilter result is never resolved: the reduction reads it from EDRAM.
  auto resolves = Resolves();
  EXPECT_EQ(std::count(resolves.begin(), resolves.end(), v.fullTexture.get()), 0);
}

TEST_F(Composition, AlternateSetIsUsedForOneRunAndRestored) {
  GuestAddr c = MakeContext();
  auto& v = g().ref<CompositionContext>(c);
  v.alternate = v.params;
  v.alternate.prefilterX = 0.9f;
  // No blur run means no draw with shader 24. The copied set keeps secondaryAmount at 0.3, so the
  // secondary chain missing below is the doing of the alternate run, not of a zero amount.
  v.alternate.blurRuns = 0;
  v.alternateArmed = 1;
  v.secondaryFull = 1;
  CompositionSubPass(g(), c, scene_copy);
  // The alternate set ran: its prefilter value, no blur, and no secondary chain.
  EXPECT_EQ(rec().draws()[0].Constant(0)[0], 0.9f);
  EXPECT_THAT(PixelShadersDrawn(), ElementsAre(PixelShader(21), PixelShader(19), PixelShader(26)));
  EXPECT_EQ(rec().draws().back().samplers[2].texture, v.quarterB.get());
  // The current set is back, the switch is one-shot, and +116 stays cleared.
  EXPECT_EQ(v.params.prefilterX, 0.75f);
  EXPECT_EQ(v.params.secondaryAmount, 0.3f);
  EXPECT_EQ(v.params.blurRuns, 1);
  EXPECT_EQ(v.alternateArmed, 0u);
  EXPECT_EQ(v.secondaryFull, 0u);

  d3d::Recording().Clear();
  CompositionSubPass(g(), c, scene_copy);
  EXPECT_EQ(rec().draws()[0].Constant(0)[0], 0.75f);
  // Nine draws again: the blur and the secondary chain are back, so the alternate set lasted for a
  // single run.
  EXPECT_EQ(rec().draws().size(), 9u);
}

TEST_F(Composition, StencilMaskedVariantNeedsStencilDepthAndTheAlternateSet) {
  for (bool armed : {false, true}) {
    SCOPED_TRACE(armed);
    GuestAddr c = MakeContext();
    auto& v = g().ref<CompositionContext>(c);
    // Both sets hold the same values and stencil is on in both rounds, so the armed switch is the
    // only difference between them.
    v.alternate = v.params;
    v.alternateArmed = armed ? 1 : 0;
    d3d::D3DDevice_SetStencilEnable(g(), device(), 1);
    GuestAddr depth = d3d::DepthStencil();
    ASSERT_NE(depth, 0u);
    d3d::Recording().Clear();
    CompositionSubPass(g(), c, scene_copy);
    const auto& composite = rec().draws().back();
    EXPECT_EQ(composite.pixel_shader, PixelShader(26));
    // Unarmed, the composition is drawn with no depth surface and stencil off, even though the
    // caller had both set. Armed, it keeps the caller's surface so that the stencil test can mask
    // the draw.
    EXPECT_EQ(composite.depth_stencil, armed ? depth : 0u);
    EXPECT_EQ(composite.State(d3d::RS::kStencilEnable), armed ? 1u : 0u);
    if (armed) {
      // The plain picture is drawn back first, at the input's size.
      const auto& plain = rec().draws()[rec().draws().size() - 2];
      EXPECT_EQ(plain.pixel_shader, PixelShader(19));
      EXPECT_EQ(plain.samplers[0].texture, scene_copy);
      EXPECT_EQ(plain.X(1), 1280.0f);
    }
    // Afterwards the targets and states are the ones set before the run.
    EXPECT_EQ(d3d::DepthStencil(), depth);
    EXPECT_EQ(d3d::RenderTarget(0), frame_target);
    EXPECT_EQ(d3d::RenderState(d3d::RS::kStencilEnable), 1u);
    // A count of 1 shows that references taken while the targets were saved have been given back.
    // A count that grows by one per run would keep the surfaces alive for good.
    EXPECT_EQ(g().ref<d3d::ResourceHeader>(depth).ref_count, 1u);
    EXPECT_EQ(g().ref<d3d::ResourceHeader>(frame_target).ref_count, 1u);
  }
}

TEST_F(Composition, SecondaryChainAtFullSizeAndTheDebugViews) {
  GuestAddr c = MakeContext();
  auto& v = g().ref<CompositionContext>(c);
  v.secondaryFull = 1;
  v.debugSecondary = 1;
  v.debugQuarterA = 1;
  CompositionSubPass(g(), c, scene_copy);
  auto shaders = PixelShadersDrawn();
  EXPECT_EQ(std::count(shaders.begin(), shaders.end(), PixelShader(25)), 0);
  const auto& d = rec().draws();
  // Prefilter, reduction, two blur draws, secondary prefilter, composition and two debug views.
  // The secondary chain at full size skips both its reduction and its five-tap filter, which is
  // three draws fewer than the default chain.
  ASSERT_EQ(d.size(), 8u);
  EXPECT_EQ(d[4].pixel_shader, PixelShader(22));
  EXPECT_EQ(d[5].samplers[2].texture, v.fullTexture.get());  // the composition uses it directly
  // Both debug views: the secondary result, then quarter texture A, which wins.
  EXPECT_EQ(d[6].samplers[0].texture, v.fullTexture.get());
  EXPECT_EQ(d[7].samplers[0].texture, v.quarterA.get());
  EXPECT_EQ(d[7].pixel_shader, PixelShader(19));
  auto resolves = Resolves();
  EXPECT_EQ(resolves.back(), scene_copy);
  // Exactly one resolve into the full texture, for the secondary result that the composition
  // samples. The first prefilter's picture is still read straight from EDRAM.
  EXPECT_EQ(std::count(resolves.begin(), resolves.end(), v.fullTexture.get()), 1);
}

TEST_F(Composition, SecondaryChainSkippedAtTheLowLevel) {
  GuestAddr c = MakeContext();
  auto& v = g().ref<CompositionContext>(c);
  // An amount of zero leaves out the whole secondary chain, even with secondaryGaussian set.
  // Shader 24 appears four times for the two blur runs.
  v.params.secondaryAmount = 0.0f;
  v.secondaryGaussian = 1;
  v.params.blurRuns = 2;
  CompositionSubPass(g(), c, scene_copy);
  EXPECT_THAT(PixelShadersDrawn(),
              ElementsAre(PixelShader(21), PixelShader(19), PixelShader(24), PixelShader(24),
                          PixelShader(24), PixelShader(24), PixelShader(26)));
  // Quarter B stays bound for the composition although the secondary chain did not run.
  EXPECT_EQ(rec().draws().back().samplers[2].texture, v.quarterB.get());
}

// --- Pass primitives and the state guard ------------------------------------------------------

TEST_F(Composition, SaveAndRestorePassStatesRoundTrip) {
  for (uint32_t also_stencil : {0u, 1u}) {
    SCOPED_TRACE(also_stencil);
    GuestAddr c = MakeContext();
    GuestAddr dev = device();
    // Every render state starts at a value other than the one the pass wants, such as a colour
    // mask of 7 against 15. A state that is not saved, not changed or not restored therefore shows
    // up in one of the comparisons.
    d3d::D3DDevice_SetZEnable(g(), dev, 1);
    d3d::D3DDevice_SetZWriteEnable(g(), dev, 1);
    d3d::D3DDevice_SetHalfPixelOffset(g(), dev, 0);
    d3d::D3DDevice_SetAlphaBlendEnable(g(), dev, 1);
    d3d::D3DDevice_SetAlphaTestEnable(g(), dev, 1);
    d3d::D3DDevice_SetColorWriteEnable(g(), dev, 7);
    d3d::D3DDevice_SetStencilEnable(g(), dev, 1);
    d3d::D3DDevice_SetHiZEnable(g(), dev, 1);
    // Sampler 1 already in the pass states; 0 and 2 not.
    for (uint32_t s : {0u, 2u}) {
      d3d::WriteFetchField(g(), dev, s, d3d::kFetchAddressU, 1 + s);
      d3d::WriteFetchField(g(), dev, s, d3d::kFetchAddressV, 3);
      d3d::D3DDevice_SetSamplerMinFilter(g(), dev, s, 0);
      d3d::D3DDevice_SetSamplerMagFilter(g(), dev, s, 2);
    }
    d3d::WriteFetchField(g(), dev, 1, d3d::kFetchAddressU, 2);
    d3d::WriteFetchField(g(), dev, 1, d3d::kFetchAddressV, 2);
    d3d::D3DDevice_SetSamplerMinFilter(g(), dev, 1, 1);
    d3d::D3DDevice_SetSamplerMagFilter(g(), dev, 1, 1);

    // Takes a flat snapshot of 20 values: eight render states, then four fetch fields for each of
    // three samplers. The checks below rely on this order.
    auto states = [&] {
      std::vector<uint32_t> out;
      for (auto rs : {d3d::RS::kZEnable, d3d::RS::kZWriteEnable, d3d::RS::kHalfPixelOffset,
                      d3d::RS::kAlphaBlendEnable, d3d::RS::kAlphaTestEnable,
                      d3d::RS::kColorWriteEnable, d3d::RS::kStencilEnable, d3d::RS::kHiZEnable}) {
        out.push_back(d3d::RenderState(rs));
      }
      for (uint32_t s = 0; s < 3; ++s) {
        for (auto f : {d3d::kFetchAddressU, d3d::kFetchAddressV, d3d::kFetchMinFilter,
                       d3d::kFetchMagFilter}) {
          out.push_back(d3d::ReadFetchField(g(), dev, s, f));
        }
      }
      return out;
    };
    auto before = states();
    SavePassStates(g(), c, also_stencil);
    auto during = states();
    // The last two values are stencil and HiZ, which are switched off only when also_stencil is
    // set and otherwise keep the caller's 1.
    EXPECT_THAT(
        std::vector<uint32_t>(during.begin(), during.begin() + 8),
        ElementsAre(0u, 0u, 1u, 0u, 0u, 15u, also_stencil ? 0u : 1u, also_stencil ? 0u : 1u));
    // Index 8 is the first sampler's U address. Of each group of four, the first two are address
    // modes, set to 2, and the last two are filters, set to 1.
    for (size_t i = 8; i < during.size(); ++i) EXPECT_EQ(during[i], (i % 4 < 2) ? 2u : 1u) << i;
    // Restoring takes the same also_stencil value as saving, so both handle the same set of
    // states.
    RestorePassStates(g(), c, also_stencil);
    EXPECT_EQ(states(), before);
  }
}

TEST_F(Composition, FullScreenPassWithoutConstantsTexturesOrResolve) {
  GuestAddr c = MakeContext();
  GuestAddr dest = Texture(200, 100);
  GuestAddr previous = d3d::RenderTarget(0);
  // The zeros leave out constants, textures and the resolve. Each must then cause no call at all,
  // not a call with empty arguments.
  RenderFullScreenPass(g(), c, dest, PixelShader(19), 0, 0, 0, 0, 0);
  EXPECT_EQ(rec().Count("D3DDevice_SetShaderFloatConstants"), 0u);
  EXPECT_EQ(rec().Count("D3DDevice_SetTexture"), 0u);
  EXPECT_EQ(rec().Count("D3DDevice_Resolve"), 0u);
  ASSERT_EQ(rec().draws().size(), 1u);
  const auto& d = rec().draws()[0];
  EXPECT_EQ(d.primitive, d3d::kPrimRectList);
  // The rectangle and the temporary surface take their size from the 200 x 100 destination, not
  // from the screen.
  EXPECT_EQ(d.X(1), 200.0f);
  EXPECT_EQ(d.Y(2), 100.0f);
  EXPECT_EQ(d.Float(2, 12), 1.0f);
  EXPECT_EQ(g().u32(d.render_target + d3d::kSurfaceEdramBase), 0u);
  EXPECT_EQ(g().u32(d.render_target + 28), 200u);  // surface width
  // The pass puts the caller's render target back and holds no extra reference to it.
  EXPECT_EQ(d3d::RenderTarget(0), previous);
  EXPECT_EQ(g().ref<d3d::ResourceHeader>(previous).ref_count, 1u);
}

TEST_F(Composition, TargetSurfaceSizeRoundsDownAndADivisorOfZeroTraps) {
  GuestAddr c = MakeContext();
  GuestAddr desc = Alloc(32), surface = Alloc(48);
  auto& d = g().ref<d3d::LevelDesc>(desc);
  d.width = 321;
  d.height = 181;
  d.format = d3d::kFormatArgb8;
  d.multisample = 2;
  // Integer division drops the remainder: 321 / 2 = 160 and 181 / 2 = 90.
  DescribeTargetSurface(g(), c, desc, surface, 2);
  const auto& s = g().ref<d3d::SurfaceRecord>(surface);
  EXPECT_EQ(s.width, 160u);
  EXPECT_EQ(s.height, 90u);
  EXPECT_EQ(s.multisample, 2u);
  EXPECT_EQ(s.edram_base, 0u);
  // Dividing by zero does not stop the run: it logs a trap for the width and one for the height,
  // and the width is stored as 0. The reference s sees the rewritten record.
  DescribeTargetSurface(g(), c, desc, surface, 0);
  EXPECT_EQ(s.width, 0u);
  EXPECT_EQ(logs().Count("trap"), 2u);
}

}  // namespace
}  // namespace qf::test
