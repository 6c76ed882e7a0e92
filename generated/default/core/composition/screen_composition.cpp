// The screen composition pass of every frame: after draw layer 6 the picture is composed through
// up to five switchable stages (composition sub-pass, scene copy, colour adjust, multi-level blur
// with tinted recombination, zoom overlay) and the finished picture is kept for the next frame's
// zoom overlay. Everything is switched by the graphics-state block, which scenes fill.
#include "quillfang_pch.h"

#include "core/drawing/screen_composition.h"

#include "core/composition/composition_area.h"
#include "core/composition/composition_subpass.h"
#include "core/drawing/graphics_area.h"
#include "core/drawing/graphics_init.h"
#include "core/drawing/render_states.h"
#include "core/image_constants.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "platform/d3d/d3d_device.h"

namespace qf {
namespace {

using Vec4 = std::array<float, 4>;

// One blur level as it lies in guest memory, in big-endian words. The unused words must stay, as
// they hold the later fields at their offsets.
struct BlurLevelRecord {
  be<uint32_t> targetSurface;  // +0: number in TargetSurfaceTable
  be<uint32_t> sourceTexture;  // +4: number in TargetTextureTable
  be<uint32_t> unused8[2];
  be<uint32_t> destTexture;  // +16: number in TargetTextureTable
  be<uint32_t> width;        // +20
  be<uint32_t> height;       // +24
  be<uint32_t> unused28[2];
};
// BlurAndRecombine steps through the records by this constant, so a struct of another size would
// no longer describe what it reads.
static_assert(sizeof(BlurLevelRecord) == comp::kBlurLevelRecordSize);
static_assert(offsetof(BlurLevelRecord, destTexture) == 16);

constexpr uint32_t kResolveClearTarget = 0x100;

// Nodes are 12 bytes apart and the texture address is the first word, so node 5 is read at +60.
GuestAddr TargetTexture(Guest g, uint32_t n) {
  return g.u32(gfx::kTargetTextureTable + 12 * n);
}
GuestAddr TargetSurface(Guest g, uint32_t n) {
  return g.u32(gfx::kTargetSurfaceTable + 4 * n);
}

// Copies colour target 0 into level 0 of `texture`; flag 0x100 also clears the target to zero.
void CopyInto(Guest g, GuestAddr device, GuestAddr texture, uint32_t flags = 0) {
  d3d::D3DDevice_Resolve(g, device, flags, 0, texture, 0, 0, 0, 0, g.f32(addr::kCoordLow), 0, 0);
}

void BilinearSampler0(Guest g, GuestAddr device) {
  d3d::D3DDevice_SetSamplerMagFilter(g, device, 0, 1);
  d3d::D3DDevice_SetSamplerMinFilter(g, device, 0, 1);
}

// A rectangle's three corners with the standard texture coordinates.
void SetCorners(Guest g, GuestAddr v, float left, float top, float right, float bottom) {
  float lo = g.f32(addr::kCoordLow), hi = g.f32(addr::kCoordHigh);
  auto* c = &g.ref<CompositionVertex>(v);
  c[0] = {left, top, lo, lo};
  c[1] = {right, top, hi, lo};
  c[2] = {left, bottom, lo, hi};
}

// Three corners are enough, because a rectangle list derives the fourth: (0, 0), (4, 0) and (0, 2)
// imply (4, 2).
void DrawRect(Guest g, GuestAddr device, GuestAddr vertices) {
  d3d::D3DDevice_DrawVerticesUP(g, device, d3d::kPrimRectList, 3, vertices,
                                sizeof(CompositionVertex));
}

// The kept data: each piece is built the first time it is needed and never rebuilt.
bool Claim(Guest g, uint32_t bit) {
  // Gives true once per bit and marks the piece as built before it is, so the caller has to build
  // it straight away. Test and set are separate steps, which relies on a single thread.
  uint32_t guard = g.u32(comp::kKeptGuard);
  if (guard & bit) return false;
  g.set_u32(comp::kKeptGuard, guard | bit);
  return true;
}
void CopyFloat(Guest g, uint32_t bit, GuestAddr to, GuestAddr from) {
  // Copied as a raw word, which keeps the float's bits exactly.
  if (Claim(g, bit)) g.set_u32(to, g.u32(from));
}
// The right and bottom copies come first because the corners are read from them. As each piece is
// claimed once, a later change of the screen edges does not reach a rectangle already built.
GuestAddr KeptRect(Guest g, uint32_t rect_bit, GuestAddr rect, uint32_t right_bit, GuestAddr right,
                   uint32_t bottom_bit, GuestAddr bottom) {
  CopyFloat(g, right_bit, right, comp::kScreenRight);
  CopyFloat(g, bottom_bit, bottom, comp::kScreenBottom);
  if (Claim(g, rect_bit)) {
    float o = g.f32(comp::kRectOrigin);
    SetCorners(g, rect, o, o, g.f32(right), g.f32(bottom));
  }
  return rect;
}
GuestAddr AdjustRect(Guest g) {
  return KeptRect(g, comp::kGuardAdjustRect, comp::kAdjustRect, comp::kGuardRightA,
                  comp::kRightCopyA, comp::kGuardBottomA, comp::kBottomCopyA);
}
GuestAddr RecombineRect(Guest g) {
  return KeptRect(g, comp::kGuardRecombineRect, comp::kRecombineRect, comp::kGuardRightB,
                  comp::kRightCopyB, comp::kGuardBottomB, comp::kBottomCopyB);
}
GuestAddr LevelOffsets(Guest g) {
  if (Claim(g, comp::kGuardLevelOffsets)) {
    float lo = g.f32(addr::kCoordLow), hi = g.f32(addr::kCoordHigh);
    float m = g.f32(addr::kMinusOne);
    // The unshifted position first, then the four diagonal neighbours, one unit away on both axes.
    const float pattern[5][2] = {{lo, lo}, {m, m}, {hi, m}, {m, hi}, {hi, hi}};
    for (uint32_t i = 0; i < 5; ++i) {
      Set2Floats(g, comp::kLevelOffsets + 8 * i, pattern[i][0], pattern[i][1]);
    }
  }
  return comp::kLevelOffsets;
}

void ColourAdjust(Guest g, GuestAddr device, const GraphicsStateBlock& b) {
  SelectRenderPresetB(g, 13);
  // The logarithm is taken here, once per draw, and handed over as a constant. The sum with the
  // bias must be above zero for the result to be finite.
  float c = b.adjust[2].get() + g.f32(comp::kLogBias);
  Vec4 c0{b.adjust[0].get() * b.adjust[3].get(), b.adjust[1],
          rex::ppc::RoundSingle(std::log(double(c))), g.f32(addr::kCoordHigh)};
  d3d::WriteFloatConstant(g, device, 0, c0);
  // Texture 0 holds the copy DrawScreenComposition took just before, so the picture can be read
  // while its target is being drawn over.
  d3d::D3DDevice_SetTexture(g, device, 0, TargetTexture(g, 0), d3d::SamplerPendingBit(0));
  DrawRect(g, device, AdjustRect(g));
  // The later stages see the adjusted picture.
  CopyInto(g, device, TargetTexture(g, 0));
}

// Builds each blur level from its source texture, then draws four listed textures over the frame's
// target, tinted along a ramp from the state block. Levels run in record order, so a level can use
// as its source what an earlier one wrote. With a level count of 0 the first loop is skipped, but
// the recombination still runs.
void BlurAndRecombine(Guest g, GuestAddr device, const GraphicsStateBlock& b) {
  float lo = g.f32(addr::kCoordLow);
  const Vec4 zero{lo, lo, lo, lo};
  SelectRenderPresetB(g, 1);
  BilinearSampler0(g, device);
  d3d::D3DDevice_SetAlphaBlendEnable(g, device, 1);
  d3d::D3DDevice_SetSrcBlend(g, device, 1);
  d3d::D3DDevice_SetDestBlend(g, device, 1);

  float p = g.f32(addr::kHalf);
  int32_t levels = g.s32(comp::kBlurLevelCount);
  // Room for three vertices with the 16-byte tint behind them.
  rex::GuestStackFrame frame(g, 3 * sizeof(CompositionVertex) + 16);
  GuestAddr v = frame.addr(), tint = frame.addr(3 * sizeof(CompositionVertex));
  for (int32_t k = 0; k < levels; ++k) {
    const auto& level =
        g.ref<BlurLevelRecord>(comp::kBlurLevelRecords + comp::kBlurLevelRecordSize * uint32_t(k));
    float w = float(level.width.get()), h = float(level.height.get());
    d3d::D3DDevice_SetRenderTarget(g, device, 0, TargetSurface(g, level.targetSurface));
    // Clears the level's target; the copy it makes is replaced at the end of the level.
    CopyInto(g, device, TargetTexture(g, level.destTexture), kResolveClearTarget);
    for (uint32_t i = 0; i < 3; ++i) {
      SetVec2Default(g, v + 16 * i);
      SetVec2Default(g, v + 16 * i + 8);
    }
    d3d::D3DDevice_SetTexture(g, device, 0, TargetTexture(g, level.sourceTexture),
                              d3d::SamplerPendingBit(0));
    GuestAddr offsets = LevelOffsets(g);
    float weight = g.f32(addr::kLevelWeight);
    const Vec4 c0{weight, weight, weight, weight};
    // Five shifted copies of the source, summed by the additive blending.
    for (uint32_t i = 0; i < 5; ++i) {
      const Vec2& offset = g.ref<Vec2>(offsets + uint32_t(sizeof(Vec2)) * i);
      float ox = offset.x, oy = offset.y;
      d3d::WriteFloatConstant(g, device, 0, c0);
      d3d::WriteFloatConstant(g, device, 1, zero);
      // The corners move while the texture coordinates stay, which shifts the picture. With p =
      // 0.5, offset (1, -1) and a 320 x 180 level, left is 0.5, top -1.5, right 320.5 and bottom
      // 178.5. Taking off half a pixel lines texels up with pixel centres, as Direct3D 9
      // rasterising requires.
      SetCorners(g, v, ox - p, oy - p, (ox + w) - p, (oy + h) - p);
      DrawRect(g, device, v);
    }
    CopyInto(g, device, TargetTexture(g, level.destTexture));
  }
  // The levels left their own surface bound, so the frame's target has to return before the
  // recombination draws.
  d3d::D3DDevice_SetRenderTarget(g, device, 0, g.u32(gfx::kFrameColourTarget));

  SelectRenderPresetB(g, 1);
  BilinearSampler0(g, device);
  // The state block's blend settings replace the additive ones the levels used.
  d3d::D3DDevice_SetAlphaBlendEnable(g, device, b.blend.enable);
  d3d::D3DDevice_SetSrcBlend(g, device, b.blend.source);
  d3d::D3DDevice_SetDestBlend(g, device, b.blend.destination);
  d3d::D3DDevice_SetBlendOp(g, device, b.blend.operation);
  GuestAddr rect = RecombineRect(g);
  // LerpVec4 takes guest addresses, so the block is named again here; it is the same one b refers
  // to.
  GuestAddr block = gfx::kGraphicsStateBlock;
  float step = g.f32(comp::kTintStep);
  for (uint32_t i = 0; i < 4; ++i) {
    uint32_t n = g.u32(comp::kRecombineTextureList + 4 * i);
    d3d::D3DDevice_SetTexture(g, device, 0, TargetTexture(g, n), d3d::SamplerPendingBit(0));
    // The factor is 0 for the first texture, then step, 2 * step and 3 * step, moving the tint
    // from rampStart towards rampEnd.
    LerpVec4(g, tint, AddrOf(block, &GraphicsStateBlock::rampStart),
             AddrOf(block, &GraphicsStateBlock::rampEnd), float(i) * step);
    d3d::WriteFloatConstant(g, device, 0, tint);
    d3d::WriteFloatConstant(g, device, 1, zero);
    DrawRect(g, device, rect);
  }
}

// Lays the previous picture over the present one, enlarged or shrunk about a chosen centre. It has
// to run before DrawScreenComposition refills texture 5, or the overlay would show the present
// frame.
void ZoomOverlay(Guest g, GuestAddr device, const GraphicsStateBlock& b) {
  SelectRenderPresetB(g, 17);
  BilinearSampler0(g, device);
  d3d::D3DDevice_SetAlphaBlendEnable(g, device, 1);
  d3d::D3DDevice_SetSrcBlend(g, device, 6);
  d3d::D3DDevice_SetDestBlend(g, device, 7);
  d3d::D3DDevice_SetBlendOp(g, device, 0);

  // The screen rectangle scaled by s about the centre; each multiply-add is fused.
  float s = b.zoomScale, cx = b.zoomCentreX, cy = b.zoomCentreY;
  float p = g.f32(addr::kHalf);
  // Each edge is centre + (edge - centre) * s, less p. With a centre of 640, a width of 1280 and s
  // = 1.5, left is -320 and right 1600 before p comes off; s = 1 gives the screen edges back.
  float left = rex::ppc::FmaddS(-cx, s, cx) - p;
  float top = rex::ppc::FmaddS(-cy, s, cy) - p;
  float right = rex::ppc::FmaddS(g.f32(addr::kScreenWidth) - cx, s, cx) - p;
  float bottom = rex::ppc::FmaddS(g.f32(addr::kScreenHeight) - cy, s, cy) - p;
  rex::GuestStackFrame frame(g, 3 * sizeof(CompositionVertex));
  GuestAddr v = frame.addr();
  SetCorners(g, v, left, top, right, bottom);
  // The finished picture of the previous frame.
  d3d::D3DDevice_SetTexture(g, device, 0, TargetTexture(g, 5), d3d::SamplerPendingBit(0));
  float hi = g.f32(addr::kCoordHigh);
  // The opacity travels in the fourth component; the first three stay at kCoordHigh.
  d3d::WriteFloatConstant(g, device, 0, Vec4{hi, hi, hi, b.zoomOpacity});
  DrawRect(g, device, v);
}

}  // namespace

void DrawScreenComposition(Guest g) {
  const auto& b = g.ref<GraphicsStateBlock>(gfx::kGraphicsStateBlock);
  // flagB switches the whole pass. While it is 0, texture 5 is not refreshed either, so a later
  // zoom overlay starts from the picture of the last pass that ran.
  if (b.flagB == 0) return;
  GuestAddr device = GetD3DDevice(g);

  if (b.flagC != 0) {
    GuestAddr scene_copy = g.u32(gfx::kFullScreenTexture);
    CopyInto(g, device, scene_copy);
    CompositionSubPass(g, GetGraphicsAuxPointer(g), scene_copy);
    // The sub-pass sets shaders and declarations on the device directly, past the caches.
    ReapplyRenderPresetC(g);
    ReapplyRenderPresetB(g);
    ReapplyRenderPresetA(g);
  }

  // Taken after the sub-pass, so the stages below read its result.
  CopyInto(g, device, TargetTexture(g, 0));
  BilinearSampler0(g, device);
  d3d::WriteFetchField(g, device, 0, d3d::kFetchAddressU, 2);
  d3d::WriteFetchField(g, device, 0, d3d::kFetchAddressV, 2);
  // ColourAdjust relies on blending being off here; the blur and the zoom overlay set their own
  // blend state.
  d3d::D3DDevice_SetAlphaBlendEnable(g, device, 0);
  d3d::D3DDevice_SetCullMode(g, device, 0);
  d3d::D3DDevice_SetViewportEnable(g, device, 0);
  d3d::D3DDevice_SetFillMode(g, device, 0);
  d3d::D3DDevice_SetZEnable(g, device, 0);
  SelectRenderPresetC(g, 3);
  SelectRenderPresetB(g, 1);
  SelectRenderPresetA(g, 1);

  // The order is part of the result: the colour adjust replaces texture 0 before the blur can read
  // it, and the zoom overlay goes over everything else.
  if (b.flag0 != 0) ColourAdjust(g, device, b);
  if (b.flagA != 0) BlurAndRecombine(g, device, b);
  if (b.zoomOverlay != 0) ZoomOverlay(g, device, b);

  // Kept for the next frame's zoom overlay.
  CopyInto(g, device, TargetTexture(g, 5));
}

}  // namespace qf
