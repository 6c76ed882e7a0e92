#include "quillfang_pch.h"

#include "core/sprites/sprite_object_a.h"

#include <cmath>

#include "core/composition/sprite_blur.h"
#include "core/drawing/graphics_init.h"
#include "core/main_loop/frame_globals.h"
#include "core/maths/vector_setters.h"
#include "core/random/random_generator.h"
#include "generated/default/core/image_constants.h"
#include "platform/d3d/d3d_device.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"

namespace qf {
namespace {

using rex::ppc::AddS;
using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

void Constant(Guest g, uint32_t n, GuestAddr vec4) {
  d3d::WriteFloatConstant(g, GetD3DDevice(g), d3d::PixelShaderConstant(n), vec4);
}

// The palette the layer draw binds to sampler 1.
GuestAddr SelectedPalette(Guest g, GuestAddr sprite) {
  uint32_t select = g.ref<SpriteObjectA>(sprite).palette_select;
  if (select >= 1 && select <= 3) {
    return sprite + offsetof(SpriteObjectA, alt_palette) + sizeof(ResourceNode) * (select - 1);
  }
  return sprite + offsetof(SpriteObject, palette_texture);
}

bool HasEffectTexture(const SpriteObjectA& s) {
  return s.effect_texture.resource != 0u;
}

void SetXY(SpriteVertex& v, float x, float y) {
  v.x = x;
  v.y = y;
}

}  // namespace

// --- Construction, attach, destruction --------------------------------------------------------

GuestAddr SpriteObject::Construct(Guest g, GuestAddr sprite) {
  ConstructBase(g, sprite);
  g.ref<SpriteObjectA>(sprite).base.vtable = kSpriteObjectATable;
  auto vec2 = [&](size_t offset) { SetVec2Default(g, sprite + offset); };
  vec2(offsetof(SpriteObjectA, position));
  vec2(offsetof(SpriteObjectA, scale));
  for (uint32_t i = 0; i < 6; ++i) vec2(offsetof(SpriteObjectA, sprite_rect) + 8 * i);
  ResourceNodeInit(g, sprite + offsetof(SpriteObjectA, tint_palette));
  SetVec4Default(g, sprite + offsetof(SpriteObjectA, tint_constant1));
  SetVec4Default(g, sprite + offsetof(SpriteObjectA, tint_constant2));
  vec2(offsetof(SpriteObjectA, jitter));
  ResourceNodeInit(g, sprite + offsetof(SpriteObjectA, effect_texture));
  for (uint32_t i = 0; i < 6; ++i) vec2(offsetof(SpriteObjectA, glow_rect) + 8 * i);
  for (uint32_t i = 0; i < 6; ++i) vec2(offsetof(SpriteObjectA, shadow_rect) + 8 * i);
  for (uint32_t i = 0; i < 3; ++i) {
    ResourceNodeInit(g, sprite + offsetof(SpriteObjectA, alt_palette) + 12 * i);
  }
  SpriteObjectA::InitFields(g, sprite);
  return sprite;
}

void SpriteObjectA::InitFields(Guest g, GuestAddr sprite) {
  auto& s = g.ref<SpriteObjectA>(sprite);
  float lo = g.f32(addr::kCoordLow), hi = g.f32(addr::kCoordHigh);
  s.position = {lo, lo};
  s.scale = {hi, hi};
  s.flip_x = 0;
  s.flip_y = 0;
  SpriteUnitCorners(g, s.sprite_rect, false);
  for (auto& c : s.tint_constant1) c = lo;
  for (auto& c : s.tint_constant2) c = hi;
  s.jitter = {hi, hi};
  s.jitter_countdown = 0;
  s.surface_index = 1u;
  s.tint = 1;
  SpriteUnitCorners(g, s.glow_rect, false);
  s.glow_phase = lo;
  s.glow_size = hi;
  s.glow = 0;
  SpriteUnitCorners(g, s.shadow_rect, false);
  s.shadow_base = lo;
  s.shadow_factor = hi;
  s.shadow = 1;
  s.soft_shadow = 0;
  s.palette_select = 0u;
  Set4Floats(g, sprite + offsetof(SpriteObjectA, colour_b), lo, lo, lo, lo);
  Set4Floats(g, sprite + offsetof(SpriteObjectA, glow_colour), lo, lo, lo, hi);
  s.base.material.viewport = 0;
  s.base.material.preset_c = 3;
  s.base.material.preset_b = 3;
}

GuestAddr SpriteObjectA::DeletingDestructor(Guest g, GuestAddr sprite, uint32_t flags) {
  for (int i = 2; i >= 0; --i) {
    ReleaseResourceNodeThunk(g, sprite + offsetof(SpriteObjectA, alt_palette) + 12 * i);
  }
  ReleaseResourceNodeThunk(g, sprite + offsetof(SpriteObjectA, effect_texture));
  ReleaseResourceNodeThunk(g, sprite + offsetof(SpriteObjectA, tint_palette));
  return SpriteObject::DeletingDestructor(g, sprite, flags);
}

void SpriteObjectAttachData(Guest g, GuestAddr sprite, GuestAddr pack, int32_t animation,
                            int32_t page, uint8_t tint, uint32_t, uint8_t shadow,
                            uint8_t soft_shadow) {
  if (!SpriteObjectTryBindPack(g, sprite, pack, animation, page)) return;
  auto& s = g.ref<SpriteObjectA>(sprite);
  s.tint = tint;
  s.shadow = shadow;
  s.soft_shadow = soft_shadow;
  s.glow = 0;
  if (tint) {
    SpriteObjectMakePaletteView(g, sprite, kSpriteTintPage,
                                sprite + offsetof(SpriteObjectA, tint_palette));
  } else {
    s.base.material.preset_b = 2;
  }
  for (uint32_t i = 0; i < 3; ++i) {
    SpriteObjectMakePaletteView(g, sprite, s.base.alt_page[i],
                                sprite + offsetof(SpriteObjectA, alt_palette) + 12 * i);
  }
  if (uint8_t(rex::CallVirtual<uint32_t>(g, sprite, SpriteObjectA::kSlotWantsPass0))) {
    CreateTextureNode(g, kSpriteEffectSize, kSpriteEffectSize, kSpriteEffectFormat,
                      sprite + offsetof(SpriteObjectA, effect_texture));
  }
}

void SpriteObjectA::RefreshAltPalette2(Guest g, GuestAddr sprite) {
  SpriteObjectMakePaletteView(g, sprite, g.ref<SpriteObjectA>(sprite).base.alt_page[1],
                              sprite + offsetof(SpriteObjectA, alt_palette) + 12);
}

// --- Drawable slots ---------------------------------------------------------------------------

uint32_t SpriteObjectA::WantsPass0(Guest g, GuestAddr sprite) {
  const auto& s = g.ref<SpriteObjectA>(sprite);
  return (s.glow || s.soft_shadow) ? 1 : 0;
}

uint8_t SpriteObjectA::WantsPass1(Guest g, GuestAddr sprite) {
  return g.ref<SpriteObjectA>(sprite).shadow;
}

void SpriteObjectA::EmptyVirtual(Guest g, GuestAddr sprite) {}

void SpriteObjectA::DrawPass0(Guest g, GuestAddr sprite) {
  SpriteObjectDrawEffectPass(g, sprite, sprite + offsetof(SpriteObjectA, effect_texture));
}

void SpriteObjectA::Draw(Guest g, GuestAddr sprite) {
  const auto& s = g.ref<SpriteObjectA>(sprite);
  if (s.base.cell_texture.resource == 0u) return;
  GuestAddr device = GetD3DDevice(g);
  float lo = g.f32(addr::kCoordLow);
  if (s.glow && GetFrameGlobalsByteB(g) == 0 && HasEffectTexture(s)) {
    SpriteObjectApplyRenderStates(g, sprite);
    SpriteObjectApplyGlowStates(g);
    SpriteObjectSetColourConstant(g, 0, s.glow_colour[0], s.glow_colour[1], s.glow_colour[2],
                                  s.base.colour[3]);
    SpriteObjectSetColourConstant(g, 1, lo, lo, lo, lo);
    BindTextureToStage(g, 0, sprite + offsetof(SpriteObjectA, effect_texture));
    d3d::D3DDevice_DrawVerticesUP(g, device, d3d::kPrimRectList, 3,
                                  sprite + offsetof(SpriteObjectA, glow_rect),
                                  sizeof(SpriteVertex));
  }
  SpriteObjectApplyRenderStates(g, sprite);
  GuestAddr cell = sprite + offsetof(SpriteObject, cell_texture);
  if (!s.tint || GetFrameGlobalsByteA(g) != 0) {
    SelectRenderPresetB(g, 2);
    Constant(g, 0, sprite + offsetof(SpriteObject, colour));
    Constant(g, 1, sprite + offsetof(SpriteObjectA, colour_b));
    BindTextureToStage(g, 0, cell);
    BindTextureToStage(g, 1, SelectedPalette(g, sprite));
  } else {
    Constant(g, 0, sprite + offsetof(SpriteObject, colour));
    Constant(g, 1, sprite + offsetof(SpriteObjectA, tint_constant1));
    Constant(g, 2, sprite + offsetof(SpriteObjectA, tint_constant2));
    Constant(g, 3, sprite + offsetof(SpriteObjectA, colour_b));
    BindTextureToStage(g, 0, cell);
    BindTextureToStage(g, 1, SelectedPalette(g, sprite));
    SetStageTexture(g, 2, GraphicsSlotTexture(g, s.surface_index));
    BindTextureToStage(g, 3, sprite + offsetof(SpriteObjectA, tint_palette));
  }
  d3d::D3DDevice_DrawVerticesUP(g, GetD3DDevice(g), d3d::kPrimRectList, 3,
                                sprite + offsetof(SpriteObjectA, sprite_rect),
                                sizeof(SpriteVertex));
}

void SpriteObjectA::DrawPass1(Guest g, GuestAddr sprite) {
  const auto& s = g.ref<SpriteObjectA>(sprite);
  if (s.base.cell_texture.resource == 0u) return;
  float lo = g.f32(addr::kCoordLow);
  SpriteObjectApplyRenderStates(g, sprite);
  if (s.soft_shadow) {
    SpriteObjectApplyGlowStates(g);
    SpriteObjectSetColourConstant(g, 0, lo, lo, lo, MulS(s.base.colour[3], s.shadow_factor));
    SpriteObjectSetColourConstant(g, 1, lo, lo, lo, lo);
    BindTextureToStage(g, 0, sprite + offsetof(SpriteObjectA, effect_texture));
  } else {
    SpriteObjectApplyPassStates(g, 0, 2);
    SpriteObjectSetColourConstant(g, 0, lo, lo, lo, s.base.colour[3]);
    SpriteObjectSetColourConstant(g, 1, lo, lo, lo, lo);
    BindTextureToStage(g, 0, sprite + offsetof(SpriteObject, cell_texture));
    BindTextureToStage(g, 1, sprite + offsetof(SpriteObject, palette_texture));
  }
  d3d::D3DDevice_DrawVerticesUP(g, GetD3DDevice(g), d3d::kPrimRectList, 3,
                                sprite + offsetof(SpriteObjectA, shadow_rect),
                                sizeof(SpriteVertex));
}

// --- Vertex update ----------------------------------------------------------------------------

void SpriteObjectA::UpdateVertices(Guest g, GuestAddr sprite) {
  auto& s = g.ref<SpriteObjectA>(sprite);
  if (s.base.cell_texture.resource == 0u) return;
  float sx = s.scale.x, sy = s.scale.y;
  if (s.flip_x) sx = -sx;
  if (s.flip_y) sy = -sy;
  float w = float(s.base.cell_width.get()), h = float(s.base.cell_height.get());
  float ox = float(s.base.origin_x.get()), oy = float(s.base.origin_y.get());

  // The sprite rect.
  float x0 = FmaddS(ox, sx, s.position.x), y0 = FmaddS(oy, sy, s.position.y);
  float dw = MulS(w, sx), dh = MulS(h, sy);
  SetXY(s.sprite_rect[0], x0, y0);
  SetXY(s.sprite_rect[1], AddS(x0, dw), y0);
  SetXY(s.sprite_rect[2], x0, AddS(y0, dh));

  float k = g.f32(kSpriteSizeFactor);
  if (s.tint) {
    s.jitter_countdown = s.jitter_countdown - 1;
    if (s.jitter_countdown <= 0) {
      s.jitter_countdown = 6;
      float unit = g.f32(addr::kCoordHigh), spread = g.f32(addr::kHalf);
      float r1 = RandomFloatFromGenerator(g, kSpriteJitterGenerator, unit);
      float r2 = RandomFloatFromGenerator(g, kSpriteJitterGenerator, unit);
      float r3 = RandomFloatFromGenerator(g, kSpriteJitterGenerator, spread);
      float r4 = RandomFloatFromGenerator(g, kSpriteJitterGenerator, spread);
      s.tint_constant1[0] = r2;
      s.tint_constant1[1] = r1;
      s.jitter.x = AddS(unit, r4);
      s.jitter.y = AddS(unit, r3);
    }
    s.tint_constant2[0] = MulS(s.jitter.x, MulS(dw, k));
    s.tint_constant2[1] = MulS(MulS(dh, k), s.jitter.y);
  }

  if (s.glow) {
    for (int i = 0; i < 3; ++i) SetXY(s.glow_rect[i], s.sprite_rect[i].x, s.sprite_rect[i].y);
    float theta = MulS(s.glow_phase, g.f32(addr::kAngleScale));
    float sn = float(std::sin(double(theta))), cs = float(std::cos(double(theta)));
    float a = FmaddS(sn, g.f32(addr::kFloat8200F544), g.f32(kGlowCoefficientB));
    float b = AddS(g.f32(kGlowCoefficientC), sn);
    float d = AddS(g.f32(kGlowCoefficientD), cs);
    float e = FmaddS(cs, g.f32(addr::kFloat82008814), g.f32(addr::kProfilerDisplayScale));
    s.glow_phase = AddS(g.f32(addr::kKernelFactor), s.glow_phase);
    float gw = MulS(MulS(MulS(w, std::fabs(sx)), s.glow_size), k);
    float gh = MulS(MulS(MulS(h, std::fabs(sy)), s.glow_size), k);
    float left = MulS(a, gw), right = MulS(gw, b), top = MulS(gh, d), bottom = MulS(gh, e);
    if (s.flip_x) left = -left, right = -right;
    if (s.flip_y) top = -top, bottom = -bottom;
    s.glow_rect[0].x = SubS(s.glow_rect[0].x, left);
    s.glow_rect[1].x = AddS(s.glow_rect[1].x, right);
    s.glow_rect[2].x = SubS(s.glow_rect[2].x, left);
    s.glow_rect[0].y = SubS(s.glow_rect[0].y, top);
    s.glow_rect[1].y = SubS(s.glow_rect[1].y, top);
    s.glow_rect[2].y = AddS(s.glow_rect[2].y, bottom);
  }

  if (s.shadow) {
    float factor = s.shadow_factor;
    float fx = MulS(sx, factor), fy = MulS(MulS(g.f32(addr::kLevelWeight), sy), factor);
    float xs = FmaddS(ox, fx, s.position.x), ys = FmaddS(oy, fy, s.shadow_base);
    SetXY(s.shadow_rect[0], xs, ys);
    SetXY(s.shadow_rect[1], FmaddS(w, fx, xs), ys);
    SetXY(s.shadow_rect[2], xs, FmaddS(h, fy, ys));
  }
}

}  // namespace qf
